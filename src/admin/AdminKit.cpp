/*
 * Holds the shared pieces of the settings windows: the settings-right check, the text for each
 * refused account outcome, the blue Tahoma button, and AdminChildWindow, the frame a settings
 * window builds on. AdminChildWindow places its title, two red lines and a close button, and keeps
 * that button near the lower right on every resize. Pressing that button brings the home screen
 * forward and closes both the window and any sub-window holding it.
 */
#include "admin/AdminKit.h"

#include "core/AccountStore.h"
#include "core/MainHost.h"
#include "core/Password.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

#include <QFrame>
#include <QLabel>
#include <QMdiSubWindow>

namespace AdminKit {

bool CheckSettingsRight() {
    // Only the session's settings flag decides. The warning is shown here, so callers just stop on
    // false.
    if (AccountStore::SessionRights().granted(QStringLiteral("Pengaturan"))) return true;
    MessageBox::show(QStringLiteral("Anda tidak mempunyai hak akses Pengaturan"), MessageBox::Buttons::Ok,
                     MessageBox::Icon::Warning);
    return false;
}

QString AccountMessage(const AccountOutcome& outcome) {
    using Kind = AccountOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Stored:
        // Stored has no message, since nothing was refused.
        return {};
    case Kind::EmptyName:
        return QStringLiteral("Isikan Nama");
    case Kind::DuplicateName:
        return QStringLiteral("Nama tersebut sudah dipakai pengguna lain (huruf besar dan kecil dianggap sama), "
                              "silakan pilih nama lain");
    case Kind::PasswordTooLong:
        return QStringLiteral("Password terlalu panjang, paling banyak %1 karakter").arg(kPasswordMaxLength);
    case Kind::NotFound:
        return QStringLiteral("Data pengguna tidak ditemukan, mungkin sudah dihapus atau diubah di komputer lain");
    case Kind::WrongPassword:
        return QStringLiteral("Password salah");
    case Kind::LastSettingsHolder:
        return QStringLiteral("Pengguna ini tidak dapat dihapus: harus tetap ada paling sedikit satu pengguna "
                              "dengan hak Pengaturan");
    case Kind::LastSettingsRight:
        return QStringLiteral("Hak Pengaturan harus tetap dimiliki paling sedikit satu pengguna: tanpa hak itu "
                              "tidak ada yang dapat membuka Pengaturan lagi");
    case Kind::Failed:
        // Failed, and any kind not handled above, gets the general text, with the store's detail
        // on a new line when there is one: detail X gives "Data pengguna tidak dapat
        // disimpan:\r\nX".
        break;
    }
    QString text = QStringLiteral("Data pengguna tidak dapat disimpan");
    if (!outcome.detail.isEmpty()) text += QStringLiteral(":\r\n") + outcome.detail;
    return text;
}

CandyButton* Button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height) {
    auto* b = new CandyButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFont(DesignFont(QStringLiteral("Tahoma"), 9));
    b->setColorButtonUp(QColor(80, 153, 233));
    PlaceTwips(b, left, top, width, height);
    return b;
}

}  // namespace AdminKit

AdminChildWindow::AdminChildWindow(const QString& name, const QString& title, const QString& closeName,
                                   const QString& closeCaption) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    TxtJudul = PlainLabel(Vb::UCase(title), this, QStringLiteral("TxtJudul"));
    TxtJudul->setFont(DesignFont(QStringLiteral("Arial Black"), 14.5, true));
    TxtJudul->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0); background: transparent;"));
    TxtJudul->move(Units::px(120), Units::px(240));
    TxtJudul->adjustSize();
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        PlaceTwips(line, 120, i == 0 ? 240 : 600, 2880, 15);
    }
    // The close button starts at the corner and resizeEvent moves it into place, so it must exist
    // before the resize at the end of the constructor.
    CmdKeluar = AdminKit::Button(this, closeName, closeCaption, 0, 0, 1095, 375);
    connect(CmdKeluar, &CandyButton::clicked, this, &AdminChildWindow::closeToHome);
    SetBackColor(this, BaseColor());
    FormKit::OnActivate(this, [this] { Form_Activate(); });
    resize(Units::px(17580), Units::px(8840));
}

void AdminChildWindow::closeToHome() {
    MainHost::showHome();
    // Inside the main window the widget sits in a sub-window, which is closed too so no empty
    // frame is left; outside one, only the widget closes.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    close();
}

void AdminChildWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The button's top-left corner stays 1600 twips from the right edge and 1000 from the bottom;
    // at the starting width of 17580 twips it sits at 15980.
    CmdKeluar->move(Units::px(Units::twips(width()) - 1600), Units::px(Units::twips(height()) - 1000));
}
