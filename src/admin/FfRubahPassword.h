#pragma once
// FfRubahPassword, the change of a password: the account's name (the
// logged-in user's by default; the list offers every account), the old
// password once and the new one twice. The old password is verified against
// the stored hash, and the new one is stored as a hash in the row that was
// verified. A child window of the main window, offered to every user.
#include "admin/AdminKit.h"

class QComboBox;
class QLineEdit;

class FfRubahPassword : public AdminChildWindow {
    Q_OBJECT
public:
    FfRubahPassword();

    void TampilkanUserName();
    void CekPasswordLamaApakahBenar();
    void CmdBatal_Click();

protected:
    void Form_Activate() override;

private:
    QComboBox* TxtNama = nullptr;
    QLineEdit* TxtPasswordLama = nullptr;
    QLineEdit* TxtPasswordBaru1 = nullptr;
    QLineEdit* TxtPasswordBaru2 = nullptr;
};
