/*
 * Supplies the shared test helpers: scripted message boxes, the fixture that gives each test its
 * own folder, database, fixed clock and recording shell, and waits that run Qt's event loop until
 * a condition holds. ScriptedMessages hooks MessageBox's handler for as long as it lives, and
 * gives way to real boxes only inside withRealBox. Each Await helper and settle() goes through
 * takeEventsUntil, which sleeps between passes instead of spinning. BeforeTheFirstTick is an
 * application-wide event filter that reacts once.
 */
#include "support/Fixture.h"

#include "core/Connection.h"
#include "core/Schema.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <utility>

ScriptedMessages::ScriptedMessages() { install(); }

// Every box is recorded, even when answered. Queued answers are used in the order answer() added
// them, and once the queue is empty each box gets its own default answer.
void ScriptedMessages::install() {
    MessageBox::setHandler([this](const MessageBox::Shown& s) {
        shown_.push_back(s);
        if (!answers_.empty()) {
            const auto a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return s.defaultAnswer;
    });
}

// Clears the handler so it cannot run later with a dangling `this`.
ScriptedMessages::~ScriptedMessages() { MessageBox::clearHandler(); }

// open() blocks in the real box's own event loop, so the poll timer still fires inside it, every
// 10 ms, until a visible modal QMessageBox appears.
void ScriptedMessages::withRealBox(const std::function<void()>& open, const std::function<void(QMessageBox*)>& shown) {
    MessageBox::clearHandler();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // The poll stops before `shown` runs, so only the first box is handed over, even if
        // `shown` opens another.
        poll.stop();
        shown(box);
    });
    poll.start();
    open();
    poll.stop();
    // Scripted answering is installed again only after open() has returned.
    install();
}

::testing::AssertionResult Indonesian(const QString& text, const QStringList& quoted) {
    static const QSet<QString> english{
        "a",      "an",     "the",   "is",      "are",   "was",     "be",      "of",    "to",      "no",
        "not",    "cannot", "could", "than",    "beyond", "holds",  "has",     "more",  "reader",  "wrote",
        "part",   "read",   "empty", "stopped", "broke", "missing", "took",    "seconds", "row",   "cell",
        "characters", "order", "package", "but", "file's", "protected", "password", "unknown", "bad", "end"};
    QString rest = text;
    // Quoted texts are removed first, so a path such as "C:/the data" cannot fail the check.
    for (const QString& q : quoted) rest.remove(q);
    // Words are runs of letters, digits and apostrophes, so "file's" stays one word. "A1"
    // lowercases to "a1", which is not in the set.
    static const QRegularExpression between(QStringLiteral("[^A-Za-z0-9']+"));
    for (const QString& word : rest.split(between, Qt::SkipEmptyParts))
        if (english.contains(word.toLower()))  // "A1", "XFD1" are no words
            return ::testing::AssertionFailure() << "the English word \"" << word.toStdString() << "\" in: "
                                                 << text.toStdString();
    return ::testing::AssertionSuccess();
}

QStringList ScriptedMessages::texts() const {
    QStringList t;
    for (const auto& s : shown_) t << s.text;
    return t;
}

// Globals are reset before the folder, clock and shell are set, and InitGlobals runs last so it
// starts from the temporary folder and the fixed time. A failed ASSERT here ends SetUp early.
void TandaraTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    ResetGlobals();
    ProgramFolder::set(dir_.path());
    Clock::set(QDateTime(QDate(2024, 5, 27), QTime(14, 35, 0)));
    Shell::setRecording(true);
    Shell::clearRecorded();
    InitGlobals();
}

// Both connections close before ResetGlobals clears the rest.
void TandaraTest::TearDown() {
    MainConnection.reset();
    ExcelConnection.reset();
    ResetGlobals();
    Clock::reset();
    Shell::clearRecorded();
    ProgramFolder::set(QString());
}

// DatabasePath is set before WriteDatabaseIni writes it out. Tables are made before MainConnection
// opens.
void TandaraTest::makeDatabase(const QString& fileName, bool withTables) {
    const QString path = file(fileName);
    QString err;
    ASSERT_TRUE(Database::create(path, QByteArray(), &err)) << qPrintable(err);
    DatabasePath = path;
    WriteDatabaseIni();
    if (withTables) {
        RepairAllTables();
        CompletePengaturanTable();
    }
    ASSERT_TRUE(OpenConnection(&err)) << qPrintable(err);
}

// A failed query is reported through EXPECT but does not stop the test; the caller then gets
// whatever rows were read.
QStringList TandaraTest::column(const QString& sql, const QVariantList& params) const {
    QStringList out;
    const RecordSet rs = MainConnection->query(sql, params);
    EXPECT_TRUE(rs.ok) << qPrintable(sql) << ": " << qPrintable(rs.error);
    for (int i = 0; i < rs.count(); ++i) out << rs.text(i, 0);
    return out;
}

