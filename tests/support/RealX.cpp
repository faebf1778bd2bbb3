/*
 * Drives the program's own windows through a real X server for tests. A Session starts Xvfb when
 * the gtest filter asks for RealX tests and points DISPLAY, XAUTHORITY and QT_QPA_PLATFORM at it;
 * Qt reads these only when the QApplication is built, so the Session has to be created first.
 * Clicks, moves and keys go out through the xdotool program. An application-wide filter, Arrivals,
 * counts the real input that comes back, and each helper waits on that count until its input has
 * arrived. Windows, properties and atoms are read back through the xcb connection of Qt's X11
 * platform, or through xdotool.
 */
#include "support/RealX.h"
#include "support/Xvfb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace RealX {
namespace {

// Every wait in this file uses this limit, whether for exposure, focus, input arrival, the
// dropdown or closing.
constexpr int kArriveMs = 10000;  // an X event on its way to this program, on a busy machine
// The screen is given as width x height x depth, in the form Xvfb takes.
const char kScreen[] = "1280x1024x24";

// The Xvfb of this process.
struct Server {
    // The Xvfb handle is held only while the server runs. It is reset when starting fails, so
    // error is the only trace left of a failed start.
    std::unique_ptr<Xvfb> x;
    QString error;
    bool running = false;

    void start() {
        x = std::make_unique<Xvfb>(kScreen);
        if (!x->running()) {
            error = x->error();
            x.reset();
            return;
        }
        // These variables take effect only for a QApplication created afterwards, and removing
        // WAYLAND_DISPLAY keeps Qt from choosing Wayland instead.
        qputenv("DISPLAY", x->display());
        qputenv("XAUTHORITY", x->authority());
        qputenv("QT_QPA_PLATFORM", "xcb");
        qunsetenv("WAYLAND_DISPLAY");
        running = true;
    }
    void stop() {
        x.reset();
        running = false;
    }
};

Server& server() {
    // There is one server per process, shared by every Session.
    static Server s;
    return s;
}

// The tests this process was asked to run are RealX ones (ctest passes one
// test by name; a listing, as gtest_discover_tests makes at build time, is not).
bool wanted() {
    // A listing run starts no server, so discovering the tests at build time needs no X.
    if (GTEST_FLAG_GET(list_tests)) return false;
    const std::string filter = GTEST_FLAG_GET(filter);
    // Only the positive part of the filter, before its first '-', is searched.
    // "RealX.Click:Other-*Slow" gives true, while "*-RealX*" gives false.
    return filter.substr(0, filter.find('-')).find("RealX") != std::string::npos;
}

// Counts the input events the X server delivered to this program's windows,
// so that a helper knows when its click or keys have arrived.
class Arrivals : public QObject {
public:
    int releases = 0;
    int keys = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        // Only spontaneous events on window objects are counted. Synthesised events and the copies
        // passed on to widgets are not, so each X event counts once.
        if (!o->isWindowType() || !e->spontaneous()) return false;
        if (e->type() == QEvent::MouseButtonRelease) ++releases;
        if (e->type() == QEvent::KeyRelease) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            // Modifier releases are not counted, so typing "A" with Shift adds one key, as type()
            // expects.
            if (k != Qt::Key_Shift && k != Qt::Key_Control && k != Qt::Key_Alt && k != Qt::Key_Meta) ++keys;
        }
        // The filter only counts and never consumes an event.
        return false;
    }
};

Arrivals& arrivals() {
    // The filter is created and installed on first use and parented to qApp, so it goes with the
    // application. qApp must exist before the first call.
    static Arrivals* a = [] {
        auto* filter = new Arrivals;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    return *a;
}

::testing::AssertionResult xdotool(const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    // Starting gets 5 s and the run 10 s. A crash or a nonzero exit fails with the tool's standard
    // error attached.
    if (!p.waitForStarted(5000))
        return ::testing::AssertionFailure() << "xdotool could not be started (scripts/install-deps installs it)";
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return ::testing::AssertionFailure() << "xdotool " << args.join(' ').toStdString() << " failed: "
                                             << p.readAllStandardError().toStdString();
    // Output is stored only on success, so on failure a caller's buffer stays empty.
    if (out) *out = p.readAllStandardOutput();
    return ::testing::AssertionSuccess();
}

// The atom of `name` on the X server (made when it is new).
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // Passing 0 for only_if_exists makes the server create the atom when it is new. No reply gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

}  // namespace

bool active() { return server().running; }
QString startError() { return server().error; }

Session::Session() {
    // Without RealX tests wanted, no server is started and active() stays false.
    if (wanted()) server().start();
}

// The destructor stops the server whether or not it was started.
Session::~Session() { server().stop(); }

