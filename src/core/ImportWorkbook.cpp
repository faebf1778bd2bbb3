#include "core/ImportWorkbook.h"

#include "core/Globals.h"

int OpenExcelConnection(const QString& path) {
    ExcelConnection.reset();
    QString err;
    std::unique_ptr<SheetReader::Workbook> wb = SheetReader::open(path, &err);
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
