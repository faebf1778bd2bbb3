#pragma once
// The import window family: a template workbook, the choice of a workbook and
// one of its sheets, a preview of the sheet's rows taken by header name, and
// the import of the preview into the register's table in one of three modes.
// A member is its description (title, table, the seven import columns and the
// key column of each mode); the import itself is a service that tests and
// benchmarks drive without the window.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/MainHost.h"
#include "platform/FileDialog.h"
#include "platform/SheetReader.h"
#include "platform/WriteUnit.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class CandyButton;
class ReportList;

struct ExcelImportDescription {
    QString title;          // shown in capitals: "IMPORT SISWA"
    QString table;          // the register's table (a program constant): "Siswa"
    // The import columns, in order: the template's first row, the preview's
    // headers, the sheet headers looked for (letter case ignored) and the
    // table's columns written.
    QStringList columns;
    int keyColumnByCode = 0;  // index into columns: modes NORMAL and UPDATE COLOM 1 BASED
    int keyColumnByName = 1;  // index into columns: mode UPDATE COLOM 2 BASED
    // The rights area whose add right a new row needs and whose edit right a
    // change of a stored row needs ("Libur": LiburA, LiburB), read once per
    // run. Empty: every row may be written.
    QString rightsArea;
};

namespace ExcelImport {

enum class Mode { Normal, UpdateColumn1, UpdateColumn2 };
// The mode box's text, blanks around it removed, letter case ignored:
// "NORMAL", "UPDATE COLOM 1 BASED", "UPDATE COLOM 2 BASED"; no value otherwise.
std::optional<Mode> ParseMode(const QString& text);

// The preview of a sheet: one row per sheet row under the header row, in
// sheet order up to the last row with a value, each with the cells under the
// description's columns (a missing column gives empty cells; a row may hold
// fewer cells than columns, the rest being empty; a sheet row without any
// value gives a row without cells). False when the header row names none of
// the columns.
bool PreviewRows(const ExcelImportDescription& d, const SheetReader::Sheet& sheet, std::vector<QStringList>* rows);

struct Result {
    int stored = 0;   // rows added or changed, all in the file
    int refused = 0;  // rows the table refused: no key, a key held by another row, a value too long, ...
    int denied = 0;   // rows not written because the user may not add (new row) or change (stored row)
    // What stopped the run when the file could not be written (busy, full,
    // read-only, gone, ...): the rows of that batch and every later row are
    // counted as refused. None when the run went through.
    Refusal stoppedBy = Refusal::None;
    // Another run was writing (platform/BatchWriter.h): nothing was tried.
    bool notRun = false;
};
// Called now and then during a run with the rows done so far.
using Progress = std::function<void(int done, int total)>;

// Imports the rows into MainConnection's table. Each row is matched by its
// mode's key (the whole cell without surrounding blanks; an empty key matches
// nothing) against the first stored row with that value; a matched row gets
// the row's non-empty cells, an unmatched one becomes a new row of them. A
// row is stored whole or not at all; a row the user's rights do not allow
// (the description's rights area) is denied and nothing of it is written.
// The rows are written in batches
// (platform/BatchWriter.h); `progress` is called between them, with no
// transaction open.
Result ImportRows(const ExcelImportDescription& d, Mode mode, const std::vector<QStringList>& rows,
                  const Progress& progress = {});

}  // namespace ExcelImport

class ExcelImportForm : public QWidget {
    Q_OBJECT
public:
    explicit ExcelImportForm(ExcelImportDescription description, QWidget* parent = nullptr);
    ~ExcelImportForm() override;

    // The window's procedures.
    void Header();
    void TEMPLATE();
    void ShowExcelFields();
    void IMPORT();

    const ExcelImportDescription& description() const { return d_; }

    // A member's "Import dari Excel": brings its one window to the front as
    // a child window of the main window, creating it on first use.
    template <class Member>
    static Member* Open() {
        static QPointer<Member> window;
        if (!window) window = new Member(MainHost::window());
        MainHost::showChild(window);
        return window;
    }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void Form_Load();
    void CmdCari_Click();
    void cmdNext_Click();
    void ListExcelSheets(const QString& why = {});
    // Runs `work` on a thread of its own while the window goes on painting:
    // the controls that start work are disabled, the progress bar follows
    // the request's progress. False when the window was busy already, or
    // went away meanwhile.
    bool runAside(const std::function<void(const SheetReader::ReadRequest&)>& work);
    void CmdKeluar_Click();
    void setWorking(bool on);

    ExcelImportDescription d_;
    FileDialog cdialog;
    bool busy_ = false;  // reading a workbook or importing: nothing else starts

    QLabel* TxtJudul = nullptr;
    QLabel* Txt4 = nullptr;
    CandyButton* CmdTemplate = nullptr;
    QFrame* Frame1 = nullptr;
    QLineEdit* txtExcelFile = nullptr;
    CandyButton* CmdCari = nullptr;
    CandyButton* cmdNext = nullptr;
    QComboBox* cmbSheets = nullptr;
    ReportList* LV1 = nullptr;
    CandyButton* CmdProses = nullptr;
    QComboBox* TxtMode = nullptr;
    CandyButton* CmdKeluar = nullptr;
    QProgressBar* ProgressImport = nullptr;
};
