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
    int run(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TANDARA_MAKEDB), args);
        if (!p.waitForFinished(60000)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QByteArray digest(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    }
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

TEST_F(MakeDb, TakesTheKeyForItsExtensionFromTheKeyFileBesideIt) {
    QFile key(file(QStringLiteral("database.key")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("mdb=dua kata\naccdb=kunci panjang\n");
    key.close();
    ASSERT_EQ(run({file(QStringLiteral("a.accdb"))}), 0);
    ASSERT_EQ(run({file(QStringLiteral("b.mdb"))}), 0);
    EXPECT_TRUE(Database::open(file(QStringLiteral("a.accdb")), "kunci panjang"));
    EXPECT_FALSE(Database::open(file(QStringLiteral("a.accdb")), QByteArray()));
    EXPECT_TRUE(Database::open(file(QStringLiteral("b.mdb")), "dua kata"));
}

TEST_F(MakeDb, WhatCannotBeMadeLeavesNothingBehind) {
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(run({}), 2);
    EXPECT_NE(run({file(QStringLiteral("missing/tandara.accdb"))}), 0);
    EXPECT_NE(run({folder()}), 0);
    EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

}  // namespace
