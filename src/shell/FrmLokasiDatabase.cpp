/*
 * Runs the database-location dialog. Its load closes the main window and the login window, then
 * fills the path box from the stored database path; Browse fills the box from a file dialog
 * instead. OK tests a connection to the trimmed path and, only when it opens, shows the login
 * window, closes the dialog and writes the path back to the ini file. Cancel closes the dialog and
 * ends the program. One guarded pointer tracks the open dialog, so ShowDatabaseLocationWindow
 * raises an existing dialog rather than building a second one.
 */
#include "shell/FrmLokasiDatabase.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/WindowLook.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/FramePanel.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/Vb.h"
#include "shell/FrmLogin.h"
#include "shell/FrmUtama.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {
// One guarded pointer shared by loaded(), ShowDatabaseLocationWindow, Unload and the destructor.
// QPointer becomes null by itself once the widget is deleted, so loaded() never returns a deleted
// dialog.
QPointer<FrmLokasiDatabase>& instance() {
    static QPointer<FrmLokasiDatabase> p;
    return p;
}

// The separator line (Line1).
class Line : public QWidget {
public:
    Line(const QColor& c, QWidget* parent) : QWidget(parent), c_(c) {}
protected:
    // Draws a single horizontal line through the vertical middle, so the widget's height only sets
    // the space around the line.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(c_);
        p.drawLine(0, height() / 2, width(), height() / 2);
    }
private:
    QColor c_;
};

const char* const kLabel2 =
    "Software ini menggunakan file database Access sebagai media penyimpanan datanya. File database bisa berupa "
    "file database Access 2003 ke bawah dengan ekstensi *.mdb atau file database access 2007 ke atas dengan "
    "ekstensi *.accdb. Lokasi database bisa anda tentukan di dalam komputer ini sendiri atau di drive atau folder "
    "di jaringan yang di sharing secara penuh (boleh baca dan modifikasi).";
const char* const kLabel3 =
    "This software uses the Access database file as a data storage medium. Database files can be a file under the "
    "Access 2003 database with the extension *. Mdb database or file access 2007 to the top with the extension *. "
    "Accdb. You can specify the database location within the computer itself or on the drive or folder on the "
    "network in sharing in full (may read and modify).";
}  // namespace

FrmLokasiDatabase* FrmLokasiDatabase::loaded() { return instance(); }

// A title bar with no system buttons leaves OK and Cancel as the ways out. WA_DeleteOnClose
// deletes the dialog once Unload closes it.
FrmLokasiDatabase::FrmLokasiDatabase()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmLokasiDatabase"));
    setWindowTitle(QStringLiteral("Select Database Location"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Units::px(11200), Units::px(3510));
    SetBackColor(this, Units::bgr(0xDAB08E));

    auto* frames1 = new FramePanel(this);
    frames1->setObjectName(QStringLiteral("Frames1"));
    frames1->setTitleBoxHeight(100);
    PlaceTwips(frames1, 20, 0, 11175, 3495);

    auto* label1 = PlainLabel(QStringLiteral("Database location"), frames1, QStringLiteral("Label1"));
    label1->move(Units::px(120), Units::px(120));
    label1->adjustSize();

    TxtLokasi = new QLineEdit(frames1);
    TxtLokasi->setObjectName(QStringLiteral("TxtLokasi"));
    QPalette white = TxtLokasi->palette();
    white.setColor(QPalette::Base, Qt::white);
    TxtLokasi->setPalette(white);
    PlaceTwips(TxtLokasi, 120, 360, 9855, 360);

    // Shared setup for the three buttons. Their face colour is set from BaseColor at the end of
    // the constructor.
    auto candy = [frames1](const char* name, const char* caption) {
        auto* b = new CandyButton(QString::fromLatin1(caption), frames1);
        b->setObjectName(QString::fromLatin1(name));
        b->setFont(DesignFont(QStringLiteral("Tahoma"), 9));
        b->setButtonStyle(6);
        return b;
    };
    CmdCari = candy("CmdCari", "Browse");
    PlaceTwips(CmdCari, 10080, 360, 975, 345);
    CmdKeluar = candy("CmdKeluar", "Cancel");
    PlaceTwips(CmdKeluar, 7200, 1320, 1220, 380);
    CmdOK = candy("CmdOK", "Ok");
    PlaceTwips(CmdOK, 8760, 1320, 1220, 380);

    auto* label2 = PlainLabel(QString::fromLatin1(kLabel2), frames1, QStringLiteral("Label2"));
    label2->setFont(DesignFont(QStringLiteral("Microsoft Sans Serif"), 8.5));
    label2->setWordWrap(true);
    PlaceTwips(label2, 120, 1920, 10695, 615);
    auto* line1 = new Line(Units::bgr(0xFF8080), frames1);
    line1->setObjectName(QStringLiteral("Line1"));
    PlaceTwips(line1, 120, 2625, 10800, 30);
    auto* label3 = PlainLabel(QString::fromLatin1(kLabel3), frames1, QStringLiteral("Label3"));
    label3->setWordWrap(true);
    PlaceTwips(label3, 120, 2760, 10695, 615);

    // The help texts keep their design places but take the height their
    // words need in the machine's fonts; the window grows to hold them.
    for (QLabel* label : {label2, label3}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // heightForWidth gives the wrapped text's height at the fixed width. qMax keeps the design
        // height when the text needs less, so a label can only grow.
        label->resize(label->width(), qMax(label->height(), label->heightForWidth(label->width())));
    }
    // Re-stacks the controls after the resize: the line sits 60 px under the first help text and
    // the second text 90 px under the line, so a taller label2 pushes both down.
    line1->move(line1->x(), label2->geometry().bottom() + Units::px(60));
    label3->move(label3->x(), line1->geometry().bottom() + Units::px(90));
    const int bottom = label3->geometry().bottom() + Units::px(120);
    // The frame and the window only ever grow: bottom is label3's bottom plus 120 px, and nothing
    // changes while that still fits inside the design height of the frame.
    if (bottom > frames1->height()) {
        frames1->resize(frames1->width(), bottom);
        setFixedSize(width(), frames1->geometry().bottom() + 1);
    }

    setTabOrder(TxtLokasi, CmdCari);
    setTabOrder(CmdCari, CmdOK);
    setTabOrder(CmdOK, CmdKeluar);
    connect(CmdCari, &CandyButton::clicked, this, &FrmLokasiDatabase::CmdCari_Click);
    connect(CmdOK, &CandyButton::clicked, this, &FrmLokasiDatabase::CmdOK_Click);
    connect(CmdKeluar, &CandyButton::clicked, this, &FrmLokasiDatabase::CmdKeluar_Click);

    // Look: the frame's gradient and back colour and the buttons' face take BaseFormColor.
    const QColor base = BaseColor();
    frames1->setGradient(base, base);
    frames1->setBackColor(base);
    for (CandyButton* b : {CmdCari, CmdKeluar, CmdOK}) b->setColorButtonUp(base);
}

