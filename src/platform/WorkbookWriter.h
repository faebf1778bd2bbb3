#pragma once
// Writing a workbook (.xlsx): what the exports and the import templates need
// of a spreadsheet program. An export then opens the saved file with the
// desktop's program (Shell::open).
//
//   WorkbookWriter wb;                       // one sheet, "Sheet1"
//   wb.setText(1, 1, "Kode");                // row 1, column 1 is cell A1
//   wb.setCaptionRow(1, 1, 26);              // "A1:Z1" bold, blue
//   ...                                      // the rows below, top to bottom
//   wb.save(NewExportPath("Siswa"), &err);   // xls/Siswa-20240131-101500.xlsx
//
// Cells are written row by row, top to bottom, as every export writes them:
// only the row being written is held in memory, so an export of a million
// rows costs no more memory than one of ten. Within that row, cells may come
// in any order and a cell written again is replaced.
#include <QDateTime>
#include <QString>
#include <memory>

class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& sheetName = QStringLiteral("Sheet1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    // Rows and columns count from 1, as in a spreadsheet (1, 1 is A1). A cell
    // is refused (false) when it lies outside a sheet (row above 1,048,576,
    // column above 16,384), in a row above the row being written, or after save().

    // Always a text cell: "08" stays "08", "=1+1" stays a text, never a formula.
    // The empty text leaves the cell empty. A sheet cell holds at most 32,767
    // characters: a longer text is refused (false), and save() then fails
    // naming that cell. So does a cell the library could not write.
    bool setText(int row, int col, const QString& text);
    // A date-time value (a serial number with a date format): shown as
    // "m/d/yyyy" at midnight, "m/d/yyyy h:mm" otherwise. An invalid value
    // leaves the cell empty.
    bool setDateTime(int row, int col, const QDateTime& value);

    // The caption row: cells from firstCol to lastCol of `row` get a bold,
    // blue font (written or not). Call it before the rows below it are written.
    bool setCaptionRow(int row, int firstCol, int lastCol);

    // Column widths fitted to the longest shown text of each column (on by
    // default); off keeps the default width.
    void setFitColumns(bool on);

    // Writes the workbook to `path`, replacing a file there. False with a
    // message when it cannot be written. Once only.
    bool save(const QString& path, QString* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// A new file name for an export in the folder `xls` of the program's folder
// (the folder is created when missing): xls/<baseName>-yyyyMMdd-HHmmss.xlsx
// by the Clock, with "-2", "-3", ... added when that name is taken. The name
// is taken at once (an empty file), so two exports in the same second never
// share it; save() then replaces that file. baseName is a plain file name.
QString NewExportPath(const QString& baseName);
