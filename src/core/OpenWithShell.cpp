/*
 * Opens a file with the desktop. For a file just written, a failed open shows where the file lies.
 */
#include "core/OpenWithShell.h"

#include "platform/MessageBox.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>

bool OpenWithShell(const QString& path) {
    // A missing file opens nothing and shows nothing.
    return QFileInfo(path).isFile() && Shell::open(path);
}

bool OpenWrittenFile(const QString& path) {
    if (OpenWithShell(path)) return true;
    // A missing file means the write itself failed, so no second message is shown.
    if (!QFileInfo(path).isFile()) return false;  // the writer has said why already
    const QString crLf = QStringLiteral("\r\n");
    // The path is made absolute with native separators, so it can be found by hand in a file
    // browser.
    MessageBox::show(QStringLiteral("File sudah disimpan, tetapi tidak dapat dibuka otomatis:") + crLf +
                         QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + crLf +
                         QStringLiteral("Bukalah file itu dari foldernya."),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Information);
    return false;
}
