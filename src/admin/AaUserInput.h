#pragma once
// AaUserInput, the user dialog: the login name, the password (never shown;
// on edit an empty box keeps the stored one) and the 17 right flags. Adds
// an account ("Simpan" of the add mode) or stores the edited one ("Simpan"
// of the edit mode) through the account store; a refused save says why and
// keeps the dialog. It reports a stored account by `saved`.
#include <QHash>
#include <QWidget>

class CandyButton;
class QCheckBox;
class QLineEdit;

class AaUserInput : public QWidget {
    Q_OBJECT
public:
    AaUserInput();

    void setAddMode();   // CmdSimpan shown
    void setEditMode();  // CmdSimpanEdit shown
    // Fills the dialog from the account with that code; nothing when there is none.
    void IsiUser(const QString& kode);

    void CmdSimpan_Click();
    void CmdSimpanEdit_Click();

signals:
    void saved();

private:
    // False when the save may not go on (a message was shown).
    bool checkBoxes();
    void store(bool add);

    QLineEdit* TxtNama = nullptr;
    QLineEdit* TxtPassword = nullptr;
    QLineEdit* TxtKode = nullptr;
    QHash<QString, QCheckBox*> flags_;
    CandyButton* CmdSimpan = nullptr;
    CandyButton* CmdSimpanEdit = nullptr;
    QString editedKode_;  // the code the dialog was filled from
};
