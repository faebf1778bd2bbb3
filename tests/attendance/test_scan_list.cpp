// Today's list of the scan window after a run of scans: the window puts the
// rows added since it read the list (its own scan's, another station's, a row
// added by hand) into the list it holds instead of reading the day again,
// and the list it shows is, cell by cell, the list a window opened afresh
// shows; it reads the day whole when a row of it was changed or removed, here
// or at another station.
#include "ScanFixture.h"

#include "attendance/ScanRecorder.h"
#include "core/Connection.h"
#include "platform/Clock.h"
#include "platform/WriteUnit.h"

#include <QFile>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QSignalSpy>
#include <QTableView>
#include <functional>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

// Every cell of a list as shown, row by row.
std::vector<QStringList> cells(const QAbstractItemModel* m) {
    std::vector<QStringList> out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
        out.push_back(row);
    }
    return out;
}

// How a step leaves the list: a row added at the top, untouched, or read whole.
enum class ListChange { Added, None, ReadWhole };

const char* name(ListChange c) {
    switch (c) {
    case ListChange::Added:
        return "added";
    case ListChange::None:
        return "none";
    case ListChange::ReadWhole:
        return "read whole";
    }
    return "?";
}

}  // namespace

class ScanListTest : public ScanTest {
protected:
    void addDaily(const Database& on, const QString& faktur, const QString& waktu, const QString& kode) {
        ASSERT_TRUE(on.exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) "
                            "VALUES (?, substr(?, 1, 10) || ' 00:00:00', ?, ?, 'Hand')",
                            {faktur, waktu, waktu, kode})
                        .ok());
    }
    std::shared_ptr<Database> otherStation() {
        QString err;
        auto other = Database::open(DatabasePath, {}, &err);
        EXPECT_TRUE(other) << qPrintable(err);
        return other;
    }
    // Another station's write of daily rows, through the program's unit of work.
    void atOtherStation(const std::shared_ptr<Database>& other, const QString& sql) {
        WriteUnit unit(other);
        EXPECT_GT(unit.run(sql).changes, 0) << qPrintable(sql);
        EXPECT_TRUE(unit.commit().stored()) << qPrintable(sql);
    }
    // A scan station in a process of its own scans `code` at the moment.
    void scanInAnotherProcess(const QString& moment, const QString& code) {
        const QString plan = file(QStringLiteral("plan.txt"));
        QFile f(plan);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((moment + QLatin1Char('\t') + code + QLatin1Char('\n')).toUtf8());
        f.close();
        QProcess station;
        station.start(QStringLiteral(SCAN_STATION), {DatabasePath, plan});
        ASSERT_TRUE(station.waitForFinished(60000));
        EXPECT_EQ(station.exitCode(), 0) << station.readAllStandardError().constData();
    }
};

