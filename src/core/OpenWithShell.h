#pragma once
// Opening a written file with the desktop's associated program.
#include <QString>

// Opens a file with the desktop's associated program; the result is ignored.
// A missing file opens nothing.
void OpenWithShell(const QString& path);
