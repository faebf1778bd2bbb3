#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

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
    if (!utf8.hasError()) return s;
    s.clear();
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        s += (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return s;
}

bool read(const QString& path, QString* text, qint64 maxBytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (maxBytes < 0) {
        *text = decode(f.readAll());
        return true;
    }
    QByteArray bytes = f.read(maxBytes);
    if (bytes.size() == maxBytes && !f.atEnd()) {
        // Cut: leave out a UTF-8 sequence the cut left incomplete, so that
        // valid UTF-8 stays valid.
        qsizetype start = bytes.size();
        while (start > 0 && bytes.size() - start < 4 && (static_cast<unsigned char>(bytes[start - 1]) & 0xC0) == 0x80)
            --start;
        if (start > 0) {
            const auto lead = static_cast<unsigned char>(bytes[start - 1]);
            const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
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
    if (f.write(b) != b.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
}  // namespace TextFile
