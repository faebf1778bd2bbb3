#include "support/Fixture.h"

#include "core/Schema.h"
#include "platform/Database.h"
#include "support/CoreFiles.h"
#include "support/SchoolSchema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cstring>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class MakeDb : public TandaraTest {
protected:
    // The tool starts as from a terminal, whatever this test was started with
    // (a shell's background job ignores INT and QUIT): INT, TERM, HUP and QUIT
    // at their defaults and no signal blocked. `inChild` then sets up what a
    // case asks for (its standard output, say).
    static void startsPlain(QProcess& p, const std::function<void()>& inChild = {}) {
        p.setChildProcessModifier([inChild] {
            for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, SIG_DFL);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            if (inChild) inChild();
        });
    }
    // Runs the tool (the build's, or a copy in a program folder) in `cwd`.
    // A process that ends by a signal gives -1, and the signal in signal_.
    int run(const QStringList& args, const QString& program = QStringLiteral(TANDARA_MAKEDB),
            const QString& cwd = QString(), const QProcessEnvironment& env = QProcessEnvironment(),
            const std::function<void()>& inChild = {}) {
        QProcess p;
        if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
        if (!env.isEmpty()) p.setProcessEnvironment(env);
        startsPlain(p, inChild);
        p.start(program, args);
        signal_ = 0;
        if (!p.waitForFinished(60000)) return -2;
        out_ = p.readAllStandardOutput();
        err_ = p.readAllStandardError();
        if (p.exitStatus() == QProcess::NormalExit) return p.exitCode();
        signal_ = p.exitCode();  // QProcess gives the signal that ended it
        return -1;
    }
    // The environment of a run on a disk with `bytes` of room (-1: any),
    // faults/full_disk.cpp; `full`: what a write that finds it full meets,
    // nospace, kill or term.
    static QProcessEnvironment onDisk(long long bytes, const char* full) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TANDARA_FULL_DISK));
        env.insert(QStringLiteral("TANDARA_DISK_BYTES"), QString::number(bytes));
        env.insert(QStringLiteral("TANDARA_DISK_FULL"), QLatin1String(full));
        // A build with the address sanitizer would refuse a library preloaded before it.
        const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), asan + (asan.isEmpty() ? "" : ":") + "verify_asan_link_order=0");
        return env;
    }
    struct Ran {
        long long bytes;
        QString folder, path;
        int status;  // -1: ended by a signal
        QByteArray out, err;
    };
    // Lays `name` once for each of `budgets`, each in a folder of its own
    // under `parent`, a few runs at a time.
    std::vector<Ran> runOnDisks(const QString& tool, const QString& parent, const QString& name,
                                const std::vector<long long>& budgets, const char* full = "nospace") {
        std::vector<Ran> ran;
        for (size_t first = 0; first < budgets.size(); first += 6) {
            std::vector<std::unique_ptr<QProcess>> batch;
            for (size_t i = first; i < std::min(budgets.size(), first + 6); ++i) {
                const QString folder = parent + QStringLiteral("/%1").arg(i);
                EXPECT_TRUE(QDir().mkpath(folder));
                ran.push_back({budgets[i], folder, folder + QLatin1Char('/') + name, -2, {}, {}});
                auto p = std::make_unique<QProcess>();
                p->setWorkingDirectory(folder);
                p->setProcessEnvironment(onDisk(budgets[i], full));
                startsPlain(*p);
                p->start(tool, {ran.back().path});
                batch.push_back(std::move(p));
            }
            for (size_t i = 0; i < batch.size(); ++i) {
                Ran& r = ran[first + i];
                QProcess& p = *batch[i];
                if (!p.waitForFinished(60000)) continue;
                r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
                r.out = p.readAllStandardOutput();
                r.err = p.readAllStandardError();
            }
        }
        return ran;
    }
    // Where a disk can fill while a run lays `path` whole: for each write that
    // grows a file, the room the run's files take before it and what it adds.
    struct Growth {
        long long inUse, grows;
    };
    std::vector<Growth> growthOf(const QString& tool, const QString& path) {
        const QString trace = file(QStringLiteral("writes.txt"));
        QFile::remove(trace);
        QProcess p;
        p.setWorkingDirectory(QFileInfo(path).path());
        QProcessEnvironment env = onDisk(-1, "nospace");
        env.insert(QStringLiteral("TANDARA_DISK_TRACE"), trace);
        p.setProcessEnvironment(env);
        startsPlain(p);
        p.start(tool, {path});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        EXPECT_TRUE(QFile::remove(path));
        QFile f(trace);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        std::vector<Growth> points;
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.isEmpty()) points.push_back({line.split(' ').value(0).toLongLong(), line.split(' ').value(1).toLongLong()});
        return points;
    }
    // How the school at `path` differs from a new school's kept schema (and
    // what it lacks of the program's own); "cannot be opened: ..." when it cannot.
    static QStringList lacks(const QString& path, const QByteArray& key) {
        QString err;
        auto db = Database::open(path, key, &err);
        if (!db) return {QStringLiteral("cannot be opened: ") + err};
        QStringList missing = DifferencesFromSchoolFixture(*db);
        missing << MissingFromSchema(*db);
        const RecordSet check = db->query(QStringLiteral("PRAGMA quick_check"));
        if (check.text(0, 0) != QLatin1String("ok")) missing << QStringLiteral("quick_check: ") + check.text(0, 0);
        return missing;
    }
    QByteArray digest(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // Every entry of the folder, hidden ones (the tool's temporary school) too.
    static QStringList entries(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden, QDir::Name);
    }
    // What a run killed outright may leave in `folder`, as README says: its
    // temporary school and the journal beside it; the empty probe of the
    // folder for a free inode (made only after the engine could make no
    // file); and where the folder can neither rename without replacing nor
    // link (`claimed`: the school's name there), the name it claimed, empty,
    // before renaming the school over it.
    static bool leftByAKill(const QString& folder, const QString& name, const QString& claimed = QString()) {
        static const QRegularExpression temporary(QStringLiteral("^\\.tandara-makedb-[a-z0-9]{8}\\.(mdb|accdb)(-journal)?$"));
        static const QRegularExpression probe(QStringLiteral("^\\.tandara-makedb-[a-z0-9]{8}\\.probe$"));
        const auto empty = [&] { return QFileInfo(folder + QLatin1Char('/') + name).size() == 0; };
        if (!claimed.isEmpty() && name == claimed) return empty();
        if (probe.match(name).hasMatch()) return empty();
        return temporary.match(name).hasMatch();
    }
    // The lines of a file; none where it does not exist.
    static QStringList linesOf(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The tool in the test's program folder, where it reads database.key.
    QString installedTool() {
        const QString tool = file(QStringLiteral("tandara-makedb"));
        if (!QFile::exists(tool)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(TANDARA_MAKEDB), tool));
            EXPECT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
        }
        return tool;
    }
    // The folder's modification time: it changes when a file is made or removed in it.
    static timespec modified(const QString& folder) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        return st.st_mtim;
    }
    // The bytes as printf's octal escapes: any name through a shell.
    static QByteArray octal(const QByteArray& bytes) {
        QByteArray out;
        for (char c : bytes) out += '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
        return out;
    }
    static bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }
    // The process is stopped (SIGSTOP), as /proc/<pid>/stat says: its state,
    // after the name in parentheses, is T.
    static bool isStopped(qint64 pid) {
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QByteArray stat = f.readAll();
        return stat.mid(stat.lastIndexOf(')') + 1).trimmed().startsWith('T');
    }
    QByteArray out_, err_;
    int signal_ = 0;  // the signal that ended the last run(); 0: none
};

