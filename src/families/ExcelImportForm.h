#pragma once
// The import window family: a template workbook, the choice of a workbook and
// one of its sheets, a preview of the sheet's rows taken by header name, and
// the import of the preview into the register's table in one of three modes.
// A member is its description (title, table, the seven import columns and the
// key column of each mode); the import itself is the service of
// families/ExcelImport.h.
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
#include "families/ExcelImport.h"
#include "platform/SheetReader.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class CandyButton;
class ReportList;

class ExcelImportForm : public QWidget {
    Q_OBJECT
public:
    explicit ExcelImportForm(ExcelImportDescription description, QWidget* parent = nullptr);
    ~ExcelImportForm() override;

    // The window's procedures.
    // Puts the description's import columns into the preview list as its headers.
    void Header();
    // Writes the template workbook: one sheet whose first row names the import columns.
    void TEMPLATE();
    // Reads the chosen sheet aside and shows its rows under the import columns in the preview.
    void ShowExcelFields();
    // Asks, then writes the preview's rows into the table in the chosen mode and says what was stored.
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
    // "Next": opens the workbook named in the file box (aside) and lists its sheets.
    void cmdNext_Click();
    // A path typed into the file box: the workbook, its sheets and its
    // preview go at once; the typed path is opened when it is confirmed
    // (Enter, or leaving the box after the edit).
    void txtExcelFile_Change();
    void txtExcelFile_Confirm();
    void confirmLater();
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Lets go of the workbook, its sheets and the preview of its rows.
    void letGoOfWorkbook();
    // The closing message of a run over `rows` (`sheetRows`: each row's
    // number in its sheet; `emptyRows`: the sheet's empty rows passed over).
    QString closingText(const ExcelImport::Result& r, const std::vector<QStringList>& rows,
                        const std::vector<int>& sheetRows, int emptyRows) const;
    // Fills the sheet box with the opened workbook's sheets, or says why it could not be opened.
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
    // The workbook this window opened: its sheets are listed, and the sheet
    // picked is read from it (ExcelConnection names the last one opened by
    // any import window).
    std::shared_ptr<SheetReader::Workbook> book_;
    bool pathEdited_ = false;  // the file box was typed into since its path was last opened
    bool confirmAfterWork_ = false;  // the typed path was confirmed while a read or a run went on
    int headerRow_ = 1;        // the sheet row of the preview's header: preview row i is sheet row headerRow_ + i
    bool busy_ = false;  // reading a workbook or importing: nothing else starts
    QPointer<QWidget> focusBeforeWork_;  // the control that had the focus when the work began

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
