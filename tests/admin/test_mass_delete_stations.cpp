// "Hapus Data" beside other stations on one database file, each other
// station a process of its own (tests/admin/station/delete_station.cpp,
// tests/platform/station/file_station.cpp): a pass killed in its middle
// leaves no register without its index by student, nor its guard, past the
// next open of the file or the next pass; a station that opens the file while
// a pass runs leaves the index to the pass, waits for no station that holds
// the file to learn so, and leaves it also when its wait for the file spans
// the pass's first step; a station waiting through that first step takes its
// turn before the first batch; two passes over one register at once both
// end; and a scan another station records during a pass stays, also after
// that station deleted the newest daily rows. A pass another station runs is
// told from one that was killed by its own mark alone, whatever token the
// mark took: its guard and the index it laid aside stay, while the guards of
// killed passes with the tokens next to its own go, by an open of the file,
// "Repair Table" and another pass alike.
#include "admin_support.h"

#include "admin/FfDbHapus.h"
#include "admin/MassDelete.h"
#include "admin/TableRepair.h"
#include "core/PassGuards.h"
#include "core/RecordKeys.h"
#include "platform/RunMark.h"
#include "platform/WriteUnit.h"
#include "support/StationClient.h"

#include <QRegularExpression>
#include <optional>

namespace RunMark {
// Failures show a mark's state by its name.
void PrintTo(State state, std::ostream* os) {
    *os << (state == State::Free ? "Free" : state == State::Held ? "Held" : "Unknown");
}
}  // namespace RunMark

namespace {

// The other station: tests/admin/station/delete_station.cpp.
class Station : public StationClient {
public:
    explicit Station(const QString& database) : StationClient(QStringLiteral(DELETE_STATION), database) {}
    // The last line of what it says up to one that starts with `word`; the
    // lines before it are kept in `said`.
    QString next(const QString& word) {
        QStringList lines = until(word);
        const QString last = lines.takeLast();
        said << lines;
        return last;
    }
    // Begins a pass over the daily register of 3,000 rows and stops it
    // between its first and second batch: no transaction open. Its mark takes
    // `token` when given, a random one otherwise.
    void passUpToItsSecondBatch(std::optional<quint32> token = std::nullopt) {
        ASSERT_EQ(next("ready"), "ready");
        if (token) {
            const QString given = QStringLiteral("token %1").arg(*token, 8, 16, QLatin1Char('0'));
            send(given);
            ASSERT_EQ(next("token"), given);
        }
        send(QStringLiteral("pass Presensi"));
        ASSERT_EQ(next("batch"), "batch 1000 3000");
    }
    // Lets a pass it runs go on batch after batch; gives its last word.
    QString passToItsEnd() {
        for (;;) {
            send(QStringLiteral("go"));
            const QString line = next(QString());
            if (!line.startsWith(QLatin1String("batch"))) return line;
        }
    }
    QStringList said;
};

// A station that writes a row, or lays the indexes the file lacks as an open
// does, saying when it waits: tests/platform/station/file_station.cpp.
class FileStation : public StationClient {
public:
    explicit FileStation(const QString& database) : StationClient(QStringLiteral(FILE_STATION), database) {}
    // It has opened the file (an upkeep with nothing left to lay answers).
    QStringList opened() {
        send(QStringLiteral("lay-indexes"));
        return until(QStringLiteral("done"));
    }
};

const QString kGuards = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
const QString kIndexesByStudent = QStringLiteral(
    "SELECT name FROM sqlite_master WHERE type = 'index' AND name IN ('ix_Presensi_SiswaKode', "
    "'ix_PresensiBulan_SiswaKode') ORDER BY name");

// The guards in the file, for a failure (there may be a thousand): how many,
// and the first few by name.
std::string guardsShown(const QStringList& guards) {
    return QStringLiteral("%1 guards: %2").arg(guards.size()).arg(guards.mid(0, 4).join(' ')).toStdString();
}

}  // namespace

