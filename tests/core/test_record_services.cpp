/*
 * Tests the record services against a database made fresh for each test. They cover the Yes/No
 * delete question and the delete behind it, counters stepped up or down from stored text, the
 * report header and footer lines read from Pengaturan, and a user's rights per area. Message boxes
 * go through the fixture's `messages` recorder, or a handler, whose answer drives the delete. For
 * work across stations, the test binary either starts itself again as a second process
 * (counterStation) or opens a second Database handle on the same file. Either way, locks and rows
 * change between the service's own steps.
 */
#include "support/Fixture.h"

#include "core/Connection.h"
#include "core/AccountStore.h"
#include "core/RecordServices.h"
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace {

// The test binary doubles as another station: started with
// TANDARA_TEST_COUNTER_STATION=<program folder>, it opens the database named
// in that folder's database.ini, sets the counter "PresensiFaktur" to 100 in a
// transaction, says "ready", commits TANDARA_TEST_COUNTER_HOLD milliseconds
// later and exits before any test runs.
int counterStation(const char* folder) {
    ProgramFolder::set(QString::fromLocal8Bit(folder));
    ReadDatabaseIni();
    if (!OpenConnection()) return 3;
    const char* hold = std::getenv("TANDARA_TEST_COUNTER_HOLD");
    // BEGIN IMMEDIATE takes the write lock at once, so from "ready" until COMMIT the parent's
    // writes must wait. The exit codes 3, 4 and 5 tell the parent which step failed.
    if (!hold || !MainConnection->exec(QStringLiteral("BEGIN IMMEDIATE")).ok()) return 4;
    MainConnection->exec(QStringLiteral("UPDATE Pengaturan SET Nilai01 = '100' WHERE Kode = 'PresensiFaktur'"));
    // stdout to a pipe is buffered, so without the flush the parent's waitReady would see nothing
    // until the child exits.
    std::printf("ready\n");
    std::fflush(stdout);
    // strtoul turns text with no number into 0, which commits at once.
    QThread::msleep(std::strtoul(hold, nullptr, 10));
    return MainConnection->exec(QStringLiteral("COMMIT")).ok() ? 0 : 5;
}

// Runs during static initialization, before gtest's main, so a child started with the variable
// never reaches a test. _Exit skips atexit handlers and static destructors.
[[maybe_unused]] const bool kIsStation = [] {
    if (const char* folder = std::getenv("TANDARA_TEST_COUNTER_STATION")) std::_Exit(counterStation(folder));
    return false;
}();

const QString kQuestion = QStringLiteral("Apakah anda yakin akan menghapus data berikut:");
const QString kTail = QStringLiteral("\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n");

// question({}) would still hold kQuestion, so cases where nothing is shown expect kTail alone
// instead of calling this.
QString question(const QStringList& values) {
    QString t = kQuestion + QStringLiteral("\r\n\r\n");
    for (const QString& v : values) t += v + QStringLiteral("\r\n");
    return t + kTail;
}

class RecordServices : public TandaraTest {
protected:
    // Another station on this test's database that holds a write for `ms`.
    void startStation(QProcess* p, int ms) {
        // The child gets the whole environment plus the two variables and no arguments, so only
        // the static check above decides what it does.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TANDARA_TEST_COUNTER_STATION", folder());
        env.insert("TANDARA_TEST_COUNTER_HOLD", QString::number(ms));
        p->setProcessEnvironment(env);
        p->start(QCoreApplication::applicationFilePath(), {});
    }
    // A station that fails to open or lock exits without "ready", and the ASSERT fails here. A
    // fatal failure in this helper returns only from the helper, not from the calling test.
    static void waitReady(QProcess* p) {
        while (!p->canReadLine()) ASSERT_TRUE(p->waitForReadyRead(30000));
        ASSERT_EQ(p->readLine().trimmed(), "ready");
    }
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
    }
    void addStudent(const QVariantList& values) {
        // Siswa's seven columns in order are Kode, Nama, Kelas, Jurusan, Jenjang, TA and NoAbsen,
        // so every call gives all seven values.
        ASSERT_EQ(db().exec(QStringLiteral("INSERT INTO Siswa VALUES (?, ?, ?, ?, ?, ?, ?)"), values).changes, 1);
    }
    QString counter(const QString& key) {
        // Reads Nilai01 of the counter's row as text, to check what a step wrote back.
        return scalar(QStringLiteral("SELECT Nilai01 FROM Pengaturan WHERE Kode = ?"), {key});
    }
};

