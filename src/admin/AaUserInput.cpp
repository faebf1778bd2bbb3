/*
 * Builds the user dialog in code and saves it through the account store. The constructor lays out
 * the name and password boxes, a hidden code box and 17 right boxes kept in flags_ by flag name.
 * IsiUser fills them from a stored account, and the mode setters show one of two save buttons
 * placed on the same spot. Each save button runs checkBoxes and then store, which checks the
 * settings right, gathers the flags into rights and adds or updates the account. A refusal shows
 * its message and keeps the dialog open; a stored account emits saved and closes it.
 */
#include "admin/AaUserInput.h"

#include "admin/AdminKit.h"
#include "core/AccountStore.h"
#include "core/Connection.h"
#include "core/Password.h"
#include "core/Schema.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/EmptyTitle.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// Makes one right box. Its object name is the flag it stands for, so the flag key identifies it
// rather than the caption. The position is in twips inside the parent.
QCheckBox* checkBox(QWidget* parent, const QString& flag, const QString& caption, const QFont& font, int left, int top,
                    int width, int height) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(flag);
    c->setFont(font);
    c->setAutoFillBackground(true);
    PlaceTwips(c, left, top, width, height);
    return c;
}

}  // namespace

AaUserInput::AaUserInput()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("AaUserInput"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    KeepEmptyTitle(this);  // an empty title bar, not the program's name
    setFixedSize(Units::px(9720), Units::px(5100));

    const QFont arial12 = DesignFont(QStringLiteral("Arial"), 12);
    auto label = [this](const char* text, int left, int top) {
        QLabel* l = PlainLabel(QLatin1String(text), this);
        l->setFont(DesignFont(QStringLiteral("Arial"), 10));
        l->move(Units::px(left), Units::px(top));
        l->adjustSize();
    };
    label("Nama", 120, 360);
    label("Password", 120, 720);
    TxtNama = FormKit::TextBox(this, QStringLiteral("TxtNama"));
    TxtNama->setFont(arial12);
    PlaceTwips(TxtNama, 1200, 240, 3735, 360);
    TxtPassword = new QLineEdit(this);
    TxtPassword->setObjectName(QStringLiteral("TxtPassword"));
    TxtPassword->setEchoMode(QLineEdit::Password);
    TxtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // One character more than the login accepts: a longer password is
    // refused with a message, never cut short.
    TxtPassword->setMaxLength(kPasswordMaxLength + 1);
    TxtPassword->setFont(arial12);
    PlaceTwips(TxtPassword, 1200, 720, 3735, 360);
    TxtKode = new QLineEdit(this);
    TxtKode->setObjectName(QStringLiteral("TxtKode"));
    // The code box is never shown. It only carries the account's code, filled by IsiUser or, when
    // adding, from the name, so that checkBoxes can test it.
    TxtKode->hide();
    PlaceTwips(TxtKode, 5040, 240, 1200, 360);

    // The four areas, each a frame with the area box and its three buttons' boxes.
    const QFont arial10 = DesignFont(QStringLiteral("Arial"), 10);
    const QFont narrow = DesignFont(QStringLiteral("Arial Narrow"), 8.5);
    const struct {
        const char* area;
        int left, top;
    } areas[] = {{"Siswa", 1200, 1440}, {"Libur", 1200, 2520}, {"Presensi", 4080, 1440}, {"PresensiBulan", 4080, 2520}};
    // Each area gives four flags: the area name itself, and that name with A, B or C for Tambah,
    // Ubah and Hapus; for example "PresensiBulanB" is Ubah of PresensiBulan. With the settings
    // flag this makes 17 keys in flags_.
    for (const auto& a : areas) {
        const QString area = QString::fromLatin1(a.area);
        auto* f = new QFrame(this);
        f->setObjectName(QStringLiteral("Frame") + area);
        PlaceTwips(f, a.left, a.top, 2655, 975);
        flags_.insert(area, checkBox(f, area, area, arial10, 0, 0, 2415, 240));
        const char* captions[] = {"Tambah", "Ubah", "Hapus"};
        const char suffix[] = {'A', 'B', 'C'};
        for (int i = 0; i < 3; ++i) {
            const QString flag = area + QLatin1Char(suffix[i]);
            // The sub-boxes sit 240 twips in and 240 apart, so the third ends at 720 + 225 = 945,
            // inside the frame's 975.
            flags_.insert(flag, checkBox(f, flag, QLatin1String(captions[i]), narrow, 240, 240 * (i + 1), 2175, 225));
        }
    }
    QCheckBox* settings = checkBox(this, QStringLiteral("Pengaturan"), QStringLiteral("Pengaturan"), arial10, 7080, 1440, 2415, 240);
    flags_.insert(QStringLiteral("Pengaturan"), settings);
    for (QCheckBox* c : flags_) {
        QPalette pal = c->palette();
        // The settings flag gets a pink face to set it apart; every other box is white.
        pal.setColor(QPalette::Window, c == settings ? QColor(255, 192, 192) : QColor(Qt::white));
        c->setPalette(pal);
    }

    CmdSimpan = AdminKit::Button(this, QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"), 7200, 4200, 1215, 375);
    // Both save buttons share one place, and setAddMode or setEditMode decides which one is
    // visible.
    CmdSimpanEdit = AdminKit::Button(this, QStringLiteral("CmdSimpanEdit"), QStringLiteral("Simpan"), 7200, 4200, 1215, 375);
    auto* cmdKeluar = AdminKit::Button(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"), 8880, 4200, 615, 375);
    connect(CmdSimpan, &CandyButton::clicked, this, &AaUserInput::CmdSimpan_Click);
    connect(CmdSimpanEdit, &CandyButton::clicked, this, &AaUserInput::CmdSimpanEdit_Click);
    connect(cmdKeluar, &CandyButton::clicked, this, &QWidget::close);

    // Load: the connection, then the look (the frames and buttons take the dialog's colour).
    OpenConnection();
    FormKit::TakeBaseColor(this);
    for (QFrame* f : findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly)) SetBackColor(f, BaseColor());
    // Auto-fill is set again after the frames take the base colour, so each box still paints its
    // own white or pink palette colour over the frame.
    for (QCheckBox* c : flags_) c->setAutoFillBackground(true);
}

void AaUserInput::setAddMode() {
    CmdSimpan->show();
    CmdSimpanEdit->hide();
}

void AaUserInput::setEditMode() {
    CmdSimpan->hide();
    CmdSimpanEdit->show();
}

void AaUserInput::IsiUser(const QString& kode) {
    // The code is kept before the lookup, so a later edit save targets this code even when no
    // account was found and the boxes stay as they were.
    editedKode_ = kode;
    const std::optional<Account> a = AccountStore::FindByKode(kode);
    if (!a) return;
    BoxFill::Fill(TxtKode, a->kode);
    BoxFill::Fill(TxtNama, a->nama);
    // Every flag box is ticked or cleared from the stored rights by its flag key.
    for (auto it = flags_.cbegin(); it != flags_.cend(); ++it) it.value()->setChecked(a->rights.granted(it.key()));
    // The password box is left empty, so an edit saved without typing passes no new password and
    // the stored one stays.
    TxtPassword->clear();
}

bool AaUserInput::checkBoxes() {
    if (Vb::Trim(TxtKode->text()).isEmpty()) {
        MessageBox::show(QStringLiteral("Isikan Kode"));
        return false;
    }
    // Unlike the code, the name is not trimmed here, so a name of only spaces passes this check
    // and is left to the account store.
    if (TxtNama->text().isEmpty()) {
        MessageBox::show(QStringLiteral("Isikan Nama"));
        TxtNama->setFocus();
        return false;
    }
    return true;
}

void AaUserInput::store(bool add) {
    // The right is checked before anything is gathered; without it a message is shown and nothing
    // is stored.
    if (!AdminKit::CheckSettingsRight()) return;
    AccountRights rights;
    for (auto it = flags_.cbegin(); it != flags_.cend(); ++it) rights.set(it.key(), it.value()->isChecked());
    const QString password = TxtPassword->text();
    // Adding passes the name, password and rights. Updating targets editedKode_ and turns an empty
    // password into no password, which keeps the stored one.
    const AccountOutcome outcome =
        add ? AccountStore::Add(TxtNama->text(), password, rights)
            : AccountStore::Update(editedKode_, TxtNama->text(),
                                   password.isEmpty() ? std::nullopt : std::optional<QString>(password), rights);
    if (!outcome.stored()) {
        MessageBox::show(AdminKit::AccountMessage(outcome), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        // Focus goes to the box to correct: the password when it is too long, and the name for
        // every other refusal.
        if (outcome.kind == AccountOutcome::Kind::PasswordTooLong) TxtPassword->setFocus();
        else TxtNama->setFocus();
        return;
    }
    // Listeners hear saved before the dialog closes and is deleted.
    emit saved();
    close();
}

void AaUserInput::CmdSimpan_Click() {
    // In add mode a blank code takes the name when the name has text; for example, name "Budi"
    // with no code gives code "Budi". A name of only spaces leaves the code blank, and checkBoxes
    // then asks for the code.
    if (Vb::Trim(TxtKode->text()).isEmpty() && !Vb::Trim(TxtNama->text()).isEmpty()) BoxFill::Fill(TxtKode, TxtNama->text());
    if (!checkBoxes()) return;
    store(true);
}

void AaUserInput::CmdSimpanEdit_Click() {
    if (!checkBoxes()) return;
    store(false);
}
