/*
 * Tests Database against real files in the fixture's folder. An open or create that fails must
 * leave the folder byte for byte as it was, which is checked with snapshot digests taken before
 * and after. A file held by another process must make an open or a write fail with SQLITE_BUSY.
 * Bound values must come back exactly, refused writes must be reported, and the SQL Yes/No
 * expression must agree with sqlBool. The binary relaunches itself through Station as that other
 * process, and kIsStation's initializer diverts such a child before any test starts.
 */
#include "support/Fixture.h"

#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The test binary doubles as a second station. Started with
// TANDARA_TEST_STATION set, it does that station's part and exits before any
// test runs:
//   exclusive  takes an exclusive lock on TANDARA_TEST_DB (BEGIN EXCLUSIVE),
//   write      holds a pending write on it (BEGIN IMMEDIATE and an insert),
//              both say "ready" on standard output and hold on until their
//              standard input closes;
//   nobody     opens the file as an unprivileged user: exit 0 when it opened,
//              1 when it was refused as read-only, 77 when the user could not
//              be changed, 78 when the file could not be reached at all.
int secondStation(const char* mode) {
    // Station's constructor always sets both variables, so the key arrives as an empty string
    // rather than unset when no key is given; without a path the child exits with 2.
    const char* path = std::getenv("TANDARA_TEST_DB");
    const char* key = std::getenv("TANDARA_TEST_KEY");
    if (!path) return 2;
    if (std::string(mode) == "nobody") {
        // The group is changed first because once the user id is dropped the process may no longer
        // change its group; a failure of either gives 77.
        if (setgid(65534) != 0 || setuid(65534) != 0) return 77;
        int rc = 0;
        // An rc of SQLITE_READONLY becomes 1; any other failed open becomes 78, which the test
        // treats as an unreachable file and skips.
        if (Database::open(QString::fromUtf8(path), QByteArray(key ? key : ""), nullptr, &rc)) return 0;
        return rc == SQLITE_READONLY ? 1 : 78;
    }
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails here with 3 instead of being made as a new
    // empty database.
    if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return 3;
    // The key is applied only when non-empty, so the write station, started without a key, reads
    // the fixture's database as plain.
    if (key && *key) sqlite3_key(db, key, static_cast<int>(std::strlen(key)));
    // The write mode inserts into Siswa, so its target file must already have that table, as the
    // one from makeDatabase does.
    const char* sql = std::string(mode) == "exclusive"
                          ? "BEGIN EXCLUSIVE; SELECT count(*) FROM sqlite_master;"
                          : "BEGIN IMMEDIATE; INSERT INTO Siswa (Kode, Nama) VALUES ('other', 'station');";
    // On failure the child exits with 4 without printing, so the parent's ready() sees no line and
    // returns false.
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return 4;
    // A raw write to descriptor 1 is unbuffered, so the parent sees "ready" at once while the lock
    // is held; buffered output could wait until exit.
    if (write(1, "ready\n", 6) != 6) return 5;
    char c;
    // The loop blocks until the parent closes its write channel (read returns 0), keeping the
    // transaction and its lock open until then.
    while (read(0, &c, 1) > 0) {
    }
    sqlite3_close_v2(db);  // the pending write is rolled back
    return 0;
}

// The initializer runs during static initialization, before main and any test; _Exit ends the
// child without running exit handlers or static destructors.
[[maybe_unused]] const bool kIsStation = [] {
    if (const char* mode = std::getenv("TANDARA_TEST_STATION")) std::_Exit(secondStation(mode));
    return false;
}();

// Every file below a folder with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> m;
    // Hidden entries are included, so a dot-named file left behind by an open still changes the
    // map.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        // Folders, and files that cannot be read, get this marker instead of a digest, so a newly
        // made folder still shows as a new key.
        QByteArray digest = "<folder>";
        if (QFileInfo(p).isFile() && f.open(QIODevice::ReadOnly))
            digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        m.insert(p, digest);
    }
    return m;
}