TEST_F(RecordServices, TheDeleteQuestionShowsTheRowsFirstValues) {
    addStudent({"S1", "Ani", "X-1", "IPA", "SMA", "2023/2024", "7"});
    // The quote in the key shows it is bound, not pasted into SQL. The Null Kelas must show as an
    // empty line.
    addStudent({"O'Neil", "Budi", QVariant(), "IPS", "SMA", "2023/2024", "8"});
    QVariantList sheet{"12", "202405-S1", "S1", "Ani", "X-1", "IPA", "2023/2024", "05", "2024"};
    for (int d = 1; d <= 31; ++d) sheet << QStringLiteral("d%1").arg(d);
    // 39 copies of "?, " plus one "?" make the 40 placeholders PresensiBulan needs: nine leading
    // fields, then d1 to d31.
    ASSERT_EQ(db().exec(QStringLiteral("INSERT INTO PresensiBulan VALUES (%1)").arg(QString("?, ").repeated(39) + "?"), sheet).changes, 1);
    ASSERT_EQ(db().exec(QStringLiteral("INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama) "
                                       "VALUES ('20240527-S1', ?, ?, '27', '05', '2024', 'S1', 'Ani')"),
                        {QDate(2024, 5, 27), QDateTime(QDate(2024, 5, 27), QTime(14, 35, 7))})
                  .changes,
              1);
    ASSERT_EQ(db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('admin', 'Admin')")).changes, 1);
    ASSERT_EQ(db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('ADMIN', 'Kepala')")).changes, 1);

    QStringList month{"12", "202405-S1", "S1", "Ani", "X-1", "IPA", "2023/2024", "05", "2024"};
    // 9 leading values plus d1 to d22 is 31, the most values the question shows even when the
    // count asks for 40.
    for (int d = 1; d <= 22; ++d) month << QStringLiteral("d%1").arg(d);
    const struct {
        const char* what;
        const char* table;
        QString key;
        int count;
        const char* keyColumn;
        QString text;
    } cases[] = {
        {"all 7 of Siswa's columns", "Siswa", "S1", 15, "", question({"S1", "Ani", "X-1", "IPA", "SMA", "2023/2024", "7"})},
        {"a Null column", "Siswa", "O'Neil", 4, "Kode", question({"O'Neil", "Budi", "", "IPS"})},
        {"no columns", "Siswa", "S1", 0, "", kTail},
        {"a negative count", "Siswa", "S1", -3, "", kTail},
        {"no such row", "Siswa", "S9", 15, "", kTail},
        {"at most 31 columns", "PresensiBulan", "202405-S1", 40, "Faktur", question(month)},
        {"dates as the US short formats", "Presensi", "20240527-S1", 8, "Faktur",
         question({"20240527-S1", "5/27/2024", "5/27/2024 2:35:07 PM", "27", "05", "2024", "S1", "Ani"})},
        {"the key as stored, letter case and all", "MasterUser", "ADMIN", 2, "", question({"ADMIN", "Kepala"})},
        {"a key stored in other letters is another row", "MasterUser", "Admin", 2, "", kTail},
    };
    for (const auto& c : cases) {
        messages.clear();
        // No keeps every row, so the cases can run in any order and the final count still holds.
        messages.answer(MessageBox::Answer::No);
        EXPECT_FALSE(ConfirmAndDeleteRecord(QString::fromLatin1(c.table), c.key.toUtf8(), c.count,
                                            QString::fromLatin1(c.keyColumn)));
        // There is exactly one box, the question, even when the row is missing.
        ASSERT_EQ(messages.shown().size(), 1u) << c.what;
        const MessageBox::Shown& s = messages.shown()[0];
        EXPECT_EQ(s.text, c.text) << c.what;
        EXPECT_EQ(s.title, "Hapus");
        EXPECT_EQ(s.icon, MessageBox::Icon::Question);
        EXPECT_EQ(s.buttons, MessageBox::Buttons::YesNo);
        EXPECT_EQ(s.defaultAnswer, MessageBox::Answer::No);
    }
    // No deleted nothing.
    EXPECT_EQ(scalar("SELECT (SELECT count(*) FROM Siswa) || (SELECT count(*) FROM PresensiBulan) || "
                     "(SELECT count(*) FROM Presensi) || (SELECT count(*) FROM MasterUser)"),
              "2112");
}

TEST_F(RecordServices, YesDeletesTheFirstMatchingRowAndSaysWhetherItDid) {
    addStudent({"S1", "Ani", "", "", "", "", ""});
    addStudent({"O'Neil", "Budi", "", "", "", "", ""});
    for (const char* name : {"first", "second"})
        db().exec(QStringLiteral("INSERT INTO MasterUser (Kode, Nama) VALUES ('dup', ?)"), {QString::fromLatin1(name)});

    messages.answer(MessageBox::Answer::Yes);
    // Yes returns true once the row is gone, and the quoted key is matched as a value.
    EXPECT_TRUE(ConfirmAndDeleteRecord("Siswa", "O'Neil", 15));
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"S1"});

    // No row with the key (another station deleted it): Yes finds it gone, as asked.
    messages.answer(MessageBox::Answer::Yes);
    // A missing row counts as deleted, so the caller can drop the line it still shows.
    EXPECT_TRUE(ConfirmAndDeleteRecord("Siswa", "S9", 15));
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"S1"});

    messages.answer(MessageBox::Answer::Yes);
    // With two rows of key 'dup', only the one inserted first is removed.
    EXPECT_TRUE(ConfirmAndDeleteRecord("MasterUser", "dup", 2));
    EXPECT_EQ(column("SELECT Nama FROM MasterUser"), QStringList{"second"});

    // A table or key column that is not the program's own is refused before any question.
    messages.clear();
    // A table name or key column outside the program's own is refused with false and no question.
    EXPECT_FALSE(ConfirmAndDeleteRecord("Siswa; DROP TABLE Siswa", "S1", 15));
    EXPECT_FALSE(ConfirmAndDeleteRecord("Siswa", "S1", 15, "Kode = Kode OR 1"));
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"S1"});

    // Without a database no row can be read: it says so and asks nothing.
    MainConnection.reset();
    DatabasePath.clear();
    messages.clear();
    EXPECT_FALSE(ConfirmAndDeleteRecord("Siswa", "S1", 15));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Data tidak terhapus: database tidak dapat dibaca.");
    EXPECT_EQ(messages.shown()[0].title, "Hapus");
    EXPECT_EQ(messages.shown()[0].buttons, MessageBox::Buttons::Ok);
}

