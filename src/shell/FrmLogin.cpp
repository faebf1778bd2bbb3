/*
 * Builds a frameless, fixed-size login window with a name box, a password field, a Login button
 * and an exit button. ShowLoginWindow creates it, registers it as the single instance, and calls
 * Form_Load, which checks regional settings, opens the connection and fills the name list. When
 * the account table is missing or empty, loading takes the first-run path instead: it hides the
 * window and opens the main window without a login. Otherwise the window is centred and shown, and
 * pressing Enter in the password field or the Login button checks the typed name and password
 * against the stored account.
 */
#include "shell/FrmLogin.h"

#include "core/AccountStore.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/MainHost.h"
#include "core/ProgramEnd.h"
#include "core/Regional.h"
#include "core/WindowLook.h"
#include "platform/BoxFill.h"
#include "platform/Database.h"
#include "platform/FramePanel.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"
#include "shell/FrmUtama.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {
// A QPointer turns null by itself once the window is deleted, so loaded() never hands back a
// destroyed window.
QPointer<FrmLogin>& instance() {
    static QPointer<FrmLogin> p;
    return p;
}
const QColor kDarkBlue(0, 0, 128);
}  // namespace

FrmLogin* FrmLogin::loaded() { return instance(); }

FrmLogin::FrmLogin() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login User"));
    // Unload's close() therefore deletes the window, and the destructor clears the instance.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Units::px(5025), Units::px(3300));

    auto* head = new FramePanel(this);
    head->setObjectName(QStringLiteral("Frame1"));
    PlaceTwips(head, 0, 0, 5025, 900);
    auto* title = PlainLabel(QStringLiteral("Login User"), head, QStringLiteral("LblJudul"));
    title->setFont(DesignFont(QStringLiteral("Arial"), 14, true));
    PlaceTwips(title, 480, 120, 4200, 420);
    auto* product = PlainLabel(ProductTitle, head, QStringLiteral("LblProduk"));
    product->setFont(DesignFont(QStringLiteral("Arial"), 8));
    PlaceTwips(product, 480, 540, 4200, 300);

    auto* body = new FramePanel(this);
    body->setObjectName(QStringLiteral("Frame2"));
    PlaceTwips(body, 0, 900, 5025, 2400);

    auto* label2 = PlainLabel(QStringLiteral("User Name"), body, QStringLiteral("Label2"));
    label2->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 10, true));
    label2->move(Units::px(480), Units::px(240));
    label2->adjustSize();
    auto* label3 = PlainLabel(QStringLiteral("Password"), body, QStringLiteral("Label3"));
    label3->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 10, true));
    label3->move(Units::px(480), Units::px(720));
    label3->adjustSize();
    for (QLabel* l : {label2, label3}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, kDarkBlue);
        l->setPalette(pal);
    }

    TxtNama = new QComboBox(body);
    TxtNama->setObjectName(QStringLiteral("TxtNama"));
    TxtNama->setEditable(true);
    // A typed name is never added to the list.
    TxtNama->setInsertPolicy(QComboBox::NoInsert);
    TxtNama->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 12, true));
    PlaceTwips(TxtNama, 1920, 120, 2775, 420);
    BoxFill::PicksShowTheirStart(TxtNama);

    TxtPassword = new QLineEdit(body);
    TxtPassword->setObjectName(QStringLiteral("TxtPassword"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    TxtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    TxtPassword->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13));
    PlaceTwips(TxtPassword, 1920, 720, 2775, 400);

    CmdLogin = new QPushButton(QStringLiteral("Login"), body);
    CmdLogin->setObjectName(QStringLiteral("CmdLogin"));
    CmdLogin->setFont(DesignFont(QStringLiteral("Arial"), 12));
    PlaceTwips(CmdLogin, 1920, 1680, 1215, 495);
    CmdBatal = new QPushButton(QStringLiteral("Keluar"), body);
    CmdBatal->setObjectName(QStringLiteral("CmdBatal"));
    CmdBatal->setFont(DesignFont(QStringLiteral("Arial"), 12));
    PlaceTwips(CmdBatal, 3360, 1680, 1215, 495);

    setTabOrder(TxtNama, TxtPassword);
    setTabOrder(TxtPassword, CmdLogin);
    setTabOrder(CmdLogin, CmdBatal);

    // Picking a name from the list moves focus on to the password.
    connect(TxtNama, &QComboBox::activated, this, [this] { TxtPassword->setFocus(); });
    // Pressing Enter in the password field and clicking Login run the same check.
    connect(TxtPassword, &QLineEdit::returnPressed, this, &FrmLogin::CekNamaDanPassword);
    connect(CmdLogin, &QPushButton::clicked, this, &FrmLogin::CekNamaDanPassword);
    connect(CmdBatal, &QPushButton::clicked, this, &FrmLogin::CmdBatal_Click);

    // Colours: the window, both buttons and both panels take BaseFormColor.
    const QColor base = BaseColor();
    SetBackColor(this, base);
    for (FramePanel* f : {head, body}) {
        f->setBackColor(base);
        f->setGradient(base, base);
    }
    for (QPushButton* b : {CmdLogin, CmdBatal}) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, base);
        b->setPalette(pal);
    }
    // Focusing the window itself puts the cursor in the password field.
    setFocusProxy(TxtPassword);
}

