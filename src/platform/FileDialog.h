#pragma once
// The file-open dialog (CommonDialog): a title, a start folder, a filter in
// the "description|pattern;pattern|description|pattern" form, and the file
// name, which keeps the last choice. Tests script the answers in place of a
// person and see what was asked.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

class FileDialog {
public:
    QString title;       // empty: the toolkit's own caption
    QString initialDir;  // empty: the current directory
    QString filter;      // e.g. "Excel file|*.xls"; empty: all files
    QString fileName;    // the last file chosen; a cancel leaves it as it was

    // Shows the open dialog. True when a file was chosen (fileName holds it),
    // false when the dialog was cancelled (fileName unchanged).
    bool showOpen(QWidget* parent = nullptr);

    // What a dialog asked, as a scripted answer sees it.
    struct Asked {
        QString title;
        QString initialDir;
        QString filter;
    };
    // Test seam: while a handler is installed, no dialog opens; the handler
    // answers with a path, or with no value for a cancel.
    using Handler = std::function<std::optional<QString>(const Asked&)>;
    static void setHandler(Handler h);
    static void clearHandler();

    // Qt's name filters for a "description|patterns|..." filter text.
    static QStringList nameFilters(const QString& filter);
};

// Scripted file dialogs for tests: each dialog takes the next answer (a path
// or a cancel); with no answer left it is cancelled. Installs itself as the
// handler for its lifetime.
class ScriptedFileDialogs {
public:
    ScriptedFileDialogs();
    ~ScriptedFileDialogs();
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;
    void choose(const QString& path) { answers_.push_back({false, path}); }
    void cancel() { answers_.push_back({true, QString()}); }
    // From now on each dialog first takes the events posted before it was
    // shown, as the real dialog's own event loop does while it is open.
    void takeEventsWhileOpen() { takeEvents_ = true; }
    const std::vector<FileDialog::Asked>& asked() const { return asked_; }
private:
    struct Answer {
        bool cancel;
        QString path;
    };
    std::deque<Answer> answers_;
    std::vector<FileDialog::Asked> asked_;
    bool takeEvents_ = false;
};
