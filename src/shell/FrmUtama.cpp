/*
 * Runs the main window: a ribbon above an MDI area that holds the home screen and the child
 * windows built by WindowRegistry factories, each shown maximised in a frameless sub-window.
 * MDIForm_Load opens the connection, builds the tabs and the buttons the session's rights allow,
 * hides the login window and shows the home screen. Ribbon clicks map an id to a cached child
 * window, created on first use. Closing sets closing_, which blocks new children, lets the home
 * screen close and clears the shared pointers.
 */
#include "shell/FrmUtama.h"

#include "core/AccountStore.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/RecordServices.h"
#include "core/Regional.h"
#include "core/TextFiles.h"
#include "core/WindowLook.h"
#include "platform/CandyButton.h"
#include "platform/Database.h"
#include "platform/Ribbon.h"
#include "platform/Vb.h"
#include "shell/FrmLogin.h"
#include "shell/FrmMuka.h"
#include "shell/Pictures.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {
// The single loaded main window, shared by loaded(), the constructor, the destructor and
// closeEvent. It becomes null by itself once the window is deleted.
QPointer<FrmUtama>& instance() {
    static QPointer<FrmUtama> p;
    return p;
}

// The ribbon ids whose windows live inside the main window.
const char* const kChildIds[] = {"rubahpassword", "Siswa", "Libur", "PresensiBulan", "Presensi", "pengaturan"};
}  // namespace

QString BacaJudulDB() {
    // No connection, a failed query or no row all give an empty string, which ComposeWindowTitle
    // treats as no stored title.
    if (!MainConnection) return QString();
    const QString sql = QStringLiteral("SELECT Nilai01 FROM Pengaturan WHERE Jenis = 'TitleBar' ORDER BY rowid LIMIT 1");
    // Stores the SQL in the SqlText global before the query runs.
    SqlText = sql;
    const RecordSet rs = MainConnection->query(sql);
    if (!rs.ok || rs.empty()) return QString();
    return rs.text(0, 0);
}

QString ComposeWindowTitle() {
    QString fromFile;
    // Each CR LF becomes one blank: twice the title's length of the file's
    // text gives the whole title, whatever the file's size.
    if (!ReadTextFile(QDir::current().absoluteFilePath(QStringLiteral("Judul.ini")), &fromFile, 2 * kTitleMaxLength + 1))
        fromFile.clear();
    const QString stored = BacaJudulDB();
    // For example, a stored "AB" (2 characters) is passed over, and a Judul.ini holding "Hi" is
    // too, so ProductTitle is used. The file test runs on the raw text, so CR LF pairs count
    // toward the 5.
    QString title = stored.size() > 2 ? stored : fromFile.size() >= 5 ? fromFile : ProductTitle;
    title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Line ends are joined before truncating, so the 250-character limit counts the title as
    // shown.
    title.truncate(kTitleMaxLength);
    return title;
}

FrmUtama* FrmUtama::loaded() { return instance(); }

