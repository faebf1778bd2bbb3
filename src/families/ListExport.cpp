/*
 * Builds the register exports: spreadsheet workbooks through WorkbookWriter and HTML list reports
 * written as text files, each saved beside the program and then opened. ExportWorkbook and
 * ExportTable put the captions in a styled caption row, fill the data cells as text or date-time,
 * and hand the writer to saveAndOpen. saveAndOpen shows a message and returns an empty path when
 * saving fails. ExportSelection and ExportShownRows only assemble their inputs: one maps a
 * RecordSet through RowsOf into a Workbook, the other stamps the filter texts into an HtmlReport
 * for ExportHtml. ExportTable reads a whole table page by page along its key, and StoredDateTime
 * turns stored date text into date cells.
 */
#include "families/ListExport.h"

#include "core/Globals.h"
#include "core/HtmlRows.h"
#include "core/IndonesianDate.h"
#include "core/OpenWithShell.h"
#include "core/TextFiles.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Vb.h"
#include "platform/WorkbookWriter.h"

#include <QDir>

namespace ListExport {

namespace {
// Line end used between the lines of the failure message and before each piece of the HTML report.
const QString kCrLf = QStringLiteral("\r\n");

// Said once per export that could not write its file; nothing is opened then.
void reportNotWritten(const QString& path, const QString& reason) {
    QString text = QStringLiteral("Eksport gagal, file tidak dapat ditulis:") + kCrLf + path;
    // A reason is added on its own line only when the writer gave one; ExportHtml passes none.
    if (!reason.isEmpty()) text += kCrLf + reason;
    MessageBox::show(text, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
}

// Columns A to Z carry the caption row's format, as far as the sheet has them.
constexpr int kCaptionLastColumn = 26;

// Saves a new export file and opens it; the path, or empty after a failure,
// which has been shown.
QString saveAndOpen(WorkbookWriter& wb, const QString& name) {
    // An empty path from NewExportPath counts as a failure like a failed save.
    const QString path = NewExportPath(name);
    QString error;
    if (path.isEmpty() || !wb.save(path, &error)) {
        // Without a file path the message names the xls folder instead, so it never shows an empty
        // path.
        reportNotWritten(path.isEmpty() ? ProgramFolder::file(QStringLiteral("xls")) : path, error);
        return {};
    }
    OpenWrittenFile(path);
    return path;
}
}  // namespace

QString ExportWorkbook(const Workbook& workbook) {
    WorkbookWriter wb;
    int row = 1;
    for (const QString& line : workbook.leadRows) wb.setText(row++, 1, line);
    // Lead rows take rows 1 to n, so with two lead rows the captions land in row 3 and the data
    // starts in row 4.
    const int captionRow = row;
    // The caption format covers columns A to Z whatever the number of captions.
    wb.setCaptionRow(captionRow, 1, kCaptionLastColumn);
    for (int c = 0; c < workbook.captions.size(); ++c) wb.setText(captionRow, c + 1, workbook.captions[c]);
    for (const QVariantList& values : workbook.rows) {
        // Incremented before writing, so the first data row is captionRow + 1.
        ++row;
        for (int c = 0; c < values.size(); ++c) {
            const QVariant& v = values[c];
            // A Null value leaves its cell empty; its column is still counted, so later values
            // keep their places.
            if (v.isNull()) continue;
            // Only QDateTime and QDate become date cells (a QDate at the start of its day);
            // anything else, digit texts included, is written as text.
            switch (v.typeId()) {
            case QMetaType::QDateTime: wb.setDateTime(row, c + 1, v.toDateTime()); break;
            case QMetaType::QDate: wb.setDateTime(row, c + 1, v.toDate().startOfDay()); break;
            default: wb.setText(row, c + 1, v.toString()); break;
            }
        }
    }
    wb.setFitColumns(workbook.fitColumns);

    return saveAndOpen(wb, workbook.name);
}

// Column indexes are looked up once, not per row.
std::vector<QVariantList> RowsOf(const RecordSet& records, const QStringList& columns) {
    std::vector<int> index;
    index.reserve(columns.size());
    for (const QString& c : columns) index.push_back(records.columnIndex(c));
    std::vector<QVariantList> rows;
    rows.reserve(records.rows.size());
    for (const QVariantList& r : records.rows) {
        QVariantList out;
        out.reserve(columns.size());
        // A negative index (a missing column) or one past the row's end gives a null QVariant,
        // which ExportWorkbook leaves as an empty cell.
        for (int i : index) out << (i >= 0 && i < r.size() ? r[i] : QVariant());
        rows.push_back(std::move(out));
    }
    return rows;
}

QString StampAndFilters(const std::vector<Filter>& filters) {
    QString s = FormatIndonesianDateTime(Clock::now());
    // With one filter {"Kelas", "SEMUA"} the text is the stamp, three spaces, then "Kelas:SEMUA",
    // all on one line.
    for (const Filter& f : filters) s += QStringLiteral("   ") + f.label + QLatin1Char(':') + f.text;
    return s;
}

QString AttendanceStamp(const QString& lineStart, const std::vector<Filter>& filters) {
    // The stamp stands on its own first line; `lineStart` begins the second line, and the filters
    // follow it separated by two spaces.
    QString s = QStringLiteral("Tanggal Cetak: ") + FormatIndonesianDateTime(Clock::now()) + kCrLf + lineStart;
    for (const Filter& f : filters) s += QStringLiteral("  ") + f.label + QLatin1Char(':') + f.text;
    return s;
}

QString ReportText(const HtmlReport& report) {
    QString t;
    // Every piece starts with CR LF, so the text opens with a line end and has none at its end.
    // Header 1 is upper-cased; every header and value is HTML-escaped.
    t += kCrLf + QStringLiteral("<strong>") + HtmlEscape(Vb::UCase(ReportHeader1)) + QStringLiteral("</strong>");
    t += kCrLf + QStringLiteral("<br>") + HtmlEscape(ReportHeader2);
    t += kCrLf + QStringLiteral("<br>") + HtmlEscape(ReportHeader3);
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<strong>") + HtmlEscape(report.title) + QStringLiteral("</strong>");
    t += kCrLf + QStringLiteral("<br>");
    t += kCrLf + QStringLiteral("<pre>");
    t += kCrLf + HtmlEscape(report.info);
    t += kCrLf + QStringLiteral("</pre>");
    // The extra block holds only a blank line.
    if (report.emptyPreBlock) {
        t += kCrLf + QStringLiteral("<pre>");
        t += kCrLf;
        t += kCrLf + QStringLiteral("</pre>");
    }
    t += kCrLf + QStringLiteral("<hr>");
    t += kCrLf + QStringLiteral("<table>");
    for (const QStringList& row : report.rows) t += kCrLf + BuildHtmlTableRow(row);
    t += kCrLf + QStringLiteral("</table>");
    t += kCrLf + QStringLiteral("<hr>");
    return t;
}

QString ExportHtml(const HtmlReport& report) {
    const QString text = ReportText(report);
    const QString folder = ProgramFolder::file(QStringLiteral("htm"));
    // The name carries no time stamp, so a later export of the same report replaces the file.
    const QString path = folder + QLatin1Char('/') + report.name + QStringLiteral(".htm");
    // The folder is made first; a failure to make it or to write the file shows one message and
    // opens nothing.
    if (!QDir().mkpath(folder) || !WriteTextFile(path, text, /*byteOrderMark=*/true)) {
        reportNotWritten(path, QString());
        return {};
    }
    OpenWrittenFile(path);
    return path;
}

QString ExportSelection(const QString& name, const QStringList& captions, const RecordSet& selection,
                        const QStringList& columns) {
    Workbook wb;
    wb.name = name;
    wb.captions = captions;
    wb.rows = RowsOf(selection, columns);
    return ExportWorkbook(wb);
}

QString ExportShownRows(const QString& name, const QString& title, const std::vector<Filter>& filters,
                        std::vector<QStringList> rows) {
    HtmlReport report;
    report.name = name;
    report.title = title;
    report.info = StampAndFilters(filters);
    report.rows = std::move(rows);
    return ExportHtml(report);
}

namespace {
// The number in t[from, from + n) when those are all ASCII digits; -1 otherwise.
int digitsAt(QStringView t, qsizetype from, qsizetype n) {
    int v = 0;
    for (qsizetype i = from; i < from + n; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
}  // namespace

QDateTime StoredDateTime(QStringView t) {
    // The length check comes first, so indexing t[4] and t[7] stays inside the view.
    if ((t.size() != 10 && t.size() != 19) || t[4] != u'-' || t[7] != u'-') return {};
    const QDate date(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    if (!date.isValid()) return {};
    // A date without time is read as midnight UTC.
    if (t.size() == 10) return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (t[10] != u' ' || t[13] != u':' || t[16] != u':') return {};
    // Out-of-range parts, such as hour 24 or minute 60, make the QTime invalid, and the whole
    // result is then invalid.
    const QTime time(digitsAt(t, 11, 2), digitsAt(t, 14, 2), digitsAt(t, 17, 2));
    return time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

QString ExportTable(const TableWorkbook& workbook) {
    WorkbookWriter wb;
    // Without captions the column names themselves head the sheet.
    const QStringList& captions = workbook.captions.isEmpty() ? workbook.columns : workbook.captions;
    wb.setCaptionRow(1, 1, kCaptionLastColumn);
    for (int c = 0; c < captions.size(); ++c) wb.setText(1, c + 1, captions[c]);

    // Only when the table, the key and every column are plain identifiers is a query built;
    // otherwise the workbook keeps only its caption row.
    bool plain = isPlainIdentifier(workbook.table) && isPlainIdentifier(workbook.keyColumn);
    // The key is selected first, so data column c sits at page index c + 1 and the key at index 0.
    QStringList names{QLatin1Char('"') + workbook.keyColumn + QLatin1Char('"')};
    std::vector<bool> isDate;
    for (const QString& c : workbook.columns) {
        plain = plain && isPlainIdentifier(c);
        names << QLatin1Char('"') + c + QLatin1Char('"');
        isDate.push_back(workbook.dateColumns.contains(c));
    }
    // Without a connection, too, only the caption row is written.
    if (plain && MainConnection) {
        // Page after page along the key: the next page starts after the last
        // key written, so no row is read twice and none is left out.
        const QString head = QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" <> ''")
                                 .arg(names.join(QLatin1String(", ")), workbook.table, workbook.keyColumn);
        const QString tail = QStringLiteral(" ORDER BY \"%1\" LIMIT %2").arg(workbook.keyColumn).arg(workbook.pageRows);
        int row = 1;
        QString after;
        for (bool first = true;; first = false) {
            // The first page has no key bound; each later page asks for keys greater than the last
            // one written. The text is kept in the global SqlText.
            SqlText = head + (first ? QString() : QStringLiteral(" AND \"%1\" > ?").arg(workbook.keyColumn)) + tail;
            const TextTable page = MainConnection->queryTexts(SqlText, first ? QVariantList{} : QVariantList{after});
            // A failure after the first page means rows are already written: nothing is saved, and
            // the path is empty.
            if (!page.ok && !first) {
                // Half a register is no export: say so, and open nothing.
                reportNotWritten(ProgramFolder::file(QStringLiteral("xls")), page.error);
                return {};
            }
            // A failure on the first page still saves a caption-only workbook.
            if (!page.ok) break;
            const int n = page.count();
            for (int r = 0; r < n; ++r) {
                ++row;
                for (int c = 0; c < static_cast<int>(isDate.size()); ++c) {
                    const QString v = page.text(r, c + 1);
                    if (isDate[static_cast<size_t>(c)]) {
                        // Date text that does not parse stays a text cell.
                        const QDateTime dt = StoredDateTime(v);
                        if (dt.isValid()) wb.setDateTime(row, c + 1, dt);
                        else wb.setText(row, c + 1, v);
                    } else {
                        wb.setText(row, c + 1, v);
                    }
                }
            }
            // A short page ends the loop: with pageRows 20000 and 45000 rows the pages hold 20000,
            // 20000 and 5000. With exactly 40000 rows a third, empty page ends it.
            if (n < workbook.pageRows) break;
            // Column 0 is the key of the page's last row, bound as the lower limit of the next
            // page.
            after = page.text(n - 1, 0);
        }
    }
    wb.setFitColumns(workbook.fitColumns);

    return saveAndOpen(wb, workbook.name);
}

}  // namespace ListExport
