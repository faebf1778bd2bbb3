#include "support/Fixture.h"

#include "support/FifoWatch.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/TextFiles.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <string>

namespace {

class Connection : public TandaraTest {
protected:
    void writeBytes(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray readBytes(const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QStringList entries() const {
        return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

TEST_F(Connection, GlobalsAfterStartUp) {
    EXPECT_EQ(RibbonTheme, 2);
    EXPECT_EQ(BaseFormColor, "15790320");
    EXPECT_EQ(ProductTitle, "Tandara (KV509)");
    for (const QString* s : {&ReportHeader1, &ReportHeader2, &ReportHeader3, &ReportHeader4, &ReportHeader5,
                             &ReportFooter1, &ReportFooter2, &ReportFooter3, &ReportFooter4, &ReportFooter5})
        EXPECT_TRUE(s->isEmpty());
    EXPECT_FALSE(MainConnection);
    EXPECT_TRUE(DatabasePath.isEmpty());
    MessageBox::show(QStringLiteral("x"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Tandara (KV509)");
}

TEST_F(Connection, DatabaseIniReadsBackWhatWasWritten) {
    for (const QString& path : {QStringLiteral("/srv/sekolah/absen.accdb"), QStringLiteral("/srv/Data, 2024/absen.mdb"),
                                QStringLiteral("/home/tata usaha/Sekolah Ñusa; 'B'/absen.accdb"), QString()}) {
        DatabasePath = path;
        WriteDatabaseIni();
        EXPECT_EQ(readBytes(QStringLiteral("database.ini")), path.toUtf8() + "\r\n");
        DatabasePath = QStringLiteral("before");
        ReadDatabaseIni();
        EXPECT_EQ(DatabasePath, path);
    }
}

TEST_F(Connection, DatabaseIniAsOtherWritersLeftIt) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString path;
    } cases[] = {
        {"a trailing empty line", "/srv/a.accdb\r\n\r\n", "/srv/a.accdb"},
        {"LF line ends", "/srv/a.accdb\n", "/srv/a.accdb"},
        {"no line end", "/srv/a.accdb", "/srv/a.accdb"},
        {"blanks around", "   /srv/a.accdb  \r\n", "/srv/a.accdb"},
        {"Windows-1252", "/srv/Sekol\xe1h \x80/a.mdb\r\n", QString::fromUtf8("/srv/Sekoláh €/a.mdb")},
        {"UTF-8 with a mark", "\xEF\xBB\xBF/srv/Sekoláh/a.mdb\r\n", QString::fromUtf8("/srv/Sekoláh/a.mdb")},
        {"quoted", "\"/srv/Data, 2024/a.mdb\"\r\n", "/srv/Data, 2024/a.mdb"},
        {"several lines: the last wins", "/old/a.mdb\r\n/new/b.mdb\r\n", "/new/b.mdb"},
        {"only a line end", "\r\n", ""},
    };
    for (const auto& c : cases) {
        writeBytes(QStringLiteral("database.ini"), c.bytes);
        DatabasePath = QStringLiteral("before");
        ReadDatabaseIni();
        EXPECT_EQ(DatabasePath, c.path) << c.what;
    }
    // An empty or missing file leaves the path as it was, and reading creates nothing.
    DatabasePath = QStringLiteral("before");
    writeBytes(QStringLiteral("database.ini"), QByteArray());
    ReadDatabaseIni();
    EXPECT_EQ(DatabasePath, "before");
    QFile::remove(file(QStringLiteral("database.ini")));
    ReadDatabaseIni();
    EXPECT_EQ(DatabasePath, "before");
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(Connection, DatabaseKeysComeFromTheKeyFile) {
    DatabaseKeys none = ReadDatabaseKeys();
    EXPECT_TRUE(none.mdb.isEmpty());
    EXPECT_TRUE(none.accdb.isEmpty());
    EXPECT_FALSE(none.keyed);

    writeBytes(QStringLiteral("database.key"), "# keys of this school\r\nmdb=dua kata\r\nACCDB=!a=b;c'\"d\nother=x\n");
    const DatabaseKeys k = ReadDatabaseKeys();
    EXPECT_EQ(k.mdb, "dua kata");
    EXPECT_EQ(k.accdb, "!a=b;c'\"d");
    EXPECT_TRUE(k.keyed);
    const struct {
        const char* path;
        bool mdb;
    } cases[] = {{"/a/b.mdb", true}, {"/a/B.MDB", true},     {"/a/b.mdb   ", true}, {"/a/b.accdb", false},
                 {"", false},        {"/a/mdb.accdb", false}, {"/a/xmdb", true}};
    for (const auto& c : cases)
        EXPECT_EQ(KeyForPath(QString::fromLatin1(c.path), k), c.mdb ? k.mdb : k.accdb) << c.path;
}

// Installations read their keys as they always have: a key is kept as
// written, blanks included, after the first '='; a line's name is read
// without the blanks around it and in any case; a later line for a name wins;
// any other line is no key.
TEST_F(Connection, EachKeyIsReadAsWritten) {
    const struct {
        const char* text;
        const char* mdb;
        const char* accdb;
    } cases[] = {
        {"mdb=dua kata  \n", "dua kata  ", ""},
        {"mdb = a\n", " a", ""},
        {"  Mdb\t=x y\r\n  ACCDB  =\tz \r\n", "x y", "\tz "},
        {"mdb=satu\nmdb=dua\naccdb=tiga\nACCDB=empat\n", "dua", "empat"},
        {"mdb=satu\nmdb=\n", "", ""},
        {"accdb=a=b=c\n", "", "a=b=c"},
        {"accdb: kunci\nmdb kunci\n# mdb=x\nm db=y\n", "", ""},
        {"\xEF\xBB\xBF\r\n\r\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(QStringLiteral("database.key"), c.text);
        const DatabaseKeys k = ReadDatabaseKeys();
        EXPECT_EQ(k.mdb, QByteArray(c.mdb));
        EXPECT_EQ(k.accdb, QByteArray(c.accdb));
    }
}

TEST_F(Connection, AKeyFileSavedWithAByteOrderMarkOpensItsDatabase) {
    // An editor that saves UTF-8 with a byte-order mark puts it before the first key.
    for (const QByteArray& keys : {QByteArray("\xEF\xBB\xBF" "mdb=dua kata\r\naccdb=kunci\r\n"),
                                   QByteArray("\xEF\xBB\xBF" "accdb=kunci\nmdb=dua kata\n")}) {
        writeBytes(QStringLiteral("database.key"), keys);
        const DatabaseKeys k = ReadDatabaseKeys();
        EXPECT_EQ(k.mdb, "dua kata");
        EXPECT_EQ(k.accdb, "kunci");
    }
    writeBytes(QStringLiteral("database.key"), "\xEF\xBB\xBF" "mdb=dua kata\r\n");
    {
        auto d = Database::create(file(QStringLiteral("sekolah.mdb")), "dua kata");
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("CREATE TABLE t (a)")).ok());
    }
    DatabasePath = file(QStringLiteral("sekolah.mdb"));
    QString err;
    EXPECT_TRUE(OpenConnection(&err)) << qPrintable(err);
}

// A key file larger than any key file (over 1 MiB: a log saved under its
// name, a file of many gigabytes) is not read into memory: it is one that
// cannot be read, and opens no school.
TEST_F(Connection, AKeyFileLargerThanAnyIsOneThatCannotBeRead) {
    {
        auto d = Database::create(file(QStringLiteral("sekolah.accdb")), "kunci");
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("CREATE TABLE t (a)")).ok());
    }
    const QByteArray line = "accdb=kunci\n";
    const struct {
        const char* what;
        qint64 size;  // the key line, then zero bytes up to this size
        bool keys;
    } cases[] = {
        {"1 MiB", 1 << 20, true},
        {"1 MiB and a byte", (1 << 20) + 1, false},
        {"64 GiB, sparse", qint64(64) << 30, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(QStringLiteral("database.key"), line);
        QFile key(file(QStringLiteral("database.key")));
        ASSERT_TRUE(key.resize(c.size));
        EXPECT_EQ(ReadDatabaseKeys().accdb, c.keys ? "kunci" : "");
        DatabasePath = file(QStringLiteral("sekolah.accdb"));
        EXPECT_EQ(OpenConnection(), c.keys);
    }
}

TEST_F(Connection, WhatCannotBeOpenedFailsWithoutCreatingAnything) {
    writeBytes(QStringLiteral("database.key"), "mdb=dua kata\naccdb=kunci panjang\n");
    {
        auto d = Database::create(file(QStringLiteral("other.accdb")), "another key");
        ASSERT_TRUE(d);
        d->exec(QStringLiteral("CREATE TABLE t (a)"));
    }
    writeBytes(QStringLiteral("notes.mdb"), "not a database\r\n");
    QDir().mkpath(file(QStringLiteral("folder.accdb")));
    const QStringList before = entries();
    for (const QString& path : {QString(), file(QStringLiteral("missing.accdb")), file(QStringLiteral("folder.accdb")),
                                file(QStringLiteral("notes.mdb")), file(QStringLiteral("other.accdb")),
                                file(QStringLiteral("nowhere/x.accdb"))}) {
        DatabasePath = path;
        QString err;
        EXPECT_FALSE(OpenConnection(&err)) << qPrintable(path);
        EXPECT_FALSE(MainConnection) << qPrintable(path);
        EXPECT_FALSE(err.isEmpty()) << qPrintable(path);
    }
    EXPECT_EQ(entries(), before);
}

TEST_F(Connection, TheKeyIsChosenByTheExtensionWithTheMdbKeyAsSecondAttempt) {
    writeBytes(QStringLiteral("database.key"), "mdb=dua kata\naccdb=kunci panjang\n");
    const struct {
        const char* name;
        QByteArray key;
        bool opens;
    } cases[] = {
        {"a.mdb", "dua kata", true},      {"b.MDB", "dua kata", true},      {"c.accdb", "kunci panjang", true},
        {"d.accdb", "dua kata", true},    {"e.mdb", "kunci panjang", false}, {"f.accdb", QByteArray(), false},
    };
    for (const auto& c : cases) {
        auto d = Database::create(file(QString::fromLatin1(c.name)), c.key);
        ASSERT_TRUE(d);
        d->exec(QStringLiteral("CREATE TABLE t (a)"));
    }
    for (const auto& c : cases) {
        DatabasePath = file(QString::fromLatin1(c.name));
        EXPECT_EQ(OpenConnection(), c.opens) << c.name;
        EXPECT_EQ(static_cast<bool>(MainConnection), c.opens) << c.name;
    }
    // Without a key file every file is taken as unencrypted.
    QFile::remove(file(QStringLiteral("database.key")));
    DatabasePath = file(QStringLiteral("a.mdb"));
    EXPECT_FALSE(OpenConnection());
}

// A school laid with a key opens with that key only; where database.key sets
// a key, no attempt goes without one: a school laid unencrypted no longer
// opens once the installation has its key. Each school below opens with
// exactly one key, the one it was laid with, so "opens" is "opens with it".
TEST_F(Connection, AKeyedSchoolNeverOpensWithoutAKey) {
    const struct {
        const char* name;
        QByteArray key;
    } schools[] = {{"plain.accdb", ""}, {"a.accdb", "kunci accdb"}, {"m.accdb", "dua kata"},
                   {"plain.mdb", ""},   {"m.mdb", "dua kata"},      {"a.mdb", "kunci accdb"}};
    for (const auto& school : schools) {
        auto d = Database::create(file(QString::fromLatin1(school.name)), school.key);
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->exec(QStringLiteral("CREATE TABLE t (a)")).ok());
    }
    // Only a key file that is not there, or holds nothing but blanks, leaves
    // the installation without keys; one whose keys cannot be had (no line
    // for the extension, a line that gives none, a file that cannot be read)
    // opens nothing without one.
    enum class Form { None, Text, Folder, Fifo, OverOneMiB, LinkToNothing };
    const struct {
        const char* what;
        Form form;
        const char* keyFile;
        const char* opens;  // one letter per school above: y opens, - does not
    } cases[] = {
        {"no key file", Form::None, "", "y--y--"},
        {"an empty key file", Form::Text, "", "y--y--"},
        {"a key file of blanks only", Form::Text, " \r\n\t\n\n", "y--y--"},
        {"the accdb key only", Form::Text, "accdb=kunci accdb\n", "-y----"},
        {"the mdb key only", Form::Text, "mdb=dua kata\n", "--y-y-"},
        {"both keys", Form::Text, "mdb=dua kata\naccdb=kunci accdb\n", "-yy-y-"},
        {"an empty mdb line beside the accdb key", Form::Text, "mdb=\naccdb=kunci accdb\n", "-y----"},
        {"an accdb line that gives no key", Form::Text, "accdb=\n", "------"},
        {"a mistyped line only", Form::Text, "acdb=kunci accdb\n", "------"},
        {"a folder", Form::Folder, "", "------"},
        {"a FIFO no one writes", Form::Fifo, "", "------"},
        {"1 MiB and a byte", Form::OverOneMiB, "accdb=kunci accdb\nmdb=dua kata\n", "------"},
        {"a link to nothing", Form::LinkToNothing, "", "------"},
    };
    const QString keyPath = file(QStringLiteral("database.key"));
    for (const auto& c : cases) {
        QFile::remove(keyPath);
        QDir().rmdir(keyPath);
        std::optional<FifoWatch> fifo;
        switch (c.form) {
        case Form::None: break;
        case Form::Text: writeBytes(QStringLiteral("database.key"), c.keyFile); break;
        case Form::Folder: ASSERT_TRUE(QDir().mkpath(keyPath)); break;
        case Form::Fifo:
            fifo.emplace(keyPath);
            ASSERT_TRUE(fifo->made());
            break;
        case Form::OverOneMiB:
            writeBytes(QStringLiteral("database.key"), c.keyFile);
            ASSERT_TRUE(QFile(keyPath).resize((qint64(1) << 20) + 1));
            break;
        case Form::LinkToNothing: ASSERT_TRUE(QFile::link(file(QStringLiteral("gone.key")), keyPath)); break;
        }
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(std::string(c.what) + ", " + schools[i].name);
            DatabasePath = file(QString::fromLatin1(schools[i].name));
            QString err;
            const bool opens = c.opens[i] == 'y';
            EXPECT_EQ(OpenConnection(&err), opens);
            EXPECT_EQ(static_cast<bool>(MainConnection), opens);
            EXPECT_EQ(err.isEmpty(), opens) << qPrintable(err);
            if (MainConnection) {
                EXPECT_TRUE(MainConnection->healthy());
            }
        }
        if (fifo) {
            EXPECT_FALSE(fifo->fired()) << c.what << ": the open waited on the FIFO for a writer";
        }
    }
    QFile::remove(keyPath);
    QDir().rmdir(keyPath);
}

// The files beside the program (database.ini, database.key, the ini/ value
// files) are read bounded and never waited on: one over 1 MiB, or one that is
// no regular file (a FIFO, a folder), is one that cannot be read, at once;
// the program then does as with the file missing.
TEST_F(Connection, FilesBesideTheProgramAreReadBoundedAndNeverWaitedOn) {
    QDir().mkpath(file(QStringLiteral("ini")));
    const struct {
        const char* name;
        QByteArray content;  // what a good file of its kind holds, at its end
        std::function<QString()> read;  // what the program reads from it
        QString good;                   // ... from a good file; from any other, nothing
    } files[] = {
        {"database.ini", "/srv/sekolah/absen.accdb\r\n",
         [] {
             DatabasePath.clear();
             ReadDatabaseIni();
             return DatabasePath;
         },
         QStringLiteral("/srv/sekolah/absen.accdb")},
        {"database.key", "accdb=kunci\n", [] { return QString::fromUtf8(ReadDatabaseKeys().accdb); },
         QStringLiteral("kunci")},
        {"ini/SiswaKode", "S24\r\n", [] { return ReadIniValue(QStringLiteral("SiswaKode")); }, QStringLiteral("S24")},
    };
    enum class Form { OfSize, Fifo, Folder };
    const struct {
        const char* what;
        Form form;
        qint64 size;  // OfSize: line ends before the content, up to this size
        bool sparse;  // OfSize: zero bytes after the content instead
    } forms[] = {
        {"of exactly 1 MiB", Form::OfSize, qint64(1) << 20, false},
        {"of 1 MiB and a byte", Form::OfSize, (qint64(1) << 20) + 1, false},
        {"of 64 GiB, sparse", Form::OfSize, qint64(64) << 30, true},
        {"a FIFO no one writes", Form::Fifo, 0, false},
        {"a folder", Form::Folder, 0, false},
    };
    for (const auto& f : files) {
        const QString path = file(QString::fromLatin1(f.name));
        for (const auto& form : forms) {
            SCOPED_TRACE(std::string(f.name) + " " + form.what);
            QFile::remove(path);
            QDir().rmdir(path);
            std::optional<FifoWatch> fifo;
            if (form.form == Form::OfSize) {
                writeBytes(QString::fromLatin1(f.name),
                           form.sparse ? f.content : QByteArray(form.size - f.content.size(), '\n') + f.content);
                QFile grown(path);
                ASSERT_TRUE(grown.resize(form.size));
            } else if (form.form == Form::Fifo) {
                fifo.emplace(path);
                ASSERT_TRUE(fifo->made());
            } else {
                ASSERT_TRUE(QDir().mkpath(path));
            }
            const bool readable = form.form == Form::OfSize && form.size <= (qint64(1) << 20);
            EXPECT_EQ(f.read(), readable ? f.good : QString());
            if (fifo) {
                EXPECT_FALSE(fifo->fired()) << "the read waited on the FIFO for a writer";
            }
        }
        QFile::remove(path);
        QDir().rmdir(path);
    }
    // The school's maker reads database.key as the program does.
    {
        FifoWatch fifo(file(QStringLiteral("database.key")));
        ASSERT_TRUE(fifo.made());
        const DatabaseKeyFile key = ReadDatabaseKeyFile();
        EXPECT_EQ(key.state, DatabaseKeyFile::State::Unreadable);
        EXPECT_EQ(key.why, "it is not a file");
        EXPECT_FALSE(fifo.fired());
    }
}

TEST_F(Connection, AnOpenConnectionIsKeptWhileNothingChanged) {
    makeDatabase(QStringLiteral("one.accdb"));
    const Database* first = MainConnection.get();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(MainConnection.get(), first);

    // Another path takes effect at the next open.
    ASSERT_TRUE(Database::create(file(QStringLiteral("two.accdb")), QByteArray()));
    DatabasePath = file(QStringLiteral("two.accdb"));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(MainConnection->path(), file(QStringLiteral("two.accdb")));

    // So do changed keys: the unencrypted file no longer opens with a key.
    writeBytes(QStringLiteral("database.key"), "mdb=dua kata\naccdb=kunci\n");
    EXPECT_FALSE(OpenConnection());

    // A file that went away is not kept open.
    QFile::remove(file(QStringLiteral("database.key")));
    ASSERT_TRUE(OpenConnection());
    QFile::remove(file(QStringLiteral("two.accdb")));
    EXPECT_FALSE(OpenConnection());
    EXPECT_FALSE(MainConnection);
    EXPECT_FALSE(QFile::exists(file(QStringLiteral("two.accdb"))));
}

}  // namespace
