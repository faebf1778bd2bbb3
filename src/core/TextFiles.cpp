#include "core/TextFiles.h"

#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/Vb.h"

#include <QDir>
#include <QFileInfo>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}  // namespace

bool ReadTextFile(const QString& path, QString* text, int maxLength) {
    QString raw;
    // A character of the text takes at most three bytes of the file (a byte-
    // order mark three more), and each character of the file gives at least
    // one of the text: maxLength + 1 characters of the file give the first
    // maxLength of the text exactly, whatever line ends follow.
    const qint64 bytes = maxLength < 0 ? -1 : 3 * (static_cast<qint64>(maxLength) + 2) + 3;
    if (!TextFile::read(path, &raw, bytes)) return false;
    text->clear();
    int i = 0;
    const int n = raw.size();
    while (i < n) {
        int j = i;
        while (j < n && raw[j] != QLatin1Char('\r') && raw[j] != QLatin1Char('\n')) ++j;
        *text += raw.mid(i, j - i) + kCrLf;
        if (j < n && raw[j] == QLatin1Char('\r') && j + 1 < n && raw[j + 1] == QLatin1Char('\n')) ++j;
        i = j + 1;
    }
    if (maxLength >= 0) text->truncate(maxLength);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, bool bom) {
    // HTML reports always carry the mark: a browser then reads them as UTF-8.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) bom = true;
    return TextFile::write(path, text + kCrLf, bom);
}

QString ReadIniValue(const QString& name) {
    QString raw;
    if (!TextFile::read(ProgramFolder::file(QStringLiteral("ini/") + name), &raw)) return {};
    QString value;
    // Items end at commas and line ends; the last item read is the value.
    QString item;
    auto flush = [&] {
        value = Vb::Trim(item);
        item.clear();
    };
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('\n')) {
            flush();
        } else if (c == QLatin1Char('\r')) {
            if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('\n')) ++i;
            flush();
        } else {
            item += c;
        }
    }
    if (!item.isEmpty()) flush();
    return value;
}

void WriteIniValue(const QString& name, const QString& value) {
    QDir().mkpath(ProgramFolder::file(QStringLiteral("ini")));
    TextFile::write(ProgramFolder::file(QStringLiteral("ini/") + name), value + kCrLf);
}
