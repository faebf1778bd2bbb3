#pragma once
// RecordListForm: the register list window of every register, built once and
// driven by a description of each member (table, key, columns, filter combos,
// search columns, rights area, buttons, input dialog).
//
// Variant A (master data: students, holidays) opens the connection itself,
// fills its list from a start-up timer, reports saves and deletes in a status
// label, fills an empty result with ten blank rows, shows its title and puts
// "Cari..." back into the search box on every activation. Variant B
// (attendance: daily, monthly) fills its list as it loads, shows a blank
// placeholder row for a moment when the first fill is empty, may carry a date
// range in front of its filters, and is not refilled by its input dialog.
#include "families/FormKit.h"
#include "families/ListExport.h"
#include "families/RecordStore.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class CandyButton;
class QTimer;
class RecordInputForm;
class RecordListForm;
class ReportList;

enum class ListVariant { MasterData, Attendance };

// How a stored value shows in a list cell.
enum class CellFormat {
    Text,              // as stored
    ShortDate,         // M/d/yyyy
    DayMonthYearTime,  // dd-MM-yyyy HH:mm:ss
    GeneralDate,       // M/d/yyyy h:mm:ss AM/PM, the time left out at midnight
};
QString FormatCell(const QVariant& value, CellFormat format);
// The same for a stored text (Null read as the empty text): a date kept as
// "yyyy-MM-dd HH:mm:ss" or "yyyy-MM-dd" is cut into the shown form without
// a date object; any other text goes the way FormatCell always went.
QString FormatStoredText(QStringView stored, CellFormat format);

struct ListColumn {
    QString header;
    int width = 0;      // twips; 0 hides the column, which keeps its data
    QString field;      // the table's column; empty for the running number
    CellFormat format = CellFormat::Text;                // in the filtered list
    std::optional<CellFormat> searchFormat;              // in a search result; unset: as above
};
inline ListColumn Column(const QString& header, int width, const QString& field = QString(),
                         CellFormat format = CellFormat::Text, std::optional<CellFormat> searchFormat = std::nullopt) {
    return ListColumn{header, width, field, format, searchFormat};
}

struct ListFilter {
    QString combo;    // "TxtKelas"
    QString label;    // "LblKelas"
    QString caption;  // "Kelas"
    QString column;   // "Kelas"
    int left = 0;     // twips
    std::function<QString()> initialText;  // unset: "SEMUA"
    // Its name in the reports' filter line, without the colon ("Tgl" prints
    // "Tgl:"); empty: the column's name.
    QString reportLabel{};
};

// The filter combo Txt<field> with its label Lbl<field>, on the column <field>.
ListFilter NamedFilter(const QString& field, const QString& caption, int left);

// Where a button of the member stands when the window is resized.
enum class ButtonPlace {
    Fixed,        // its design place
    ListRight,    // its right edge on the list's right edge
    WindowRight,  // 2600 twips from the window's right edge
};

struct ListButton {
    QString name;
    QString caption;
    int left = 0, top = 0, width = 0, height = 0;  // twips
    ButtonPlace place = ButtonPlace::Fixed;
    // What the button does. Unset: the button is there and does nothing yet.
    // A procedure of the list serves as well: &RecordListForm::EksportHTML.
    std::function<void(RecordListForm&)> action;
    ControlLook look{};  // its font and caption colour; empty: the window's
};

// The attendance registers' export buttons at the window's right, in `look`:
// "Eksport Semua" (EksportAll), "Eksport Daftar" (EksportLV1) and "Cetak
// Daftar" (EksportHTML).
std::vector<ListButton> AttendanceExportButtons(const ControlLook& look);