class MassDeleteStations : public AdminWindowTest {
protected:
    // `n` daily rows of 50 students, day after day, in one unit of work.
    void addDailyRows(int n) {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < n; ++i)
            unit.run("INSERT INTO Presensi (Faktur, Tanggal, SiswaKode) VALUES (?, ?, ?)",
                     {QStringLiteral("2023%1-S%2").arg(i / 50, 4, 10, QLatin1Char('0')).arg(i % 50),
                      QStringLiteral("2023-07-17 00:00:00"), QStringLiteral("S%1").arg(i % 50)});
        ASSERT_TRUE(unit.commit().stored());
    }
    // `n` students S0 … S<n-1>, in one unit of work.
    void addStudents(int n) {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < n; ++i)
            unit.run("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)", {QStringLiteral("S%1").arg(i), QStringLiteral("x")});
        ASSERT_TRUE(unit.commit().stored());
    }
    // Whether the daily list filtered by student reads through an index,
    // whatever its name: without one it reads every daily row.
    bool studentFilterUsesAnIndex() const {
        // A read first: a plan is made on the schema the connection last
        // read, which another station may have changed since.
        db().query("SELECT count(*) FROM sqlite_master");
        const RecordSet plan = db().query("EXPLAIN QUERY PLAN SELECT * FROM Presensi WHERE SiswaKode = ?", {"S1"});
        for (int r = 0; r < plan.count(); ++r)
            if (plan.text(r, "detail").contains("INDEX")) return true;
        return false;
    }
};