// A row another station deleted, before the question or between the question
// and Yes, is gone as asked: true, and the caller removes its line. A row of
// that key that the file holds after Yes (added again, or added while the
// question was open) was not deleted, and a delete the file refuses keeps the
// row: both say why, and the answer is false.
TEST_F(RecordServices, ARowGoneElsewhereIsDeletedAndARefusedDeleteSaysWhy) {
    const QString busy = QStringLiteral("Data tidak terhapus: database sedang dipakai komputer lain.");
    const QString stillThere = QStringLiteral(
        "Data tidak terhapus: data dengan kode itu masih ada, mungkin ditambahkan lagi di komputer lain.");
    // A second handle on the same file acts as another station. Its deletes, re-inserts and locks
    // land between the service's read for the question and its delete.
    std::shared_ptr<Database> other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    const auto addAgain = [&] {
        ASSERT_TRUE(other->exec("INSERT INTO Siswa (Kode, Nama) VALUES ('S1', 'Ani')").ok());
    };
    // BEGIN IMMEDIATE lets the question's read through but blocks the delete, so the busy notice
    // follows the question. BEGIN EXCLUSIVE blocks the read as well, so only the busy notice
    // shows. A row added again is one the file holds after Yes, so the result is false.
    const struct {
        const char* what;
        std::function<void()> before;          // another station, before the question
        std::function<void()> atTheQuestion;   // another station, while the question is shown
        bool result;
        QStringList texts;                     // every box shown
        QStringList left;                      // Siswa afterwards
    } cases[] = {
        {"deleted before the question", [&] { other->exec("DELETE FROM Siswa WHERE Kode = 'S1'"); }, {}, true,
         {kTail}, {"S2"}},
        {"deleted while the question shows", {}, [&] { other->exec("DELETE FROM Siswa WHERE Kode = 'S1'"); }, true,
         {question({"S1", "Ani"})}, {"S2"}},
        {"deleted and added again while the question shows", {},
         [&] {
             other->exec("DELETE FROM Siswa WHERE Kode = 'S1'");
             addAgain();
         },
         false, {question({"S1", "Ani"}), stillThere}, {"S1", "S2"}},
        {"deleted before the question and added again while it shows",
         [&] { other->exec("DELETE FROM Siswa WHERE Kode = 'S1'"); }, addAgain, false, {kTail, stillThere},
         {"S1", "S2"}},
        {"the file held for a write", {}, [&] { ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok()); }, false,
         {question({"S1", "Ani"}), busy}, {"S1", "S2"}},
        {"the file held while it is read", [&] { ASSERT_TRUE(other->exec("BEGIN EXCLUSIVE").ok()); }, {}, false,
         {busy}, {"S1", "S2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from S1 and S2 alone, whatever the previous case left.
        ASSERT_TRUE(db().exec("DELETE FROM Siswa").ok());
        addStudent({"S1", "Ani", "", "", "", "", ""});
        addStudent({"S2", "Budi", "", "", "", "", ""});
        // A 50 ms busy timeout makes a locked file fail quickly instead of stalling the test. It
        // is set again on each pass.
        sqlite3_busy_timeout(MainConnection->handle(), 50);
        messages.clear();
        QStringList texts;
        // The handler plays the user and records every text in order. A YesNo question first runs
        // the case's atTheQuestion step and then answers Yes. Any other box, such as the busy or
        // still-there notice, takes its default answer.
        MessageBox::setHandler([&](const MessageBox::Shown& s) {
            texts << s.text;
            if (s.buttons != MessageBox::Buttons::YesNo) return s.defaultAnswer;
            if (c.atTheQuestion) c.atTheQuestion();
            return MessageBox::Answer::Yes;
        });
        // A row deleted here is already gone when the question reads it, so the question shows
        // only kTail.
        if (c.before) c.before();
        EXPECT_EQ(ConfirmAndDeleteRecord("Siswa", "S1", 2), c.result);
        // Releases a lock the other handle took. Where no transaction is open the ROLLBACK fails,
        // and that failure is ignored.
        other->exec("ROLLBACK");
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), c.left);
        // Whatever the result, the service must leave no transaction open on the main connection.
        EXPECT_FALSE(db().inTransaction());
    }
}