// Gives an empty string when the query returns no rows.
QString TandaraTest::scalar(const QString& sql, const QVariantList& params) const {
    const QStringList c = column(sql, params);
    return c.isEmpty() ? QString() : c.first();
}

// Each character is sent synchronously as a press and release with key code 0 and the character as
// text, so non-ASCII characters arrive without needing a key code.
void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

namespace {

// Takes the events until `done` holds (never, when it is empty) or `boundMs`
// milliseconds have passed; whether it held. Between the passes the process
// sleeps until an event comes (a timer of the windows, the window system,
// another process) or the time is up, rather than spinning: other tests run
// beside this one. What `done` reads may change without an event here (a file
// another process writes): it is looked at again at least every 10 ms.
bool takeEventsUntil(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer t;
    t.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    // Neither timer is connected: their only job is to wake WaitForMoreEvents, the deadline at the
    // bound and `look` every 10 ms.
    deadline.setTimerType(Qt::PreciseTimer);  // never earlier than asked
    QTimer look;
    if (done) look.start(10);
    for (;;) {
        // Objects queued with deleteLater are deleted here, because processEvents called outside a
        // running event loop leaves them pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (done && done()) return true;
        // The bound is checked after `done`, so a condition that holds right at the bound still
        // counts. With boundMs 0, one pass runs and the call returns false.
        const qint64 left = boundMs - t.elapsed();
        if (left <= 0) return false;
        // The deadline starts once, with the time left at the first pass; later passes find it
        // already running.
        if (!deadline.isActive()) deadline.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

std::string describe(const QTimer* timer) {
    const std::string name =
        timer->objectName().isEmpty() ? std::string("without a name") : timer->objectName().toStdString();
    return "the timer " + name + " (every " + std::to_string(timer->interval()) + " ms)";
}

}  // namespace

// With no condition to check, this always runs until the bound, and the result is dropped.
void settle(int ms) { takeEventsUntil({}, ms); }

::testing::AssertionResult AwaitTick(QTimer* timer, int boundMs) {
    if (!timer) return ::testing::AssertionFailure() << "no timer to wait for";
    const std::string name = describe(timer);
    if (!timer->isActive()) return ::testing::AssertionFailure() << name << " does not run: no tick comes";
    // The QPointer turns null if the timer is deleted during the wait.
    const QPointer<QTimer> alive(timer);
    bool ticked = false;
    // After the program's own handlers: they were connected first.
    const QMetaObject::Connection c = QObject::connect(timer, &QTimer::timeout, [&ticked] { ticked = true; });
    const bool done = takeEventsUntil([&] { return ticked || !alive; }, boundMs);
    QObject::disconnect(c);
    // The wait can end without a tick only because the timer was deleted.
    if (!ticked && done) return ::testing::AssertionFailure() << name << " went before it ticked";
    if (!done) return ::testing::AssertionFailure() << name << " did not tick within " << boundMs << " ms";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AwaitStopped(QTimer* timer, int boundMs) {
    if (!timer) return ::testing::AssertionFailure() << "no timer to wait for";
    const std::string name = describe(timer);
    const QPointer<QTimer> alive(timer);
    // A timer that has already stopped passes after the first pass.
    if (!takeEventsUntil([&] { return !alive || !alive->isActive(); }, boundMs))
        return ::testing::AssertionFailure() << name << " still runs after " << boundMs
                                             << " ms: it did not tick, or did not stop at its tick";
    if (!alive) return ::testing::AssertionFailure() << name << " went before it stopped";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AwaitThat(const std::function<bool()>& done, const char* what, int boundMs) {
    if (!takeEventsUntil(done, boundMs))
        return ::testing::AssertionFailure() << what << ": not so within " << boundMs << " ms";
    return ::testing::AssertionSuccess();
}

BeforeTheFirstTick::BeforeTheFirstTick(const QString& name, std::function<void(QObject*)> seen)
    : name_(name), seen_(std::move(seen)) {
    // The filter is on the application, so it sees every object's events.
    QCoreApplication::instance()->installEventFilter(this);
}

BeforeTheFirstTick::~BeforeTheFirstTick() { QCoreApplication::instance()->removeEventFilter(this); }

bool BeforeTheFirstTick::eventFilter(QObject* object, QEvent* event) {
    // A QTimer ticks on its timer event, which reaches this filter first.
    if (seen_ && event->type() == QEvent::Timer && qobject_cast<QTimer*>(object) && object->objectName() == name_)
        std::exchange(seen_, nullptr)(object);
    // The event is never swallowed, so the timer's own handlers still run after `seen`.
    return false;
}

// Only recorded shell calls of kind "open" count.
QStringList OpenedFiles() {
    QStringList out;
    for (const auto& r : Shell::recorded())
        if (r.kind == QLatin1String("open")) out << r.target;
    return out;
}
