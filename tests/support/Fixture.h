#pragma once
// A test's own world: a temporary program folder, a fresh database in it
// (tables made by RepairAllTables and the Pengaturan completion), globals as
// after start-up, scripted message boxes, a fixed clock and a recording shell.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QObject>
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <ostream>
#include <vector>

#include "core/Globals.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"

class QMessageBox;
class QTimer;
class QWidget;

// Failures show texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << "{ ";
    for (const QString& s : l) *os << '"' << s.toStdString() << "\" ";
    *os << '}';
}

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

// Answers message boxes in place of a person and keeps what they showed.
class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    void answer(MessageBox::Answer a) { answers_.push_back(a); }  // next box's answer
    const std::vector<MessageBox::Shown>& shown() const { return shown_; }
    QStringList texts() const;
    void clear() { shown_.clear(); }
    // Runs `open`, during which the message boxes are real modal boxes: the
    // first one shown is handed to `shown`, which answers it (e.g. with its
    // default button). Scripted answering goes on afterwards.
    void withRealBox(const std::function<void()>& open, const std::function<void(QMessageBox*)>& shown);
private:
    void install();
    std::deque<MessageBox::Answer> answers_;
    std::vector<MessageBox::Shown> shown_;
};

// While it lives, a wait for another station gives up after 100 ms instead
// of 5 s: for a test whose other station holds the file until the wait failed.
struct ShortBusyWait {
    ShortBusyWait() { UseShortBusyWaitForTests(true); }
    ~ShortBusyWait() { UseShortBusyWaitForTests(false); }
    ShortBusyWait(const ShortBusyWait&) = delete;
    ShortBusyWait& operator=(const ShortBusyWait&) = delete;
};

class TandaraTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh database file in the program folder, named in DatabasePath and
    // database.ini, tables made; MainConnection open on it.
    void makeDatabase(const QString& fileName = QStringLiteral("data.accdb"), bool withTables = true);
    QString folder() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }
    const Database& db() const { return *MainConnection; }
    // Runs a query on the test's database and gives the first column of every row.
    QStringList column(const QString& sql, const QVariantList& params = {}) const;
    QString scalar(const QString& sql, const QVariantList& params = {}) const;

    ScriptedMessages messages;
private:
    QTemporaryDir dir_;
};

// A text a user reads is Indonesian: it holds none of the English words a
// message would be made of ("the", "is", "not", "cannot", ...). The texts in
// `quoted` (a path, a name the text repeats) are left out of the check.
::testing::AssertionResult Indonesian(const QString& text, const QStringList& quoted = {});
// Types text into the focused widget one character at a time (non-ASCII too).
void typeText(QWidget* w, const QString& text);
// The paths the recording shell was asked to open, in order.
QStringList OpenedFiles();
// Processes pending events (timers at zero, deferred deletes), and goes on
// doing so, asleep between them, until `ms` milliseconds have passed.
void settle(int ms = 0);

// What a window's timer does is awaited, never caught by a wait of about its
// interval: a busy machine or a slow disk may deliver a tick much later. The
// waits below take the events until the tick came; their bound only limits a
// hang (a timer that never ticks), so it is generous.
constexpr int kTickBoundMs = 30000;
// Waits for the next tick of `timer` after now (the program's own handlers of
// that tick have run when it returns).
::testing::AssertionResult AwaitTick(QTimer* timer, int boundMs = kTickBoundMs);
// Waits until `timer` no longer runs: a single-shot timer, or one that stops
// itself at its tick, has ticked (at once when it ticked already).
::testing::AssertionResult AwaitStopped(QTimer* timer, int boundMs = kTickBoundMs);
// Waits until `done` holds, for what a timer without a name does (a list's
// first fill, its placeholder row going); `what` names it when it does not.
::testing::AssertionResult AwaitThat(const std::function<bool()>& done, const char* what, int boundMs = kTickBoundMs);
// While it lives, calls `seen` with the timer named `name` when that timer's
// first tick comes, before the tick's handlers run: what a window shows until
// its timer ticks, however late the tick comes.
class BeforeTheFirstTick : public QObject {
public:
    BeforeTheFirstTick(const QString& name, std::function<void(QObject*)> seen);
    ~BeforeTheFirstTick() override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QString name_;
    std::function<void(QObject*)> seen_;
};