TEST_F(MakeDb, LaysAnEmptySchoolWithTheTablesOfRepairTable) {
    const QString path = file(QStringLiteral("tandara.accdb"));
    ASSERT_EQ(run({path}), 0);
    QString err;
    auto db = Database::open(path, QByteArray(), &err);
    ASSERT_TRUE(db) << qPrintable(err);
    EXPECT_EQ(db->tableColumns("PresensiBulan").size(), 40);
    EXPECT_EQ(db->tableColumns("MasterUser").size(), 20);
    EXPECT_EQ(db->tableColumns("Pengaturan").size(), 17);
    EXPECT_EQ(db->primaryKey("Siswa"), QStringList{"Kode"});
    // No user yet: the first start runs without a login.
    EXPECT_EQ(db->query("SELECT count(*) FROM MasterUser").text(0, 0), "0");
    db.reset();

    // Never over an existing file.
    const QByteArray before = digest(path);
    EXPECT_EQ(run({path}), 1);
    EXPECT_EQ(err_, "tandara-makedb: " + path.toUtf8() + " exists already; left as it is\n");
    EXPECT_EQ(digest(path), before);
    QFile other(file(QStringLiteral("notes.accdb")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    EXPECT_NE(run({other.fileName()}), 0);
    EXPECT_EQ(digest(other.fileName()), QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
}

// The installer's tool lies in the program folder beside tandara, which reads
// its keys only from database.key there. A school laid on a share or in any
// other folder takes those keys, never a database.key beside the new file.
TEST_F(MakeDb, TakesTheKeyForItsExtensionFromTheProgramFolderWhereverTheNewFileLies) {
    const QString tool = installedTool();
    writeFile(file(QStringLiteral("database.key")), "mdb=dua kata\naccdb=kunci panjang\n");
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    writeFile(share.filePath(QStringLiteral("database.key")), "mdb=kunci lain\naccdb=bukan kunci sekolah\n");

    const struct {
        QString path;
        QByteArray key;
    } cases[] = {
        {share.filePath(QStringLiteral("sekolah.accdb")), "kunci panjang"},
        {share.filePath(QStringLiteral("sekolah.mdb")), "dua kata"},
        {share.filePath(QStringLiteral("lama.MDB")), "dua kata"},
        {file(QStringLiteral("a.accdb")), "kunci panjang"},
        {file(QStringLiteral("b.mdb")), "dua kata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Started from another folder, as a technician may.
        ASSERT_EQ(run({c.path}, tool, share.path()), 0) << err_.constData();
        QString err;
        auto school = Database::open(c.path, c.key, &err);
        ASSERT_TRUE(school) << qPrintable(err);
        EXPECT_EQ(school->query("SELECT count(*) FROM MasterUser").text(0, 0), "0");
        school.reset();
        EXPECT_FALSE(Database::open(c.path, QByteArray())) << "laid as plain SQLite";
        EXPECT_FALSE(Database::open(c.path, "kunci lain"));
        EXPECT_FALSE(Database::open(c.path, "bukan kunci sekolah"));
    }
}

// An argument that begins with '-' is an option: --help and -h print the
// usage, any other option is refused with it, and neither lays a file. A file
// whose name begins with '-' is given as ./-name.
TEST_F(MakeDb, OptionsLayNoFile) {
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const struct {
        QStringList args;
        int status;
        bool usageOnStdout;
    } cases[] = {
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"-h", "sekolah.accdb"}, 0, true},
        {{"sekolah.accdb", "--help"}, 0, true},
        {{"--version"}, 2, false},
        {{"-x.accdb"}, 2, false},
        {{"-"}, 2, false},
        {{"--kunci=abc", "sekolah.accdb"}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run(c.args, QStringLiteral(TANDARA_MAKEDB), cwd.path()), c.status);
        EXPECT_TRUE((c.usageOnStdout ? out_ : err_).contains("usage: tandara-makedb <new database file>"));
        EXPECT_EQ(entries(cwd.path()), QStringList());
    }
    ASSERT_EQ(run({"./-x.accdb"}, QStringLiteral(TANDARA_MAKEDB), cwd.path()), 0) << err_.constData();
    EXPECT_EQ(entries(cwd.path()), QStringList{"-x.accdb"});
    EXPECT_TRUE(Database::open(cwd.filePath(QStringLiteral("-x.accdb")), QByteArray()));
}

// A school laid says on one line which file it is and whether it lies
// encrypted with the installation's key, never the key itself. Only a
// missing or empty database.key lays it in the clear.
TEST_F(MakeDb, SaysOnOneLineWhetherTheSchoolIsEncrypted) {
    const QString tool = installedTool();
    const QString keyFile = file(QStringLiteral("database.key"));
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const struct {
        const char* keys;  // database.key's text; nullptr: no such file
        QString name;
        QByteArray key;  // what opens the school
        QString said;
    } cases[] = {
        {"mdb=dua kata\r\naccdb=kunci panjang\r\n", "a.accdb", "kunci panjang",
         "encrypted with the installation's accdb key from " + keyFile},
        {"\xEF\xBB\xBFmdb=dua kata\n", "b.MDB", "dua kata", "encrypted with the installation's mdb key from " + keyFile},
        {nullptr, "c.accdb", "", "not encrypted: there is no " + keyFile},
        {"", "d.mdb", "", "not encrypted: " + keyFile + " is empty"},
        {" \r\n\r\n", "e.accdb", "", "not encrypted: " + keyFile + " is empty"},
        {"\xEF\xBB\xBF\r\n\n", "f.mdb", "", "not encrypted: " + keyFile + " is empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QFile::remove(keyFile);
        if (c.keys) writeFile(keyFile, c.keys);
        const QString path = share.filePath(c.name);
        ASSERT_EQ(run({path}, tool, share.path()), 0) << err_.constData();
        EXPECT_EQ(QString::fromUtf8(out_), "laid " + path + ", " + c.said + "\n");
        EXPECT_EQ(err_, "");
        EXPECT_FALSE(out_.contains("kata") || out_.contains("kunci"));
        QString err;
        EXPECT_TRUE(Database::open(path, c.key, &err)) << qPrintable(err);
        if (!c.key.isEmpty()) {
            EXPECT_FALSE(Database::open(path, QByteArray())) << "laid as plain SQLite";
        }
    }
}

// Once the school has its name the run ends with 0, whatever becomes of its
// standard output: where that has no reader left or no room, the line that
// says the school is laid goes to standard error.
TEST_F(MakeDb, ALaidSchoolEndsWithZeroWhereverItsOutputGoes) {
    const struct {
        const char* what;
        std::function<void()> output;  // makes the tool's standard output so, in the child
    } cases[] = {
        {"a pipe whose reader has gone",
         [] {
             int ends[2];
             if (::pipe(ends) != 0) ::_exit(120);
             ::close(ends[0]);
             ::dup2(ends[1], STDOUT_FILENO);
             ::close(ends[1]);
         }},
        {"a full device",
         [] {
             const int fd = ::open("/dev/full", O_WRONLY);
             if (fd < 0) ::_exit(121);
             ::dup2(fd, STDOUT_FILENO);
             ::close(fd);
         }},
    };
    const QString tool = installedTool();
    const QString laidIn = file(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(laidIn));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = laidIn + QStringLiteral("/sekolah-%1.accdb").arg(n++);
        EXPECT_EQ(run({path}, tool, laidIn, QProcessEnvironment(), c.output), 0)
            << "ended by signal " << signal_ << ": " << err_.constData();
        EXPECT_EQ(QString::fromUtf8(err_), "laid " + path + ", not encrypted: there is no " + file("database.key") + "\n");
        EXPECT_EQ(lacks(path, QByteArray()), QStringList());
    }
    EXPECT_EQ(entries(laidIn), QStringList({"sekolah-0.accdb", "sekolah-1.accdb"}));
}

// Where the installation has keys but this run cannot use the one the new
// file needs (database.key unreadable to the user, or without the line for
// the file's extension), the tool lays no file and says why on standard
// error: which file, which line; never a key.
TEST_F(MakeDb, AKeyFileItCannotUseLaysNoFileAndSaysWhy) {
    const QString tool = installedTool();
    const QString keyFile = file(QStringLiteral("database.key"));
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QByteArray both = "mdb=dua kata\naccdb=kunci panjang\n";

    // A file its user cannot read. Root reads whatever a mode says, so as
    // root the tool runs without the powers that let it (where the machine
    // allows a process to give them up).
    QStringList asUser;
    if (::geteuid() == 0) {
        asUser = {QStringLiteral("--inh-caps=-dac_override,-dac_read_search"),
                  QStringLiteral("--bounding-set=-dac_override,-dac_read_search")};
        const QString probe = file(QStringLiteral("probe"));
        writeFile(probe, "x");
        const QStringList cat = asUser + QStringList{QStringLiteral("/bin/cat"), probe};
        const bool reads = run(cat, QStringLiteral("setpriv")) == 0;
        QFile::setPermissions(probe, QFileDevice::Permissions());
        if (!reads || run(cat, QStringLiteral("setpriv")) == 0) asUser.clear();
        QFile::remove(probe);
    }
    const bool canMakeUnreadable = ::geteuid() != 0 || !asUser.isEmpty();
    if (!canMakeUnreadable)
        std::cout << "[   NOTE   ] this machine lets no process of root give up reading every file: "
                     "the key file's mode is not tried\n";

    enum class Kind { Mode000, Folder, Dangling, Text, Large };
    const struct {
        const char* what;
        Kind kind;
        QByteArray keys;
        QString name;
        QString said;  // what the refusal says after the key file's path
    } cases[] = {
        {"mode 000", Kind::Mode000, both, "a.accdb", "cannot read " + keyFile + " ("},
        {"a folder", Kind::Folder, "", "b.accdb", "cannot read " + keyFile + " (it is not a file)"},
        {"a link to nothing", Kind::Dangling, "", "c.mdb", "cannot read " + keyFile + " (it is a link to nothing)"},
        // Its keys, then zero bytes up to 1 MiB and one, and up to 64 GiB (sparse).
        {"1 MiB and a byte", Kind::Large, both, "i.accdb",
         "cannot read " + keyFile + " (it is larger than 1 MiB, which no key file is)"},
        {"64 GiB", Kind::Large, both, "j.accdb", "cannot read " + keyFile + " (it is larger than 1 MiB, which no key file is)"},
        {"only accdb, a new mdb file", Kind::Text, "accdb=kunci panjang\n", "d.mdb",
         keyFile + " has no key line \"mdb=...\" for d.mdb"},
        {"only mdb, a new accdb file", Kind::Text, "mdb=dua kata\n", "e.accdb",
         keyFile + " has no key line \"accdb=...\" for e.accdb"},
        {"a mistyped line", Kind::Text, "mdb=dua kata\naccdb: kunci panjang\n", "f.accdb",
         keyFile + " has no key line \"accdb=...\" for f.accdb"},
        {"only a mistyped line", Kind::Text, "accdb: kunci panjang\r\n", "h.accdb",
         keyFile + " has no key line \"accdb=...\" for h.accdb"},
        {"an empty key", Kind::Text, "mdb=dua kata\naccdb=\n", "g.accdb",
         keyFile + ": its line \"accdb=\" gives no key for g.accdb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind == Kind::Mode000 && !canMakeUnreadable) continue;
        QFile::remove(keyFile);
        QDir(keyFile).removeRecursively();
        QStringList args{share.filePath(c.name)};
        QString program = tool;
        switch (c.kind) {
        case Kind::Mode000:
            writeFile(keyFile, c.keys);
            ASSERT_TRUE(QFile::setPermissions(keyFile, QFileDevice::Permissions()));
            if (!asUser.isEmpty()) {
                args = asUser + QStringList{tool} + args;
                program = QStringLiteral("setpriv");
            }
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(keyFile));
            writeFile(keyFile + QStringLiteral("/database.key"), both);
            break;
        case Kind::Dangling:
            ASSERT_TRUE(QFile::link(file(QStringLiteral("share-gone/database.key")), keyFile));
            break;
        case Kind::Text:
            writeFile(keyFile, c.keys);
            break;
        case Kind::Large: {
            writeFile(keyFile, c.keys);
            QFile large(keyFile);
            ASSERT_TRUE(large.resize(c.name == "i.accdb" ? (1 << 20) + 1 : qint64(64) << 30));
            break;
        }
        }
        // Nothing is made at any moment: not even a file made and taken away again.
        const timespec before = modified(share.path());
        EXPECT_EQ(run(args, program, share.path()), 1) << err_.constData();
        EXPECT_FALSE(QFileInfo::exists(share.filePath(c.name))) << "a school laid";
        EXPECT_TRUE(sameTime(modified(share.path()), before)) << "the folder was written";
        EXPECT_TRUE(err_.startsWith("tandara-makedb: " + c.said.toUtf8())) << err_.constData();
        EXPECT_TRUE(err_.contains(share.filePath(c.name).toUtf8() + " not laid: without the installation's key it would lie unencrypted\n"))
            << err_.constData();
        EXPECT_EQ(err_.count('\n'), 1) << err_.constData();
        EXPECT_EQ(out_, "");
        EXPECT_FALSE(err_.contains("kata") || err_.contains("kunci")) << "a key in the message";
    }
    EXPECT_EQ(entries(share.path()), QStringList());
}

TEST_F(MakeDb, WhatCannotBeMadeLeavesNothingBehind) {
    const QStringList before = entries(folder());
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({QString()}), 1);
    EXPECT_EQ(err_, "tandara-makedb: cannot lay \"\": the name is empty\n");
    EXPECT_NE(run({file(QStringLiteral("missing/tandara.accdb"))}), 0);
    EXPECT_NE(run({folder()}), 0);
    EXPECT_EQ(entries(folder()), before);
}

// A share that fills while the school is laid: at each point where the disk
// can fill (before each write to a file, and with room left for the smaller
// writes after it), the tool lays the whole school or nothing, and says why
// on one line with the engine's reason.
TEST_F(MakeDb, ADiskThatFillsWhileTheSchoolIsLaidLeavesTheWholeSchoolOrNothing) {
    const QString tool = installedTool();
    writeFile(file(QStringLiteral("database.key")), "mdb=dua kata\naccdb=kunci panjang\n");
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString path = share.filePath(QStringLiteral("sekolah.accdb"));
    const std::vector<Growth> growth = growthOf(tool, path);
    ASSERT_GT(growth.size(), 10u);

    std::vector<long long> budgets;
    long long room = 0;  // what a whole run takes at the most
    for (const Growth& g : growth) {
        budgets.push_back(g.inUse);  // this write finds the disk full
        if (g.grows > 1) budgets.push_back(g.inUse + g.grows - 1);  // part of it fits
        room = std::max(room, g.inUse + g.grows);
    }
    for (const Ran& r : runOnDisks(tool, share.path(), QStringLiteral("sekolah.accdb"), budgets)) {
        SCOPED_TRACE(r.bytes);
        if (r.status == 0) {
            EXPECT_EQ(lacks(r.path, "kunci panjang"), QStringList());
            EXPECT_TRUE(r.out.startsWith("laid " + r.path.toUtf8() + ", encrypted")) << r.out.constData();
            EXPECT_TRUE(QFile::remove(r.path));
        } else {
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_TRUE(r.err.startsWith("tandara-makedb: cannot lay " + r.path.toUtf8() + ": ")) << r.err.constData();
            EXPECT_TRUE(r.err.contains("database or disk is full")) << r.err.constData();
            EXPECT_EQ(r.err.count('\n'), 1) << r.err.constData();
            EXPECT_FALSE(r.err.contains("kunci") || r.err.contains("kata")) << "a key in the message";
        }
        EXPECT_EQ(entries(r.folder), QStringList()) << "left behind";
    }
    // A disk with the room a whole run takes lays it.
    const std::vector<Ran> whole = runOnDisks(tool, share.path(), QStringLiteral("sekolah.accdb"), {room});
    ASSERT_EQ(whole[0].status, 0) << whole[0].err.constData();
    EXPECT_EQ(lacks(whole[0].path, "kunci panjang"), QStringList());
}

// A run killed while it lays the school (a power cut) leaves nothing under
// the asked name, and the next run lays the school; one asked to stop (Ctrl-C,
// TERM, a hangup) leaves nothing at all. Killed between claiming the name and
// renaming the school over it, on a folder that can neither rename without
// replacing nor link, it leaves that name empty beside its temporary school.
TEST_F(MakeDb, ARunStoppedWhileItLaysLeavesNoSchool) {
    const QString tool = installedTool();
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString path = share.filePath(QStringLiteral("sekolah.mdb"));
    std::vector<long long> points;
    for (const Growth& g : growthOf(tool, path)) points.push_back(g.inUse);
    for (const char* how : {"kill", "term", "int", "hup"}) {
        const QString parent = share.filePath(QLatin1String(how));
        for (const Ran& r : runOnDisks(tool, parent, QStringLiteral("sekolah.mdb"), points, how)) {
            SCOPED_TRACE(std::string(how) + " before " + std::to_string(r.bytes));
            EXPECT_EQ(r.status, -1) << "not stopped";
            EXPECT_FALSE(QFileInfo::exists(r.path));
            const QStringList left = entries(r.folder);
            if (std::strcmp(how, "kill") != 0) {
                EXPECT_EQ(left, QStringList());
            }
            // Killed, it may leave its temporary school and journal (hidden, never the school's name).
            for (const QString& name : left) EXPECT_TRUE(leftByAKill(r.folder, name)) << qPrintable(name);
            // The next run, as the installer's, lays the school there.
            if (r.bytes == points[points.size() / 2]) {
                ASSERT_EQ(run({r.path}, tool, r.folder), 0) << err_.constData();
                EXPECT_EQ(lacks(r.path, QByteArray()), QStringList());
            }
        }
    }

    // Killed with the name claimed: the whole school under its temporary name, the name empty.
    const QString claimFolder = share.filePath(QStringLiteral("claimed"));
    ASSERT_TRUE(QDir().mkpath(claimFolder));
    QProcessEnvironment env = onDisk(-1, "nospace");
    env.insert(QStringLiteral("TANDARA_NAMING"), QStringLiteral("kill@claimed no-noreplace no-link"));
    const QString trace = file(QStringLiteral("naming.txt"));
    env.insert(QStringLiteral("TANDARA_NAMING_TRACE"), trace);
    EXPECT_EQ(run({claimFolder + QStringLiteral("/sekolah.mdb")}, tool, claimFolder, env), -1);
    EXPECT_EQ(signal_, SIGKILL);
    EXPECT_EQ(linesOf(trace), QStringList({"renameat2 EINVAL", "link EPERM", "claim ok", "raised KILL"}));
    const QStringList left = entries(claimFolder);
    ASSERT_EQ(left.size(), 2) << qPrintable(left.join(' '));
    EXPECT_TRUE(left.contains(QStringLiteral("sekolah.mdb")));
    for (const QString& name : left) {
        EXPECT_TRUE(leftByAKill(claimFolder, name, QStringLiteral("sekolah.mdb"))) << qPrintable(name);
        if (name != QLatin1String("sekolah.mdb")) {
            EXPECT_EQ(lacks(claimFolder + QLatin1Char('/') + name, QByteArray()), QStringList());
        }
    }
}

// A name the engine cannot keep its journal beside, or one that is not text,
// is refused with nothing left; it is never laid under another name.
TEST_F(MakeDb, ANameItCannotLayIsRefusedWithNothingLeft) {
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QByteArray folder = QFile::encodeName(share.path());
    const long nameMax = ::pathconf(folder.constData(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 20);
    // The school's name must leave room for "-journal".
    const QByteArray longest = QByteArray(nameMax - 8 - 6, 'a') + ".accdb";
    const struct {
        QByteArray name;
        const char* said;  // nullptr: laid
    } cases[] = {
        {longest, nullptr},
        {"b" + longest, "the name is"},
        {QByteArray(nameMax - 6, 'c') + ".accdb", "the name is"},
        {QByteArray(nameMax - 5, 'd') + ".accdb", "File name too long"},
        // Counted in bytes: two for each é.
        {QString(QChar(0xE9)).repeated((nameMax - 8 - 6) / 2).toUtf8() + ".accdb", nullptr},
        {QString(QChar(0xE9)).repeated((nameMax - 8 - 6) / 2 + 1).toUtf8() + ".accdb", "the name is"},
        {"\xF1o.accdb", "the name is not UTF-8 text"},
        {"sekolah-\xE9t\xE9.mdb", "the name is not UTF-8 text"},
    };
    // A file under the name the bytes would turn into, were they taken as text.
    const QString turned = share.filePath(QString::fromUtf8("\xEF\xBF\xBDo.accdb"));
    writeFile(turned, "keep me");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        // The name's bytes as they are, through a shell.
        const QByteArray path = folder + '/' + c.name;
        const timespec before = modified(share.path());
        const int status = run({QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf \"$1\")\""),
                                QStringLiteral(TANDARA_MAKEDB), QString::fromLatin1(octal(path))},
                               QStringLiteral("/bin/sh"));
        if (!c.said) {
            EXPECT_EQ(status, 0) << err_.constData();
            EXPECT_TRUE(::access(path.constData(), F_OK) == 0);
            EXPECT_EQ(lacks(QFile::decodeName(path), QByteArray()), QStringList());
            EXPECT_EQ(::unlink(path.constData()), 0);
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(err_.startsWith("tandara-makedb: cannot lay " + path + ": " + c.said)) << err_.constData();
        EXPECT_EQ(err_.count('\n'), 1);
        EXPECT_TRUE(sameTime(modified(share.path()), before)) << "the folder was written";
    }
    EXPECT_EQ(entries(share.path()), QStringList{QFileInfo(turned).fileName()});
    EXPECT_EQ(digest(turned), QCryptographicHash::hash("keep me", QCryptographicHash::Sha256));
}

// The school takes its name whole or not at all: never over a file that
// appeared under the name while it was laid, on a folder that cannot rename
// without replacing (then by a second link) or link either (then by claiming
// the name empty first and renaming the school over it); and a stop at the
// naming ends the run either with nothing and the stop's status or with the
// school, its line and 0. A stop that waited through a naming refused ends
// the run with its status once the refusal is said. Each case takes the road
// it names (faults/full_disk.cpp traces the naming calls and their answers).
TEST_F(MakeDb, TheSchoolTakesItsNameWholeOrNotAtAll) {
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    enum class End { Laid, Refused, Stopped, LaidOrNothing };
    const QByteArray appeared = "a file of that name appeared while it was laid; left as it is";
    const QByteArray noRename = "cannot give the school its name: Input/output error";
    const struct {
        const char* naming;  // faults/full_disk.cpp: TANDARA_NAMING
        const char* road;    // the naming calls and what they answered, the signals raised
        End end;
        int stop;          // the signal the case raises
        QByteArray said;   // why a refused naming is refused
    } cases[] = {
        {"", "renameat2 ok", End::Laid, 0, {}},
        {"no-noreplace", "renameat2 EINVAL, link ok", End::Laid, 0, {}},
        {"no-noreplace no-link", "renameat2 EINVAL, link EPERM, claim ok, rename ok", End::Laid, 0, {}},
        {"appear", "renameat2 EEXIST", End::Refused, 0, appeared},
        {"appear no-noreplace", "renameat2 EINVAL, link EEXIST", End::Refused, 0, appeared},
        {"appear no-noreplace no-link", "renameat2 EINVAL, link EPERM, claim EEXIST", End::Refused, 0, appeared},
        {"no-noreplace no-link no-rename", "renameat2 EINVAL, link EPERM, claim ok, rename EIO", End::Refused, 0, noRename},
        {"term@named", "renameat2 ok, raised TERM", End::LaidOrNothing, SIGTERM, {}},
        {"int@named no-noreplace", "renameat2 EINVAL, link ok, raised INT", End::LaidOrNothing, SIGINT, {}},
        {"hup@named no-noreplace no-link", "renameat2 EINVAL, link EPERM, claim ok, rename ok, raised HUP",
         End::LaidOrNothing, SIGHUP, {}},
        {"term@claimed no-noreplace no-link", "renameat2 EINVAL, link EPERM, claim ok, raised TERM, rename ok",
         End::LaidOrNothing, SIGTERM, {}},
        {"int@claimed no-noreplace no-link", "renameat2 EINVAL, link EPERM, claim ok, raised INT, rename ok",
         End::LaidOrNothing, SIGINT, {}},
        {"term@naming appear", "raised TERM, renameat2 EEXIST", End::Stopped, SIGTERM, appeared},
        {"int@naming appear no-noreplace", "raised INT, renameat2 EINVAL, link EEXIST", End::Stopped, SIGINT, appeared},
        {"hup@naming appear no-noreplace no-link", "raised HUP, renameat2 EINVAL, link EPERM, claim EEXIST", End::Stopped,
         SIGHUP, appeared},
        {"term@claimed no-noreplace no-link no-rename", "renameat2 EINVAL, link EPERM, claim ok, raised TERM, rename EIO",
         End::Stopped, SIGTERM, noRename},
        {"hup@claimed no-noreplace no-link no-rename", "renameat2 EINVAL, link EPERM, claim ok, raised HUP, rename EIO",
         End::Stopped, SIGHUP, noRename},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.naming);
        const QString folder = share.filePath(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/sekolah.accdb");
        const QString trace = share.filePath(QStringLiteral("naming-%1.txt").arg(n));
        QProcessEnvironment env = onDisk(-1, "nospace");
        env.insert(QStringLiteral("TANDARA_NAMING"), QLatin1String(c.naming));
        env.insert(QStringLiteral("TANDARA_NAMING_TRACE"), trace);
        const int status = run({path}, QStringLiteral(TANDARA_MAKEDB), folder, env);
        EXPECT_EQ(linesOf(trace), QString::fromLatin1(c.road).split(QStringLiteral(", "))) << "another road";
        const bool laid = c.end == End::Laid || (c.end == End::LaidOrNothing && status == 0);
        if (laid) {
            EXPECT_EQ(status, 0) << err_.constData();
            EXPECT_TRUE(out_.startsWith("laid " + path.toUtf8() + ", ")) << out_.constData();
            EXPECT_EQ(out_.count('\n'), 1);
            EXPECT_EQ(lacks(path, QByteArray()), QStringList());
            EXPECT_EQ(entries(folder), QStringList{"sekolah.accdb"});
            continue;
        }
        EXPECT_EQ(out_, "") << "said laid";
        if (c.end == End::LaidOrNothing) {
            EXPECT_EQ(status, -1) << "neither laid nor stopped";
            EXPECT_EQ(signal_, c.stop);
            EXPECT_EQ(entries(folder), QStringList()) << "a stopped run left files";
            continue;
        }
        if (c.end == End::Refused) {
            EXPECT_EQ(status, 1);
        } else {
            EXPECT_EQ(status, -1) << "the stop that waited was dropped";
            EXPECT_EQ(signal_, c.stop);
        }
        EXPECT_EQ(err_, "tandara-makedb: cannot lay " + path.toUtf8() + ": " + c.said + "\n");
        // Only what appeared under the name, as it was.
        if (c.said == appeared) {
            EXPECT_EQ(digest(path), QCryptographicHash::hash("appeared", QCryptographicHash::Sha256));
            EXPECT_EQ(entries(folder), QStringList{"sekolah.accdb"});
        } else {
            EXPECT_EQ(entries(folder), QStringList()) << "left behind";
        }
    }
}

// A hangup to a run started with hangups ignored (nohup) does not stop it:
// it lays the school, whether the hangup comes while it lays or at the naming.
TEST_F(MakeDb, ARunStartedWithHangupsIgnoredGoesOn) {
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString path = share.filePath(QStringLiteral("sekolah.mdb"));
    const std::vector<Growth> growth = growthOf(QStringLiteral(TANDARA_MAKEDB), path);
    ASSERT_GT(growth.size(), 10u);
    const struct {
        const char* what;
        long long bytes;
        const char* naming;
    } cases[] = {
        {"while it lays", growth[growth.size() / 2].inUse, ""},
        {"at the naming", -1, "hup@named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcessEnvironment env = onDisk(c.bytes, "hup");
        env.insert(QStringLiteral("TANDARA_NAMING"), QLatin1String(c.naming));
        const int status = run({QStringLiteral("-c"), QStringLiteral("trap '' HUP; exec \"$0\" \"$1\""),
                                QStringLiteral(TANDARA_MAKEDB), path},
                               QStringLiteral("/bin/sh"), share.path(), env);
        ASSERT_EQ(status, 0) << err_.constData();
        EXPECT_TRUE(out_.startsWith("laid " + path.toUtf8())) << out_.constData();
        EXPECT_EQ(lacks(path, QByteArray()), QStringList());
        EXPECT_EQ(entries(share.path()), QStringList{"sekolah.mdb"});
        EXPECT_TRUE(QFile::remove(path));
    }
}

// A folder without a free inode: the run says so with the system's reason,
// not the engine's guess, and leaves nothing.
TEST_F(MakeDb, AFolderWithoutInodesSaysWhy) {
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    bool refusedOnce = false;
    bool laidOnce = false;
    for (int inodes = 0; inodes < 6 && !laidOnce; ++inodes) {
        SCOPED_TRACE(inodes);
        const QString folder = share.filePath(QString::number(inodes));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/sekolah.accdb");
        QProcessEnvironment env = onDisk(-1, "nospace");
        env.insert(QStringLiteral("TANDARA_DISK_FILES"), QString::number(inodes));
        const int status = run({path}, QStringLiteral(TANDARA_MAKEDB), folder, env);
        if (status == 0) {
            laidOnce = true;
            EXPECT_EQ(lacks(path, QByteArray()), QStringList());
            EXPECT_EQ(entries(folder), QStringList{"sekolah.accdb"});
            continue;
        }
        refusedOnce = true;
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(err_.startsWith("tandara-makedb: cannot lay " + path.toUtf8() + ": ")) << err_.constData();
        EXPECT_TRUE(err_.contains("No space left on device")) << err_.constData();
        EXPECT_FALSE(err_.contains("No such file or directory")) << err_.constData();
        EXPECT_EQ(err_.count('\n'), 1) << err_.constData();
        EXPECT_EQ(entries(folder), QStringList()) << "left behind";
    }
    EXPECT_TRUE(refusedOnce);
    EXPECT_TRUE(laidOnce) << "no room for a school in 5 inodes";
}

// The tool holds the installation's key in memory while it lays a school:
// a QUIT (whose default action dumps core) writes no core file, even for a
// user who asked for core files, and the run leaves nothing.
TEST_F(MakeDb, AQuitWhileItHoldsTheKeyLeavesNoCoreFile) {
    const QString tool = installedTool();
    writeFile(file(QStringLiteral("database.key")), "mdb=dua kata\naccdb=kunci panjang\n");
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    // Held still at its first write of the school, the key read.
    QProcess p;
    p.setWorkingDirectory(share.path());
    p.setProcessEnvironment(onDisk(0, "stop"));
    startsPlain(p, &CoreFiles::AllowInChild);
    p.start(tool, {share.filePath(QStringLiteral("sekolah.accdb"))});
    ASSERT_TRUE(p.waitForStarted(60000)) << qPrintable(p.errorString());
    const qint64 pid = p.processId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return isStopped(pid) || p.state() == QProcess::NotRunning; }, 60000));
    ASSERT_TRUE(isStopped(pid)) << "ended before its first write: " << p.readAllStandardError().constData();
    CoreFiles::ExpectNoCoreFile(p, share.path(), SIGQUIT, [pid] { ::kill(static_cast<pid_t>(pid), SIGCONT); });
    EXPECT_EQ(entries(share.path()), QStringList()) << "left behind";
}

// The run reads database.key once and lays its school with what it read.
TEST_F(MakeDb, ReadsTheKeyFileOnce) {
    const QString tool = installedTool();
    const QString keyFile = file(QStringLiteral("database.key"));
    writeFile(keyFile, "mdb=dua kata\naccdb=kunci panjang\n");
    QTemporaryDir share;
    ASSERT_TRUE(share.isValid());
    const QString trace = file(QStringLiteral("opened.txt"));
    QProcessEnvironment env = onDisk(-1, "nospace");
    env.insert(QStringLiteral("TANDARA_OPEN_TRACE"), trace);
    const QString path = share.filePath(QStringLiteral("sekolah.accdb"));
    ASSERT_EQ(run({path}, tool, share.path(), env), 0) << err_.constData();
    EXPECT_TRUE(Database::open(path, "kunci panjang"));
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int reads = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line == QFile::encodeName(keyFile)) ++reads;
    EXPECT_EQ(reads, 1);
}

}  // namespace