// A pass whose program is killed after its first batch: the rows of that
// batch are gone, the rest stay, and its index by student and its guard stay
// in the file. The next station that opens the file, or the next pass over
// the register, lays the index again and drops the guard.
TEST_F(MassDeleteStations, AKilledPassLeavesItsIndexAndGuardOnlyUntilTheNextOpenOrPass) {
    struct Case {
        const char* after;
        std::function<void()> then;
    };
    const std::vector<Case> cases{
        {"the program started again (this station opening the file afresh)",
         [] {
             MainConnection.reset();
             ASSERT_TRUE(OpenConnection());
         }},
        {"the next pass, at a station that had the file open before",
         [] {
             const MassDelete::Result r = MassDelete::DeleteAll(QStringLiteral("Presensi"), {});
             EXPECT_TRUE(r.emptied());
             EXPECT_TRUE(r.indexesLaidAgain);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        ASSERT_TRUE(db().exec("DELETE FROM Presensi").ok());
        addDailyRows(3000);
        ASSERT_TRUE(studentFilterUsesAnIndex());
        Station other(DatabasePath);
        ASSERT_NO_FATAL_FAILURE(other.passUpToItsSecondBatch());
        other.kill();

        EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "2000");
        EXPECT_FALSE(studentFilterUsesAnIndex());  // this station's connection, opened before
        ASSERT_EQ(column(kGuards).size(), 1);
        c.then();
        EXPECT_TRUE(studentFilterUsesAnIndex());
        EXPECT_EQ(column(kGuards), QStringList());
        // A daily row added now is stored as ever.
        WriteUnit unit(MainConnection);
        unit.run("INSERT INTO Presensi (Faktur, SiswaKode) VALUES ('20240527-S1', 'S1')");
        EXPECT_TRUE(unit.commit().stored());
    }
}

// While another station's pass runs over the daily register, this station
// starts (the program opened afresh on the file) and "Repair Table" is
// pressed: neither lays the index by student the pass laid aside (each of
// the pass's later batches would write it again) nor touches the pass's
// guard, and the repair says why the index is not there. The pass lays it at
// its end.
TEST_F(MassDeleteStations, AStationOpeningTheFileDuringAPassLeavesTheIndexByStudentToThePass) {
    addDailyRows(3000);
    Station other(DatabasePath);
    ASSERT_NO_FATAL_FAILURE(other.passUpToItsSecondBatch());
    const QStringList guard = column(kGuards);
    ASSERT_EQ(guard.size(), 1);

    MainConnection.reset();
    ASSERT_TRUE(OpenConnection());
    EXPECT_FALSE(studentFilterUsesAnIndex());
    openSettings();
    click(settings, "CmdRepairTable");
    EXPECT_EQ(messages.texts(), QStringList{"Repair Table selesai.\r\nIndeks belum dibuat selama \"Hapus Data\" "
                                            "berjalan atas tabelnya; indeks itu dibuat saat proses itu selesai: "
                                            "ix_Presensi_SiswaKode"});
    EXPECT_FALSE(studentFilterUsesAnIndex());
    EXPECT_EQ(column(kGuards), guard);

    EXPECT_EQ(other.passToItsEnd(), "passed 3000 0 1") << qPrintable(other.said.join('|'));
    EXPECT_TRUE(studentFilterUsesAnIndex());
    EXPECT_EQ(column(kGuards), QStringList());
}

// The same open while a third station holds the file: it leaves the index to
// the pass without a wait for the file (a wait as long as that station keeps
// it, only to learn that the index is the pass's).
TEST_F(MassDeleteStations, AnOpenDuringAPassWaitsForNoStationToLeaveTheIndexByStudentToThePass) {
    addDailyRows(3000);
    Station passing(DatabasePath);
    ASSERT_NO_FATAL_FAILURE(passing.passUpToItsSecondBatch());
    const std::shared_ptr<Database> holding = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(holding && holding->exec("BEGIN IMMEDIATE").ok());

    const quint64 waits = BusyWaitsBegunForTests();
    {
        const ShortBusyWait shortWait;  // a wait would end refused: the file stays held
        MainConnection.reset();
        ASSERT_TRUE(OpenConnection());
    }
    EXPECT_EQ(BusyWaitsBegunForTests() - waits, 0u);
    EXPECT_FALSE(studentFilterUsesAnIndex());
    holding->exec("ROLLBACK");

    EXPECT_EQ(passing.passToItsEnd(), "passed 3000 0 1") << qPrintable(passing.said.join('|'));
    EXPECT_TRUE(studentFilterUsesAnIndex());
}

// Another station opens the file, which lacks the index by student (a pass
// that was ended before its last step left it out), while a third station
// holds it: its upkeep finds no pass running and waits for the file. This
// station's pass takes its first step meanwhile, and the open gets the file
// between the pass's batches. It asks again there, inside its unit of work,
// and leaves the index to the pass: laid under it, every later batch would
// write it again. The pass lays it at its end.
TEST_F(MassDeleteStations, AnOpenWhoseWaitSpansThePassFirstStepLeavesTheIndexByStudentToThePass) {
    addDailyRows(3000);
    FileStation opening(DatabasePath);
    ASSERT_EQ(opening.opened(), (QStringList{"laid", "done 1"}));
    ASSERT_TRUE(db().exec("DROP INDEX ix_Presensi_SiswaKode").ok());
    const std::shared_ptr<Database> holding = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(holding && holding->exec("BEGIN IMMEDIATE").ok());
    opening.send("lay-indexes");
    // Its wait has begun (after its first answer); it tries again only when told.
    ASSERT_EQ(opening.until("waiting"), QStringList{"waiting"});
    holding->exec("ROLLBACK");

    QStringList opened;
    bool laidUnderThePass = true;
    const MassDelete::Result r = MassDelete::DeleteAll("Presensi", [&](long long, long long) {
        if (!opened.isEmpty()) return;
        opening.send("go");
        opened = opening.until("done");
        laidUnderThePass = studentFilterUsesAnIndex();
    });
    EXPECT_EQ(opened, (QStringList{"laid", "done 1"}));
    EXPECT_FALSE(laidUnderThePass);
    EXPECT_TRUE(r.emptied());
    EXPECT_TRUE(r.indexesLaidAgain);
    EXPECT_TRUE(studentFilterUsesAnIndex());
}

// Another station begins to wait for the file while a pass takes its first
// step (which holds the file; over the daily register for as long as
// dropping the index by student reads it): it takes its turn before the
// pass's first batch, as it does between two batches. Here it deletes the
// student of the first row, which the first batch would delete, so the
// batch's count tells which came first (by the first batch's progress the
// pause after that batch has given the station its turn anyway). A read of
// this station keeps the first step from committing until the other station
// waits.
TEST_F(MassDeleteStations, AStationWaitingThroughThePassFirstStepTakesItsTurnBeforeTheFirstBatch) {
    addStudents(2500);
    const QString first = scalar("SELECT Kode FROM Siswa ORDER BY rowid LIMIT 1");
    Station passing(DatabasePath);
    FileStation waiting(DatabasePath);
    ASSERT_EQ(passing.next("ready"), "ready");
    ASSERT_EQ(waiting.opened(), (QStringList{"laid", "done 1"}));
    const std::shared_ptr<Database> reading = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(reading && reading->exec("BEGIN").ok());
    ASSERT_EQ(reading->query("SELECT count(*) FROM Siswa").text(0, 0), "2500");

    passing.send("say-waits");
    passing.send("pass Siswa");
    ASSERT_EQ(passing.next("waiting"), "waiting");  // its first step, to commit
    waiting.send(QStringLiteral("delete ") + first);
    ASSERT_EQ(waiting.until("waiting"), QStringList{"waiting"});
    reading->exec("ROLLBACK");

    // The first batch (the first 1000 rowids) finds the waiting station's row gone.
    EXPECT_EQ(passing.next("batch"), "batch 999 2500") << qPrintable(passing.said.join('|'));
    EXPECT_EQ(waiting.until("done"), QStringList{"done 1"});
    EXPECT_EQ(passing.passToItsEnd(), "passed 2499 0 1") << qPrintable(passing.said.join('|'));
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "0");
}