// The exports of a member, as the set of its variant.
//  - Master data: "Eksport ke Excel" (Eksport) writes the selection of the
//    filter combos, the stored values of `columns` under their names; the
//    search box is not applied, so after a search the workbook still holds
//    the filters' rows. "Eksport ke HTML" (EksportHTML) writes the rows shown
//    under the print stamp and the filter combos' texts.
//  - Attendance: "Eksport Daftar" (EksportLV1) writes the rows shown under the
//    report header lines (and the two pickers' dates, when the member has a
//    date range); "Eksport Semua" (EksportAll) writes every stored row, the
//    values of `columns` under their names, dates as date cells; "Cetak
//    Daftar" (EksportHTML) writes the rows shown under "Tanggal Cetak:", the
//    pickers' range while "Filter Tanggal" is checked, and the filter combos'
//    texts.
// Every export reads the window at the moment of its click: the filter
// combos' texts and the date range's controls as they stand (a text typed and
// not yet applied, a combo put back to "SEMUA" on entering it), and the rows
// the list shows, after a search the search's rows.
struct ListExports {
    QString name;         // the files' base name: "Siswa" gives xls/Siswa-<stamp>.xlsx and htm/Siswa.htm
    QString title;        // the report's title: "SISWA"
    QStringList columns;  // Eksport and EksportAll: the stored columns, their names the caption row
    // EksportLV1: the caption row from column A ("Kode", "Nama" unless the
    // member gives its own), and at most this many list columns after the
    // running number.
    QStringList listCaptions{QStringLiteral("Kode"), QStringLiteral("Nama")};
    int listColumnCap = 38;
    // EksportHTML: at most this many list columns after the running number; 0: all.
    int printColumnCap = 0;
};

struct RecordListDescription {
    ListVariant variant = ListVariant::MasterData;
    QString name;        // the window's name: "AaSiswa"
    QString title;       // the title label of variant A: "SISWA"
    QString table;       // "Siswa"
    QString keyColumn;   // the key, list column 1: "Kode"
    QString rightsArea;  // "Siswa": the flags SiswaA, SiswaB, SiswaC
    int deleteFieldCount = 15;
    QString deleteKeyColumn;  // for ConfirmAndDeleteRecord; empty: Kode
    std::vector<ListColumn> columns;  // column 0 is the running number
    std::vector<ListFilter> filters;  // in statement order
    QStringList searchColumns;        // joined without separator
    QString dateRangeColumn;          // a date range filter on this column; empty: none
    std::vector<ListButton> buttons;  // the member's own buttons
    // Creates the member's input dialog.
    std::function<RecordInputForm*()> inputDialog;
    // Runs after an add dialog was shown (variant B: the record code, the dates).
    std::function<void(RecordInputForm&)> prepareAdd;
    // What the export procedures write; a button runs one as its action.
    ListExports exports;
    // The looks of the common controls; an empty look keeps the window's.
    ControlLook refreshLook = Look(QStringLiteral("Tahoma"), 9);  // "Refresh", in every list
    ControlLook buttonLook{};  // Tambah, Ubah, Hapus and Tutup
    ControlLook deleteLook{};  // Hapus, laid over buttonLook
    ControlLook filterLook{};  // the filter combos and their labels
    ControlLook searchLook{};  // TxtCari
    ControlLook listLook{};    // LV1
    // Variant A: the title TxtJudul, and the status label TxtInformasi
    // (orange on light yellow).
    ControlLook titleLook = Look(QStringLiteral("Arial Black"), 14.5, true, QColor(128, 0, 0));
    ControlLook statusLook{};
};

class RecordListForm : public QWidget {
    Q_OBJECT
public:
    explicit RecordListForm(RecordListDescription description, QWidget* parent = nullptr);
    ~RecordListForm() override;

    const RecordListDescription& description() const { return d_; }

    // The window's procedures.
    void HakAkses();       // shows Tambah, Ubah and Hapus by the user's rights
    void Header();         // adds the list's columns
    void IsiLV1();         // fills the list from the filters (and the date range)
    void Pencarian();      // fills the list from the search box's text
    void FormIndukEdit();  // opens the input dialog on the selected row
    void Tampilkan(int filter);  // refills a filter combo's list; its text goes back to "SEMUA"
    void WarnaKosong();    // adds ten blank rows to an empty list
    // Variant B: the rows striped in ListStripeColor1 and 2 when both are
    // colour numbers; they never are, so the lists keep their plain look.
    void PaintListStripes();

