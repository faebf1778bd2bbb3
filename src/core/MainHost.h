#pragma once
// What windows need of the main window without including it: the owner of
// dialogs, bringing the home screen forward, the ribbon's look, and the
// registry of the windows the ribbon opens (filled by the executable).
#include <QColor>
#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

namespace MainHost {

// The main window, owner of the input dialogs; null when it is not loaded.
QWidget* window();
// Brings the home screen forward (loads it when needed). No-op without a main window.
void showHome();
// Shows a child window inside the main window (maximised, frameless), bringing it forward.
void showChild(QWidget* child);
// Shows a dialog owned by the main window (a window of its own above it,
// window-modal when `modal`), raised and with the focus. When it is hidden
// while it has the focus, the focus goes back to the main window: without a
// window manager nobody else would hand it back, and the keys typed next
// would reach no window.
void showDialog(QWidget* dialog, bool modal);
// The ribbon theme's background picture and back colour (LoadBackground, BackColor).
QPixmap ribbonBackground();
QColor ribbonBackColor();

// The main window registers itself through this interface.
struct Host {
    virtual ~Host() = default;
    virtual QWidget* window() = 0;
    virtual void showHome() = 0;
    virtual void showChild(QWidget* child) = 0;
    virtual QPixmap ribbonBackground() = 0;
    virtual QColor ribbonBackColor() = 0;
};
void setHost(Host* host);  // null when the main window goes

}  // namespace MainHost

// The windows the ribbon opens, by dispatch id ("Siswa", "Libur", "Presensi",
// "PresensiBulan", "pengaturan", "rubahpassword"; "PRESENSI" is the scan
// window). The executable fills it; the shell never includes a register's header.
namespace WindowRegistry {
using Factory = std::function<QWidget*(QWidget* mainWindow)>;
void add(const QString& id, Factory factory);
Factory find(const QString& id);  // empty when no window has that id
bool has(const QString& id);
void remove(const QString& id);  // tests
}  // namespace WindowRegistry