::testing::AssertionResult show(QWidget* w) {
    QWidget* win = w->window();
    win->show();
    win->raise();
    win->activateWindow();
    // Exposure alone is not enough: the window must also hold the X focus as xdotool reports it,
    // which runs xdotool on every poll.
    if (!QTest::qWaitForWindowExposed(win, kArriveMs))
        return ::testing::AssertionFailure() << win->objectName().toStdString() << " was never shown by the X server";
    if (!QTest::qWaitFor([win] { return focusWindow() == win; }, kArriveMs))
        return ::testing::AssertionFailure() << win->objectName().toStdString() << " never got the X focus";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult clickScreen(QPoint at) {
    // "mousemove --sync" waits for the pointer to move: to where it already
    // is, it would wait for ever.
    QStringList args;
    // The move is left out when the pointer already stands at the target.
    if (QCursor::pos() != at)
        args << QStringLiteral("mousemove") << QStringLiteral("--sync") << QString::number(at.x())
             << QString::number(at.y());
    args << QStringLiteral("click") << QStringLiteral("1");
    return xdotool(args);
}

::testing::AssertionResult click(QWidget* w, QPoint at) {
    // (-1,-1) stands for "not given" and selects the widget's centre.
    if (at == QPoint(-1, -1)) at = w->rect().center();
    const QPoint g = w->mapToGlobal(at);
    // The count is read before sending, so a release that arrives while xdotool is still running
    // is counted. A release in any window of this program counts, not only in w.
    const int before = arrivals().releases;
    const auto sent = clickScreen(g);
    if (!sent) return sent;
    if (!QTest::qWaitFor([before] { return arrivals().releases > before; }, kArriveMs))
        return ::testing::AssertionFailure() << "a click at " << g.x() << "," << g.y() << " on "
                                             << w->objectName().toStdString() << " reached no window of this program";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult hover(QWidget* w, QPoint at) {
    if (at == QPoint(-1, -1)) at = w->rect().center();
    const QPoint g = w->mapToGlobal(at);
    if (QCursor::pos() != g) {
        const auto sent = xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(g.x()),
                                   QString::number(g.y())});
        if (!sent) return sent;
    }
    // The pointer counts as arrived only once Qt has marked the widget as under the mouse, which
    // needs the enter event from the server.
    if (!QTest::qWaitFor([w] { return w->underMouse(); }, kArriveMs))
        return ::testing::AssertionFailure() << "the pointer at " << g.x() << "," << g.y() << " is not over "
                                             << w->objectName().toStdString();
    return ::testing::AssertionSuccess();
}

QImage grab(QWidget* w) {
    // Pending events are handled and the widget repainted before the sync, so the grab sees the
    // latest paint.
    QApplication::processEvents();
    w->repaint();
    QApplication::sync();  // what was painted has reached the server
    const QPoint g = w->mapToGlobal(QPoint(0, 0));
    QScreen* screen = w->screen();
    // A widget without a screen yields a null picture.
    if (!screen) return {};
    // The root window's pixels under the widget, as the server composed them.
    return screen->grabWindow(0, g.x(), g.y(), w->width(), w->height()).toImage().convertToFormat(QImage::Format_RGB32);
}

namespace {
// One try of a pick: the dropdown opened with a click on the arrow, the item
// clicked, the dropdown closed.
::testing::AssertionResult pickOnce(QComboBox* combo, const QString& text) {
    QStyleOptionComboBox opt;
    // The option is filled as the combo fills it for painting, so the arrow rectangle matches the
    // arrow as drawn.
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
    if (auto opened = click(combo, arrow.center()); !opened) return opened;
    QAbstractItemView* view = combo->view();
    // Both checks are needed: the list must be visible and its popup window exposed before a click
    // on an item can land on it.
    if (!QTest::qWaitFor([view] { return view->isVisible(); }, kArriveMs) ||
        !QTest::qWaitForWindowExposed(view->window(), kArriveMs))
        return ::testing::AssertionFailure() << "the dropdown of " << combo->objectName().toStdString()
                                             << " did not open";
    // Only an exact match counts. A missing item fails with every offered text listed.
    const int row = combo->findText(text, Qt::MatchExactly);
    if (row < 0) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return ::testing::AssertionFailure() << "the dropdown of " << combo->objectName().toStdString()
                                             << " offers no \"" << text.toStdString() << "\" but \""
                                             << items.join("\", \"").toStdString() << "\"";
    }
    // The index uses the combo's model column and the view's root, the same ones the combo shows
    // its items from.
    const QModelIndex index = view->model()->index(row, combo->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    const QPoint item = view->visualRect(index).center();
    // A release soon after the press that opened the dropdown is taken as
    // part of that press, unless the pointer has moved on some pixels since:
    // the move to an item away from the arrow ends that, and for an item
    // right under it the pick waits, as a person looks before picking.
    if ((view->viewport()->mapToGlobal(item) - combo->mapToGlobal(arrow.center())).manhattanLength() <= 10)
        QTest::qWait(QApplication::doubleClickInterval() + 100);
    if (auto picked = click(view->viewport(), item); !picked) return picked;
    if (!QTest::qWaitFor([view] { return !view->isVisible(); }, kArriveMs))
        return ::testing::AssertionFailure() << "the dropdown of " << combo->objectName().toStdString()
                                             << " stayed open after the pick";
    return ::testing::AssertionSuccess();
}
}  // namespace

