/*
 * Opens the import workbook into ExcelConnection and reads its sheets. The first overload of
 * OpenExcelRecordset passes the global to the second, which works on any workbook pointer.
 */
#include "core/ImportWorkbook.h"

#include "core/Globals.h"

int OpenExcelConnection(const QString& path, QString* error) {
    // Reset first, so that after a failed open ExcelConnection is null and not the workbook from
    // before.
    ExcelConnection.reset();
    QString err;
    std::unique_ptr<SheetReader::Workbook> wb = SheetReader::open(path, &err);
    if (!wb) {
        if (error) *error = err;
        return 1;
    }
    ExcelConnection = std::move(wb);
    return 0;
}

bool OpenExcelRecordset(const QString& sheetName, SheetReader::Sheet* sheet, QString* error,
                        const SheetReader::ReadRequest& request) {
    // The global is handed over by reference, so a reset of ExcelConnection during the read would
    // reach `book` as well.
    return OpenExcelRecordset(ExcelConnection, sheetName, sheet, error, request);
}

bool OpenExcelRecordset(const std::shared_ptr<SheetReader::Workbook>& book, const QString& sheetName,
                        SheetReader::Sheet* sheet, QString* error, const SheetReader::ReadRequest& request) {
    if (!book) {
        if (error) *error = QStringLiteral("tidak ada workbook yang terbuka");
        return false;
    }
    QString err;
    // This local copy keeps the workbook alive until readSheet returns, even if ExcelConnection is
    // reset or replaced in the meantime.
    const std::shared_ptr<SheetReader::Workbook> keep = book;  // kept while it is read
    const bool ok = keep->readSheet(sheetName, sheet, &err, request);
    if (!ok && error) *error = err;
    return ok;
}
