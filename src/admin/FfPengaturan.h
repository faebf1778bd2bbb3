#pragma once
// FfPengaturan, the settings window: the report header lines and their
// editor, the user accounts with their dialog, the database location, the
// deletion of all rows of a register, "Repair Table" and the hint on the
// scan window's background picture. A child window of the main window,
// opened only with the settings right, which every handler checks again.
#include "admin/AdminKit.h"

#include <QPointer>
#include <functional>

class FfDbHapus;
class FfPengaturanHeader;
class QLabel;
class ReportList;

class FfPengaturan : public AdminChildWindow {
    Q_OBJECT
public:
    FfPengaturan();

    // Opens the database-location window (the shell's; set by the executable).
    static void setDatabaseLocationOpener(std::function<void()> opener);

    void LihatHeader();
    void IsiLV1();
    // The Kode of the selected user row; empty without a selection.
    QString selectedKode() const;

    void CmdHeaderUbah_Click();
    void CmdUserTambah_Click();
    void CmdUserUbah_Click();
    void CmdUserHapus_Click();
    void CmdLD_Click();
    void CmdHapusData_Click();
    void CmdRepairTable_Click();
    void CandyButton1_Click();

    ReportList* list() const { return LV1; }

private:
    void JudulKolom();
    void openUserDialog(bool edit);

    QLabel* TxtHeader[3] = {};
    QLabel* TxtLD = nullptr;
    ReportList* LV1 = nullptr;
};
