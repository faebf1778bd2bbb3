#pragma once
// Opening a written file with the desktop's associated program.
#include <QString>

// Opens a file with the desktop's associated program. False when the file is
// missing (nothing is opened) or the desktop could not open it.
bool OpenWithShell(const QString& path);

// Opens a file the program has just written (an export, a report, a
// template). When the desktop cannot open it, a message says where the file
// was written, so that it can be opened by hand. False then.
bool OpenWrittenFile(const QString& path);
