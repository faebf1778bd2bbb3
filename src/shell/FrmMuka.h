#pragma once
// The home screen (FrmMuka): a child window of the main window with the
// wallpaper, the window title beside a small box picture, and a clock in
// its top right corner. It carries no commands and is never closed by the
// user.
#include <QWidget>

class QLabel;
class QTimer;

class FrmMuka : public QWidget {
    Q_OBJECT
public:
    explicit FrmMuka(QWidget* mainWindow);

    void MenampilkanTitleBar();
    void BacaJudulIni();
    void AturBackground();
    void AturPenampilanJam();
    // Lets the main window close it when the main window closes.
    void allowClose() { closable_ = true; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void layOut();

    QLabel* Image1 = nullptr;
    QLabel* TxtJudul = nullptr;
    QLabel* imgKotak = nullptr;
    QLabel* LblLihatSekarang = nullptr;
    QTimer* TimerJam = nullptr;
    bool closable_ = false;
};