TEST_F(ScanListTest, AfterARunOfScansTheListIsTheListReadAfresh) {
    for (int i = 1; i <= 9; ++i) addStudent(QStringLiteral("S%1").arg(i), QStringLiteral("Siswa %1").arg(i), "X-1");
    addDaily(db(), "HAND-1", "2024-05-27 06:00:00", "S9");
    addDaily(db(), "OLD-1", "2024-05-26 08:00:00", "S1");
    at(2024, 5, 27, 6, 55);
    open();
    ASSERT_EQ(list()->model()->rowCount(), 1);

    const QAbstractItemModel* shown = list()->model();
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(shown, &QAbstractItemModel::rowsInserted);
    std::shared_ptr<Database> other;

    struct Step {
        const char* what;
        std::function<void()> act;
        ListChange change;
    };
    const std::vector<Step> steps{
        {"first scan of S1", [&] { at(2024, 5, 27, 7, 1); scan("S1"); }, ListChange::Added},
        {"S2 in the same second", [&] { scan("s2"); }, ListChange::Added},
        {"S1 again", [&] { at(2024, 5, 27, 7, 2); scan("S1"); }, ListChange::None},
        {"an unknown code", [&] { scan("NOPE"); }, ListChange::None},
        {"Enter on an empty box", [&] { scan(""); }, ListChange::None},
        {"a row by hand later than the scan, then S3",
         [&] {
             addDaily(db(), "HAND-2", "2024-05-27 09:00:00", "S9");
             at(2024, 5, 27, 7, 3);
             scan("S3");
         },
         ListChange::Added},
        {"S4 below the later row by hand", [&] { scan("S4"); }, ListChange::Added},
        {"another station's row, then S5",
         [&] {
             other = otherStation();
             addDaily(*other, "HAND-3", "2024-05-27 06:30:00", "S9");
             at(2024, 5, 27, 7, 4);
             scan("S5");
         },
         ListChange::Added},
        {"another station's scan in a process of its own, and one here in the same second",
         [&] {
             scanInAnotherProcess("2024-05-27 07:06:00", "S7");
             at(2024, 5, 27, 7, 6);
             scan("S8");
         },
         ListChange::Added},
        {"another station's scan at a later moment than this one's, and a repeated scan here",
         [&] {
             ScanRecorder::ScanCode(other, "S9", QDateTime(QDate(2024, 5, 27), QTime(8, 0)));
             scan("S1");
         },
         ListChange::Added},
        {"another station adds a row by hand earlier than every scan",
         [&] {
             atOtherStation(other, "INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) "
                                   "VALUES ('HAND-4', '2024-05-27 00:00:00', '2024-05-27 05:00:00', 'S6', 'Early')");
             scan("S2");
         },
         ListChange::Added},
        {"another station changes a name in one of today's rows",
         [&] {
             atOtherStation(other, "UPDATE Presensi SET SiswaNama = 'Renamed' WHERE Faktur = 'HAND-3'");
             scan("S1");
         },
         ListChange::ReadWhole},
        {"another station changes the time of one of today's rows",
         [&] {
             atOtherStation(other, "UPDATE Presensi SET Waktu = '2024-05-27 10:00:00' WHERE Faktur = 'HAND-4'");
             scan("S1");
         },
         ListChange::ReadWhole},
        {"another station removes one of today's rows",
         [&] {
             atOtherStation(other, "DELETE FROM Presensi WHERE Faktur = 'HAND-1'");
             scan("S1");
         },
         ListChange::ReadWhole},
        {"another station moves yesterday's row into today",
         [&] {
             atOtherStation(other, "UPDATE Presensi SET Tanggal = '2024-05-27 00:00:00' WHERE Faktur = 'OLD-1'");
             scan("S1");
         },
         ListChange::ReadWhole},
        {"another station removes the newest row and adds one that takes its rowid",
         [&] {
             const QString newest = other->query("SELECT Faktur FROM Presensi ORDER BY rowid DESC LIMIT 1").text(0, 0);
             atOtherStation(other, QStringLiteral("DELETE FROM Presensi WHERE Faktur = '%1'").arg(newest));
             atOtherStation(other, "INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) "
                                   "VALUES ('HAND-5', '2024-05-27 00:00:00', '2024-05-27 07:30:00', 'S6', 'Late')");
             scan("S1");
         },
         ListChange::ReadWhole},
        {"a scan that cannot be recorded (another station holds the file)",
         [&] {
             db().exec("DELETE FROM Presensi WHERE Faktur = 'HAND-2'");
             sqlite3_busy_timeout(MainConnection->handle(), 50);
             ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
             scan("S6");
             other->exec("ROLLBACK");
             EXPECT_EQ(label("TxtSiswaNama"), CcPresensiBarcode::UnreachableText());
         },
         ListChange::ReadWhole},
        {"S6 recorded", [&] { scan("S6"); }, ListChange::Added},
        // Without a connection the scan opens one afresh: another connection.
        {"a scan without a connection", [&] {
             MainConnection.reset();
             scan("S2");
         },
         ListChange::ReadWhole},
        {"the next scan after it", [&] { scan("S2"); }, ListChange::None},
        {"a reconnection, then a new row elsewhere and S1",
         [&] {
             MainConnection.reset();
             ASSERT_TRUE(OpenConnection());
             at(2024, 5, 27, 7, 5);
             scan("S1");
         },
         ListChange::ReadWhole},
        {"past midnight, the first scan of the new day",
         [&] { at(2024, 5, 28, 0, 0, 5); scan("S3"); }, ListChange::ReadWhole},
        {"the second scan of the new day", [&] { scan("S4"); }, ListChange::Added},
        {"a later scan the next day, with the clock moving at each reading",
         [&] {
             at(2024, 5, 28, 7, 0);
             Clock::advanceOnEachRead(1000);
             scan("S5");
             scan("S6");
             Clock::advanceOnEachRead(0);
         },
         ListChange::Added},
    };

    for (const Step& step : steps) {
        resets.clear();
        inserts.clear();
        step.act();
        ListChange seen = ListChange::None;
        if (!resets.isEmpty()) seen = ListChange::ReadWhole;
        else if (!inserts.isEmpty()) seen = ListChange::Added;
        EXPECT_STREQ(name(seen), name(step.change)) << step.what;

        CcPresensiBarcode fresh;  // reads today's list as a window opened now
        const auto* freshList = fresh.findChild<QTableView*>("LV1");
        EXPECT_EQ(cells(shown), cells(freshList->model())) << step.what;
    }
    EXPECT_EQ(listColumn(7), (QStringList{"S6", "S5", "S4", "S3"}));
    EXPECT_TRUE(messages.shown().empty());
}

