#pragma once
// Opening a file with the desktop's associated program, and starting a
// program by its path (no shell, no waiting). Tests record instead.
#include <QString>
#include <QStringList>
#include <vector>

namespace Shell {
// ShellExecute "open": the program associated with the file's type.
bool open(const QString& path);
// Starts an executable by path with arguments, detached. False when it
// does not exist or cannot start.
bool start(const QString& program, const QStringList& args = {}, const QString& workingDir = QString());

struct Recorded {
    QString kind;  // "open" or "start"
    QString target;
    QStringList args;
};
// Test seam: while recording, nothing is opened or started; open() gives
// back what setRecordedOpenResult said (true unless told otherwise; reset
// by clearRecorded), as a desktop without a program for the file would.
void setRecording(bool on);
void setRecordedOpenResult(bool opened);
const std::vector<Recorded>& recorded();
void clearRecorded();
}  // namespace Shell