// Runs this same test binary as a child in one station mode; the parent talks to it only through
// its standard input, its first output line and its exit code.
class Station {
public:
    Station(const char* mode, const QString& path, const QByteArray& key = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TANDARA_TEST_STATION"), QString::fromLatin1(mode));
        env.insert(QStringLiteral("TANDARA_TEST_DB"), path);
        env.insert(QStringLiteral("TANDARA_TEST_KEY"), QString::fromLatin1(key));
        p_.setProcessEnvironment(env);
        p_.setProgram(QCoreApplication::applicationFilePath());
        p_.start();
    }
    ~Station() {
        p_.closeWriteChannel();
        // The child is killed only if it has not ended within 10 seconds of its input closing.
        if (!p_.waitForFinished(10000)) p_.kill();
    }
    bool ready() {
        // Each wait lasts up to 10 seconds; the loop ends false when the child exits or stays
        // silent without a full line.
        while (!p_.canReadLine())
            if (!p_.waitForReadyRead(10000)) return false;
        return p_.readLine().trimmed() == "ready";
    }
    int finish() {
        // Closing standard input ends the child's holding loop; the nobody mode never reads it and
        // just exits with its code.
        p_.closeWriteChannel();
        p_.waitForFinished(30000);
        return p_.exitCode();
    }
private:
    QProcess p_;
};

class DatabaseFile : public TandaraTest {
protected:
    // An encrypted database with one table, closed again.
    QString makeEncrypted(const QString& name, const QByteArray& key) {
        const QString path = file(name);
        auto d = Database::create(path, key);
        // EXPECT rather than ASSERT, so the path is returned even when the create failed, and the
        // caller's later open shows the failure.
        EXPECT_TRUE(d);
        if (d) {
            EXPECT_TRUE(d->exec(QStringLiteral("CREATE TABLE t (a TEXT)")).ok());
        }
        return path;
    }
};

