#pragma once
// Text files read and written line by line with CR LF, and the one-value
// files beside the program (ini/<name>).
#include <QString>

// The file's whole text, every line followed by CR LF. False when it cannot
// be read. With `maxLength` at 0 or more, only the start of that text, at
// most `maxLength` characters, read from no more of the file than it needs.
bool ReadTextFile(const QString& path, QString* text, int maxLength = -1);
// Replaces a file with the text followed by CR LF (UTF-8; HTML reports, .htm
// and .html, always with a byte-order mark). True when the file was written;
// when it was not, an old file stays as it was.
bool WriteTextFile(const QString& path, const QString& text, bool byteOrderMark = false);

// One-value files ini/<name> beside the program.
QString ReadIniValue(const QString& name);  // empty when there is no file
void WriteIniValue(const QString& name, const QString& value);
