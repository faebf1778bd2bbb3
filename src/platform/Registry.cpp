/*
 * Keeps per-user registry values in an INI file and answers locale questions from QLocale. Each
 * value lives under an HKEY_CURRENT_USER group built from the key path, with backslashes turned
 * into slashes. All reads and writes go through one cached QSettings, which is reopened whenever
 * storePath changes. The locale is QLocale::system unless a test set another.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>
#include <optional>

namespace Registry {
namespace {
QString& storeOverride() {
    static QString p;
    return p;
}
std::optional<QLocale>& localeOverride() {
    static std::optional<QLocale> l;
    return l;
}
// One open store, kept while its path stays the same: Qt writes the file
// back when the event loop next runs, and at flush().
QSettings& store() {
    static std::unique_ptr<QSettings> s;
    const QString file = storePath();
    // When the path changes, the old file is synced first so that pending writes go out, and the
    // folder is created before the new file is opened.
    if (!s || s->fileName() != file) {
        if (s) s->sync();
        QDir().mkpath(QFileInfo(file).absolutePath());
        s = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return *s;
}
// Example: key "Software\App" and name "Last" give "HKEY_CURRENT_USER/Software/App/Last"; the root
// is not used, since it has only one value.
QString valueKey(Root, const QString& key, const QString& name) {
    // QSettings separates groups with '/'; a registry path uses '\'.
    QString k = key;
    k.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QStringLiteral("HKEY_CURRENT_USER/") + k + QLatin1Char('/') + name;
}
}  // namespace

QString storePath() {
    if (!storeOverride().isEmpty()) return storeOverride();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/registry.ini");
}

void setStorePath(const QString& path) { storeOverride() = path; }

void writeString(Root root, const QString& key, const QString& name, const QString& value) {
    store().setValue(valueKey(root, key, name), value);
}

QString readString(Root root, const QString& key, const QString& name, bool* found) {
    QSettings& s = store();
    const QString k = valueKey(root, key, name);
    // contains tells a missing value apart from one stored as an empty string.
    if (found) *found = s.contains(k);
    return s.value(k).toString();
}

void flush() { store().sync(); }

QLocale userLocale() { return localeOverride() ? *localeOverride() : QLocale::system(); }
void setUserLocale(const QLocale& locale) { localeOverride() = locale; }
void resetUserLocale() { localeOverride().reset(); }

QString localeInfo(int code) {
    const QLocale l = userLocale();
    if (code == LOCALE_SENGCOUNTRY) {
        // An unknown territory gives an empty text, as an unsupported code does.
        if (l.territory() == QLocale::AnyTerritory) return QString();
        return QLocale::territoryToString(l.territory());
    }
    return QString();
}

}  // namespace Registry
