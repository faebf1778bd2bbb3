#pragma once
// The database-location window (FrmLokasiDatabase, "Select Database
// Location"): choose the database file, test it, keep it in database.ini
// and log in again. "Cancel" ends the program.
#include <QWidget>

#include "platform/FileDialog.h"

class CandyButton;
class QLineEdit;

class FrmLokasiDatabase : public QWidget {
    Q_OBJECT
public:
    // The loaded window, or null.
    static FrmLokasiDatabase* loaded();
    ~FrmLokasiDatabase() override;

    // Tests the connection to DatabasePath; on failure warns and restarts
    // the program. False when it failed (the run then ends).
    bool TesKon();
    void CmdCari_Click();
    void CmdOK_Click();
    void CmdKeluar_Click();

private:
    FrmLokasiDatabase();
    void Form_Load();
    void Unload();
    friend void ShowDatabaseLocationWindow();

    QLineEdit* TxtLokasi = nullptr;
    CandyButton* CmdCari = nullptr;
    CandyButton* CmdKeluar = nullptr;
    CandyButton* CmdOK = nullptr;
    FileDialog CD1;
};

// Shows the database-location window (at start-up, or from the settings
// window). Its load closes the main window, with that window's closing, and
// the login window; it stands alone afterwards.
void ShowDatabaseLocationWindow();
