/*
 * Resolves the program folder: a folder set explicitly, cleaned of redundant separators, wins over
 * the executable's own directory.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace ProgramFolder {
namespace {
QString& overridden() {
    static QString p;
    return p;
}
}  // namespace

QString path() {
    if (!overridden().isEmpty()) return overridden();
    return QCoreApplication::applicationDirPath();
}
QString file(const QString& relative) { return path() + QLatin1Char('/') + relative; }
// Setting an empty folder returns to the executable's folder.
void set(const QString& folder) { overridden() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }
}  // namespace ProgramFolder
