#pragma once
// The user's settings store (the registry under HKEY_CURRENT_USER) and the
// user's locale (GetLocaleInfo). The store is the program's own file, never
// the desktop's settings: values are kept as "key\\name = text". Tests point
// the store at a temporary file and give a locale of their choice.
#include <QLocale>
#include <QString>

namespace Registry {

enum class Root { CurrentUser };

// Writes one text value, creating the key when it is missing. Failures are
// ignored.
void writeString(Root root, const QString& key, const QString& name, const QString& value);
// The text of a value; empty, with *found false, when it is not there.
QString readString(Root root, const QString& key, const QString& name, bool* found = nullptr);

// Writes what is pending to the store's file (Qt also does so by itself
// when the event loop next runs).
void flush();

// The store's file: QStandardPaths::AppConfigLocation/registry.ini unless set.
QString storePath();
void setStorePath(const QString& path);  // test seam; empty: the default

// The user's locale: the process's real one unless a test gave another.
QLocale userLocale();
void setUserLocale(const QLocale& locale);  // test seam
void resetUserLocale();

// GetLocaleInfo codes the program asks for.
constexpr int LOCALE_SENGCOUNTRY = 4098;  // the country's English name
// One text of the user's locale for a code; empty for a code it cannot answer.
QString localeInfo(int code);

}  // namespace Registry
