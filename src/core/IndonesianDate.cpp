/*
 * Writes a moment as the Indonesian day name followed by a fixed day-month-year and 24-hour time.
 */
#include "core/IndonesianDate.h"

#include <QHash>
#include <QLocale>

QString FormatIndonesianDateTime(const QDateTime& dt) {
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    static const QHash<QString, QString> names{
        {QStringLiteral("Sunday"), QStringLiteral("Minggu")},   {QStringLiteral("Monday"), QStringLiteral("Senin")},
        {QStringLiteral("Tuesday"), QStringLiteral("Selasa")},  {QStringLiteral("Wednesday"), QStringLiteral("Rabu")},
        {QStringLiteral("Thursday"), QStringLiteral("Kamis")},  {QStringLiteral("Friday"), QStringLiteral("Jumat")},
        {QStringLiteral("Saturday"), QStringLiteral("Sabtu")}};
    // Monday 27 May 2024 at 14:35 gives "Monday", which the table maps to "Senin": the result is
    // "Senin, 27-05-2024 14:35".
    const QString day = us.dayName(dt.date().dayOfWeek(), QLocale::LongFormat);
    return names.value(day, day) + QStringLiteral(", ") + dt.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}