namespace {

// Records the parts of a widget that are painted.
class PaintedParts : public QObject {
public:
    explicit PaintedParts(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A widget's pixels as its window shows them (the window's backing store, as
// flushed), not painted afresh for the picture.
QImage onScreen(QWidget* w) {
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return w->window()->screen()->grabWindow(w->window()->winId(), r.x(), r.y(), r.width(), r.height()).toImage();
}

// The list as its window shows it after a run of moves and partial repaints
// is the list painted whole again, and (`asFresh`, when nothing in it is
// selected) the list a window opened afresh on the same file paints: the same
// cells, and the same pixels of the whole list (headers, frame, scroll bars).
void expectAsPaintedWhole(CcPresensiBarcode* window, QTableView* list, const char* what, bool asFresh = true) {
    const QImage shown = onScreen(list);
    for (QWidget* w : list->findChildren<QWidget*>()) w->update();
    list->update();
    settle();
    EXPECT_TRUE(shown == onScreen(list)) << what << ": not as painted whole";
    if (!asFresh) return;
    CcPresensiBarcode fresh;
    fresh.setGeometry(window->geometry());
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    settle();
    auto* freshList = fresh.findChild<QTableView*>("LV1");
    EXPECT_EQ(cells(list->model()), cells(freshList->model())) << what;
    EXPECT_TRUE(shown == onScreen(freshList)) << what << ": not as a fresh window";
    fresh.hide();
    // The window active again and the list painted in an active window's
    // colours, which its activation asks for, before the next step: on a
    // busy machine one pass of settle() may handle the activation but leave
    // that repaint for the next step's paints.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QCoreApplication::sendPostedEvents();
}

}  // namespace

// A scan moves the rows on screen below the new one instead of painting the
// list again: only the new row is painted, and the list on screen is, pixel
// for pixel, the list a window opened afresh paints; a row that lands below
// the rows in view paints nothing.
TEST_F(ScanListTest, TheRowsOnScreenMoveAndOnlyTheNewRowIsPainted) {
    for (int i = 1; i <= 7; ++i) addStudent(QStringLiteral("S%1").arg(i), QStringLiteral("Siswa %1").arg(i), "X-1");
    for (int i = 0; i < 40; ++i)
        addDaily(db(), QStringLiteral("HAND-%1").arg(i), QStringLiteral("2024-05-27 06:%1:00").arg(i, 2, 10, QLatin1Char('0')),
                 QStringLiteral("H%1").arg(i));
    at(2024, 5, 27, 7, 0);
    open();
    settle();
    QTableView* lv = list();
    const int rowHeight = lv->visualRect(lv->model()->index(0, 3)).height();
    ASSERT_GT(rowHeight, 0);
    const int inView = lv->viewport()->height() / rowHeight;
    ASSERT_GT(inView, 4);
    ASSERT_LT(inView, 30);  // the rows of 06:10 and before are out of view
    std::shared_ptr<Database> other = otherStation();
    constexpr int kWholeList = -1;

    struct Step {
        const char* what;
        std::function<void()> act;
        int paintedRows;  // what is painted, in rows of the list (kWholeList: all of it)
        bool asFresh = true;  // nothing selected: a fresh window shows the same
    };
    const std::vector<Step> steps{
        {"a first scan: a new row at the top", [&] { scan("S1"); }, 1},
        {"another station's row two rows down, and a repeated scan",
         [&] {
             addDaily(*other, "OTHER-1", "2024-05-27 06:38:30", "O1");
             scan("S1");
         },
         1},
        {"another station's row far below the rows in view, and a repeated scan",
         [&] {
             addDaily(*other, "OTHER-2", "2024-05-27 06:02:30", "O2");
             scan("S1");
         },
         0},
        {"another station's row in view and a first scan here: two rows apart",
         [&] {
             addDaily(*other, "OTHER-3", "2024-05-27 06:35:30", "O3");
             at(2024, 5, 27, 7, 0, 10);
             scan("S4");
         },
         2},
        {"another station changes a row, then two scans at once: the first reads the list whole, the second adds its row",
         [&] {
             WriteUnit unit(other);
             unit.run("UPDATE Presensi SET SiswaNama = 'Renamed' WHERE Faktur = 'HAND-39'");
             ASSERT_TRUE(unit.commit().stored());
             scan("S1");
             at(2024, 5, 27, 7, 0, 20);
             scan("S5");
         },
         kWholeList},
        {"another station's scan and one here", [&] {
             ScanRecorder::ScanCode(other, "S2", QDateTime(QDate(2024, 5, 27), QTime(7, 0, 30)));
             at(2024, 5, 27, 7, 1);
             scan("S3");
         },
         2},
        // The list leaving the focus repaints it whole (its selected row is
        // drawn otherwise); the selection stays on the row, which moved down.
        {"the first row clicked, then a scan typed while the list has the focus",
         [&] {
             QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualRect(lv->model()->index(0, 3)).center());
             settle();
             ASSERT_TRUE(lv->hasFocus());
             at(2024, 5, 27, 7, 1, 30);
             QTest::keyClicks(lv, "S6");
             QTest::keyClick(lv, Qt::Key_Return);
             EXPECT_EQ(lv->selectionModel()->selectedRows().value(0).row(), 1);
         },
         kWholeList, false},
        {"a scan with a row selected", [&] {
             at(2024, 5, 27, 7, 1, 40);
             scan("S7");
         },
         1, false},
    };
    for (const Step& step : steps) {
        PaintedParts parts(lv->viewport());
        step.act();
        settle();
        int painted = 0;  // pixels
        for (const QRect& r : parts.painted) painted += r.width() * r.height();
        const QSize port = lv->viewport()->size();
        EXPECT_EQ(painted, step.paintedRows == kWholeList ? port.width() * port.height()
                                                          : step.paintedRows * rowHeight * port.width())
            << step.what;
        expectAsPaintedWhole(window, lv, step.what, step.asFresh);
    }
}

// On a long day the scroll bar's thumb is at its least length at the top: a
// scan paints its row and leaves the scroll bar as it was drawn, and the list
// is still, pixel for pixel, the one a fresh window paints.
TEST_F(ScanListTest, OnALongDayAScanLeavesTheScrollBarAsItWas) {
    addStudent("S1", "Siswa 1", "X-1");
    {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < 3000; ++i)
            unit.run("INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) VALUES (?, ?, ?, ?, 'Hand')",
                     {QStringLiteral("HAND-%1").arg(i), "2024-05-27 00:00:00",
                      QTime(6, 0).addSecs(i).toString("'2024-05-27 'HH:mm:ss"), QStringLiteral("H%1").arg(i)});
        ASSERT_TRUE(unit.commit().stored());
    }
    at(2024, 5, 27, 7, 0);
    open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));  // its colours as an active window's
    settle();
    window->repaint();  // whatever the opening still had to paint is painted before the scan
    settle();
    QTableView* lv = list();
    ASSERT_TRUE(lv->verticalScrollBar()->isVisible());
    PaintedParts bar(lv->verticalScrollBar());
    PaintedParts rows(lv->viewport());
    scan("S1");
    settle();
    const QRect barPainted = bar.painted.boundingRect();
    EXPECT_TRUE(bar.painted.isEmpty()) << "painted " << barPainted.width() << "x" << barPainted.height() << " at "
                                        << barPainted.x() << "," << barPainted.y() << " of the bar, its range 0.."
                                        << lv->verticalScrollBar()->maximum();
    EXPECT_EQ(rows.painted.boundingRect().height(), lv->visualRect(lv->model()->index(0, 3)).height());
    expectAsPaintedWhole(window, lv, "a first scan on a day of 3,000 rows");
}

