#pragma once
// Reading sheets of a workbook (.xlsx and .xls) by sheet name and by the
// names of the header row's columns: what the imports need of a spreadsheet.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace SheetReader {

// One sheet: the first row names the columns; the rows below it are data.
// Every cell comes back as text: numbers without a needless ".0"
// (12 -> "12", 1.5 -> "1.5"), dates as "yyyy-MM-dd" (with " HH:mm:ss" when
// they hold a time), booleans as "TRUE"/"FALSE", formulas as their cached value,
// empty cells as the empty text.
// A text cell keeps its text exactly ("08" stays "08"); a time of day alone
// (a date cell below one day) comes back as "HH:mm:ss"; an error cell
// ("#N/A", "#DIV/0!") as the empty text. Cells keep their sheet columns (column
// A is index 0). The first row holding any value is the header row; rows
// without any value (gaps between rows, trailing empty rows) are left out.
struct Sheet {
    QStringList header;                 // the first row's texts
    std::vector<QStringList> rows;      // each as wide as the header at least
    // The index of the column whose header equals `name` ignoring letter case
    // and surrounding blanks; -1 when missing.
    int column(const QString& name) const;
    // The cell of a data row under a named column; the empty text when missing.
    QString cell(int row, const QString& name) const;
};

class Workbook {
public:
    virtual ~Workbook() = default;
    virtual QStringList sheetNames() const = 0;  // in the workbook's order
    // False with a message when the sheet is missing or cannot be read.
    virtual bool readSheet(const QString& name, Sheet* out, QString* error) const = 0;
};

// Opens .xlsx (a zip of XML parts) or .xls (BIFF, through FreeXL), chosen by
// the file's content, not its name. Null with a message when the file is
// missing, no workbook, or unreadable.
std::unique_ptr<Workbook> open(const QString& path, QString* error = nullptr);

}  // namespace SheetReader
