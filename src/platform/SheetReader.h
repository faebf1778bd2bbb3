#pragma once
// Reading sheets of a workbook (.xlsx and .xls) by sheet name and by the
// names of the header row's columns: what the imports need of a spreadsheet.
//
// Workbooks come from outside and may be damaged or made to harm, so the
// reader is bounded: at most the format's 1,048,576 rows and 16,384 columns,
// at most 32,767 characters in one cell and kMaxTextChars in a whole read;
// whatever goes beyond is refused with a message, never cut in silence.
// An .xls workbook is read by a helper program in a process of its own,
// limited in memory and time, so a file that crashes or exhausts the
// library that reads it costs only that process.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace SheetReader {

constexpr int kMaxRows = 1048576;        // the largest sheet a spreadsheet program makes
constexpr int kMaxColumns = 16384;       // columns A to XFD
constexpr int kMaxCellChars = 32767;     // the most one cell holds
constexpr qint64 kMaxTextChars = 100'000'000;  // all text of one read together
// Cells held by a read of every column (no columns asked): a sheet with a
// value far to the right in many rows is refused rather than spread out.
constexpr qint64 kMaxWholeCells = 8'000'000;

// One sheet: the first row names the columns; the rows below it are data.
// Every cell comes back as text: numbers without a needless ".0"
// (12 -> "12", 1.5 -> "1.5"), dates and times as the en-US general date
// text ("7/15/2024", "7/15/2024 1:05:00 PM", a time alone "1:05:00 PM"),
// booleans as "TRUE"/"FALSE", formulas as their cached value, empty cells as
// the empty text. A text cell keeps its text exactly ("08" stays "08"); an
// error cell ("#N/A", "#DIV/0!") gives the empty text. The first row holding
// any value is the header row; rows without any value (gaps between rows,
// trailing empty rows) are left out.
struct Sheet {
    QStringList header;  // the header row's texts, from column A
    // The columns the read asked for, in their order; empty when every
    // column was read.
    QStringList asked;
    // Each data row: the cells under the asked columns in the asked order (a
    // column the header lacks gives empty cells); when every column was read,
    // the cells from column A up to the row's last value.
    std::vector<QStringList> rows;
    // The sheet's row number (from 1) of the header row (0: no row has a
    // value) and of each data row: rows without any value are not in `rows`.
    int headerRow = 0;
    std::vector<int> rowNumbers;
    // The index of the header column whose text equals `name` ignoring
    // letter case and surrounding blanks; -1 when missing.
    int column(const QString& name) const;
    // The cell of a data row under a named column; the empty text when missing.
    QString cell(int row, const QString& name) const;
};

// What a read keeps, and whom it tells how far it is.
struct ReadRequest {
    // The header names of the columns to keep (letter case and surrounding
    // blanks ignored); every other column is passed over. Empty: all columns.
    QStringList columns;
    // Called now and then, on the reading thread, with the share read so far
    // (0 to 1000).
    std::function<void(int permille)> progress;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual QStringList sheetNames() const = 0;  // in the workbook's order
    // False with a message when the sheet is missing, cannot be read or goes
    // beyond the reader's bounds; *out is then left as it was. A workbook
    // may be read on another thread than the one that opened it, by one
    // thread at a time.
    virtual bool readSheet(const QString& name, Sheet* out, QString* error,
                           const ReadRequest& request = {}) const = 0;
};

// Opens .xlsx (a zip of XML parts) or .xls (BIFF, through the helper),
// chosen by the file's content, not its name. Null with a message when the
// file is missing, no workbook, or unreadable.
std::unique_ptr<Workbook> open(const QString& path, QString* error = nullptr);

// The helper program that reads .xls workbooks: by default tandara-xls
// beside the running program. Tests and benchmarks name the one in the
// build tree.
void setXlsHelper(const QString& path);
QString xlsHelper();

// How long and how much the helper may take.
struct XlsLimits {
    qint64 memoryBytes = 1024LL * 1024 * 1024;  // its address space
    int cpuSeconds = 30;
    int wallSeconds = 60;                       // then it is stopped
};
void setXlsLimits(const XlsLimits& limits);

// Reads what the helper wrote for a sheet (see platform/XlsStream.h) into
// the sheet; false with a message when the stream is not one the helper
// writes, or goes beyond the bounds above. Exposed for tests and fuzzing.
bool decodeXlsSheet(const QByteArray& stream, const ReadRequest& request, Sheet* out, QString* error);
bool decodeXlsNames(const QByteArray& stream, QStringList* names, QString* error);

// The en-US general date text of a date and time as the program shows it:
// "7/15/2024" at midnight, "7/15/2024 1:05:00 PM" with a time, the time
// alone on day 0 (12/30/1899).
QString generalDateText(const QDate& date, const QTime& time);

}  // namespace SheetReader
