/*
 * Builds the password window: a combo of account names, three masked fields, and the buttons Rubah
 * and Batal. Rubah checks the old password for the chosen name with AccountStore::CheckPassword,
 * which also hands back the matched account. Only after that check passes are the two new entries
 * compared and stored into that account. Every failure shows a message and keeps the typed fields.
 * Success clears the three password fields and returns to the home view. The name list is refilled
 * on each activation.
 */
#include "admin/FfRubahPassword.h"

#include "core/AccountStore.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/MainHost.h"
#include "core/Password.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/Vb.h"
#include "platform/CandyButton.h"
#include "platform/FramePanel.h"
#include "platform/MessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shown for every outcome without a message of its own, with no detail.
const QString kEksekusi = QStringLiteral("Eksekusi tidak dapat dijalankan..");
}  // namespace

FfRubahPassword::FfRubahPassword()
    : AdminChildWindow(QStringLiteral("FfRubahPassword"), QStringLiteral("Ubah Password"), QStringLiteral("CmdKeluar"),
                       QStringLiteral("Keluar")) {
    auto* frame1 = new FramePanel(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setCaption(QStringLiteral("RUBAH PASSWORD"));
    frame1->setTitleBoxHeight(360);
    const QColor base = BaseColor();
    frame1->setGradient(base, base);
    frame1->setBackColor(base);
    PlaceTwips(frame1, 600, 1080, 6015, 3255);

    // Labels are placed 60 below the top of their fields. The last two both read "Password Baru":
    // the second labels the repeat entry.
    auto label = [frame1](const char* text, int top) {
        QLabel* l = PlainLabel(QLatin1String(text), frame1);
        l->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 10));
        l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: transparent;"));
        l->move(Units::px(480), Units::px(top + 60));
        l->adjustSize();
    };
    label("Nama", 600);
    label("Password Lama", 1200);
    label("Password Baru", 1680);
    label("Password Baru", 2160);

    // The constructor gives the combo only CurrentUserName. The full list arrives on activation
    // through TampilkanUserName.
    TxtNama = FormKit::Combo(frame1, QStringLiteral("TxtNama"));
    TxtNama->setFont(DesignFont(QStringLiteral("Verdana"), 10));
    PlaceTwips(TxtNama, 2040, 600, 2895, 360);
    auto password = [frame1](const char* name, int top) {
        auto* e = new QLineEdit(frame1);
        e->setObjectName(QLatin1String(name));
        e->setEchoMode(QLineEdit::Password);
        // 42 is the character code of '*', so the masked text shows as asterisks.
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        // One character more than the login accepts: a longer password is
        // refused with a message, never cut short.
        e->setMaxLength(kPasswordMaxLength + 1);
        e->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 18, true));
        PlaceTwips(e, 2040, top, 2895, 375);
        return e;
    };
    TxtPasswordLama = password("TxtPasswordLama", 1200);
    TxtPasswordBaru1 = password("TxtPasswordBaru1", 1680);
    TxtPasswordBaru2 = password("TxtPasswordBaru2", 2160);
    auto* cmdRubah = AdminKit::Button(frame1, QStringLiteral("CmdRubah"), QStringLiteral("Rubah"), 2040, 2640, 1095, 375);
    auto* cmdBatal = AdminKit::Button(frame1, QStringLiteral("CmdBatal"), QStringLiteral("Batal"), 3840, 2640, 1095, 375);
    // Rubah runs the check directly; there is no separate save step.
    connect(cmdRubah, &CandyButton::clicked, this, &FfRubahPassword::CekPasswordLamaApakahBenar);
    connect(cmdBatal, &CandyButton::clicked, this, &FfRubahPassword::CmdBatal_Click);

    // Load.
    OpenConnection();
    BoxFill::Fill(TxtNama, CurrentUserName);
}

// Puts focus on the old password, then refills the names with CurrentUserName passed as the entry
// to keep.
void FfRubahPassword::Form_Activate() {
    TxtPasswordLama->setFocus();
    TampilkanUserName();
}

// If AccountStore::List fails, the list is refilled empty. Accounts with an empty name are
// skipped.
void FfRubahPassword::TampilkanUserName() {
    QStringList names;
    if (const auto accounts = AccountStore::List())
        for (const AccountStore::Listed& a : *accounts)
            if (!a.nama.isEmpty()) names << a.nama;
    BoxFill::Refill(TxtNama, names, CurrentUserName);
}

// A wrong password gets its own message and focus. Any other non-stored outcome gets the generic
// message. The two new entries are compared only once the old password has been accepted.
void FfRubahPassword::CekPasswordLamaApakahBenar() {
    Account found;
    const AccountOutcome check = AccountStore::CheckPassword(TxtNama->currentText(), TxtPasswordLama->text(), &found);
    if (check.kind == AccountOutcome::Kind::WrongPassword) {
        MessageBox::show(QStringLiteral(" Password Lama Salah !!!          "), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning, QStringLiteral("GAGAL"));
        TxtPasswordLama->setFocus();
        return;
    }
    if (!check.stored()) {
        MessageBox::show(kEksekusi);
        return;
    }
    // TernyataPasswordLamaBenar: the new password, typed twice the same.
    if (TxtPasswordBaru1->text() != TxtPasswordBaru2->text()) {
        MessageBox::show(QStringLiteral("     Password baru harus diketik dua kali yang sama      "));
        return;
    }
    // Writes to the account the check filled in, not to a name read again from the combo.
    const AccountOutcome stored = AccountStore::SetPassword(found, TxtPasswordBaru1->text());
    // With a limit of N the box accepts N + 1 characters, so an overlong password reaches
    // SetPassword and is refused here rather than silently cut short.
    if (stored.kind == AccountOutcome::Kind::PasswordTooLong) {
        MessageBox::show(AdminKit::AccountMessage(stored), MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        TxtPasswordBaru1->setFocus();
        return;
    }
    if (!stored.stored()) {
        MessageBox::show(kEksekusi);
        return;
    }
    MessageBox::show(QStringLiteral("  Password berhasil dirubah          "), MessageBox::Buttons::Ok,
                     MessageBox::Icon::Information);
    // Clears the fields before leaving, so the window holds no password text afterwards.
    TxtPasswordLama->clear();
    TxtPasswordBaru1->clear();
    TxtPasswordBaru2->clear();
    MainHost::showHome();
}

// Batal leaves without clearing the fields.
void FfRubahPassword::CmdBatal_Click() { MainHost::showHome(); }