TEST_F(RecordServices, CountersStepFromTheLeadingNumber) {
    // A missing counter row is made by the first step: it gives 1, the next gives 2, and the
    // stored Nilai01 follows.
    EXPECT_EQ(NextCounterValue("SiswaKode"), "1");
    EXPECT_EQ(NextCounterValue("SiswaKode"), "2");
    EXPECT_EQ(counter("SiswaKode"), "2");
    EXPECT_EQ(PreviousCounterValue("PresensiBulanFaktur"), "1");  // a missing counter starts at 1 either way

    // The step reads the leading integer of the stored text, so ' 12' gives 13 up and 11 down, and
    // '7abc' gives 8 and 6. Text with no number, Null or empty counts as 0, so a step down gives
    // -1, unlike a missing row. 9999 steps up to 10000 with no wrap.
    const struct {
        QVariant stored;
        const char* next;
        const char* previous;
    } cases[] = {
        {" 12", "13", "11"}, {"7abc", "8", "6"}, {"abc", "1", "-1"}, {QVariant(), "1", "-1"}, {"0", "1", "-1"},
        {"1", "2", "0"},     {"-5", "-4", "-6"}, {"", "1", "-1"},    {"9999", "10000", "9998"},
    };
    for (const auto& c : cases) {
        for (bool up : {true, false}) {
            // Deleting and inserting again makes both directions start from the same stored value,
            // not from the previous step's result.
            db().exec("DELETE FROM Pengaturan WHERE Kode = 'PresensiFaktur'");
            db().exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('PresensiFaktur', ?)", {c.stored});
            const auto v = up ? NextCounterValue("PresensiFaktur") : PreviousCounterValue("PresensiFaktur");
            const char* want = up ? c.next : c.previous;
            EXPECT_EQ(v, QString::fromLatin1(want)) << qPrintable(c.stored.toString()) << (up ? " up" : " down");
            EXPECT_EQ(counter("PresensiFaktur"), want);
        }
    }
    // Only the first of two rows with the key is stepped.
    db().exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('PresensiFaktur', '50')");
    // The last case stepped down and left 9998 in the first row, so this step gives 9999 while the
    // later row keeps 50.
    EXPECT_EQ(NextCounterValue("PresensiFaktur"), "9999");
    EXPECT_EQ(column("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'PresensiFaktur' ORDER BY rowid"),
              (QStringList{"9999", "50"}));
}