// Two stations empty the daily register at once, their passes beginning on
// the same last row: both end. The pass that ends first leaves the index by
// student to the one that still runs, which lays it at its end.
TEST_F(MassDeleteStations, TwoPassesOverOneRegisterAtOnceBothEnd) {
    addDailyRows(3000);
    Station other(DatabasePath);
    ASSERT_NO_FATAL_FAILURE(other.passUpToItsSecondBatch());

    const MassDelete::Result r = MassDelete::DeleteAll(QStringLiteral("Presensi"), {});
    EXPECT_EQ(r.stoppedBy, Refusal::None);
    EXPECT_EQ(r.deleted, 2000);
    EXPECT_TRUE(r.emptied());
    EXPECT_TRUE(r.indexesLaidAgain);  // left to the other pass
    EXPECT_FALSE(studentFilterUsesAnIndex());
    EXPECT_EQ(column(kGuards).size(), 1);

    EXPECT_EQ(other.passToItsEnd(), "passed 1000 0 1") << qPrintable(other.said.join('|'));
    EXPECT_TRUE(studentFilterUsesAnIndex());
    EXPECT_EQ(column(kGuards), QStringList());
}

// A scan recorded while two passes run over the daily register, the later
// of them begun after other stations had deleted the newest rows (so its
// last row lies below the earlier pass's): the new row would take a rowid
// both passes have still to reach. The later pass's guard moves it first,
// above its own last row but below the earlier pass's; the earlier pass's
// guard finds it by its key there and moves it above its own. It stays.
TEST_F(MassDeleteStations, AScanDuringTwoPassesBegunOnDifferentRowsStays) {
    db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('S1', 'Ani', 'X-1')");
    addDailyRows(3000);
    Station earlier(DatabasePath), later(DatabasePath), scanning(DatabasePath);
    for (Station* s : {&earlier, &later, &scanning}) ASSERT_EQ(s->next("ready"), "ready");
    earlier.send("pass Presensi");
    ASSERT_EQ(earlier.next("batch"), "batch 1000 3000");
    ASSERT_TRUE(db().exec("DELETE FROM Presensi WHERE rowid > 2000").ok());
    later.send("pass Presensi");
    ASSERT_TRUE(later.next("batch").startsWith("batch ")) << qPrintable(later.said.join('|'));
    ASSERT_EQ(column(kGuards).size(), 2);

    // The newest row left goes too: the scan takes a rowid at or below the later pass's last.
    ASSERT_TRUE(db().exec("DELETE FROM Presensi WHERE rowid = (SELECT max(rowid) FROM Presensi)").ok());
    scanning.send("scan S1 2024-05-27 07:00:00");
    ASSERT_EQ(scanning.next("scan"), "scan 1 1") << qPrintable(scanning.said.join('|'));
    EXPECT_TRUE(later.passToItsEnd().startsWith("passed ")) << qPrintable(later.said.join('|'));
    EXPECT_TRUE(earlier.passToItsEnd().startsWith("passed ")) << qPrintable(earlier.said.join('|'));
    EXPECT_EQ(column("SELECT Faktur || ' ' || SiswaNama FROM Presensi"),
              QStringList{DailyRecordKey(QDateTime(QDate(2024, 5, 27), QTime(7, 0)), "S1") + " Ani"});
    EXPECT_EQ(column(kGuards), QStringList());
}

