#pragma once
// The import service of the import windows: a sheet's rows taken by header
// name into a preview, and the preview written into the register's table in
// one of three modes through the batched writer (platform/BatchWriter.h).
// It knows no window: the import window, the tests and the benchmarks drive
// it alike.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "platform/SheetReader.h"
#include "platform/WriteUnit.h"

struct ExcelImportDescription {
    QString title;          // shown in capitals: "IMPORT SISWA"
    QString table;          // the register's table (a program constant): "Siswa"
    // The import columns, in order: the template's first row, the preview's
    // headers, the sheet headers looked for (letter case ignored) and the
    // table's columns written.
    QStringList columns;
    int keyColumnByCode = 0;  // index into columns: modes NORMAL and UPDATE COLOM 1 BASED
    int keyColumnByName = 1;  // index into columns: mode UPDATE COLOM 2 BASED
    // The rights area whose add right a new row needs and whose edit right a
    // change of a stored row needs ("Siswa": SiswaA, SiswaB; "Libur": LiburA,
    // LiburB), read anew at the start of every run. Empty: every row may be
    // written.
    QString rightsArea;
};

namespace ExcelImport {

enum class Mode { Normal, UpdateColumn1, UpdateColumn2 };
// The mode box's text, blanks around it removed, letter case ignored:
// "NORMAL", "UPDATE COLOM 1 BASED", "UPDATE COLOM 2 BASED"; no value otherwise.
std::optional<Mode> ParseMode(const QString& text);

// The preview of a sheet: one row per sheet row under the header row, in
// sheet order up to the last row with a value, each with the cells under the
// description's columns (a missing column gives empty cells; a row may hold
// fewer cells than columns, the rest being empty; a sheet row without any
// value gives a row without cells). False when the header row names none of
// the columns.
bool PreviewRows(const ExcelImportDescription& d, const SheetReader::Sheet& sheet, std::vector<QStringList>* rows);

// A row the table or the user's rights refused on its own: nothing of it was
// written, and the rows around it went on.
struct RefusedRow {
    int index = 0;                 // into the rows given to ImportRows
    Refusal why = Refusal::Other;  // DuplicateKey, TooLong, MissingValue or NotAllowed
    bool change = false;           // the row matched a stored row (it would have changed it), else it was new
    QStringList tooLong;           // TooLong: the columns whose cells are longer than the table takes
};

// What a run did with each row, each counted once: stored, refused on its own
// (in `refusedRows`), or left unwritten when the file took no more rows.
struct Result {
    int stored = 0;   // rows added or changed, all in the file
    int refused = 0;  // every row not stored: the refused rows and the unwritten ones
    std::vector<RefusedRow> refusedRows;  // in row order
    // What stopped the run when the file could not be written (busy, full,
    // read-only, gone, ...): the first row it left unwritten and how many
    // (that row and every later one; the rows of the batch it refused were
    // not kept either). None when the run went through.
    Refusal stoppedBy = Refusal::None;
    int firstUnwritten = -1;
    int unwritten = 0;
    // Another run was writing (platform/BatchWriter.h): nothing was tried.
    bool notRun = false;
};
// Called now and then during a run with the rows done so far.
using Progress = std::function<void(int done, int total)>;

// Imports the rows into MainConnection's table. Each row is matched by its
// mode's key (the whole cell without surrounding blanks; an empty key matches
// nothing) against the first stored row with that value; a matched row gets
// the row's non-empty cells, an unmatched one becomes a new row of them. A
// row is stored whole or not at all; a row the user's rights do not allow
// (the description's rights area) is refused whole as NotAllowed.
// The rows are written in batches
// (platform/BatchWriter.h); `progress` is called between them, with no
// transaction open.
Result ImportRows(const ExcelImportDescription& d, Mode mode, const std::vector<QStringList>& rows,
                  const Progress& progress = {});

}  // namespace ExcelImport