TEST_F(RecordServices, ACounterThatCannotBeReachedGivesNoNumber) {
    // A value like 1e300 makes the step give no number and leaves the stored text as it was.
    db().exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('Huge', '1e300')");
    EXPECT_EQ(NextCounterValue("Huge"), std::nullopt);
    EXPECT_EQ(counter("Huge"), "1e300");
    // With no Pengaturan table, or no connection, both directions give nullopt.
    db().exec("DROP TABLE Pengaturan");
    EXPECT_EQ(NextCounterValue("SiswaKode"), std::nullopt);
    MainConnection.reset();
    EXPECT_EQ(NextCounterValue("SiswaKode"), std::nullopt);
    EXPECT_EQ(PreviousCounterValue("SiswaKode"), std::nullopt);
}

TEST_F(RecordServices, ACounterStepWaitsForAnotherStationsPendingWrite) {
    // The first step makes the counter row with 1, so the child's UPDATE has a row to set to 100.
    ASSERT_EQ(NextCounterValue("PresensiFaktur"), "1");
    QProcess other;
    startStation(&other, 400);
    waitReady(&other);
    // Read before the other station's commit, the step would overwrite its 100.
    EXPECT_EQ(NextCounterValue("PresensiFaktur"), "101");
    ASSERT_TRUE(other.waitForFinished(30000));
    // Exit code 0 shows the child's COMMIT went through, so neither station lost the other's
    // write.
    EXPECT_EQ(other.exitCode(), 0);
    EXPECT_EQ(counter("PresensiFaktur"), "101");
}