// Between two batches of the pass, another station deletes the newest daily
// rows and then scans a student: the new row would take a rowid the pass has
// still to reach, up to the very last row the pass began with (when only the
// newest row was deleted). The scan was reported stored, so it stays, and the
// outcome says the table holds a row added during the pass.
TEST_F(MassDeleteStations, AScanAfterAnotherStationDeletedTheNewestRowsStaysThroughThePass) {
    db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('S1', 'Ani', 'X-1')");
    Station other(DatabasePath);
    ASSERT_EQ(other.next("ready"), "ready");
    openSettings();
    click(settings, "CmdHapusData");
    QPointer<FfDbHapus> window = host->find<FfDbHapus>("FfDbHapus");
    ASSERT_TRUE(window);
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));

    for (const int newest : {5, 1}) {
        SCOPED_TRACE(QStringLiteral("the newest %1 deleted").arg(newest).toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM Presensi").ok());
        addDailyRows(3000);
        const long long last = scalar("SELECT max(rowid) FROM Presensi").toLongLong();
        QString deleted, scanned;
        long long lastWhenScanned = 0;
        const QRegularExpression progress(QStringLiteral("^Prosessing\\.\\.\\.\\. (\\d+) dari seluruhnya 3000"));
        const QMetaObject::Connection watch =
            QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
                const QRegularExpressionMatch m = progress.match(title);
                if (!scanned.isEmpty() || !m.hasMatch() || m.captured(1).toInt() >= 3000) return;
                lastWhenScanned = scalar("SELECT max(rowid) FROM Presensi").toLongLong();
                other.send(QStringLiteral("delete-newest %1").arg(newest));
                deleted = other.next("deleted");
                other.send("scan S1 2024-05-27 07:00:00");
                scanned = other.next("scan");
            });
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click(window, "CmdPresensi");
        QObject::disconnect(watch);

        ASSERT_EQ(deleted, QStringLiteral("deleted %1").arg(newest)) << qPrintable(other.said.join('|'));
        ASSERT_EQ(scanned, "scan 1 1") << qPrintable(other.said.join('|'));
        EXPECT_EQ(lastWhenScanned, last);  // the scan took the rowid last - newest + 1
        const QString key = DailyRecordKey(QDateTime(QDate(2024, 5, 27), QTime(7, 0)), "S1");
        EXPECT_EQ(column("SELECT Faktur || ' ' || SiswaNama FROM Presensi"), QStringList{key + " Ani"});
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, "Proses hapus tabel Presensi belum selesai dilaksanakan!\r\n"
                                            "Masih ada 1 record di tabel Presensi.\r\n"
                                            "1 record ditambahkan komputer lain selama proses berjalan.");
        EXPECT_EQ(column(kGuards), QStringList());
    }
}