FrmLogin::~FrmLogin() {
    // The instance is cleared only if it still points here, so a newer window's registration is
    // kept.
    if (instance() == this) instance() = nullptr;
}

// Order matters: the account listing reads through the connection opened just before it.
void FrmLogin::Form_Load() {
    CheckRegionalSettings();
    OpenConnection();
    TampilkanUserName();
}

void FrmLogin::TampilkanUserName() {
    // The first-run path only when the database opened with its key and
    // MasterUser is missing or empty; a query that fails is no empty table.
    const AccountStore::TableState state = AccountStore::State();
    if (state == AccountStore::TableState::Missing || state == AccountStore::TableState::Empty) {
        takeFirstRunPath();
        return;
    }
    const auto users = AccountStore::List();
    // The list stays as it was when the state is not HasAccounts or the listing failed; the user
    // can still type a name.
    if (state != AccountStore::TableState::HasAccounts || !users) return;
    TxtNama->clear();
    for (const AccountStore::Listed& u : *users) TxtNama->addItem(u.nama);
    // Preselects the last name: with three accounts, index 2.
    BoxFill::Select(TxtNama, TxtNama->count() - 1);
}

void FrmLogin::takeFirstRunPath() {
    firstRun_ = true;
    CurrentUserName.clear();
    CurrentUserKode.clear();
    // A run without login carries an empty user name and code.
    RunWithoutLogin = true;
    hide();
    ShowMainWindow();
}

void FrmLogin::CekNamaDanPassword() {
    const QString typed = TxtNama->currentText();
    if (Vb::Trim(typed).isEmpty()) {
        MessageBox::show(QStringLiteral("        Isikan Username Anda         "));
        return;
    }
    // The account is resolved here, once: every right of the run is read
    // from the row with its Kode.
    const QString typedPassword = TxtPassword->text();
    const std::optional<Account> account = AccountStore::FindByName(typed);
    // Every condition must hold: the account exists, the password matches, and the stored name
    // equals the typed one ignoring case, so "admin" matches "Admin".
    const bool accepted = account && AccountStore::PasswordMatches(typedPassword, account->password) &&
                          Vb::LCase(account->nama) == Vb::LCase(typed);
    if (!accepted) {
        MessageBox::show(QStringLiteral("         Kombinasi Nama dan Password Salah        "));
        // The typed name is kept and focus returns to the password.
        TxtPassword->setFocus();
        return;
    }
    CurrentUserName = account->nama;
    CurrentUserKode = account->kode;
    RunWithoutLogin = false;
    ShowMainWindow();
    MainHost::showHome();
    // Unloaded only after the main window is shown.
    Unload();
}

void FrmLogin::CmdBatal_Click() {
    // The exit button starts the backup programs first, then ends the program at once.
    StartBackupPrograms(QStringLiteral("DE"));
    EndProgramAtOnce();
}

void FrmLogin::Unload() {
    if (instance() == this) instance() = nullptr;
    close();
}

bool ShowLoginWindow() {
    // Keeps a single login window: an earlier one is closed and, through WA_DeleteOnClose,
    // deleted.
    if (FrmLogin* old = FrmLogin::loaded()) old->Unload();
    auto* w = new FrmLogin;
    instance() = w;
    w->Form_Load();
    // Nothing more is shown when loading took the first-run path or the instance was replaced
    // during load; true is returned in every case.
    if (instance() != w || w->tookFirstRunPath()) return true;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
    w->show();
    w->raise();
    w->activateWindow();
    w->TxtPassword->setFocus();
    return true;
}