// Registers itself as the loaded window and as MainHost's host in the constructor, before
// MDIForm_Load runs.
FrmUtama::FrmUtama() : QMainWindow(nullptr) {
    setObjectName(QStringLiteral("FrmUtama"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    ACPRibbon1 = new Ribbon(central);
    ACPRibbon1->setObjectName(QStringLiteral("ACPRibbon1"));
    ACPRibbon1->setFixedHeight(Units::px(1740));
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->addWidget(ACPRibbon1);
    v->addWidget(mdi_, 1);
    setCentralWidget(central);

    // A child of the ribbon, placed over it and raised above the ribbon's own drawing.
    CmdPresensi = new CandyButton(QStringLiteral("PRESENSI"), ACPRibbon1);
    CmdPresensi->setObjectName(QStringLiteral("CmdPresensi"));
    CmdPresensi->setFont(DesignFont(QStringLiteral("Tahoma"), 9));
    CmdPresensi->setCaptionColor(Units::bgr(8388608));
    CmdPresensi->setButtonStyle(6);
    PlaceTwips(CmdPresensi, 6120, 720, 2170, 730);
    CmdPresensi->raise();

    connect(ACPRibbon1, &Ribbon::buttonClick, this, &FrmUtama::ACPRibbon1_ButtonClick);
    connect(CmdPresensi, &CandyButton::clicked, this, &FrmUtama::CmdPresensi_Click);
    instance() = this;
    MainHost::setHost(this);
}

FrmUtama::~FrmUtama() {
    // Clears the shared pointer only if it still names this window; closeEvent has usually cleared
    // it already.
    if (instance() == this) instance() = nullptr;
    MainHost::setHost(nullptr);
}

void FrmUtama::MDIForm_Load() {
    LoadReportHeader();
    OpenConnection();
    ForceEnglishUSRegionalSettings();

    // Look.
    ACPRibbon1->setTheme(RibbonTheme);
    mdi_->setBackground(QBrush(ACPRibbon1->backColor(), ACPRibbon1->loadBackground()));
    CmdPresensi->setColorButtonUp(ACPRibbon1->backColor());
    ACPRibbon1->setImageList(RibbonPictures());
    ACPRibbon1->setButtonCenter(false);

    ACPRibbon1->addTab(QStringLiteral("1"), QStringLiteral("MENU"));
    ACPRibbon1->addTab(QStringLiteral("2"), QStringLiteral(" > "));
    ACPRibbon1->addCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("MASTER"), false);
    ACPRibbon1->addCat(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("TRANSAKSI"), false);
    ACPRibbon1->addCat(QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("PENGATURAN"), false);

    // Rights: the area flags of the account resolved at login. A run
    // without login holds every right; a missing row grants nothing, and a
    // flag that does not read as true (or a column the table lacks) denies
    // only its own area.
    const AccountRights rights = AccountStore::SessionRights();
    ACPRibbon1->addButton(QStringLiteral("rubahpassword"), QStringLiteral("3"), QStringLiteral("Password"), 1);
    struct AreaButton {
        const char* id;
        const char* cat;
        const char* caption;
        int picture;
    };
    // Picture numbers 1 to 4 and 20 match the filled entries 0 to 3 and 19 of RibbonPictures when
    // counted from 1.
    const AreaButton buttons[] = {{"Siswa", "1", "Siswa", 1},
                            {"Libur", "1", "Libur", 2},
                            {"PresensiBulan", "2", "PresensiBulan", 3},
                            {"Presensi", "2", "Presensi", 4},
                            {"pengaturan", "3", "PENGATURAN", 20}};
    for (int i = 0; i < 5; ++i) {
        // The settings button's id is lowercase, but its right is read under "Pengaturan". The
        // other four ids double as their flag names.
        const QString flag = i == 4 ? QStringLiteral("Pengaturan") : QString::fromLatin1(buttons[i].id);
        if (!rights.granted(flag)) continue;
        ACPRibbon1->addButton(QString::fromLatin1(buttons[i].id), QString::fromLatin1(buttons[i].cat),
                              QString::fromLatin1(buttons[i].caption), buttons[i].picture);
    }
    ACPRibbon1->refresh();

    // The login window is only hidden here. It is unloaded when this window becomes active, or by
    // ShowMainWindow.
    if (FrmLogin* login = FrmLogin::loaded()) login->hide();
    showHome();
    BacaJudulIni();
}

void FrmUtama::BacaJudulIni() {
    WindowTitle = ComposeWindowTitle();
    setWindowTitle(WindowTitle);
}

FrmMuka* FrmUtama::home() const { return home_; }

void FrmUtama::showHome() {
    // During closing, the home screen is not rebuilt.
    if (closing_) return;
    if (!home_) home_ = new FrmMuka(this);
    showChild(home_);
}

QMdiSubWindow* FrmUtama::subWindowOf(QWidget* w) const {
    for (QMdiSubWindow* sub : mdi_->subWindowList())
        if (sub->widget() == w) return sub;
    return nullptr;
}

void FrmUtama::showChild(QWidget* child) {
    if (!child || closing_) return;
    QMdiSubWindow* sub = subWindowOf(child);
    // The first time a child is shown, it gets a frameless sub-window and this window's event
    // filter. Later calls reuse that sub-window.
    if (!sub) {
        sub = mdi_->addSubWindow(child, Qt::SubWindow | Qt::FramelessWindowHint);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // A child that unloads itself (deleteLater) takes its frame with it;
        // one that hides itself hides its frame until it is brought back.
        connect(child, &QObject::destroyed, sub, [sub] { sub->close(); });
        child->installEventFilter(this);
    }
    child->show();
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
    sub->raise();
}

QPixmap FrmUtama::ribbonBackground() { return ACPRibbon1->loadBackground(); }
QColor FrmUtama::ribbonBackColor() { return ACPRibbon1->backColor(); }

void FrmUtama::bringForward(const QString& id) {
    // operator[] inserts a null entry for a new id. The QPointer becomes null again once a child
    // is deleted, so the next click builds a fresh child through the factory.
    QPointer<QWidget>& w = children_[id];
    if (!w) {
        const WindowRegistry::Factory factory = WindowRegistry::find(id);
        if (!factory) return;
        w = factory(this);
        if (!w) return;
    }
    showChild(w);
}

void FrmUtama::ACPRibbon1_ButtonClick(const QString& id, const QString&) {
    // Ids not in kChildIds are ignored, so other ribbon buttons open nothing here.
    for (const char* childId : kChildIds)
        if (id == QLatin1String(childId)) bringForward(id);
}

void FrmUtama::CmdPresensi_Click() {
    if (!scan_) {
        const WindowRegistry::Factory factory = WindowRegistry::find(QStringLiteral("PRESENSI"));
        if (!factory) return;
        // With a null parent, the scan window is a top-level window outside the MDI area. It is
        // reused while it still exists.
        scan_ = factory(nullptr);
        if (!scan_) return;
    }
    if (!scan_->isVisible()) scan_->show();
    scan_->raise();
    scan_->activateWindow();
}

bool FrmUtama::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && !closing_) {
        auto* child = qobject_cast<QWidget*>(watched);
        // isHidden is true only after an explicit hide, so hides caused by the sub-window or by
        // the main window itself are not mirrored onto the frame.
        if (child && child->isHidden())
            if (QMdiSubWindow* sub = subWindowOf(child)) sub->hide();
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmUtama::changeEvent(QEvent* event) {
    // Whenever the main window becomes the active window, any loaded login window is unloaded.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        if (FrmLogin* login = FrmLogin::loaded()) login->Unload();
    QMainWindow::changeEvent(event);
}

void FrmUtama::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        // closing_ makes a repeated close skip this block. allowClose must come before
        // closeAllSubWindows, or FrmMuka would ignore its close. Both shared pointers are cleared
        // here rather than in the destructor, so nothing reaches the window while its deletion is
        // pending.
        closing_ = true;
        StartBackupPrograms(QStringLiteral("DEFGHIJ"));
        if (home_) home_->allowClose();
        mdi_->closeAllSubWindows();
        if (instance() == this) instance() = nullptr;
        MainHost::setHost(nullptr);
    }
    event->accept();
}

FrmUtama* ShowMainWindow() {
    FrmUtama* w = FrmUtama::loaded();
    if (!w) {
        w = new FrmUtama;
        w->MDIForm_Load();
        // Full-screen geometry is set only on first load; later calls keep the window where it is.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) w->setGeometry(screen->availableGeometry());
    }
    w->setEnabled(true);
    w->showMaximized();
    w->raise();
    w->activateWindow();
    // Unloads a login window that is still loaded but hidden, which is how MDIForm_Load leaves it.
    if (FrmLogin* login = FrmLogin::loaded(); login && !login->isVisible()) login->Unload();
    return w;
}
