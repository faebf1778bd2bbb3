/*
 * Checks whether the user's locale reads English month names; when it does not, it shows advice
 * and opens a desktop region settings program. It also holds the table of English (United States)
 * values and writes them to the program's settings store when the locale's country text is not
 * "United States". The table serves both ForceEnglishUSRegionalSettings and EnglishUSValues.
 */
#include "core/Regional.h"

#include "platform/MessageBox.h"
#include "platform/Shell.h"

#include <QDate>
#include <QStandardPaths>
#include <QStringList>
#include <iterator>

namespace {
const char* const kIntl = "Control Panel\\International";
const char* const kGeo = "Control Panel\\International\\Geo";

// There are 38 entries: 37 under kIntl and the last one under kGeo. Their order is both the order
// of writes and the order EnglishUSValues hands out.
const RegionalValue kValues[] = {
    {kIntl, "iCountry", "1"},
    {kIntl, "iCurrDigits", "2"},
    {kIntl, "iCurrency", "0"},
    {kIntl, "iDate", "0"},
    {kIntl, "iDigits", "2"},
    {kIntl, "iLZero", "1"},
    {kIntl, "iMeasure", "1"},
    {kIntl, "iNegCurr", "0"},
    {kIntl, "iTime", "0"},
    {kIntl, "iTLZero", "0"},
    {kIntl, "Locale", "00000409"},
    {kIntl, "s1159", "AM"},
    {kIntl, "s2359", "PM"},
    {kIntl, "sCountry", "United States"},
    {kIntl, "sCurrency", "$"},
    {kIntl, "sDate", "/"},
    {kIntl, "sDecimal", "."},
    {kIntl, "sLanguage", "ENU"},
    {kIntl, "sList", ","},
    {kIntl, "sLongDate", "dddd, MMMM dd, yyyy"},
    {kIntl, "sShortDate", "M/d/yyyy"},
    {kIntl, "sThousand", ","},
    {kIntl, "sTime", ":"},
    {kIntl, "sTimeFormat", "h:mm:ss tt"},
    {kIntl, "iTimePrefix", "0"},
    {kIntl, "sMonDecimalSep", "."},
    {kIntl, "sMonThousandSep", ","},
    {kIntl, "iNegNumber", "1"},
    {kIntl, "sNativeDigits", "0123456789"},
    {kIntl, "NumShape", "1"},
    {kIntl, "iCalendarType", "1"},
    {kIntl, "iFirstDayOfWeek", "6"},
    {kIntl, "iFirstWeekOfYear", "0"},
    {kIntl, "sGrouping", "3;0"},
    {kIntl, "sMonGrouping", "3;0"},
    {kIntl, "sPositiveSign", ""},
    {kIntl, "sNegativeSign", "-"},
    {kGeo, "Nation", "244"},
};

// These are parsed with "MMMM", which matches the locale's own long month names, so a locale with
// other month names fails at January.
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// The desktops' region settings programs, tried in this order.
struct Applet {
    const char* program;
    QStringList args;
};
}  // namespace

const RegionalValue* EnglishUSValues(int* count) {
    *count = static_cast<int>(std::size(kValues));
    return kValues;
}

void CheckRegionalSettings() {
    const QLocale locale = Registry::userLocale();
    for (const char* month : kMonths) {
        const QString text = QStringLiteral("01 %1 2010").arg(QLatin1String(month));
        // The loop stops at the first month that does not parse, so the message shows at most once
        // and later months are not tried.
        if (locale.toDate(text, QStringLiteral("dd MMMM yyyy")).isValid()) continue;
        MessageBox::show(QStringLiteral("Regional Setting Windows Anda terdeteksi bukan default bawaan Windows - "
                                        "English (United States). Demi kelancaran, ubahlah settingan Regional "
                                        "Setting ke English (United States)"),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Information,
                         QStringLiteral("Pengaturan Regional Setting"));
        // 16 is the only code ShowControlPanel acts on.
        ShowControlPanel(16);
        return;
    }
}

void ShowControlPanel(int applet) {
    // Any other code returns without starting anything.
    if (applet != 16) return;
    const Applet applets[] = {
        {"gnome-control-center", {QStringLiteral("region")}},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}},
        {"kcmshell5", {QStringLiteral("kcm_formats")}},
        {"cinnamon-settings", {QStringLiteral("region")}},
    };
    for (const Applet& a : applets) {
        // findExecutable searches PATH. The first program found is started and the rest are not
        // tried; when none is found, nothing is shown.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(a.program));
        if (path.isEmpty()) continue;
        Shell::start(path, a.args);
        return;
    }
}

QString GetLocaleText(int code) { return Registry::localeInfo(code); }

void WriteRegistryString(Registry::Root root, const QString& key, const QString& name, const QString& value) {
    Registry::writeString(root, key, name, value);
}

void ForceEnglishUSRegionalSettings() {
    // The text is compared exactly. An unknown locale gives empty text, which differs, so all the
    // values are written.
    if (GetLocaleText(Registry::LOCALE_SENGCOUNTRY) == QLatin1String("United States")) return;
    // Every value goes under the CurrentUser root; keys, names and texts are read as Latin-1 from
    // the literals.
    for (const RegionalValue& v : kValues)
        WriteRegistryString(Registry::Root::CurrentUser, QString::fromLatin1(v.key), QString::fromLatin1(v.name),
                            QString::fromLatin1(v.text));
}
