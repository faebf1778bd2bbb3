#pragma once
// What a benchmark measures a window with as a user meets it, on a real X
// server: an Xvfb of the benchmark's own with a full-HD screen (started at
// the first use, ended when the benchmarks have run), the window in a process
// of its own (this executable started again, on Qt's xcb platform, driven line
// by line through its standard input and output), and a connection of the
// benchmark's own to the server, apart from any of Qt's: a key sent through
// XTest as a keyboard (a barcode scanner) sends it, and the time until the
// server reports (DAMAGE) that pixels in a rectangle of a window changed.
//
// The time so measured holds what a user waits for up to the screen: the key
// through the server to the window's process, the window's work and paint,
// its pixels put into the server and the server's report of them, with the
// round trips between. Xvfb composites nothing and has no screen to refresh:
// the damage is reported as soon as the pixels are in the window.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;

namespace OnScreen {

// The screen of the benchmarks' X server: a full-HD screen of an office PC.
inline constexpr char kScreen[] = "1920x1080x24";

// The benchmark's own connection to its X server.
class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const;
    QString error() const;
    // From now on the server reports each change of `window`'s pixels.
    bool watch(quint32 window);
    // Enter pressed and released through XTest (it goes to the window with
    // the X focus); the milliseconds from the key until the server reported
    // pixels of `window` changed in `rect` (the window's coordinates), or -1
    // when none were within `timeoutMs`. What the server reported before the
    // key does not count.
    double enterUntilDamage(quint32 window, const QRect& rect, int timeoutMs = 5000);

private:
    struct Connection;
    std::unique_ptr<Connection> c_;
};

// A window process: this executable started with `arguments` on the
// benchmarks' X server, asked one line at a time. Ended with the object.
class WindowProcess {
public:
    explicit WindowProcess(const QStringList& arguments);
    ~WindowProcess();
    WindowProcess(const WindowProcess&) = delete;
    WindowProcess& operator=(const WindowProcess&) = delete;

    // Sends `line` and returns the process's answer, split at blanks; empty
    // when none came within `ms` (error() then says what the process said).
    QList<QByteArray> ask(const QByteArray& line, int ms = 10000);
    QString error() const;

private:
    std::unique_ptr<QProcess> process_;
    QString error_;
};

// In a window process: answers each line of the standard input with
// `answer`'s line on the standard output, in the application's event loop,
// until "quit" or the end of the input. Returns the exit status.
int serve(const std::function<QByteArray(const QList<QByteArray>&)>& answer);

// "x y w h", and back from four words from `first` on.
QByteArray text(const QRect& r);
QRect rect(const QList<QByteArray>& words, int first);

// The window process of BM_ScanOnScreen (bench_scan.cpp): this executable
// started with kScanWindowProcess and a working copy's folder.
inline constexpr char kScanWindowProcess[] = "--scan-window-process";
int scanWindowProcess(const QString& folder);

}  // namespace OnScreen