// Another program write-locks the bytes of the passes' marks on the file: a
// pass could not hold its mark, so no other station could tell it runs (it
// would take the pass's guard for one an ended pass left and drop it, and a
// scan recorded meanwhile could be deleted). The pass deletes nothing, lays
// nothing aside and says why.
TEST_F(MassDeleteStations, APassThatCannotHoldItsMarkDeletesNothingAndSaysWhy) {
    addDailyRows(3000);
    Station other(DatabasePath);
    ASSERT_EQ(other.next("ready"), "ready");
    other.send(QStringLiteral("lock-marks"));
    ASSERT_EQ(other.next("locked"), "locked 1");

    openSettings();
    click(settings, "CmdHapusData");
    const QPointer<FfDbHapus> window = host->find<FfDbHapus>("FfDbHapus");
    ASSERT_TRUE(window);
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdPresensi");

    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "3000");
    EXPECT_TRUE(studentFilterUsesAnIndex());
    EXPECT_EQ(column(kGuards), QStringList());
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text,
              QStringLiteral("Proses hapus tabel Presensi belum selesai dilaksanakan!\r\n"
                             "Masih ada 3000 record di tabel Presensi.\r\n"
                             "Proses tidak dijalankan karena file database tidak dapat ditandai sedang dipakai proses "
                             "ini; komputer lain tidak akan mengetahuinya."));
}

// Passes killed in their middle left their guards on the daily register,
// over which another station's pass runs now, and on the monthly register,
// whose index by student they left out. Their tokens lie next to the running
// pass's on both sides, 256 of them in a row each way, so that some end in
// the same two hexadecimal digits. Whatever cleans up after them (this
// station opening the file afresh, "Repair Table", or a pass of this
// station's over each register) tells each one from the running pass by its
// own mark: the killed passes' guards go and the monthly register gets its
// index again, while the running pass keeps its guard and the daily
// register's index it laid aside (each of its batches would write it again).
// The running pass lays that index at its end.
TEST_F(MassDeleteStations, KilledPassesBesideAnotherStationsRunningPassAreToldFromItByItsOwnMark) {
    const quint32 running = 0x0000abcd;  // its guard's name carries leading zeros
    std::vector<quint32> killed;
    for (quint32 t = running - 256; t != running + 257; ++t)
        if (t != running) killed.push_back(t);
    struct Case {
        const char* road;
        std::function<void()> cleanUp;
        const char* passEnd;  // what the running pass says at its end
    };
    const std::vector<Case> cases{
        {"this station opening the file afresh",
         [] {
             MainConnection.reset();
             ASSERT_TRUE(OpenConnection());
         },
         "passed 3000 0 1"},
        {"\"Repair Table\" pressed in the settings window",
         [this] {
             messages.clear();
             ASSERT_TRUE(openSettings());
             click(settings, "CmdRepairTable");
             EXPECT_EQ(messages.texts(),
                       QStringList{"Repair Table selesai.\r\nIndeks dibuat: ix_PresensiBulan_SiswaKode\r\n"
                                   "Indeks belum dibuat selama \"Hapus Data\" berjalan atas tabelnya; indeks itu "
                                   "dibuat saat proses itu selesai: ix_Presensi_SiswaKode"});
         },
         "passed 3000 0 1"},
        {"a pass of this station over each register",
         [] {
             // Tokens of their own: a random one could be a killed pass's.
             PassGuards::UseTokenForTests(0x5eed0000);
             const MassDelete::Result daily = MassDelete::DeleteAll(QStringLiteral("Presensi"), {});
             EXPECT_EQ(daily.deleted, 2000);
             EXPECT_TRUE(daily.emptied());
             EXPECT_TRUE(daily.indexesLaidAgain);  // but the one left to the running pass
             PassGuards::UseTokenForTests(0x5eed0001);
             const MassDelete::Result monthly = MassDelete::DeleteAll(QStringLiteral("PresensiBulan"), {});
             EXPECT_EQ(monthly.deleted, 5);
             EXPECT_TRUE(monthly.emptied());
             EXPECT_TRUE(monthly.indexesLaidAgain);
         },
         "passed 1000 0 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        ASSERT_TRUE(db().exec("DELETE FROM Presensi").ok());
        ASSERT_TRUE(db().exec("DELETE FROM PresensiBulan").ok());
        addDailyRows(3000);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode) VALUES (?, ?)",
                                  {QStringLiteral("202307-S%1").arg(i), QStringLiteral("S%1").arg(i)})
                            .ok());
        Station other(DatabasePath);
        ASSERT_NO_FATAL_FAILURE(other.passUpToItsSecondBatch(running));
        const QStringList runningGuard = column(kGuards);
        ASSERT_EQ(runningGuard.size(), 1);
        ASSERT_NO_FATAL_FAILURE(layKilledPassGuards("Presensi", 3000, killed));
        ASSERT_NO_FATAL_FAILURE(layKilledPassGuards("PresensiBulan", 0, killed));
        ASSERT_TRUE(db().exec("DROP INDEX ix_PresensiBulan_SiswaKode").ok());

        c.cleanUp();
        const QStringList left = column(kGuards);
        EXPECT_TRUE(left == runningGuard) << guardsShown(left);
        EXPECT_EQ(column(kIndexesByStudent), QStringList{"ix_PresensiBulan_SiswaKode"});

        EXPECT_EQ(other.passToItsEnd(), c.passEnd) << qPrintable(other.said.join('|'));
        const QStringList afterThePass = column(kGuards);
        EXPECT_TRUE(afterThePass.isEmpty()) << guardsShown(afterThePass);
        EXPECT_EQ(column(kIndexesByStudent), (QStringList{"ix_PresensiBulan_SiswaKode", "ix_Presensi_SiswaKode"}));
    }
}

