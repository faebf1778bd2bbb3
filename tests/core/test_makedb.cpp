#include "support/Fixture.h"

#include "core/Schema.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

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
    static QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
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
    const QString tool = file(QStringLiteral("tandara-makedb"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDARA_MAKEDB), tool));
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::permissions(tool) | QFile::ExeOwner));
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

TEST_F(MakeDb, WhatCannotBeMadeLeavesNothingBehind) {
    const QStringList before = entries(folder());
    EXPECT_EQ(run({}), 2);
    EXPECT_NE(run({file(QStringLiteral("missing/tandara.accdb"))}), 0);
    EXPECT_NE(run({folder()}), 0);
    EXPECT_EQ(entries(folder()), before);
}

}  // namespace
