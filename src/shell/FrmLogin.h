#pragma once
// The login window (frmLogin): pick or type a user name, type the password,
// "Login" or Enter; "Keluar" leaves the program. With no user in the
// database it opens the main window at once, without a login.
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

class FrmLogin : public QWidget {
    Q_OBJECT
public:
    // The loaded login window, or null.
    static FrmLogin* loaded();

    void CekNamaDanPassword();
    void TampilkanUserName();
    // Closes the window for good.
    void Unload();
    // True when the load took the first-run path (no user: main window opened).
    bool tookFirstRunPath() const { return firstRun_; }

    ~FrmLogin() override;

private:
    FrmLogin();
    void Form_Load();
    void CmdBatal_Click();
    void takeFirstRunPath();
    friend bool ShowLoginWindow();

    QComboBox* TxtNama = nullptr;
    QLineEdit* TxtPassword = nullptr;
    QPushButton* CmdLogin = nullptr;
    QPushButton* CmdBatal = nullptr;
    bool firstRun_ = false;
};

// Loads the login window and shows it, unless its load opened the main
// window on the first-run path. True when it loaded.
bool ShowLoginWindow();