// A pass another station runs is seen running from this station, whatever
// token its mark took: one its guard's name writes with leading zeros, the
// least, the greatest, one with only the highest bit. The token read back
// from the guard's name is the pass's, that mark is held, and the marks next
// to it (one and 256 away on either side, round the ends of the tokens) are
// free. Once the station's program is killed, its mark is free: the guard is
// taken for one an ended pass left, and the next open drops it.
TEST_F(MassDeleteStations, AnotherStationsRunningPassIsSeenByItsOwnMarkWhateverItsToken) {
    for (const quint32 token : {0x0000abcdu, 0u, 0xffffffffu, 0x80000000u}) {
        SCOPED_TRACE(QStringLiteral("token %1").arg(token, 8, 16, QLatin1Char('0')).toStdString());
        ASSERT_TRUE(db().exec("DELETE FROM Presensi").ok());
        addDailyRows(3000);
        const QStringList before = column(kGuards);  // none, unless an earlier case failed
        Station other(DatabasePath);
        ASSERT_NO_FATAL_FAILURE(other.passUpToItsSecondBatch(token));
        std::vector<PassGuards::Guard> guards;  // the one the pass laid
        for (const PassGuards::Guard& g : PassGuards::Read(db(), QStringLiteral("Presensi")))
            if (!before.contains(g.name)) guards.push_back(g);
        ASSERT_EQ(guards.size(), 1u);
        EXPECT_EQ(PassGuards::TokenOf(guards[0].name), std::optional<quint32>(token)) << qPrintable(guards[0].name);
        EXPECT_TRUE(PassGuards::PassRuns(db(), QStringLiteral("Presensi")));
        EXPECT_FALSE(PassGuards::Ended(db(), guards[0]));
        EXPECT_EQ(RunMark::state(db(), token), RunMark::State::Held);
        for (const quint32 beside : {token - 1, token + 1, token - 256, token + 256})
            EXPECT_EQ(RunMark::state(db(), beside), RunMark::State::Free) << std::hex << "mark " << beside;

        other.kill();
        EXPECT_EQ(RunMark::state(db(), token), RunMark::State::Free);
        EXPECT_TRUE(PassGuards::Ended(db(), guards[0]));
        EXPECT_FALSE(PassGuards::PassRuns(db(), QStringLiteral("Presensi")));
        MainConnection.reset();
        ASSERT_TRUE(OpenConnection());
        EXPECT_FALSE(column(kGuards).contains(guards[0].name));
        EXPECT_EQ(column(kIndexesByStudent), (QStringList{"ix_PresensiBulan_SiswaKode", "ix_Presensi_SiswaKode"}));
    }
}
