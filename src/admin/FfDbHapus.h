#pragma once
// FfDbHapus: empties one register (Siswa, Libur, Presensi or PresensiBulan)
// after a question that names the table and its count. The rows go in
// batches with the progress in the title; while a pass runs the buttons are
// disabled and the window cannot be closed. The outcome follows the recount;
// a pass that left rows says how many remain and why, when that is known.
#include <QWidget>
#include <vector>

class CandyButton;
class QTimer;

class FfDbHapus : public QWidget {
    Q_OBJECT
public:
    FfDbHapus();

    void HAPUSDATAMASSAL(const QString& table);
    void HitungJumlah();
    bool running() const { return running_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setButtonsEnabled(bool on);

    std::vector<CandyButton*> buttons_;  // Siswa, Libur, Presensi, PresensiBulan
    CandyButton* CmdClose = nullptr;
    QTimer* TimerHitung = nullptr;
    bool running_ = false;
};
