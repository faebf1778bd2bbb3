#pragma once
// What the settings windows share: the child-window frame (title in dark
// red between two red lines, the base colour, "Tutup"/"Keluar" kept near the
// lower right corner, the activation of the window inside the main window),
// the settings right that every privileged window and handler checks, and
// the messages that tell why an account was not stored.
#include <QString>
#include <QWidget>

struct AccountOutcome;
class CandyButton;
class QLabel;

namespace AdminKit {

// True when the session holds the settings right, read afresh from the
// account's row (a run without login holds it). Otherwise shows why and
// answers false.
bool CheckSettingsRight();

// The message for an account that was not stored.
QString AccountMessage(const AccountOutcome& outcome);

// A button of the settings windows: Tahoma 9, the blue face.
CandyButton* Button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height);

}  // namespace AdminKit

// A settings window that lives inside the main window.
class AdminChildWindow : public QWidget {
    Q_OBJECT
protected:
    // `title` goes into TxtJudul in capitals; `closeName`/`closeCaption` name
    // the button that brings the home screen forward and closes the window.
    AdminChildWindow(const QString& name, const QString& title, const QString& closeName, const QString& closeCaption);

    // Each time the window becomes the active child window (the first showing too).
    virtual void Form_Activate() {}
    // Brings the home screen forward and closes the window.
    void closeToHome();

    void resizeEvent(QResizeEvent* e) override;

    QLabel* TxtJudul = nullptr;
    CandyButton* CmdKeluar = nullptr;
};