// A row of another day added at another station since the list was read (a
// station whose clock is a day behind or ahead, a late row by hand) is read
// with the scan's own row but is not one of today's: after the scan the list
// is still the one a window opened afresh shows, without that row.
TEST_F(ScanListTest, ARowOfAnotherDayAddedElsewhereStaysOutOfTodaysList) {
    for (int i = 1; i <= 6; ++i) addStudent(QStringLiteral("S%1").arg(i), QStringLiteral("Siswa %1").arg(i), "X-1");
    addDaily(db(), "HAND-1", "2024-05-27 06:00:00", "S1");
    at(2024, 5, 27, 7, 0);
    open();
    ASSERT_EQ(listColumn(7), QStringList{"S1"});
    const QAbstractItemModel* shown = list()->model();
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(shown, &QAbstractItemModel::rowsInserted);
    std::shared_ptr<Database> other = otherStation();

    const struct {
        const char* what;
        std::function<void()> elsewhere;  // the row of another day
        const char* here;                 // then this scan here
    } steps[] = {
        {"a station whose clock is a day behind scans S2",
         [&] { scanInAnotherProcess("2024-05-26 07:10:00", "S2"); }, "S3"},
        {"a station whose clock is a day ahead scans S4",
         [&] { scanInAnotherProcess("2024-05-28 06:00:00", "S4"); }, "S5"},
        {"another station adds yesterday's row by hand",
         [&] {
             atOtherStation(other, "INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama) "
                                   "VALUES ('PRE-0001', '2024-05-26 00:00:00', '2024-05-26 00:00:00', '26', '05', "
                                   "'2024', 'S6', 'Siswa 6')");
         },
         "S6"},
    };
    int second = 0;
    for (const auto& step : steps) {
        resets.clear();
        inserts.clear();
        step.elsewhere();
        at(2024, 5, 27, 7, 0, second += 10);
        scan(QString::fromLatin1(step.here));
        // The list took the rows added since it was read, not today's afresh.
        EXPECT_TRUE(resets.isEmpty()) << step.what;
        EXPECT_FALSE(inserts.isEmpty()) << step.what;
        CcPresensiBarcode fresh;
        EXPECT_EQ(cells(shown), cells(fresh.findChild<QTableView*>("LV1")->model())) << step.what;
    }
    EXPECT_EQ(listColumn(7), (QStringList{"S6", "S5", "S3", "S1"}));
    EXPECT_EQ(count("Presensi"), 7);
}

