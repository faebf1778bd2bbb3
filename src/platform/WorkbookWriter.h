#pragma once
// Writing a workbook (.xlsx): what the exports and the import templates need
// of a spreadsheet program. Cells are collected in memory and written by
// save(); an export then opens the file with the desktop's program
// (Shell::open).
//
//   WorkbookWriter wb;                       // one sheet, "Sheet1"
//   wb.setText(1, 1, "Kode");                // row 1, column 1 is cell A1
//   wb.setCaptionRow(1, 1, 26);              // "A1:Z1" bold, blue
//   wb.save(NewExportPath("Siswa"), &err);   // xls/Siswa-20240131-101500.xlsx
#include <QDateTime>
#include <QString>
#include <map>
#include <utility>

class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& sheetName = QStringLiteral("Sheet1"));

    // Rows and columns count from 1, as in a spreadsheet (1, 1 is A1). A cell
    // outside the sheet (row < 1 or > 1,048,576, column < 1 or > 16,384) is
    // ignored. Writing a cell again replaces it.

    // Always a text cell: "08" stays "08", "=1+1" stays a text, never a formula.
    // The empty text leaves the cell empty.
    void setText(int row, int col, const QString& text);
    // A date-time value (a serial number with a date format): shown as
    // "m/d/yyyy" at midnight, "m/d/yyyy h:mm" otherwise. An invalid value
    // leaves the cell empty.
    void setDateTime(int row, int col, const QDateTime& value);

    // The caption row: cells from firstCol to lastCol of `row` get a bold,
    // blue font (written or not).
    void setCaptionRow(int row, int firstCol, int lastCol);

    // Column widths fitted to the longest shown text of each column (on by
    // default); off keeps the default width.
    void setFitColumns(bool on);

    // Writes the workbook to `path`, replacing a file there. False with a
    // message when it cannot be written.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    struct Cell {
        QString text;
        QDateTime dateTime;  // valid: a date-time cell
    };
    QString sheetName_;
    std::map<std::pair<int, int>, Cell> cells_;  // (row, col) -> cell
    int captionRow_ = 0;
    int captionFirst_ = 0;
    int captionLast_ = 0;
    bool fitColumns_ = true;
};

// A new file name for an export in the folder `xls` of the program's folder
// (the folder is created when missing): xls/<baseName>-yyyyMMdd-HHmmss.xlsx
// by the Clock, with "-2", "-3", ... added when that name is taken. Never the
// name of an existing file.
QString NewExportPath(const QString& baseName);
