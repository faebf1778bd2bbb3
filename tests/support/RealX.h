#pragma once
// Window tests under a real X server, for what the offscreen platform cannot
// show: a dropdown's popup and the focus after it closes, full screen without
// a window manager, the X input focus a barcode scanner types into.
//
// Write one: give the suite a name holding "RealX", derive its fixture from
// OnRealX<any fixture>, show the window as usual and drive it with the real
// pointer and keyboard below; what X events set off may come a moment later,
// so check with EXPECT_EVENTUALLY_EQ / EXPECT_EVENTUALLY_TRUE (QTRY_* report
// to QtTest, not to GoogleTest):
//
//   class StudentListRealX : public OnRealX<StudentWindowTest> {};
//   TEST_F(StudentListRealX, PickingAClassWithTheMouseFilters) {
//       openList();
//       ASSERT_TRUE(RealX::show(list));
//       ASSERT_TRUE(RealX::pick(combo("TxtKelas"), "X-1"));
//       EXPECT_EVENTUALLY_EQ(shownColumn(1), QStringList{"S1"});
//   }
//
// ctest runs each suite in a process of its own; when the tests a process runs
// (--gtest_filter) are RealX ones, the test main starts an Xvfb of its own (a
// free display number, a cookie of its own, ended with the process) and puts
// the QApplication on xcb. By hand: tests_students --gtest_filter='*RealX*'.
// Run among offscreen tests, a RealX suite is skipped. The pointer and the
// keys are xdotool's: they travel through the X server as a user's do.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <optional>

class QComboBox;
class QImage;
class QWidget;

namespace RealX {

// This process runs on an X server the test main started for it.
bool active();
// Why that server could not be started (empty when it was, or was not wanted).
QString startError();

// Shows the window of `w`, raises it and gives it the X focus; waits until
// the X server has mapped it and says it has the focus.
::testing::AssertionResult show(QWidget* w);
// A click of the real pointer at `at` (widget coordinates; its middle when
// omitted). Waits until the release reached a window of this program.
::testing::AssertionResult click(QWidget* w, QPoint at = QPoint(-1, -1));
// Moves the real pointer over `at` (the middle when omitted) without a
// click; waits until the widget knows the pointer is over it.
::testing::AssertionResult hover(QWidget* w, QPoint at = QPoint(-1, -1));
// What the X server shows of the widget: its pixels on the screen.
QImage grab(QWidget* w);
// Opens the combo's dropdown with a click on its arrow and clicks the item
// `text` in it, as a user picks a value.
// When the box has not taken the value (on a loaded machine a click can land
// before the dropdown stands where it is drawn), it picks again, three times
// at most, as a person would.
::testing::AssertionResult pick(QComboBox* combo, const QString& text);
// Types `text` (ASCII) on the real keyboard, into whatever has the X focus;
// waits until the keys reached a window of this program.
::testing::AssertionResult type(const QString& text);
// Presses one key by its X name ("Return", "Tab", "Escape").
::testing::AssertionResult key(const QString& name);
// Asks the window to close as a window manager does when its close box is
// clicked (WM_DELETE_WINDOW through the X server); waits until it is hidden.
::testing::AssertionResult closeBox(QWidget* w);
// The window's place and size as the X server has them (root coordinates);
// null when the server does not know it.
QRect geometry(QWidget* w);
// The window of this program that has the X focus, or null.
QWidget* focusWindow();
// The 32-bit values of a property of the window as the X server holds it
// ("_MOTIF_WM_HINTS", "WM_NORMAL_HINTS", "_NET_WM_WINDOW_TYPE" as atoms);
// empty when the window has no such property.
QList<quint32> property(QWidget* w, const char* name);
// The bytes of a text property of the window ("WM_NAME", "_NET_WM_NAME") as
// the X server holds it; no value when the window has no such property.
std::optional<QByteArray> text(QWidget* w, const char* name);
// The name of an atom ("_NET_WM_WINDOW_TYPE_DIALOG").
QString atomName(quint32 atom);
// What a window manager reads to frame the window: its type ("DIALOG",
// "NORMAL"), the boxes it may offer ("minimise", "maximise", "close") and
// "fixed size" or "sizable". A fixed dialog: {"DIALOG", "close", "fixed size"}.
QStringList frame(QWidget* w);

// A top-level window of another program on this X server, as a window
// manager reads it.
struct ForeignWindow {
    quint32 id = 0;
    QString name;      // _NET_WM_NAME, else WM_NAME
    QRect geometry;    // root coordinates
    bool viewable = false;
};
// The top-level windows of the process `pid` (their _NET_WM_PID), bottom to
// top as the server stacks them.
QList<ForeignWindow> windowsOf(qint64 pid);
// A click of the real pointer at `at` on the screen (root coordinates), for a
// window of another program: returns once the X server has the click.
::testing::AssertionResult clickScreen(QPoint at);

// For the test main: starts the server when the selected tests want it and
// ends it (and its files) when the run ends. Make it before the QApplication.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

}  // namespace RealX

// Checks as EXPECT_EQ / EXPECT_TRUE do, after waiting (events processed) up
// to ten seconds for the check to hold.
#define EXPECT_EVENTUALLY_EQ(actual, expected)                                 \
    do {                                                                      \
        (void)QTest::qWaitFor([&] { return (actual) == (expected); }, 10000);       \
        EXPECT_EQ(actual, expected);                                          \
    } while (0)
#define EXPECT_EVENTUALLY_TRUE(condition)                                      \
    do {                                                                      \
        (void)QTest::qWaitFor([&] { return static_cast<bool>(condition); }, 10000); \
        EXPECT_TRUE(condition);                                               \
    } while (0)

// The fixture of a RealX suite: `Base`'s world, on the real X server.
template <class Base>
class OnRealX : public Base {
protected:
    void SetUp() override {
        if (!RealX::active()) {
            if (!RealX::startError().isEmpty()) GTEST_FAIL() << RealX::startError().toStdString();
            GTEST_SKIP() << "runs under a real X server: --gtest_filter='*RealX*' (ctest does so)";
        }
        set_ = true;
        Base::SetUp();
    }
    void TearDown() override {
        if (set_) Base::TearDown();
    }

private:
    bool set_ = false;
};
