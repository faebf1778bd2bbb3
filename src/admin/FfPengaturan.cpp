/*
 * Builds the settings window from four titled panels and one loose button, fills them from the
 * report-header globals, the account list and the database path, and connects each button to a
 * handler. Every handler except the background hint checks the settings right again before acting.
 * Three function-local statics hold state shared by every settings window: the database-location
 * callback set from outside, and guarded pointers to the header editor and the mass-delete window.
 * A second settings window therefore reuses an editor or delete window that is still open. The
 * user list is rebuilt when the account dialog emits saved, and the header lines are refreshed
 * when the editor emits saved.
 */
#include "admin/FfPengaturan.h"

#include "admin/AaUserInput.h"
#include "admin/FfDbHapus.h"
#include "admin/FfPengaturanHeader.h"
#include "admin/TableRepair.h"
#include "core/AccountStore.h"
#include "core/Globals.h"
#include "core/MainHost.h"
#include "core/RecordServices.h"
#include "core/WindowLook.h"
#include "platform/CandyButton.h"
#include "platform/FramePanel.h"
#include "platform/MessageBox.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"

#include <QLabel>

namespace {

// A function-local static, so the opener outlives any one window and can be set before or after
// windows exist. It is empty until set, and while it is empty CmdLD_Click does nothing.
std::function<void()>& locationOpener() {
    static std::function<void()> f;
    return f;
}

// A QPointer goes null once the editor is destroyed. The editor deletes itself on close, so
// CmdHeaderUbah_Click then creates a new one instead of using a dangling pointer.
QPointer<FfPengaturanHeader>& headerEditor() {
    static QPointer<FfPengaturanHeader> p;
    return p;
}

// Works like the editor pointer. While the delete window is alive, every click on "Hapus Data"
// from any settings window shows that same window rather than a second one.
QPointer<FfDbHapus>& massDelete() {
    static QPointer<FfDbHapus> p;
    return p;
}

// Makes one flat panel: the gradient runs from the base color to itself, so it is a solid fill.
// The title box is 360 high, and left, top, width and height are passed to PlaceTwips. For
// example, Frame1 sits at 120, 960 with size 4815 by 2535, and Frame2 starts at 5040, beside it.
FramePanel* frame(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* f = new FramePanel(parent);
    f->setObjectName(QLatin1String(name));
    f->setCaption(QLatin1String(caption));
    f->setTitleBoxHeight(360);
    f->setFont(DesignFont(QStringLiteral("Arial"), 8.5));
    const QColor base = BaseColor();
    f->setGradient(base, base);
    f->setBackColor(base);
    PlaceTwips(f, left, top, width, height);
    return f;
}

// Shown unchanged by CandyButton1_Click. This window neither looks for nor loads the picture the
// text describes.
const char* const kHint =
    "Untuk merubah background pada bagian jendela input presensi silakan buat file gambar dengan ekstensi JPG "
    "dengan ukuran di bawah 1 MB lalu beri nama presensi.jpg dan letakkan file tersebut di satu folder dengan "
    "file aplikasi";

}  // namespace

// Replaces the opener for every settings window, open ones included, because CmdLD_Click reads it
// again on each click.
void FfPengaturan::setDatabaseLocationOpener(std::function<void()> opener) { locationOpener() = std::move(opener); }

