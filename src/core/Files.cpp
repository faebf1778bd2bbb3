/*
 * Reads and writes text files with CR LF line ends, keeps one-value files in the ini folder, opens
 * files through the desktop, formats Indonesian dates and HTML rows, and manages the import
 * workbook in ExcelConnection. The connection-failure report shows its message, then calls
 * gRestart, then ends the process. gRestart is defaultRestart until SetRestartHook replaces it.
 */
#include "core/Files.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>


namespace {
const QString kCrLf = QStringLiteral("\r\n");

// Starts this program's own executable again, with the current directory as its working folder.
void defaultRestart() {
    Shell::start(QCoreApplication::applicationFilePath(), {}, QDir::currentPath());
}
// A null hook is never stored: SetRestartHook puts defaultRestart back in its place.
void (*gRestart)() = defaultRestart;
}  // namespace

bool ReadTextFile(const QString& path, QString* text) {
    QString raw;
    if (!TextFile::read(path, &raw)) return false;
    text->clear();
    int i = 0;
    const int n = raw.size();
    // Each pass takes one line and adds it with CR LF. A lone CR, a lone LF and a CR LF pair each
    // end one line, so "a\r\nb\nc" becomes "a\r\nb\r\nc\r\n". An empty file gives empty text, and
    // a file that ends with a line end gains no empty last line.
    while (i < n) {
        int j = i;
        while (j < n && raw[j] != QLatin1Char('\r') && raw[j] != QLatin1Char('\n')) ++j;
        *text += raw.mid(i, j - i) + kCrLf;
        // Only a CR followed by LF counts as a single break, so "a\r\r" gives two lines: "a" and
        // an empty one.
        if (j < n && raw[j] == QLatin1Char('\r') && j + 1 < n && raw[j + 1] == QLatin1Char('\n')) ++j;
        i = j + 1;
    }
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, bool bom) {
    // HTML reports always carry the mark: a browser then reads them as UTF-8.
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The suffix is compared in lower case, so "REPORT.HTM" also gets the mark.
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) bom = true;
    return TextFile::write(path, text + kCrLf, bom);
}

QString ReadIniValue(const QString& name) {
    QString raw;
    if (!TextFile::read(ProgramFolder::file(QStringLiteral("ini/") + name), &raw)) return {};
    QString value;
    // Items end at commas and line ends; the last item read is the value.
    QString item;
    auto flush = [&] {
        value = Vb::Trim(item);
        item.clear();
    };
    // "x, y\r\n" gives "y". In "a,\r\n" the line end flushes an empty item after "a", so the value
    // is empty.
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('\n')) {
            flush();
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('\n')) ++i;
            flush();
        } else {
            item += c;
        }
    }
    // Only a last item with no line end after it still needs flushing. An empty remainder must not
    // overwrite the value already taken.
    if (!item.isEmpty()) flush();
    return value;
}

void WriteIniValue(const QString& name, const QString& value) {
    // The ini folder is created first, so that the first write on a new installation has somewhere
    // to go.
    QDir().mkpath(ProgramFolder::file(QStringLiteral("ini")));
    TextFile::write(ProgramFolder::file(QStringLiteral("ini/") + name), value + kCrLf);
}

void OpenWithShell(const QString& path) {
    // A missing file opens nothing and shows nothing.
    if (QFileInfo(path).isFile()) Shell::open(path);
}

QString FormatIndonesianDateTime(const QDateTime& dt) {
    // Day names are taken from a fixed English locale, so the lookup keys below match whatever the
    // system locale is.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    static const QHash<QString, QString> names{
        {QStringLiteral("Sunday"), QStringLiteral("Minggu")},   {QStringLiteral("Monday"), QStringLiteral("Senin")},
        {QStringLiteral("Tuesday"), QStringLiteral("Selasa")},  {QStringLiteral("Wednesday"), QStringLiteral("Rabu")},
        {QStringLiteral("Thursday"), QStringLiteral("Kamis")},  {QStringLiteral("Friday"), QStringLiteral("Jumat")},
        {QStringLiteral("Saturday"), QStringLiteral("Sabtu")}};
    const QString day = us.dayName(dt.date().dayOfWeek(), QLocale::LongFormat);
    // A day name missing from the table is kept in English rather than dropped.
    return names.value(day, day) + QStringLiteral(", ") + dt.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
}

QString HtmlEscape(const QString& s) {
    QString r;
    r.reserve(s.size());
    // Each character is looked at once, so the "&" that starts an added entity is never escaped
    // again.
    for (QChar c : s) {
        switch (c.unicode()) {
        case '&': r += QStringLiteral("&amp;"); break;
        case '<': r += QStringLiteral("&lt;"); break;
        case '>': r += QStringLiteral("&gt;"); break;
        case '"': r += QStringLiteral("&quot;"); break;
        default: r += c;
        }
    }
    return r;
}

QString BuildHtmlTableRow(const QStringList& values) {
    QString r = kCrLf + QStringLiteral("  <tr>");
    for (const QString& v : values) r += kCrLf + QStringLiteral("    <td>") + HtmlEscape(v) + QStringLiteral("</td>");
    r += kCrLf + QStringLiteral("  </tr>") + kCrLf;
    return r;
}

void SetRestartHook(void (*restart)()) { gRestart = restart ? restart : defaultRestart; }

void ReportConnectionFailedAndRestart() {
    MessageBox::show(QStringLiteral("Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !         "),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Koneksi Gagal"));
    // The restart comes before the end, because EndProgramAtOnce is meant to end the process at
    // once.
    gRestart();
    EndProgramAtOnce();
}

int OpenExcelConnection(const QString& path) {
    // The old workbook is dropped first, so a failed open leaves ExcelConnection null rather than
    // pointing at the previous file.
    ExcelConnection.reset();
    QString err;
    std::unique_ptr<SheetReader::Workbook> wb = SheetReader::open(path, &err);
    // Every failure gives the same number, 1, and the reader's message is discarded.
    if (!wb) return 1;
    ExcelConnection = std::move(wb);
    return 0;
}

bool OpenExcelRecordset(const QString& sheetName, SheetReader::Sheet* sheet, QString* error) {
    if (!ExcelConnection) {
        if (error) *error = QStringLiteral("no workbook is open");
        return false;
    }
    QString err;
    const bool ok = ExcelConnection->readSheet(sheetName, sheet, &err);
    if (!ok && error) *error = err;
    return ok;
}