TEST_F(RecordServices, ReportHeaderLinesAndWhichRowTheyComeFrom) {
    const QString insert = QStringLiteral(
        "INSERT INTO Pengaturan (Kode, Jenis, Nilai01, Nilai02, Nilai03, Nilai05, Nilai11, Nilai15) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // These values show which lines a load leaves alone.
    ReportHeader2 = QStringLiteral("kept");
    ReportHeader4 = QStringLiteral("kept too");
    // No header row: every line keeps its value.
    LoadReportHeader();
    EXPECT_EQ(ReportHeader2, "kept");

    // With no row of Kode 'Header', the row of Jenis 'Header' is used: Nilai01 feeds Header1 and
    // Nilai15 feeds Footer5.
    db().exec(insert, {"x", "Header", "SMA Jenis", "J2", "J3", "J5", "F1", "F5"});
    LoadReportHeader();
    EXPECT_EQ(ReportHeader1, "SMA Jenis");
    EXPECT_EQ(ReportFooter5, "F5");

    // Nilai01 to Nilai05 feed Header1 to Header5, and Nilai11 feeds Footer1. A Null column keeps
    // what the line held, so Header2 keeps J2 from the previous load, while the empty Nilai03
    // clears Header3.
    db().exec(insert, {"Header", "other", "SMA Negeri 1", QVariant(), "", "Baris 5", "Kaki 1", "Kaki 5"});
    LoadReportHeader();
    EXPECT_EQ(ReportHeader1, "SMA Negeri 1");  // the Kode row wins
    EXPECT_EQ(ReportHeader2, "J2");            // Null keeps the value
    EXPECT_EQ(ReportHeader3, "");              // the empty text replaces it
    EXPECT_EQ(ReportHeader4, "kept too");
    EXPECT_EQ(ReportHeader5, "Baris 5");
    EXPECT_EQ(ReportFooter1, "Kaki 1");
    EXPECT_EQ(ReportFooter2, "");
    EXPECT_EQ(ReportFooter5, "Kaki 5");

    // Without a connection nothing changes.
    MainConnection.reset();
    LoadReportHeader();
    EXPECT_EQ(ReportHeader1, "SMA Negeri 1");
}

TEST_F(RecordServices, AreaRightsOfTheLoggedInUser) {
    // Siswa opens the area, and SiswaA, SiswaB and SiswaC grant add, edit and remove.
    db().exec("INSERT INTO MasterUser (Kode, Nama, Siswa, SiswaA, SiswaB, SiswaC, LiburA) VALUES ('budi', 'Budi', 1, 1, 0, 1, 1)");
    // The account the login resolved, by its Kode.
    CurrentUserName = QStringLiteral("Budi");
    CurrentUserKode = QStringLiteral("budi");
    // Rights follow CurrentUserKode, not CurrentUserName.
    const AreaRights siswa = ReadAreaRights("Siswa");
    EXPECT_TRUE(siswa.add);
    EXPECT_FALSE(siswa.edit);
    EXPECT_TRUE(siswa.remove);
    EXPECT_TRUE(ReadAreaRights("Libur").add);
    EXPECT_FALSE(ReadAreaRights("Presensi").add);
    // An area name carrying quotes and SQL grants nothing.
    EXPECT_FALSE(ReadAreaRights("Siswa\" FROM MasterUser --").add);
    CurrentUserKode = QStringLiteral("nobody");
    EXPECT_FALSE(ReadAreaRights("Siswa").add);
    CurrentUserKode.clear();  // no account resolved
    EXPECT_FALSE(ReadAreaRights("Siswa").add);
    // RunWithoutLogin grants every right whatever the account.
    RunWithoutLogin = true;
    const AreaRights all = ReadAreaRights("Siswa");
    EXPECT_TRUE(all.add && all.edit && all.remove);
}

// A MasterUser table of an older school lacks some flag columns: each
// missing column denies only its own area or right, not all of them.
TEST_F(RecordServices, AMissingFlagColumnDeniesOnlyItsOwnAreaOrRight) {
    ASSERT_TRUE(db().exec("DROP TABLE MasterUser").ok());
    // This table keeps only the Siswa, Presensi and Pengaturan area flags, plus SiswaA and SiswaC.
    ASSERT_TRUE(db().exec("CREATE TABLE MasterUser (Kode TEXT, Nama TEXT, Password TEXT, Siswa INTEGER, "
                          "Presensi INTEGER, Pengaturan INTEGER, SiswaA INTEGER, SiswaC INTEGER)")
                    .ok());
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser VALUES ('Budi', 'Budi', '', 1, 1, 0, 1, 1)").ok());
    CurrentUserName = QStringLiteral("Budi");
    CurrentUserKode = QStringLiteral("Budi");
    const QStringList areas{"Siswa", "Libur", "PresensiBulan", "Presensi", "Pengaturan"};
    auto flags = [&] {
        const AccountRights r = AccountStore::SessionRights();
        std::vector<bool> out;
        for (const QString& a : areas) out.push_back(r.granted(a));
        return out;
    };
    // Siswa and Presensi are granted by their flags, and Pengaturan is denied by its stored 0.
    // Libur and PresensiBulan have no column, so they are denied.
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, false, true, false}));
    const AreaRights siswa = ReadAreaRights("Siswa");
    EXPECT_TRUE(siswa.add);
    EXPECT_FALSE(siswa.edit);  // no SiswaB column
    EXPECT_TRUE(siswa.remove);

    // Without a matching account, and then without a connection, every area is denied.
    // RunWithoutLogin grants them all even without a connection.
    CurrentUserKode = QStringLiteral("nobody");
    EXPECT_EQ(flags(), std::vector<bool>(5, false));
    MainConnection.reset();
    CurrentUserKode = QStringLiteral("Budi");
    EXPECT_EQ(flags(), std::vector<bool>(5, false));
    RunWithoutLogin = true;
    EXPECT_EQ(flags(), std::vector<bool>(5, true));
}

}  // namespace