TEST_F(DatabaseFile, WhatIsNoOpenableDatabaseFailsAndNothingIsCreatedOrChanged) {
    const QString secret = makeEncrypted(QStringLiteral("secret.accdb"), "right key");
    const QString plain = makeEncrypted(QStringLiteral("plain.accdb"), QByteArray());
    // A folder named like a database file, which must fail with SQLITE_CANTOPEN.
    QDir().mkpath(file(QStringLiteral("folder.accdb")));
    {
        QFile t(file(QStringLiteral("notes.accdb")));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("This is a text file, not a database.\r\nSecond line.\r\n");
        // The empty file is expected to give SQLITE_NOTADB, so an empty file is refused rather
        // than opened as a new database.
        QFile e(file(QStringLiteral("empty.accdb")));
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    struct Case {
        const char* name;
        QString path;
        QByteArray key;
        int rc;
    } cases[] = {
        {"empty path", QString(), QByteArray(), SQLITE_CANTOPEN},
        {"missing file", file(QStringLiteral("missing.accdb")), QByteArray(), SQLITE_CANTOPEN},
        {"missing folder", file(QStringLiteral("nowhere/data.accdb")), QByteArray(), SQLITE_CANTOPEN},
        {"a folder", file(QStringLiteral("folder.accdb")), QByteArray(), SQLITE_CANTOPEN},
        {"a text file", file(QStringLiteral("notes.accdb")), QByteArray(), SQLITE_NOTADB},
        {"a text file with a key", file(QStringLiteral("notes.accdb")), "right key", SQLITE_NOTADB},
        {"an empty file", file(QStringLiteral("empty.accdb")), QByteArray(), SQLITE_NOTADB},
        {"an empty file with a key", file(QStringLiteral("empty.accdb")), "right key", SQLITE_NOTADB},
        {"encrypted, wrong key", secret, "wrong key", SQLITE_NOTADB},
        {"encrypted, no key", secret, QByteArray(), SQLITE_NOTADB},
        {"unencrypted, with a key", plain, "right key", SQLITE_NOTADB},
    };
    // One snapshot covers every case: a journal, file or folder such as nowhere/ made by any
    // failed open makes the comparison after the loop fail.
    const auto before = snapshot(folder());
    for (const Case& c : cases) {
        QString err;
        int rc = 0;
        // Each case must fail, set rc to exactly its expected code and give a non-empty message.
        EXPECT_FALSE(Database::open(c.path, c.key, &err, &rc)) << c.name;
        EXPECT_EQ(rc, c.rc) << c.name << ": " << qPrintable(err);
        EXPECT_FALSE(err.isEmpty()) << c.name;
    }
    EXPECT_EQ(snapshot(folder()), before);
    // Both files still open with their own keys, so none of the failed tries altered them.
    EXPECT_TRUE(Database::open(secret, "right key"));
    EXPECT_TRUE(Database::open(plain, QByteArray()));
}

TEST_F(DatabaseFile, CreateLaysAKeyedHeaderAndNeverOverwrites) {
    const QString path = file(QStringLiteral("new.accdb"));
    ASSERT_TRUE(Database::create(path, "k1"));
    EXPECT_GT(QFileInfo(path).size(), 0);
    EXPECT_TRUE(Database::open(path, "k1"));
    // Opening without a key must fail, which shows the new file's header was written under k1.
    EXPECT_FALSE(Database::open(path, QByteArray()));

    const auto before = snapshot(folder());
    QString err;
    // A second create over an existing file, and one on the folder itself, both fail without
    // touching anything, and k1 still opens the file.
    EXPECT_FALSE(Database::create(path, "k2", &err));
    EXPECT_FALSE(Database::create(folder(), "k2", &err));
    EXPECT_EQ(snapshot(folder()), before);
    EXPECT_TRUE(Database::open(path, "k1"));
}

TEST_F(DatabaseFile, AFileThisProcessMayNotWriteIsRefused) {
    const QString sub = file(QStringLiteral("share"));
    QDir().mkpath(sub);
    const QString path = sub + QStringLiteral("/data.accdb");
    {
        auto d = Database::create(path, "k");
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("CREATE TABLE t (a TEXT)")).ok());
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // The folder loses its write bits too, so no journal can be made beside the file either.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther |
                                   QFile::ReadGroup | QFile::ExeGroup);
    const auto before = snapshot(folder());
    if (geteuid() != 0) {
        int rc = 0;
        EXPECT_FALSE(Database::open(path, "k", nullptr, &rc));
        EXPECT_EQ(rc, SQLITE_READONLY);
    } else {
        // The superuser writes any file: ask an unprivileged second process.
        QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther);
        // The folder above was given execute for others so the unprivileged child can reach share;
        // an exit of 1 means it was refused as read-only.
        Station nobody("nobody", path, "k");
        const int code = nobody.finish();
        if (code == 77 || code == 78) GTEST_SKIP() << "an unprivileged process cannot reach the file here";
        EXPECT_EQ(code, 1);
    }
    EXPECT_EQ(snapshot(folder()), before);
    // Gives the owner write permission on the subfolder again.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(DatabaseFile, AFileAnotherStationHoldsLockedFailsToOpenAfterTheBusyWait) {
    const QString path = makeEncrypted(QStringLiteral("locked.accdb"), "k");
    Station other("exclusive", path, "k");
    // Once ready() is true the child holds the exclusive lock, so the open below must fail with
    // SQLITE_BUSY.
    ASSERT_TRUE(other.ready());
    const ShortBusyWait shortWait;  // the station holds the file until the open failed
    const auto before = snapshot(folder());
    int rc = 0;
    QString err;
    EXPECT_FALSE(Database::open(path, "k", &err, &rc));
    EXPECT_EQ(rc, SQLITE_BUSY) << qPrintable(err);
    EXPECT_EQ(snapshot(folder()), before);
    // Finishing releases the lock; the open after it succeeds with the same key.
    EXPECT_EQ(other.finish(), 0);
    EXPECT_TRUE(Database::open(path, "k"));
}

