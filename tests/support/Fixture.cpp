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
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>

ScriptedMessages::ScriptedMessages() { install(); }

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

ScriptedMessages::~ScriptedMessages() { MessageBox::clearHandler(); }

void ScriptedMessages::withRealBox(const std::function<void()>& open, const std::function<void(QMessageBox*)>& shown) {
    MessageBox::clearHandler();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        poll.stop();
        shown(box);
    });
    poll.start();
    open();
    poll.stop();
    install();
}

::testing::AssertionResult Indonesian(const QString& text, const QStringList& quoted) {
    static const QSet<QString> english{
        "a",      "an",     "the",   "is",      "are",   "was",     "be",      "of",    "to",      "no",
        "not",    "cannot", "could", "than",    "beyond", "holds",  "has",     "more",  "reader",  "wrote",
        "part",   "read",   "empty", "stopped", "broke", "missing", "took",    "seconds", "row",   "cell",
        "characters", "order", "package", "but", "file's", "protected", "password", "unknown", "bad", "end"};
    QString rest = text;
    for (const QString& q : quoted) rest.remove(q);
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

void TandaraTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    ResetGlobals();
    ProgramFolder::set(dir_.path());
    Clock::set(QDateTime(QDate(2024, 5, 27), QTime(14, 35, 0)));
    Shell::setRecording(true);
    Shell::clearRecorded();
    InitGlobals();
}

void TandaraTest::TearDown() {
    MainConnection.reset();
    ExcelConnection.reset();
    ResetGlobals();
    Clock::reset();
    Shell::clearRecorded();
    ProgramFolder::set(QString());
}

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

QStringList TandaraTest::column(const QString& sql, const QVariantList& params) const {
    QStringList out;
    const RecordSet rs = MainConnection->query(sql, params);
    EXPECT_TRUE(rs.ok) << qPrintable(sql) << ": " << qPrintable(rs.error);
    for (int i = 0; i < rs.count(); ++i) out << rs.text(i, 0);
    return out;
}

QString TandaraTest::scalar(const QString& sql, const QVariantList& params) const {
    const QStringList c = column(sql, params);
    return c.isEmpty() ? QString() : c.first();
}

void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QCoreApplication::sendEvent(w, &release);
    }
}

void settle(int ms) {
    QElapsedTimer t;
    t.start();
    // Between the passes the process sleeps until an event comes (a timer of
    // the windows, the window system, another process) or the time is up,
    // rather than spinning: other tests run beside this one.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);  // never earlier than asked
    for (;;) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 left = ms - t.elapsed();
        if (left <= 0) break;
        if (!deadline.isActive()) deadline.start(static_cast<int>(left));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QStringList OpenedFiles() {
    QStringList out;
    for (const auto& r : Shell::recorded())
        if (r.kind == QLatin1String("open")) out << r.target;
    return out;
}
