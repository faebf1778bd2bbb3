#include "platform/WorkbookWriter.h"

WorkbookWriter::WorkbookWriter(const QString& sheetName) : sheetName_(sheetName) {}

void WorkbookWriter::setText(int row, int col, const QString& text) {
    cells_[{row, col}] = Cell{text, {}};
}

void WorkbookWriter::setDateTime(int row, int col, const QDateTime& value) {
    cells_[{row, col}] = Cell{{}, value};
}

void WorkbookWriter::setCaptionRow(int row, int firstCol, int lastCol) {
    captionRow_ = row;
    captionFirst_ = firstCol;
    captionLast_ = lastCol;
}

void WorkbookWriter::setFitColumns(bool on) { fitColumns_ = on; }

bool WorkbookWriter::save(const QString& path, QString* error) const {
    if (error) *error = QStringLiteral("cannot write workbook: %1").arg(path);
    return false;
}

QString NewExportPath(const QString& baseName) { return baseName; }
