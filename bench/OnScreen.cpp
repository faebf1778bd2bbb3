/*
 * Measures a window as a user meets it on the benchmarks' own Xvfb. A lazily started server is
 * shared by two sides: Display opens a separate xcb connection with the server's cookie, requires
 * DAMAGE and XTEST, finds the Return keycode, and times a faked Return until a damage report hits
 * a rectangle. WindowProcess restarts this executable on Qt's xcb platform and trades one line per
 * request with it. In that child, serve answers those lines from the event loop. Rectangles cross
 * the pipe in the "x y w h" form of text and rect.
 */
#include "OnScreen.h"

#include "School.h"

#include "support/Xvfb.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSocketNotifier>

#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>

namespace OnScreen {
namespace {

constexpr xcb_keysym_t kReturn = 0xff0d;  // XK_Return

// The benchmarks' X server: started at the first use, ended when the
// benchmarks have run.
Xvfb* server() {
    static std::unique_ptr<Xvfb> x;
    // The start is tried only once, so a failed Xvfb is not retried on each use; after runAtEnd
    // has reset it, server() returns null and callers report "no X server".
    static bool tried = false;
    if (!tried) {
        tried = true;
        x = std::make_unique<Xvfb>(kScreen);
        // Registered with BenchSchool so the Xvfb is ended once the benchmarks have run.
        BenchSchool::atEnd([] { x.reset(); });
    }
    return x.get();
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

struct Display::Connection {
    xcb_connection_t* c = nullptr;
    uint8_t damageNotify = 0;  // the response type of the damage reports
    // Zero means no key was found; open() then fails.
    xcb_keycode_t enter = 0;
    QString error;

    ~Connection() {
        if (c) xcb_disconnect(c);
    }
    // Returns false so callers can write `return fail(...)` or `ok || fail(...)`.
    bool fail(const QString& why) {
        error = why;
        return false;
    }
    bool open() {
        Xvfb* x = server();
        if (!x || !x->running()) return fail(x ? x->error() : QStringLiteral("no X server"));
        QByteArray cookie = x->cookie();
        char name[] = "MIT-MAGIC-COOKIE-1";
        // The name length leaves out the terminating null that sizeof counts.
        xcb_auth_info_t auth{static_cast<int>(sizeof name - 1), name, static_cast<int>(cookie.size()), cookie.data()};
        c = xcb_connect_to_display_with_auth_info(x->display().constData(), &auth, nullptr);
        // xcb hands back a connection object even when connecting fails, so the failure is read
        // through xcb_connection_has_error; the destructor still disconnects it.
        if (xcb_connection_has_error(c)) return fail(QStringLiteral("the X server cannot be reached"));

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(c, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            return fail(QStringLiteral("the X server has no DAMAGE or no XTEST"));
        // A client asks for the version it speaks before its first damage request.
        free(xcb_damage_query_version_reply(
            c, xcb_damage_query_version(c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
        // The notify code is the extension's first event number plus the notify offset, compared
        // later after the send-event bit is masked off.
        damageNotify = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);

        // The key that gives Return, in the server's keyboard map.
        const xcb_setup_t* setup = xcb_get_setup(c);
        // For example, keycodes 8 to 255 give 248 keys to fetch.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            // The map holds keysyms_per_keycode entries per key; only each key's first entry is
            // compared, and the loop stops at the first match.
            for (int k = 0; k < count && !enter; ++k)
                if (syms[k * map->keysyms_per_keycode] == kReturn) enter = static_cast<xcb_keycode_t>(setup->min_keycode + k);
            free(map);
        }
        return enter != 0 || fail(QStringLiteral("the X server's keyboard has no Return"));
    }
    // Every report of the server sent before this call has been read (a
    // round trip), and is dropped.
    void forgetReports() {
        // The reply to this request arrives after every event the server sent before it, so the
        // drain that follows empties all earlier reports.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) free(e);
    }
};

// Construction never throws; a failed open is left in the error, and ok() turns false.
Display::Display() : c_(std::make_unique<Connection>()) { c_->open(); }
Display::~Display() = default;

// A watch() refusal also records an error, so every later call on this Display returns at once.
bool Display::ok() const { return c_->error.isEmpty(); }
QString Display::error() const { return c_->error; }

bool Display::watch(quint32 window) {
    if (!ok()) return false;
    const xcb_damage_damage_t damage = xcb_generate_id(c_->c);
    // A checked request makes a refusal come back here rather than as a stray error event; raw
    // rectangles report every change without a damage subtract.
    xcb_generic_error_t* e = xcb_request_check(
        c_->c, xcb_damage_create_checked(c_->c, damage, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES));
    const bool refused = e != nullptr;
    free(e);
    return !refused || c_->fail(QStringLiteral("the X server does not report the window's damage"));
}

double Display::enterUntilDamage(quint32 window, const QRect& rect, int timeoutMs) {
    if (!ok()) return -1;
    xcb_connection_t* c = c_->c;
    // Dropped before the clock starts, so a paint that came before the key is never taken for the
    // answer.
    c_->forgetReports();
    const auto t0 = std::chrono::steady_clock::now();
    xcb_test_fake_input(c, XCB_KEY_PRESS, c_->enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, c_->enter, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // Without the flush the fake key could stay in xcb's buffer while the loop waits.
    xcb_flush(c);
    while (!xcb_connection_has_error(c)) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            bool seen = false;
            // The 0x80 bit marks events sent by SendEvent and is masked before comparing.
            if ((e->response_type & 0x7f) == c_->damageNotify) {
                const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(e);
                seen = d->drawable == window && QRect(d->area.x, d->area.y, d->area.width, d->area.height).intersects(rect);
            }
            free(e);
            if (seen) return msSince(t0);
        }
        // For example, a 5000 ms timeout with 4200 ms gone leaves poll 800 ms.
        const int left = timeoutMs - static_cast<int>(msSince(t0));
        if (left <= 0) return -1;
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        // poll only wakes the loop; the events are read at the next xcb_poll_for_event, and a
        // broken connection ends the loop with -1.
        poll(&p, 1, left);
    }
    return -1;
}

WindowProcess::WindowProcess(const QStringList& arguments) : process_(std::make_unique<QProcess>()) {
    Xvfb* x = server();
    if (!x || !x->running()) {
        error_ = x ? x->error() : QStringLiteral("no X server");
        return;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must reach this Xvfb with its cookie, not the caller's display.
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(x->display()));
    env.insert(QStringLiteral("XAUTHORITY"), QString::fromLocal8Bit(x->authority()));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Removed so the child cannot connect to a Wayland session instead of the X server.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process_->setProcessEnvironment(env);
    process_->start(QCoreApplication::applicationFilePath(), arguments);
    // While error_ is set, ask() returns empty without writing.
    if (!process_->waitForStarted(10000)) error_ = QStringLiteral("the window process did not start");
}

WindowProcess::~WindowProcess() {
    if (process_->state() == QProcess::NotRunning) return;
    // serve() quits on "quit"; the child is killed only if it has not ended within 5 s.
    process_->write("quit\n");
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

QList<QByteArray> WindowProcess::ask(const QByteArray& line, int ms) {
    if (!error_.isEmpty()) return {};
    process_->write(line + '\n');
    const auto t0 = std::chrono::steady_clock::now();
    while (!process_->canReadLine()) {
        const int left = ms - static_cast<int>(msSince(t0));
        if (left <= 0 || process_->state() == QProcess::NotRunning || !process_->waitForReadyRead(left)) {
            // A line may have arrived just as waiting ended, e.g. right before the child exited,
            // so it is checked once more before failing.
            if (process_->canReadLine()) break;
            // The message carries up to the last 2000 bytes of the child's standard error; the
            // error stays set for every later ask.
            error_ = QStringLiteral("the window process gave no answer to \"%1\": %2")
                         .arg(QString::fromLatin1(line),
                              QString::fromLocal8Bit(process_->readAllStandardError().right(2000)).trimmed());
            return {};
        }
    }
    return process_->readLine().trimmed().split(' ');
}

QString WindowProcess::error() const { return error_; }

int serve(const std::function<QByteArray(const QList<QByteArray>&)>& answer) {
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[4096];
        // Reads at most 4096 bytes; a line cut across reads waits in pending for its end.
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // Zero is the end of input, negative a read failure: either one ends the loop.
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, n);
        // An answer may process events (a window shown): no line is read meanwhile.
        input.setEnabled(false);
        // Handles every whole line now pending, in order; a trailing partial line stays.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "quit") {
                QCoreApplication::quit();
                return;
            }
            const QByteArray out = answer(line.split(' ')) + '\n';
            // A short or failed write of the answer ends the process, since the asker would wait
            // for a line that never comes.
            if (::write(STDOUT_FILENO, out.constData(), static_cast<size_t>(out.size())) != out.size()) {
                QCoreApplication::quit();
                return;
            }
        }
        input.setEnabled(true);
    });
    return QCoreApplication::exec();
}

QByteArray text(const QRect& r) {
    return QByteArray::number(r.x()) + ' ' + QByteArray::number(r.y()) + ' ' + QByteArray::number(r.width()) + ' ' +
           QByteArray::number(r.height());
}

// Missing words read as 0: words "rect 10 20 300 40" with first 1 give QRect(10, 20, 300, 40).
QRect rect(const QList<QByteArray>& words, int first) {
    return QRect(words.value(first).toInt(), words.value(first + 1).toInt(), words.value(first + 2).toInt(),
                 words.value(first + 3).toInt());
}

}  // namespace OnScreen