namespace {

// Runs `act` once on the connection's road: as the statement `statement`
// starts (before it reads anything), or as the first statement after it
// starts. Another station's write made there falls exactly before, or after,
// that read. The engine's statement trace, installed while this lives.
class AtStatement {
public:
    enum When { AsItStarts, AsTheNextStarts };
    AtStatement(sqlite3* db, const QString& statement, When when, std::function<void()> act)
        : db_(db), statement_(statement.toUtf8()), when_(when), act_(std::move(act)) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &AtStatement::started, this);
    }
    ~AtStatement() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    AtStatement(const AtStatement&) = delete;
    AtStatement& operator=(const AtStatement&) = delete;
    bool done() const { return done_; }

private:
    static int started(unsigned, void* self, void* statement, void*) {
        auto* s = static_cast<AtStatement*>(self);
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        const bool it = sql && s->statement_ == sql;
        if (s->done_) return 0;
        if (it && s->when_ == AsTheNextStarts) s->seen_ = true;
        else if ((it && s->when_ == AsItStarts) || (!it && s->seen_)) {
            s->done_ = true;
            s->act_();
        }
        return 0;
    }

    sqlite3* db_;
    QByteArray statement_;
    When when_;
    std::function<void()> act_;
    bool seen_ = false;
    bool done_ = false;
};

}  // namespace