::testing::AssertionResult pick(QComboBox* combo, const QString& text) {
    // On a loaded machine a click can land before the dropdown stands where
    // it is drawn: the dropdown closes and the box keeps its value. A person
    // sees that and picks again.
    for (int attempt = 1;; ++attempt) {
        // A failure of the steps themselves, such as a click not arriving or the dropdown not
        // opening, ends the pick at once. Only a dropdown that closes without taking the value is
        // tried again.
        if (auto picked = pickOnce(combo, text); !picked) return picked;
        // Each try gives the combo 1 s to show the picked text, and at most three tries are made.
        if (QTest::qWaitFor([combo, text] { return combo->currentText() == text; }, 1000))
            return ::testing::AssertionSuccess();
        if (attempt == 3)
            return ::testing::AssertionFailure() << "the dropdown of " << combo->objectName().toStdString()
                                                 << " closed without \"" << text.toStdString()
                                                 << "\" taken, three times";
    }
}

::testing::AssertionResult type(const QString& text) {
    const int before = arrivals().keys;
    // "--" ends xdotool's options, so a text starting with '-' is typed rather than read as an
    // option.
    const auto sent = xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                               QStringLiteral("--"), text});
    if (!sent) return sent;
    // One counted key release is expected for each character. For example, "ab" with 5 keys
    // already counted waits for 7.
    const int want = before + static_cast<int>(text.size());
    if (!QTest::qWaitFor([want] { return arrivals().keys >= want; }, kArriveMs))
        return ::testing::AssertionFailure() << "the keys \"" << text.toStdString()
                                             << "\" reached no window of this program";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult key(const QString& name) {
    const int before = arrivals().keys;
    const auto sent = xdotool({QStringLiteral("key"), name});
    if (!sent) return sent;
    if (!QTest::qWaitFor([before] { return arrivals().keys > before; }, kArriveMs))
        return ::testing::AssertionFailure() << "the key " << name.toStdString() << " reached no window of this program";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult closeBox(QWidget* w) {
    // QPointer is used because the window may be deleted on closing. A null pointer counts as
    // closed in the wait below.
    QPointer<QWidget> win = w->window();
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    // The id is 0 while the window has no native X window yet, and then no message can be sent.
    const WId id = win->internalWinId();
    if (!x11 || !id) return ::testing::AssertionFailure() << win->objectName().toStdString() << " has no X window";
    xcb_connection_t* c = x11->connection();
    // This is the client message a window manager sends when its close box is pressed:
    // WM_PROTOCOLS carrying WM_DELETE_WINDOW.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(id);
    message.type = atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no event mask and propagate 0, the event goes to the client that created the window,
    // which is this program.
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // The flush sends the request now instead of leaving it in xcb's buffer.
    xcb_flush(c);
    if (!QTest::qWaitFor([win] { return !win || !win->isVisible(); }, kArriveMs))
        return ::testing::AssertionFailure() << win->objectName().toStdString() << " stayed open after its close box";
    return ::testing::AssertionSuccess();
}

QRect geometry(QWidget* w) {
    QByteArray out;
    if (!w->window()->internalWinId() ||
        !xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                  QString::number(w->window()->internalWinId())},
                 &out))
        return {};
    QHash<QByteArray, int> v;
    for (const QByteArray& line : out.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Lines look like KEY=value. Lines without '=', or with it first, are skipped, and a key
        // missing from the output reads as 0 below.
        if (eq > 0) v.insert(line.left(eq), line.mid(eq + 1).toInt());
    }
    return QRect(v.value("X"), v.value("Y"), v.value("WIDTH"), v.value("HEIGHT"));
}

QWidget* focusWindow() {
    QByteArray out;
    if (!xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("-f")}, &out)) return nullptr;
    // The window id is printed in decimal.
    const WId focused = out.trimmed().toULongLong();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() == focused) return w;
    return nullptr;
}

QList<quint32> property(QWidget* w, const char* name) {
    QList<quint32> values;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const WId id = w->window()->internalWinId();
    if (!x11 || !id) return values;
    xcb_connection_t* c = x11->connection();
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(qstrlen(name)), name), nullptr);
    if (!atom) return values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(id), atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr);
    // Only 32-bit data is taken, and the byte length divided by 4 gives the count of values.
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
        values = QList<quint32>(v, v + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    free(atom);
    return values;
}