FrmLokasiDatabase::~FrmLokasiDatabase() {
    // Clears the shared pointer only if it still names this dialog. Unload may already have
    // cleared it, or a newer dialog may have taken it while this one waited for deletion.
    if (instance() == this) instance() = nullptr;
}

void FrmLokasiDatabase::Form_Load() {
    // Leaves the dialog as the only window. The stored path is then read fresh from the ini file
    // into the box.
    if (FrmUtama* main = FrmUtama::loaded()) main->close();
    if (FrmLogin* login = FrmLogin::loaded()) login->Unload();
    ReadDatabaseIni();
    BoxFill::Fill(TxtLokasi, DatabasePath);
}

void FrmLokasiDatabase::CmdCari_Click() {
    CD1.title = QStringLiteral("Lokasi File Database");
    CD1.initialDir = ProgramFolder::path();
    CD1.filter = QStringLiteral("File Database Access 2000-2007  (*.mdb, * accdb)|*.mdb;*.accdb");
    CD1.showOpen(this);
    BoxFill::Fill(TxtLokasi, CD1.fileName);
}

bool FrmLokasiDatabase::TesKon() {
    // On failure, ReportConnectionFailedAndRestart does the warning and the restart, so the caller
    // only has to stop.
    if (OpenConnection()) return true;
    ReportConnectionFailedAndRestart();
    return false;
}

void FrmLokasiDatabase::CmdOK_Click() {
    // With an empty box, the code warns and refocuses the box, and DatabasePath is left unchanged.
    if (TxtLokasi->text().isEmpty()) {
        MessageBox::show(QStringLiteral("Please select the database location"));
        TxtLokasi->setFocus();
        return;
    }
    // DatabasePath is set before the test because TesKon connects to that global. It stays set
    // even when the test fails.
    DatabasePath = Vb::Trim(TxtLokasi->text());
    if (!TesKon()) return;
    OpenConnection();
    // The login window is shown before this dialog closes. The ini file is written only after a
    // connection has opened, so a path that failed the test is never saved.
    ShowLoginWindow();
    Unload();
    WriteDatabaseIni();
}

void FrmLokasiDatabase::CmdKeluar_Click() {
    Unload();
    EndProgramAtOnce();
}

void FrmLokasiDatabase::Unload() {
    // Clears the shared pointer before closing, so loaded() is already null while deletion is
    // pending and a new dialog can be opened at once.
    if (instance() == this) instance() = nullptr;
    close();
}

void ShowDatabaseLocationWindow() {
    // An open dialog is brought to the front rather than loaded again, so Form_Load runs once per
    // dialog.
    if (FrmLokasiDatabase* old = FrmLokasiDatabase::loaded()) {
        old->raise();
        old->activateWindow();
        return;
    }
    auto* w = new FrmLokasiDatabase;
    instance() = w;
    // Centres the dialog in the primary screen's free area. With no screen, the dialog keeps the
    // default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    // Shown before its load closes the main window, so that the run goes on
    // in this window.
    w->show();
    w->Form_Load();
    w->raise();
    w->activateWindow();
}