FfPengaturan::FfPengaturan()
    : AdminChildWindow(QStringLiteral("FfPengaturan"), QStringLiteral("Pengaturan"), QStringLiteral("CmdKeluar"),
                       QStringLiteral("Tutup")) {
    // CmdKeluar is created by AdminChildWindow with the caption "Tutup". Only its look is set
    // here.
    CmdKeluar->setFont(DesignFont(QStringLiteral("Arial"), 8.5));
    CmdKeluar->setCaptionColor(QColor(0, 0, 128));
    CmdKeluar->setButtonStyle(6);
    CmdKeluar->setColorButtonUp(BaseColor());

    FramePanel* frame1 = frame(this, "Frame1", "Pengaturan Header", 120, 960, 4815, 2535);
    // Three of the five stored header lines get a label, TxtHeader01 to TxtHeader03, stacked 360
    // apart at tops 720, 1080 and 1440. Only the first is passed true as the third DesignFont
    // argument.
    for (int i = 0; i < 3; ++i) {
        TxtHeader[i] = PlainLabel(QString(), frame1, QStringLiteral("TxtHeader0%1").arg(i + 1));
        TxtHeader[i]->setFont(DesignFont(QStringLiteral("Arial Narrow"), 12, i == 0));
        TxtHeader[i]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192); background: transparent;"));
        PlaceTwips(TxtHeader[i], 240, 720 + 360 * i, 4335, 375);
    }
    auto* cmdHeaderUbah = AdminKit::Button(frame1, QStringLiteral("CmdHeaderUbah"), QStringLiteral("Ubah"), 2160, 2040, 735, 255);
    cmdHeaderUbah->setButtonStyle(1);

    FramePanel* frame2 = frame(this, "Frame2", "Hak Akses Pengguna", 5040, 960, 4815, 2535);
    // Column 1 of this list holds the code that selectedKode and the delete read. The Ubah button
    // and a double click on the list both open the edit dialog.
    LV1 = new ReportList(frame2);
    LV1->setObjectName(QStringLiteral("LV1"));
    PlaceTwips(LV1, 120, 480, 4575, 1575);
    auto* cmdTambah = AdminKit::Button(frame2, QStringLiteral("CmdUserTambah"), QStringLiteral("Tambah"), 120, 2160, 735, 255);
    auto* cmdUbah = AdminKit::Button(frame2, QStringLiteral("CmdUserUbah"), QStringLiteral("Ubah"), 960, 2160, 735, 255);
    auto* cmdHapus = AdminKit::Button(frame2, QStringLiteral("CmdUserHapus"), QStringLiteral("Hapus"), 1800, 2160, 735, 255);
    for (CandyButton* b : {cmdTambah, cmdUbah, cmdHapus}) b->setButtonStyle(1);

    FramePanel* frame3 = frame(this, "Frame3", "Lokasi Database", 120, 3600, 4815, 2415);
    auto* cmdLD = AdminKit::Button(frame3, QStringLiteral("CmdLD"), QStringLiteral("Lokasi Database"), 360, 600, 4095, 375);
    // Word wrap and top alignment let a long path run over several lines inside the 975-high box.
    TxtLD = PlainLabel(QString(), frame3, QStringLiteral("TxtLD"));
    TxtLD->setWordWrap(true);
    TxtLD->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TxtLD->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192);"));
    PlaceTwips(TxtLD, 360, 1200, 4095, 975);

    FramePanel* frame4 = frame(this, "Frame4", "Hapus Data", 5040, 3600, 4815, 2415);
    auto* cmdHapusData = AdminKit::Button(frame4, QStringLiteral("CmdHapusData"), QStringLiteral("Hapus Data"), 1320, 600, 2055, 375);
    auto* cmdRepair = AdminKit::Button(frame4, QStringLiteral("CmdRepairTable"), QStringLiteral("Repair Table"), 1320, 2040, 2055, 255);
    // Placed on the window itself rather than in a panel. Its left edge at 10080 lies right of
    // Frame2, which ends at 5040 + 4815 = 9855.
    auto* candy1 = AdminKit::Button(this, QStringLiteral("CandyButton1"), QStringLiteral("Background Presensi"), 10080, 2280, 2060, 260);

    connect(cmdHeaderUbah, &CandyButton::clicked, this, &FfPengaturan::CmdHeaderUbah_Click);
    connect(cmdTambah, &CandyButton::clicked, this, &FfPengaturan::CmdUserTambah_Click);
    connect(cmdUbah, &CandyButton::clicked, this, &FfPengaturan::CmdUserUbah_Click);
    connect(LV1, &ReportList::doubleClicked, this, &FfPengaturan::CmdUserUbah_Click);
    connect(cmdHapus, &CandyButton::clicked, this, &FfPengaturan::CmdUserHapus_Click);
    connect(cmdLD, &CandyButton::clicked, this, &FfPengaturan::CmdLD_Click);
    connect(cmdHapusData, &CandyButton::clicked, this, &FfPengaturan::CmdHapusData_Click);
    connect(cmdRepair, &CandyButton::clicked, this, &FfPengaturan::CmdRepairTable_Click);
    connect(candy1, &CandyButton::clicked, this, &FfPengaturan::CandyButton1_Click);

    // Load, in the order of the system's own load.
    JudulKolom();
    LihatHeader();
    // IsiLV1 hands three column sources to setRows, so it relies on the three columns JudulKolom
    // has just added.
    IsiLV1();
    // Shows DatabasePath as it stands when the window is built.
    TxtLD->setText(DatabasePath);
    // An editor left open by an earlier settings window reports to this one.
    if (FfPengaturanHeader* editor = headerEditor())
        connect(editor, &FfPengaturanHeader::saved, this, &FfPengaturan::LihatHeader, Qt::UniqueConnection);
}

// Column 0 takes the running number and gets width 0. Columns 1 and 2 take the code and the name.
void FfPengaturan::JudulKolom() {
    LV1->addColumn(QStringLiteral("NO"), 0);
    LV1->addColumn(QStringLiteral("Kode"), 1500);
    LV1->addColumn(QStringLiteral("Nama"), 2500);
}

// Copies ReportHeader1 to ReportHeader3 into the labels. It is also connected to the editor's
// saved signal, which fires after the globals are reloaded, so the labels pick up the stored text.
void FfPengaturan::LihatHeader() {
    const QString* lines[] = {&ReportHeader1, &ReportHeader2, &ReportHeader3};
    for (int i = 0; i < 3; ++i) TxtHeader[i]->setText(*lines[i]);
}