std::optional<QByteArray> text(QWidget* w, const char* name) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    const WId id = w->window()->internalWinId();
    if (!x11 || !id) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t property = atom(c, name);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(id), property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
    std::optional<QByteArray> value;
    // An absent property comes back with type NONE and gives nullopt. A present but empty one
    // gives an empty array.
    if (reply && reply->type != XCB_ATOM_NONE)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

QList<ForeignWindow> windowsOf(qint64 pid) {
    QList<ForeignWindow> out;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return out;
    xcb_connection_t* c = x11->connection();
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID"), netName = atom(c, "_NET_WM_NAME"), utf8 = atom(c, "UTF8_STRING");
    // Only 8-bit data is taken. Anything else, or a failed reply, gives an empty value.
    const auto text = [c](xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        QByteArray value;
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
        if (r && r->format == 8)
            value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
        free(r);
        return value;
    };
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return out;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // Only direct children of the root window are searched, for a single-CARDINAL _NET_WM_PID
    // equal to pid.
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
        const xcb_window_t w = children[i];
        xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool his = p && p->format == 32 && xcb_get_property_value_length(p) == 4 &&
                         *static_cast<const quint32*>(xcb_get_property_value(p)) == static_cast<quint32>(pid);
        free(p);
        if (!his) continue;
        ForeignWindow f;
        f.id = w;
        const QByteArray utf8Name = text(w, netName, utf8);
        // The UTF-8 _NET_WM_NAME is preferred, and an empty one falls back to the Latin-1 WM_NAME.
        f.name = utf8Name.isEmpty() ? QString::fromLatin1(text(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING))
                                    : QString::fromUtf8(utf8Name);
        if (xcb_get_window_attributes_reply_t* a =
                xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr)) {
            f.viewable = a->map_state == XCB_MAP_STATE_VIEWABLE;
            free(a);
        }
        if (xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr)) {
            if (xcb_translate_coordinates_reply_t* t =
                    xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr)) {
                // The size comes from the geometry reply and the position from translating the
                // window's origin into root coordinates. Without both replies the geometry keeps
                // its default.
                f.geometry = QRect(t->dst_x, t->dst_y, g->width, g->height);
                free(t);
            }
            free(g);
        }
        out << f;
    }
    free(tree);
    return out;
}

// An unknown atom, or a program without the X11 platform, gives an empty name.
QString atomName(quint32 atom) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) return {};
    xcb_connection_t* c = x11->connection();
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr);
    if (!reply) return {};
    const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
    free(reply);
    return name;
}

QStringList frame(QWidget* w) {
    QStringList out;
    const QList<quint32> type = property(w, "_NET_WM_WINDOW_TYPE");
    // The first entry is the first window type with its "_NET_WM_WINDOW_TYPE_" prefix removed, or
    // "no type".
    out << (type.isEmpty() ? QStringLiteral("no type")
                           : atomName(type[0]).remove(QStringLiteral("_NET_WM_WINDOW_TYPE_")));
    const QList<quint32> mwm = property(w, "_MOTIF_WM_HINTS");  // flags, functions, decorations, ...
    const auto offered = [&](int field, quint32 flag, quint32 bit) {
        // Fewer than three values, or a flag bit saying the field is not given, counts as offered.
        // Field 1 is gated by flag 1 and field 2 by flag 2, as the calls below pair them.
        if (mwm.size() < 3 || !(mwm[0] & flag)) return true;  // not said: the manager's own choice
        const quint32 set = mwm[field];
        // For example, decorations set to 1|32 means all except that bit, so minimise is not
        // offered. Decorations set to 32 alone offer only that bit.
        return (set & 1) ? !(set & bit) : (set & bit) != 0;  // the "all" bit turns the list into exceptions
    };
    // Minimise and maximise each need both the function bit and the decoration bit. Close needs
    // only its function bit.
    if (offered(1, 1, 8) && offered(2, 2, 32)) out << QStringLiteral("minimise");
    if (offered(1, 1, 16) && offered(2, 2, 64)) out << QStringLiteral("maximise");
    if (offered(1, 1, 32)) out << QStringLiteral("close");
    const QList<quint32> size = property(w, "WM_NORMAL_HINTS");  // flags, x, y, w, h, min w, h, max w, h
    // A window is fixed only when both flag bits tested are set and the minimum equals the
    // maximum. For example, a minimum of 400x300 with a maximum of 400x300 is fixed.
    const bool fixed = size.size() >= 9 && (size[0] & 16) && (size[0] & 32) && size[5] == size[7] && size[6] == size[8];
    out << (fixed ? QStringLiteral("fixed size") : QStringLiteral("sizable"));
    return out;
}

}  // namespace RealX
