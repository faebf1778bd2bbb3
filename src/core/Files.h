#pragma once
// Shared procedures for files, text and reports.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/SheetReader.h"

// The file's whole text, every line followed by CR LF. False when it cannot be read.
bool ReadTextFile(const QString& path, QString* text);
// Replaces a file with the text followed by CR LF (UTF-8; HTML reports, .htm
// and .html, always with a byte-order mark). True when the file was written;
// when it was not, an old file stays as it was.
bool WriteTextFile(const QString& path, const QString& text, bool byteOrderMark = false);

// One-value files ini/<name> beside the program.
QString ReadIniValue(const QString& name);  // empty when there is no file
void WriteIniValue(const QString& name, const QString& value);

// Opens a file with the desktop's associated program; the result is ignored.
// A missing file opens nothing.
void OpenWithShell(const QString& path);

// "Senin, 27-05-2024 14:35"
QString FormatIndonesianDateTime(const QDateTime& dt);

// Escapes & < > " for HTML text.
QString HtmlEscape(const QString& s);
// One table row: CR LF "  <tr>", per value CR LF "    <td>" value "</td>",
// CR LF "  </tr>" CR LF. Values are escaped, and an empty value keeps its
// cell as <td></td> so the columns stay in place.
QString BuildHtmlTableRow(const QStringList& values);

// Shows "Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !"
// and starts the program anew, then ends this process at once
// (EndProgramAtOnce). Tests install a restart hook in place of the new
// process, and an end hook (SetEndProgramHook) in place of the end.
void ReportConnectionFailedAndRestart();
void SetRestartHook(void (*restart)());  // null: start the program's own file

// The workbook of a running import (ExcelConnection). 0 when it opened,
// else a non-zero error number; ExcelConnection is then null.
int OpenExcelConnection(const QString& path);
// The named sheet of ExcelConnection. False with a message when there is no
// open workbook or no such sheet.
bool OpenExcelRecordset(const QString& sheetName, SheetReader::Sheet* sheet, QString* error = nullptr);