TEST_F(DatabaseFile, AWriteThatWaitsForAnotherStationFailsAndSaysSo) {
    makeDatabase();
    Station other("write", DatabasePath);
    ASSERT_TRUE(other.ready());
    const ShortBusyWait shortWait;  // the station holds the file until the write failed
    // The station's pending write blocks this insert, which must fail with SQLITE_BUSY and no
    // changed rows.
    const ExecResult r = db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)"), {"S1", "Ani"});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.rc, SQLITE_BUSY) << qPrintable(r.error);
    EXPECT_EQ(r.changes, 0);
    EXPECT_EQ(other.finish(), 0);  // its write is rolled back
    // Zero rows: neither this insert nor the station's rolled-back one stayed; the same insert
    // then succeeds once the station is gone.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Siswa")), "0");
    EXPECT_EQ(db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)"), {"S1", "Ani"}).changes, 1);
}

TEST_F(DatabaseFile, ValuesAreBoundAndComeBackExactly) {
    makeDatabase();
    // Quotes, SQL fragments, LIKE wildcards, non-Latin text, an emoji outside the basic plane,
    // edge blanks, control characters and 250 characters, each used as both key and name.
    const QStringList values{
        QStringLiteral("O'Brien"),          QStringLiteral("say \"hi\""),  QStringLiteral("a; DROP TABLE Siswa; --"),
        QStringLiteral("100%"),             QStringLiteral("a_b"),          QStringLiteral("Ñandú Øster ß"),
        QStringLiteral("Bặng 日本 \U0001F600"), QStringLiteral("  blanks kept  "), QStringLiteral("tab\tand\r\nline"),
        QString(250, QLatin1Char('x')),
    };
    for (int i = 0; i < values.size(); ++i) {
        const ExecResult r = db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)"),
                                       {values[i], values[i]});
        EXPECT_EQ(r.changes, 1) << qPrintable(values[i]) << qPrintable(r.error);
    }
    for (const QString& v : values)
        EXPECT_EQ(column(QStringLiteral("SELECT Nama FROM Siswa WHERE Kode = ?"), {v}), QStringList{v});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Siswa")), QString::number(values.size()));
    // LIKE keeps % and _ as wildcards of the typed pattern, as the searches expect.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Siswa WHERE Nama LIKE '%' || ? || '%'"), {"a_b"}), "1");

    // The same rows as texts in one buffer: every cell in its place, Null as empty.
    const TextTable t = db().queryTexts(QStringLiteral("SELECT Kode, Kelas, 7, Nama FROM Siswa ORDER BY rowid"));
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.count(), values.size());
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(t.text(i, 0), values[i]);
        EXPECT_EQ(t.text(i, 1), QString());
        EXPECT_EQ(t.text(i, 2), QStringLiteral("7"));
        EXPECT_EQ(t.text(i, 3), values[i]);
    }
    // A row index past the end gives an empty text.
    EXPECT_EQ(t.text(values.size(), 0), QString());
    EXPECT_FALSE(db().queryTexts(QStringLiteral("SELECT nothing FROM nowhere")).ok);
    // Numbers give the texts their values give.
    const QString numbers = QStringLiteral("SELECT 1e20, 1.5, 0.1, -7, 9007199254740993, 2.0, NULL, ''");
    const TextTable n = db().queryTexts(numbers);
    const RecordSet v = db().query(numbers);
    ASSERT_EQ(n.count(), 1);
    // Each column's text from queryTexts must equal the RecordSet's text, so both paths format
    // exponents, fractions, the large integer, NULL and the empty text alike.
    for (int c = 0; c < v.columns.size(); ++c) EXPECT_EQ(n.text(0, c), v.text(0, c)) << c;
}

