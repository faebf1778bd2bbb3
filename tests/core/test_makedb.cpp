#include "support/Fixture.h"

#include "core/Schema.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <iostream>
#include <unistd.h>

namespace {

class MakeDb : public TandaraTest {
protected:
    // Runs the tool (the build's, or a copy in a program folder) in `cwd`.
    int run(const QStringList& args, const QString& program = QStringLiteral(TANDARA_MAKEDB),
            const QString& cwd = QString()) {
        QProcess p;
        if (!cwd.isEmpty()) p.setWorkingDirectory(cwd);
        p.start(program, args);
        if (!p.waitForFinished(60000)) return -1;
        out_ = p.readAllStandardOutput();
        err_ = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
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
    static QStringList entries(const QString& dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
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
    QByteArray out_, err_;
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
    EXPECT_NE(run({path}), 0);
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

    enum class Kind { Mode000, Folder, Dangling, Text };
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
        {"only accdb, a new mdb file", Kind::Text, "accdb=kunci panjang\n", "d.mdb",
         keyFile + " has no key line \"mdb=...\" for d.mdb"},
        {"only mdb, a new accdb file", Kind::Text, "mdb=dua kata\n", "e.accdb",
         keyFile + " has no key line \"accdb=...\" for e.accdb"},
        {"a mistyped line", Kind::Text, "mdb=dua kata\naccdb: kunci panjang\n", "f.accdb",
         keyFile + " has no key line \"accdb=...\" for f.accdb"},
        {"an empty key", Kind::Text, "mdb=dua kata\naccdb=\n", "g.accdb",
         keyFile + " has no key line \"accdb=...\" for g.accdb"},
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
        }
        EXPECT_EQ(run(args, program, share.path()), 1) << err_.constData();
        EXPECT_FALSE(QFileInfo::exists(share.filePath(c.name))) << "a school laid";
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
    EXPECT_NE(run({file(QStringLiteral("missing/tandara.accdb"))}), 0);
    EXPECT_NE(run({folder()}), 0);
    EXPECT_EQ(entries(folder()), before);
}

}  // namespace
