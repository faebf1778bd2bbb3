#pragma once
// Text files the program writes are UTF-8 with CR LF line ends; files it
// reads may be UTF-8 or Windows-1252 (older installations), with CR LF or LF.
#include <QByteArray>
#include <QString>

namespace TextFile {
// Decodes bytes: UTF-8 (a byte-order mark is dropped) when valid, else Windows-1252.
QString decode(const QByteArray& bytes);
// Reads a whole file; false when it cannot be opened. With `maxBytes` at 0
// or more, only the file's first `maxBytes` bytes, less a character they cut
// in two.
bool read(const QString& path, QString* text, qint64 maxBytes = -1);
// Replaces a file atomically with the UTF-8 text (optionally behind a
// byte-order mark). False when it could not be written; an old file then stays.
bool write(const QString& path, const QString& text, bool byteOrderMark = false);
}  // namespace TextFile
