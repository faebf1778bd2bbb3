#include "core/OpenWithShell.h"

#include "platform/Shell.h"

#include <QFileInfo>

void OpenWithShell(const QString& path) {
    // A missing file opens nothing and shows nothing.
    if (QFileInfo(path).isFile()) Shell::open(path);
}
