/*
 * Decodes bytes as UTF-8 or Windows-1252, reads a regular file's bytes under a bound without
 * blocking, and writes text atomically. read() builds on readBytes and decode. A whole read is
 * capped at kMostBytes and refused beyond it. A bounded read lets readBytes cut, then drops a
 * trailing incomplete UTF-8 sequence before decoding. write() replaces the target only when the
 * whole text was written.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TextFile {
namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QString decode(const QByteArray& in) {
    QByteArray bytes = in;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.mid(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8(bytes);
    // One invalid sequence anywhere sends the whole input to the Windows-1252 path; the two are
    // never mixed.
    if (!utf8.hasError()) return s;
    s.clear();
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes below 0x80 and from 0xA0 keep their own code point; 0x80 to 0x9F go through the
        // table, so 0x80 gives kCp1252High[0].
        s += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return s;
}

Bytes readBytes(const QString& path, qint64 mostBytes, bool cut) {
    Bytes out;
    // Clearing the bytes means a failed result never carries partial data.
    auto failed = [&out](Bytes::Status status, const QString& why) {
        out.status = status;
        out.bytes.clear();
        out.why = why;
        return out;
    };
    // An empty path fails with ENOENT's text, without calling open.
    if (path.isEmpty()) return failed(Bytes::Status::CannotOpen, QString::fromLocal8Bit(std::strerror(ENOENT)));
    // Opened without waiting: a FIFO with no writer would hold a blocking
    // open (and a read) for ever. A regular file reads as it always does.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed(Bytes::Status::CannotOpen, QString::fromLocal8Bit(std::strerror(errno)));
    // Closes the descriptor on every return below.
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return failed(Bytes::Status::ReadError, QString::fromLocal8Bit(std::strerror(errno)));
    // Checked on the open descriptor, so what is read is what was checked.
    if (!S_ISREG(st.st_mode)) return failed(Bytes::Status::NotAFile, QStringLiteral("it is not a file"));
    if (!cut && st.st_size > mostBytes)
        return failed(Bytes::Status::TooLarge, QStringLiteral("it is larger than %1 bytes").arg(mostBytes));
    // The size may change while it is read: read one byte past the bound to
    // tell a file that grew over it.
    const qint64 want = mostBytes + 1;
    // Sized from the reported size plus one, capped at want: with st_size 100 and mostBytes 1000
    // it holds 101, and the read after byte 100 returns 0.
    out.bytes.resize(static_cast<qsizetype>(qMin<qint64>(want, qMax<qint64>(st.st_size, 0) + 1)));
    qint64 have = 0;
    for (;;) {
        if (have == out.bytes.size()) {
            if (have == want) break;
            // The file grew past its reported size: with 101 held and want at 1001, the buffer
            // goes to min(1001, 202 + 4096) = 1001.
            out.bytes.resize(static_cast<qsizetype>(qMin<qint64>(want, have * 2 + 4096)));
        }
        const ssize_t n = ::read(fd, out.bytes.data() + have, static_cast<size_t>(out.bytes.size() - have));
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(Bytes::Status::ReadError, QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0) break;
        have += n;
    }
    out.bytes.truncate(static_cast<qsizetype>(have));
    // Only true when exactly mostBytes + 1 were read.
    if (have > mostBytes) {
        if (!cut) return failed(Bytes::Status::TooLarge, QStringLiteral("it is larger than %1 bytes").arg(mostBytes));
        out.bytes.truncate(static_cast<qsizetype>(mostBytes));
        out.cut = true;
    }
    out.status = Bytes::Status::Read;
    return out;
}

bool read(const QString& path, QString* text, qint64 maxBytes) {
    // A negative maxBytes reads the whole file, refused when over kMostBytes.
    if (maxBytes < 0) {
        const Bytes whole = readBytes(path, kMostBytes);
        if (!whole.ok()) return false;
        *text = decode(whole.bytes);
        return true;
    }
    const Bytes first = readBytes(path, maxBytes, true);
    if (!first.ok()) return false;
    QByteArray bytes = first.bytes;
    if (first.cut) {
        // Cut: leave out a UTF-8 sequence the cut left incomplete, so that
        // valid UTF-8 stays valid.
        qsizetype start = bytes.size();
        // Walks back over at most three continuation bytes (10xxxxxx). With a tail "E2 82", start
        // moves back one, the lead E2 declares 3 bytes, and the tail is truncated at E2.
        while (start > 0 && bytes.size() - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(bytes[start - 1]);
            const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            // A sequence whose declared length fits is kept; decode still falls back if it is
            // invalid.
            if (start - 1 + length > bytes.size()) bytes.truncate(start - 1);
        }
    }
    *text = decode(bytes);
    return true;
}

bool write(const QString& path, const QString& text, bool bom) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (bom) f.write("\xEF\xBB\xBF");
    const QByteArray b = text.toUtf8();
    // A short write cancels, so the old file is left in place.
    if (f.write(b) != b.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
}  // namespace TextFile