namespace {
// Display form of the stored code only. For example, " ADM " is shown as "ADM", while the row
// keeps the stored bytes for storedUtf8.
QString trimmedCode(QStringView stored) { return Vb::Trim(stored.toString()); }
}  // namespace

// Rebuilds every row from AccountStore::ListTexts on each call. It then selects the first row so
// Ubah and Hapus have a target; with no accounts nothing is selected.
void FfPengaturan::IsiLV1() {
    // The running number, the code trimmed and the name as stored. The line
    // keeps the code as the file holds it: the delete names the account by it.
    LV1->setRows(AccountStore::ListTexts(),
                 {ReportColumnSource::RunningNumber(), {0, &trimmedCode}, {1, nullptr}});
    if (LV1->rowCount() > 0) LV1->selectRow(0);
}

// Returns the displayed, trimmed code from column 1. The delete reads the stored form with
// storedUtf8 instead.
QString FfPengaturan::selectedKode() const {
    const int row = LV1->selectedRow();
    return row < 0 ? QString() : LV1->text(row, 1);
}

// Makes a new dialog on each call and rebuilds the list when that dialog emits saved. In edit mode
// the dialog is filled from selectedKode, which is empty when no row is selected.
void FfPengaturan::openUserDialog(bool edit) {
    if (!AdminKit::CheckSettingsRight()) return;
    auto* dialog = new AaUserInput;
    connect(dialog, &AaUserInput::saved, this, &FfPengaturan::IsiLV1);
    if (edit) {
        dialog->setEditMode();
        dialog->IsiUser(selectedKode());
    } else {
        dialog->setAddMode();
    }
    MainHost::showDialog(dialog, true);
}

void FfPengaturan::CmdUserTambah_Click() { openUserDialog(false); }
void FfPengaturan::CmdUserUbah_Click() { openUserDialog(true); }

// Steps run in order: nothing happens without a selection or the right; then DeleteAllowed is
// checked against the stored code, and a refusal shows its reason. Only after that are the
// confirmation and the guarded delete run. On success only that row leaves the list; the rest is
// not reloaded.
void FfPengaturan::CmdUserHapus_Click() {
    const int row = LV1->selectedRow();
    if (row < 0 || !AdminKit::CheckSettingsRight()) return;
    // The account as the list read it, its code as stored (the line shows it trimmed).
    const QByteArray kode = LV1->storedUtf8(row, 1);
    const AccountOutcome allowed = AccountStore::DeleteAllowed(kode);
    if (!allowed.stored()) {
        MessageBox::show(AdminKit::AccountMessage(allowed), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // The rule holds again inside the delete: another station may have
    // deleted the other holder, or taken their right, while the question was open.
    const DeleteCondition keepHolder{AccountStore::DeleteKeepsSettingsHolder(), {},
                                     AdminKit::AccountMessage({AccountOutcome::Kind::LastSettingsHolder, QString()})};
    if (ConfirmAndDeleteRecord(QStringLiteral("MasterUser"), kode, 2, QString(), keepHolder)) LV1->removeRowAt(row);
}

// Reuses a live editor or creates one. UniqueConnection keeps repeated clicks, or the
// constructor's own connect, from connecting LihatHeader to this window twice. fillFromGlobals
// runs on every click, so text typed but not saved in an open editor is replaced.
void FfPengaturan::CmdHeaderUbah_Click() {
    if (!AdminKit::CheckSettingsRight()) return;
    if (!headerEditor()) headerEditor() = new FfPengaturanHeader;
    FfPengaturanHeader* e = headerEditor();
    connect(e, &FfPengaturanHeader::saved, this, &FfPengaturan::LihatHeader, Qt::UniqueConnection);
    e->fillFromGlobals();
    MainHost::showDialog(e, false);
}

void FfPengaturan::CmdLD_Click() {
    if (!AdminKit::CheckSettingsRight()) return;
    if (locationOpener()) locationOpener()();
}

// The window is created without a parent and kept only through the guarded pointer, so one
// instance serves every settings window while it lives.
void FfPengaturan::CmdHapusData_Click() {
    if (!AdminKit::CheckSettingsRight()) return;
    if (!massDelete()) massDelete() = new FfDbHapus;
    MainHost::showDialog(massDelete(), false);
}

void FfPengaturan::CmdRepairTable_Click() {
    if (!AdminKit::CheckSettingsRight()) return;
    // RepairTables runs inside the click. The icon is chosen by report.ok(), and the message text
    // comes from RepairMessage.
    const TableRepairReport report = RepairTables();
    MessageBox::show(RepairMessage(report), MessageBox::Buttons::Ok,
                     report.ok() ? MessageBox::Icon::Information : MessageBox::Icon::Warning,
                     QStringLiteral("Repair Table"));
}

// Makes no rights check, so any user who has this window open can read the hint.
void FfPengaturan::CandyButton1_Click() { MessageBox::show(QString::fromLatin1(kHint)); }