TEST_F(DatabaseFile, RefusedWritesAreReportedToTheCaller) {
    makeDatabase();
    const QString insert = QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)");
    // 251 plain characters are refused, and nothing is written.
    ExecResult tooLong = db().exec(insert, {"S1", QString(251, QLatin1Char('x'))});
    EXPECT_FALSE(tooLong.ok());
    EXPECT_EQ(tooLong.changes, 0);
    // 251 characters that take more than 251 bytes are still counted as characters.
    EXPECT_EQ(db().exec(insert, {"S2", QString(250, QChar(0x00E9))}).changes, 1);

    ASSERT_EQ(db().exec(insert, {"abc", "first"}).changes, 1);
    // "ABC" clashes with the stored "abc", the first row is kept, and "aBc" finds it, so the key
    // compares without case.
    const ExecResult clash = db().exec(insert, {"ABC", "second"});
    EXPECT_FALSE(clash.ok());
    EXPECT_EQ(column(QStringLiteral("SELECT Nama FROM Siswa WHERE Kode = ?"), {"aBc"}), QStringList{"first"});
    // A key column refuses Null, and allows the empty text.
    EXPECT_FALSE(db().exec(insert, {QVariant(), "null key"}).ok());
    EXPECT_EQ(db().exec(insert, {"", "empty key"}).changes, 1);

    // A query on a missing table gives ok false and a message.
    const RecordSet bad = db().query(QStringLiteral("SELECT * FROM NoSuchTable"));
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}

// A statement reads a Yes/No value as the program reads it, whatever the
// column holds.
TEST_F(DatabaseFile, AYesNoReadInsideAStatementAgreesWithSqlBool) {
    makeDatabase();
    // The column has no declared type, so each value keeps the storage class it was bound with:
    // null, integer, real or text.
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE Flags (v)")).ok());
    const QVariant values[] = {QVariant(),  QVariant(0LL),    QVariant(1LL),  QVariant(-1LL),   QVariant(2.0),
                               QVariant(0.0), QVariant(0.5),  QVariant("1"),  QVariant("0"),    QVariant("True"),
                               QVariant(""),  QVariant(" 1"), QVariant("1.0"), QVariant("01")};
    for (const QVariant& v : values) ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Flags (v) VALUES (?)"), {v}).ok());
    // Texts stored as blobs, which the bound values do not cover, are added in SQL.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Flags (v) VALUES (CAST('1' AS BLOB)), (CAST('0' AS BLOB))")).ok());
    const RecordSet rs =
        db().query(QStringLiteral("SELECT v, %1 FROM Flags ORDER BY rowid").arg(sqlBoolExpression(QStringLiteral("v"))));
    ASSERT_TRUE(rs.ok) << qPrintable(rs.error);
    // The 14 bound values plus the 2 blob rows give 16 rows.
    ASSERT_EQ(rs.count(), static_cast<int>(std::size(values)) + 2);
    for (int i = 0; i < rs.count(); ++i) {
        const QVariant v = rs.rows[static_cast<size_t>(i)][0];
        EXPECT_EQ(rs.rows[static_cast<size_t>(i)][1].toLongLong(), sqlBool(v) ? 1 : 0) << qPrintable(v.toString());
    }
}

TEST(DatabaseValues, YesNoAndDatesAsStored) {
    struct {
        QVariant v;
        bool yes;
    } flags[] = {{QVariant(), false},       {QVariant(0LL), false},     {QVariant(1LL), true},   {QVariant(-1LL), true},
                 {QVariant(2.0), true},     {QVariant(0.0), false},     {QVariant("1"), true},   {QVariant("0"), false},
                 {QVariant("True"), false}, {QVariant(""), false}};
    // Non-zero numbers count as yes, -1 and 2.0 included; of the texts only "1" is yes, and "True"
    // and the empty text are no.
    for (const auto& f : flags) EXPECT_EQ(sqlBool(f.v), f.yes) << qPrintable(f.v.toString());
    // Every field is zero-padded: May 7 at 7:05:03 gives 2024-05-07 07:05:03.
    EXPECT_EQ(sqlDateTime(QDateTime(QDate(2024, 5, 7), QTime(7, 5, 3))), "2024-05-07 07:05:03");
    for (const char* ok : {"Siswa", "T01", "Nilai_01"}) EXPECT_TRUE(isPlainIdentifier(QString::fromLatin1(ok))) << ok;
    // The empty name, blanks, quotes, punctuation, a comment mark and a non-ASCII letter are all
    // refused.
    for (const char* bad : {"", "Siswa; DROP", "a\"b", "a b", "Siswa--", "Kode)", "Sïswa"})
        EXPECT_FALSE(isPlainIdentifier(QString::fromUtf8(bad))) << bad;
}

}  // namespace
