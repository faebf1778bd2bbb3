/*
 * Builds the text keys the registers store: Faktur values prefixed by a date, a code for rows
 * added by hand with a counter suffix, the scan mark, and day column names.
 */
#include "core/RecordKeys.h"

#include "platform/Vb.h"

QString DailyRecordKey(const QDateTime& moment, const QString& code) {
    return moment.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('-') + code;
}

QString MonthlyRecordKey(const QDateTime& moment, const QString& code) {
    return moment.toString(QStringLiteral("yyyyMM")) + QLatin1Char('-') + code;
}

QString MonthlyRecordKey(const QString& month, const QString& year, const QString& code) {
    const QString m = Vb::Trim(month), y = Vb::Trim(year);
    bool okM = false, okY = false;
    const int mn = m.toInt(&okM);
    y.toInt(&okY);
    // The month may have one or two characters, so "005" is refused. The year needs exactly four.
    if (!okM || mn < 1 || mn > 12 || m.size() > 2 || !okY || y.size() != 4) return {};
    // toInt accepts a sign, so "+5" parses; this digit loop refuses it all the same.
    for (QChar c : m + y)
        if (c.unicode() < '0' || c.unicode() > '9') return {};
    // Month "5" and year "2024" with code "A1" give "202405-A1".
    return y + QStringLiteral("%1").arg(mn, 2, 10, QLatin1Char('0')) + QLatin1Char('-') + code;
}

QString ManualRecordCode(const QDateTime& moment, const QString& counterValue) {
    return QStringLiteral("PRE-") + moment.toString(QStringLiteral("yyyyMMddHHmm")) + QLatin1Char('-') +
           Vb::Last4Digits(counterValue);
}

QString PresenceMark(const QDateTime& moment) { return QStringLiteral("H ") + moment.toString(QStringLiteral("HH:mm")); }

// Day 7 gives "T07"; the day is not range-checked here.
QString DayCellColumn(int day) { return QStringLiteral("T%1").arg(day, 2, 10, QLatin1Char('0')); }
