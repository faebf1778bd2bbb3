#pragma once
// The workbook of a running import (ExcelConnection, core/Globals.h) and its sheets.
#include <QString>
#include <memory>

#include "platform/SheetReader.h"

// Opens the workbook of an import as ExcelConnection. 0 when it opened,
// else a non-zero error number, with the reason in *error; ExcelConnection
// is then null.
int OpenExcelConnection(const QString& path, QString* error = nullptr);
// The named sheet of ExcelConnection, the columns and progress as the request
// asks. False with a message when there is no open workbook, no such sheet,
// or the sheet cannot be read.
bool OpenExcelRecordset(const QString& sheetName, SheetReader::Sheet* sheet, QString* error = nullptr,
                        const SheetReader::ReadRequest& request = {});
// The same on a given workbook (null: none is open).
bool OpenExcelRecordset(const std::shared_ptr<SheetReader::Workbook>& book, const QString& sheetName,
                        SheetReader::Sheet* sheet, QString* error = nullptr, const SheetReader::ReadRequest& request = {});