    // The exports of the description (ListExports): master data Eksport and
    // EksportHTML; attendance EksportLV1, EksportAll and EksportHTML.
    void Eksport();      // the filtered selection into a new workbook
    void EksportHTML();  // the rows shown into an HTML report ("Cetak Daftar")
    void EksportLV1();   // the rows shown into a workbook under lead rows ("Eksport Daftar")
    void EksportAll();   // the whole filtered selection, dates as date cells ("Eksport Semua")

    // The status label of variant A: shown for 2000 ms, or until hidden.
    void showStatus(const QString& text);
    void hideStatus();

    // What the exports read.
    ReportList* list() const { return list_; }
    // The headers and the row texts as the list shows them, hidden columns
    // included; without the running number unless asked for.
    QStringList headersAsShown(bool withNumber = false) const;
    std::vector<QStringList> rowsAsShown(bool withNumber = false) const;
    // The filters' report labels and the combos' texts as they stand.
    std::vector<ListExport::Filter> filterStates() const;
    // The selection of the filters and the date range as they stand: what
    // IsiLV1 fills the list with, and "Eksport ke Excel" writes.
    RecordSet queryFiltered() const;
    // The statements IsiLV1 and Pencarian run, as they stand now.
    RecordStore::Statement filteredStatement() const;
    RecordStore::Statement searchStatement() const;
    // The date range, when the member has one and it is switched on.
    std::optional<RecordStore::DateRange> dateRange() const;
    QDate rangeFrom() const;
    QDate rangeTo() const;

    // The key of the selected row (list column 1); empty when none is selected.
    QString selectedKey() const;
    CandyButton* button(const QString& name) const;
    QComboBox* filterCombo(int filter) const;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

    // The handlers.
    void Form_Activate();    // master data: the search box shows its prompt again
    void CmdTambah_Click();  // opens the input dialog empty, to add
    void CmdRubah_Click();   // opens the input dialog on the selected row, to change it
    void CmdHapus_Click();   // asks, then deletes the selected row and takes it off the list
    void CmdKeluar_Click();  // brings the home screen forward and closes the list

private:
    void buildCommon();
    void buildFilters();
    void buildDateRange();
    void buildButtons();
    void applyLook();
    void layoutVariantA(int w, int h);
    void layoutVariantB(int w, int h);
    void fill(const RecordStore::Statement& statement, bool search);
    // A blank row that only fills the list (WarnaKosong, the placeholder of
    // an empty first list): every cell empty, no running number.
    bool isFillerRow(int row) const;
    void showDialog(RecordInputForm* dialog);
    void echoDates();
    std::vector<RecordStore::Filter> filterValues() const;
    QString reportLabel(size_t filter) const;
    std::vector<QStringList> rowsCapped(int cap) const;

    RecordListDescription d_;
    ReportList* list_ = nullptr;
    CandyButton* cmdTambah_ = nullptr;
    CandyButton* cmdRubah_ = nullptr;
    CandyButton* cmdHapus_ = nullptr;
    CandyButton* cmdRefresh_ = nullptr;
    CandyButton* cmdKeluar_ = nullptr;
    QLineEdit* txtCari_ = nullptr;
    QLabel* txtJudul_ = nullptr;
    QLabel* txtInformasi_ = nullptr;
    QTimer* timerInformasi_ = nullptr;
    std::vector<QComboBox*> combos_;
    std::vector<CandyButton*> buttons_;
    QCheckBox* opsiFilterTanggal_ = nullptr;
    QDateEdit* txtTanggal1_ = nullptr;
    QDateEdit* txtTanggal2_ = nullptr;
    QLineEdit* infoTanggal1_ = nullptr;
    QLineEdit* infoTanggal2_ = nullptr;
    QPointer<RecordInputForm> dialog_;
    QMetaObject::Connection subWindowState_;
};
