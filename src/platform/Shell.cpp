/*
 * Opens a file through the desktop or starts a detached program, unless recording is on; then each
 * call goes into a log shared by the whole process and nothing runs. The recording flag, the log
 * and the result open() gives while recording live in function-local statics, made on first use.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Shell {
namespace {
bool& recording() {
    static bool r = false;
    return r;
}
bool& openResult() {
    static bool r = true;
    return r;
}
std::vector<Recorded>& log() {
    static std::vector<Recorded> l;
    return l;
}
}  // namespace

bool open(const QString& path) {
    if (recording()) {
        log().push_back({QStringLiteral("open"), path, {}});
        // While recording, open() gives the set result, but start() below always gives true.
        return openResult();
    }
    // The path is made absolute first, so a relative path resolves against the current working
    // directory.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

bool start(const QString& program, const QStringList& args, const QString& workingDir) {
    if (recording()) {
        log().push_back({QStringLiteral("start"), program, args});
        return true;
    }
    const QFileInfo fi(program);
    // A missing or non-executable program gives false without any attempt to start it.
    if (!fi.isFile() || !fi.isExecutable()) return false;
    return QProcess::startDetached(fi.absoluteFilePath(), args, workingDir);
}

void setRecording(bool on) { recording() = on; }
const std::vector<Recorded>& recorded() { return log(); }
void setRecordedOpenResult(bool opened) { openResult() = opened; }
// Recording stays on or off as it was.
void clearRecorded() {
    log().clear();
    openResult() = true;
}
}  // namespace Shell
