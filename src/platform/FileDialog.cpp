/*
 * Opens one existing file either through a real QFileDialog or, while a handler is installed,
 * through that handler, which is given the title, start folder and filter and answers with a path
 * or with nothing. showOpen stores a non-empty answer in fileName and leaves fileName as it was on
 * a cancel or an empty path. nameFilters turns the pipe-separated description and pattern pairs
 * into Qt's "description (patterns)" entries. ScriptedFileDialogs installs a handler when it is
 * constructed; that handler records each request and pops the queued answers, and the destructor
 * removes it again.
 */
#include "platform/FileDialog.h"

#include "platform/FocusReturn.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace {
// One handler shared by every FileDialog, built on first use; while it is empty, real dialogs
// open.
FileDialog::Handler& handler() {
    static FileDialog::Handler h;
    return h;
}
}  // namespace

void FileDialog::setHandler(Handler h) { handler() = std::move(h); }
void FileDialog::clearHandler() { handler() = nullptr; }

QStringList FileDialog::nameFilters(const QString& filter) {
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // The pieces are read in pairs: "Excel file|*.xls;*.xlsx" gives "Excel file (*.xls *.xlsx)",
    // and a last description with no pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the entry's last parentheses; the
        // description stays as written, its own parentheses included.
        out << parts[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    if (parts.size() == 1 && !filter.isEmpty()) out << filter;  // a bare pattern such as "*.jpg"
    return out;
}

bool FileDialog::showOpen(QWidget* parent) {
    std::optional<QString> chosen;
    if (handler()) {
        chosen = handler()(Asked{title, initialDir, filter});
    } else {
        // With no parent, the dialog goes over whichever window is active, which may be none.
        QWidget* over = parent ? parent : QApplication::activeWindow();
        QFileDialog dlg(over, title, initialDir.isEmpty() ? QDir::currentPath() : initialDir);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setOption(QFileDialog::ReadOnly, false);
        const QStringList filters = nameFilters(filter);
        if (!filters.isEmpty()) dlg.setNameFilters(filters);
        const bool accepted = dlg.exec() == QDialog::Accepted;
        ActivateAfterModal(over);  // the keys typed next reach the window the dialog was over
        if (accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().constFirst();
    }
    // An empty path from a handler counts as a cancel, and so does an accepted dialog with no
    // selection.
    if (!chosen || chosen->isEmpty()) return false;
    fileName = *chosen;
    return true;
}

ScriptedFileDialogs::ScriptedFileDialogs() {
    FileDialog::setHandler([this](const FileDialog::Asked& a) -> std::optional<QString> {
        asked_.push_back(a);
        // Only after takeEventsWhileOpen: pending events run before the answer, as they would
        // inside the real dialog's modal loop.
        if (takeEvents_) QCoreApplication::processEvents();
        // Once the queue is empty, every further dialog is a cancel; asked_ still records it.
        if (answers_.empty()) return std::nullopt;
        const Answer next = answers_.front();
        answers_.pop_front();
        if (next.cancel) return std::nullopt;
        return next.path;
    });
}

ScriptedFileDialogs::~ScriptedFileDialogs() { FileDialog::clearHandler(); }