// The window reads where today's rows end, then today's rows, then where they
// end again. Another station's scan (a process of its own) committed just
// before today's rows are read, or just after, is listed once after the next
// scans here: neither twice (read with the list and again as added since) nor
// missing (read as added before the list was read).
TEST_F(ScanListTest, ARowAnotherStationCommitsWhileTheListIsReadIsListedOnce) {
    for (int i = 1; i <= 9; ++i) addStudent(QStringLiteral("S%1").arg(i), QStringLiteral("Siswa %1").arg(i), "X-1");
    addDaily(db(), "HAND-1", "2024-05-27 06:00:00", "S1");
    const struct {
        const char* what;
        AtStatement::When when;
        const char* there;     // scanned by the other station
        const char* here[2];   // then scanned here
    } cases[] = {
        {"committed as today's rows are read", AtStatement::AsItStarts, "S2", {"S3", "S4"}},
        {"committed right after today's rows were read", AtStatement::AsTheNextStarts, "S5", {"S6", "S7"}},
    };
    int minute = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (window) delete window.data();
        at(2024, 5, 27, 7, ++minute);
        const QString thereAt = QStringLiteral("2024-05-27 07:%1:30").arg(minute, 2, 10, QLatin1Char('0'));
        // Kept until the first scan here: the statement after today's rows
        // may be the scan's own.
        auto seam = std::make_unique<AtStatement>(MainConnection->handle(), ScanRecorder::TodayListStatement(), c.when,
                                                  [&] { scanInAnotherProcess(thereAt, QString::fromLatin1(c.there)); });
        open();
        // Committed before today's rows were read: it is in the list as read.
        if (c.when == AtStatement::AsItStarts) {
            EXPECT_EQ(listColumn(7).count(QString::fromLatin1(c.there)), 1);
        }
        for (const char* code : c.here) {
            at(2024, 5, 27, 7, ++minute);
            scan(QString::fromLatin1(code));
            if (seam) {
                ASSERT_TRUE(seam->done());
                seam.reset();
            }
            EXPECT_EQ(listColumn(7).count(QString::fromLatin1(c.there)), 1) << "after " << code;
            CcPresensiBarcode fresh;
            EXPECT_EQ(cells(list()->model()), cells(fresh.findChild<QTableView*>("LV1")->model())) << "after " << code;
        }
    }
    EXPECT_EQ(listColumn(7), (QStringList{"S7", "S6", "S5", "S4", "S3", "S2", "S1"}));
}
