#pragma once
// The workbook of a running import (ExcelConnection, core/Globals.h) and its sheets.
#include <QString>

#include "platform/SheetReader.h"

// Opens the workbook of an import as ExcelConnection. 0 when it opened,
// else a non-zero error number; ExcelConnection is then null.
int OpenExcelConnection(const QString& path);
// The named sheet of ExcelConnection. False with a message when there is no
// open workbook or no such sheet.
bool OpenExcelRecordset(const QString& sheetName, SheetReader::Sheet* sheet, QString* error = nullptr);
