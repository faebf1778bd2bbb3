#pragma once
// The main window (FrmUtama): the ribbon menu across the top, the child
// windows (home screen, registers, settings) maximised inside it, the
// "PRESENSI" button that opens the scan window. Closing it starts the backup
// programs and closes every child window.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include "core/MainHost.h"

class CandyButton;
class QMdiArea;
class QMdiSubWindow;
class Ribbon;
class FrmMuka;

class FrmUtama : public QMainWindow, public MainHost::Host {
    Q_OBJECT
public:
    // The loaded main window, or null.
    static FrmUtama* loaded();
    ~FrmUtama() override;

    // MainHost::Host
    QWidget* window() override { return this; }
    void showHome() override;
    void showChild(QWidget* child) override;
    QPixmap ribbonBackground() override;
    QColor ribbonBackColor() override;

    // The title rule: sets WindowTitle and the caption.
    void BacaJudulIni();
    // The ribbon's dispatch: the id of the clicked button.
    void ACPRibbon1_ButtonClick(const QString& id, const QString& caption);
    void CmdPresensi_Click();

    Ribbon* ribbon() const { return ACPRibbon1; }
    FrmMuka* home() const;
    // The child window opened for a ribbon id, or null.
    QWidget* child(const QString& id) const { return children_.value(id); }
    QWidget* scanWindow() const { return scan_; }
    QMdiArea* mdiArea() const { return mdi_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmUtama();
    void MDIForm_Load();
    void bringForward(const QString& id);
    QMdiSubWindow* subWindowOf(QWidget* w) const;
    friend FrmUtama* ShowMainWindow();

    Ribbon* ACPRibbon1 = nullptr;
    CandyButton* CmdPresensi = nullptr;
    QMdiArea* mdi_ = nullptr;
    QPointer<FrmMuka> home_;
    QHash<QString, QPointer<QWidget>> children_;
    QPointer<QWidget> scan_;
    bool closing_ = false;
};

// Shows the main window, loading it when it is not loaded, and enables it.
FrmUtama* ShowMainWindow();

// The title stored in the TitleBarSetting row (Nilai01 of the first
// Pengaturan row whose Jenis is 'TitleBar'); empty when there is none.
QString BacaJudulDB();
// The title rule: the stored title when longer than 2 characters, else
// Judul.ini (current directory) when 5 characters or longer with its line
// ends, else ProductTitle; every CR LF becomes one blank. A title keeps at
// most kTitleMaxLength characters: Judul.ini is read no further than that.
QString ComposeWindowTitle();
// The longest title: as long as the title the settings can store (a text
// column of 250 characters). A Judul.ini of megabytes would otherwise hold
// the window while it is read and laid out.
constexpr int kTitleMaxLength = 250;
