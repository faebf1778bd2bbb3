#pragma once
// Text files the program writes are UTF-8 with CR LF line ends; files it
// reads may be UTF-8 or Windows-1252 (older installations), with CR LF or LF.
#include <QByteArray>
#include <QString>

namespace TextFile {
// Decodes bytes: UTF-8 (a byte-order mark is dropped) when valid, else Windows-1252.
QString decode(const QByteArray& bytes);
// No file the program keeps beside it (database.ini, database.key, the ini/
// value files) is larger than this.
constexpr qint64 kMostBytes = qint64(1) << 20;

// A file's bytes as readBytes gives them, or why it could not.
struct Bytes {
    enum class Status { Read, CannotOpen, NotAFile, TooLarge, ReadError };
    Status status = Status::CannotOpen;
    QByteArray bytes;
    bool cut = false;  // Read with `cut`: the file held more than was kept
    QString why;       // not Read: why, as the system says it
    bool ok() const { return status == Status::Read; }
};
// The bytes of the regular file at `path`, never waiting and never more than
// `mostBytes` + 1 of them in memory. What is not a regular file (a FIFO, a
// device, a folder) is refused at once, unread. A file larger than
// `mostBytes` is refused, or with `cut` its first `mostBytes` bytes are given.
Bytes readBytes(const QString& path, qint64 mostBytes, bool cut = false);

// Reads a whole file of at most kMostBytes; false when it cannot be read (as
// readBytes). With `maxBytes` at 0 or more, only the file's first `maxBytes`
// bytes, less a character they cut in two.
bool read(const QString& path, QString* text, qint64 maxBytes = -1);
// Replaces a file atomically with the UTF-8 text (optionally behind a
// byte-order mark). False when it could not be written; an old file then stays.
bool write(const QString& path, const QString& text, bool byteOrderMark = false);
}  // namespace TextFile
