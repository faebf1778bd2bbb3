#pragma once
// The exports every register list shares:
//  - a new workbook (.xlsx in the folder xls beside the program) with lines
//    above a caption row, the caption row bold and blue over columns A to Z of
//    "Sheet1", then the data rows; opened with the desktop's program;
//  - the HTML list report htm/<name>.htm beside the program: report header
//    lines 1 to 3, the register's title, a <pre> block of print stamp and
//    filter texts, then one table row per list row; every value escaped, an
//    empty value kept as an empty cell; opened with the desktop's program.
// A workbook or report that cannot be written is said once in a message box,
// and nothing is opened (an older report is never shown as if it were new).
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class RecordSet;

namespace ListExport {

// ---- Workbook ----------------------------------------------------------

struct Workbook {
    // The file's base name: "Siswa" gives xls/Siswa-yyyyMMdd-HHmmss.xlsx.
    QString name;
    // Texts of A1, A2, ... above the caption row (the report header lines of
    // the attendance lists); an empty text leaves its cell empty.
    QStringList leadRows;
    // The caption row, from column A. It lies right under the lead rows; its
    // cells in columns A to Z are bold and blue.
    QStringList captions;
    // The data rows under the caption row, from column A. A text is a text
    // cell ("08" stays "08"), a QDateTime or QDate a date cell, Null or the
    // empty text an empty cell; other values are written as their text.
    std::vector<QVariantList> rows;
    // Column widths fitted to the texts; off keeps the default width.
    bool fitColumns = true;
};

// Writes the workbook as a new file and opens it with the desktop's program.
// Returns the path written; empty after a failure, which has been shown.
QString ExportWorkbook(const Workbook& workbook);

// The rows of a query as workbook rows, the values of `columns` in that
// order (a missing column or a Null gives an empty cell).
std::vector<QVariantList> RowsOf(const RecordSet& records, const QStringList& columns);

// ---- HTML list report ----------------------------------------------------

// A filter combo as the report shows it: its caption and its text at the
// moment of the export ("Kelas", "SEMUA").
struct Filter {
    QString label;
    QString text;
};

struct HtmlReport {
    // The file's base name: "Siswa" gives htm/Siswa.htm.
    QString name;
    // The register's title in capitals, shown under the header lines: "SISWA".
    QString title;
    // The plain text of the <pre> block (its lines joined with CR LF); built
    // with StampAndFilters or AttendanceStamp below. Escaped when written.
    QString info;
    // The attendance lists add an empty <pre> block after the first one.
    bool emptyPreBlock = false;
    // The list's rows, top to bottom, each the texts of its columns without
    // the running number. Every value becomes one cell, empty ones too.
    std::vector<QStringList> rows;
};

// The print stamp (FormatIndonesianDateTime of the Clock) followed, on the
// same line, by "   <label>:<text>" per filter: the master-data lists.
QString StampAndFilters(const std::vector<Filter>& filters);
// "Tanggal Cetak: " and the print stamp, a line end, then `lineStart` (the
// date range of the daily list, or nothing) and "  <label>:<text>" per filter:
// the attendance lists.
QString AttendanceStamp(const QString& lineStart, const std::vector<Filter>& filters);

// The report's whole text: it begins with CR LF; the file adds one CR LF.
QString ReportText(const HtmlReport& report);

// Writes htm/<name>.htm (UTF-8 with a byte-order mark, the folder made when
// missing) and opens it with the desktop's program. Returns the path written;
// empty after a failure, which has been shown, and nothing is opened.
QString ExportHtml(const HtmlReport& report);

// ---- The two exports of a master-data list (students, holidays) -----------

// "Eksport ke Excel": the list's filtered selection (the search not applied)
// under the captions, the values of `columns` per row, columns fitted.
QString ExportSelection(const QString& name, const QStringList& captions, const RecordSet& selection,
                        const QStringList& columns);
// "Eksport ke HTML": the rows the list shows, under the print stamp and the
// filter combos' texts.
QString ExportShownRows(const QString& name, const QString& title, const std::vector<Filter>& filters,
                        std::vector<QStringList> rows);

// ---- A whole table, read in pages -------------------------------------------

// "Eksport Semua" of a register: every row whose key is not empty, in key
// order, the values of `columns` under their captions. The table is read in
// pages along its key and written row by row, so a register of a million
// rows costs the memory of one page. Values of `dateColumns` ("yyyy-MM-dd
// HH:mm:ss" as stored) become date cells; every other value a text cell.
struct TableWorkbook {
    QString name;        // the file's base name, as Workbook::name
    QString table;       // the program's own constants, never typed text
    QString keyColumn;
    QStringList columns;
    QStringList captions;     // empty: the columns' names
    QStringList dateColumns;
    bool fitColumns = true;
    int pageRows = 20000;
};
// Writes the workbook as a new file and opens it; the path, or empty after
// a failure, which has been shown. A table that cannot be read leaves the
// caption row only.
QString ExportTable(const TableWorkbook& workbook);
// A stored date and time ("yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd") as a value
// without time zone; invalid for any other text.
QDateTime StoredDateTime(QStringView stored);

}  // namespace ListExport
