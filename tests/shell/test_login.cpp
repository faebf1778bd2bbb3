// The start-up road and the login window, driven as a user does.
#include "startup_fixture.h"

#include "support/FifoWatch.h"

#include <optional>

class Login : public StartupTest {};

// Start-up cases, one for each way the database named in database.ini cannot be opened.
TEST_F(Login, StartUpGoesToTheLocationWindowWhenTheDatabaseCannotBeOpened) {
    makeDatabase("school.accdb");
    Database::create(file("other.accdb"), "another key");
    writeFile("notes.txt", "not a database\r\n");
    QDir(folder()).mkdir("folder.accdb");
    const struct {
        // A null entry leaves database.ini absent for that case.
        const char* ini;  // the content of database.ini; null: no file
    } cases[] = {{nullptr}, {"missing.accdb\r\n"}, {"notes.txt\r\n"}, {"folder.accdb\r\n"}, {"other.accdb\r\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no database.ini");
        QFile::remove(file("database.ini"));
        // The name is trimmed, made into a full path and given a fresh CRLF; "notes.txt\r\n"
        // becomes file("notes.txt") followed by CRLF.
        if (c.ini) writeFile("database.ini", QFile::encodeName(file(QString::fromLatin1(c.ini).trimmed())) + "\r\n");
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The connection and the path are cleared so ConnectAtStartup begins from nothing, as a
        // real start does.
        MainConnection.reset();
        DatabasePath.clear();
        ConnectAtStartup();
        EXPECT_TRUE(FrmLokasiDatabase::loaded());
        EXPECT_TRUE(FrmLokasiDatabase::loaded() && FrmLokasiDatabase::loaded()->isVisible());
        EXPECT_FALSE(FrmLogin::loaded());
        EXPECT_FALSE(FrmUtama::loaded());
        // The start goes to the location window without showing any message.
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        delete FrmLokasiDatabase::loaded();
    }
}

// What a technician meets: a school laid unencrypted, then the installation's
// key put in place (for the other extension only, or its only line
// mistyped); or a database.ini or database.key that cannot be read (one of
// many gigabytes, a FIFO no one writes, a link to nothing). The start
// neither opens the school without its key nor waits nor ends: it asks for
// the location.
TEST_F(Login, StartUpGoesToTheLocationWindowWhenItsFilesCannotBeUsed) {
    makeDatabase("school.accdb");
    // keyed.accdb is made with the key "kunci"; school.accdb has none, and the two byte arrays are
    // ready-made database.ini contents.
    ASSERT_TRUE(Database::create(file("keyed.accdb"), "kunci"));
    const QByteArray school = QFile::encodeName(file("school.accdb")) + "\r\n";
    const QByteArray keyed = QFile::encodeName(file("keyed.accdb")) + "\r\n";
    // Form says how the unusable file is laid down: written text, text extended to a huge size, a
    // FIFO, or a dangling link.
    enum class Form { Text, Sparse, Fifo, LinkToNothing };
    const struct {
        const char* what;
        const char* name;  // the file that cannot be used
        Form form;
        QByteArray content;
        // An empty ini means no database.ini is written for that case.
        QByteArray ini;  // database.ini otherwise
    } cases[] = {
        {"the key put in place after an unencrypted school", "database.key", Form::Text, "accdb=kunci\n", school},
        {"the mdb key only, beside an unencrypted accdb school", "database.key", Form::Text, "mdb=kunci\n", school},
        {"a mistyped line only, beside an unencrypted school", "database.key", Form::Text, "acdb=kunci\n", school},
        {"database.key a link to nothing beside an unencrypted school", "database.key", Form::LinkToNothing, {},
         school},
        {"database.ini of 64 GiB", "database.ini", Form::Sparse, school, {}},
        {"database.ini a FIFO", "database.ini", Form::Fifo, {}, {}},
        {"database.key a FIFO before a keyed school", "database.key", Form::Fifo, {}, keyed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file("database.ini"));
        QFile::remove(file("database.key"));
        // The files left by the previous case were removed just above, so each case starts clean.
        if (!c.ini.isEmpty()) writeFile("database.ini", c.ini);
        std::optional<FifoWatch> fifo;
        if (c.form == Form::Fifo) {
            // FifoWatch makes a FIFO at the path, and made() tells whether that succeeded.
            fifo.emplace(file(c.name));
            ASSERT_TRUE(fifo->made());
        } else if (c.form == Form::LinkToNothing) {
            // This makes a symbolic link named c.name that points at gone.key, a file that does
            // not exist.
            ASSERT_TRUE(QFile::link(file("gone.key"), file(c.name)));
        } else {
            writeFile(c.name, c.content);
            if (c.form == Form::Sparse) {
                // qint64(64) << 30 is 68,719,476,736 bytes; the bytes past the written text read
                // as zeros.
                ASSERT_TRUE(QFile(file(c.name)).resize(qint64(64) << 30));
            }
        }
        MainConnection.reset();
        DatabasePath.clear();
        ConnectAtStartup();
        if (fifo) {
            // If fired() is true, the case fails: the start waited on the FIFO for a writer.
            EXPECT_FALSE(fifo->fired()) << "the start waited on the FIFO for a writer";
        }
        // No connection is left open, so the school is never opened without its key.
        EXPECT_FALSE(MainConnection);
        EXPECT_TRUE(FrmLokasiDatabase::loaded() && FrmLokasiDatabase::loaded()->isVisible());
        EXPECT_FALSE(FrmLogin::loaded());
        EXPECT_FALSE(FrmUtama::loaded());
        EXPECT_TRUE(messages.shown().empty());
        delete FrmLokasiDatabase::loaded();
    }
    // Removes whatever the last case left under the name database.key.
    QFile::remove(file("database.key"));
}

// The users come in table order, and the last one added (citra) is preselected.
TEST_F(Login, StartUpShowsTheLoginWithTheUsersInTableOrderAndTheLastPreselected) {
    makeDatabase();
    addUser("ani", "a");
    addUser("budi", "b");
    addUser("citra", "c");
    // Globals are reset first, so the settings checked below come from StartApplication itself.
    ResetGlobals();
    StartApplication();
    EXPECT_EQ(RibbonTheme, 2);
    EXPECT_EQ(BaseFormColor, "15790320");
    EXPECT_EQ(ProductTitle, "Tandara (KV509)");
    EXPECT_EQ(ReportHeader1, "");
    FrmLogin* w = FrmLogin::loaded();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(FrmUtama::loaded());
    auto* nama = w->findChild<QComboBox*>("TxtNama");
    QStringList items;
    for (int i = 0; i < nama->count(); ++i) items << nama->itemText(i);
    EXPECT_EQ(items, (QStringList{"ani", "budi", "citra"}));
    EXPECT_EQ(nama->currentText(), "citra");
    EXPECT_FALSE(RunWithoutLogin);
}

TEST_F(Login, WithoutUsersTheMainWindowOpensAtOnceWithEveryArea) {
    // One pass uses an empty MasterUser table and the other has no MasterUser table at all; both
    // count as having no users.
    for (bool withTable : {true, false}) {
        SCOPED_TRACE(withTable ? "empty MasterUser" : "no MasterUser table");
        MainConnection.reset();
        // The file is removed and made again, so each pass starts from a new database.
        QFile::remove(file("data.accdb"));
        makeDatabase("data.accdb", withTable);
        ConnectAtStartup();
        settle();
        FrmUtama* main = FrmUtama::loaded();
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(RunWithoutLogin);
        EXPECT_EQ(CurrentUserName, "");
        EXPECT_TRUE(!FrmLogin::loaded() || !FrmLogin::loaded()->isVisible());
        // Without a login the ribbon offers every area, in this fixed order.
        EXPECT_EQ(main->ribbon()->buttonIds(),
                  (QStringList{"rubahpassword", "Siswa", "Libur", "PresensiBulan", "Presensi", "pengaturan"}));
        delete main;
        // Cleared so that the second pass shows the start setting it again.
        RunWithoutLogin = false;
    }
}

TEST_F(Login, AUserTableThatCannotBeReadIsNoEmptyTable) {
    makeDatabase("data.accdb", false);
    // Only a Kode column exists, so reading user names fails; a failed read must not be taken as
    // an empty table.
    ASSERT_TRUE(db().exec("CREATE TABLE MasterUser (Kode TEXT)").ok());  // no Nama column: the query fails
    ShowLoginWindow();
    EXPECT_FALSE(FrmUtama::loaded());
    EXPECT_FALSE(RunWithoutLogin);
    ASSERT_TRUE(FrmLogin::loaded());
    EXPECT_TRUE(FrmLogin::loaded()->isVisible());
}

// A path to a missing database at login gives an empty name list and a failed login, not a first
// run.
TEST_F(Login, AnUnreachableDatabaseAtLoginIsNoFirstRun) {
    makeDatabase();
    DatabasePath = file("gone.accdb");
    MainConnection.reset();
    ShowLoginWindow();
    FrmLogin* w = FrmLogin::loaded();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_FALSE(FrmUtama::loaded());
    EXPECT_FALSE(RunWithoutLogin);
    EXPECT_EQ(w->findChild<QComboBox*>("TxtNama")->count(), 0);
    login("budi", "");
    EXPECT_EQ(messages.texts(), QStringList{"         Kombinasi Nama dan Password Salah        "});
    EXPECT_FALSE(FrmUtama::loaded());
    // Failing to connect does not create the missing file.
    EXPECT_FALSE(QFileInfo::exists(file("gone.accdb")));
}

TEST_F(Login, TheRightNameInAnyCaseAndTheExactPasswordLogIn) {
    makeDatabase();
    addUser("ani", "x");
    addUser("budi", "Rahasia 1", {"Siswa"});
    // With two rows named budi, only the first row's password logs in.
    addUser("budi", "second");  // a second row with the same name is never reached
    addUser("a'b\"c%;d", "q");
    ShowLoginWindow();
    login("BUDI", "Rahasia 1");
    ASSERT_TRUE(FrmUtama::loaded());
    // The stored name is kept as the current user, even though it was typed in capitals.
    EXPECT_EQ(CurrentUserName, "budi");
    EXPECT_FALSE(RunWithoutLogin);
    EXPECT_FALSE(FrmLogin::loaded());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(FrmUtama::loaded()->isEnabled());
}

TEST_F(Login, ANameWithQuotesPercentAndSemicolonIsJustAName) {
    makeDatabase();
    addUser("budi", "b");
    // The quotes, percent sign and semicolon in this name are taken only as characters of the
    // name.
    addUser("a'b\"c%;d", "q");
    ShowLoginWindow();
    login("a'b\"c%;d", "q");
    ASSERT_TRUE(FrmUtama::loaded());
    EXPECT_EQ(CurrentUserName, "a'b\"c%;d");
}

TEST_F(Login, BadNamesAndPasswordsLogNobodyInAndWriteNothing) {
    makeDatabase();
    addUser("budi", "Rahasia");
    addUser("Ésa", "e");
    // A null QVariant stores no password for kosong.
    addUser("kosong", QVariant());  // no stored password
    // The leading and trailing blanks are part of the expected message texts.
    const QString fail = "         Kombinasi Nama dan Password Salah        ";
    const QString empty = "        Isikan Username Anda         ";
    const struct {
        const char* name;
        const char* password;
        QString message;
    } cases[] = {
        {"budi", "rahasia", fail},         // password in another case
        {"budi", "Rahasia ", fail},        // a blank counts
        {"budi ", "Rahasia", fail},        // a trailing blank in the name
        {"badu", "Rahasia", fail},         // unknown name
        {"   ", "Rahasia", empty},          // a name of blanks: no query
        {"", "", empty},
        {"%", "Rahasia", fail},
        {"budi' OR '1'='1", "x", fail},
        {"budi\"", "Rahasia", fail},
        {"budi;", "Rahasia", fail},
        {"ésa", "e", fail},                 // letters outside ASCII keep their case
        {"Ésa", "E", fail},
        {"kosong", "x", fail},              // no stored password: only an empty box
    };
    // The database file's bytes are taken first, so failed logins can be shown to write nothing.
    const QByteArray before = bytes(file("data.accdb"));
    ShowLoginWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        login(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(messages.texts(), QStringList{c.message});
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].title, "Tandara (KV509)");
        EXPECT_EQ(CurrentUserName, "");
        EXPECT_FALSE(FrmUtama::loaded());
        ASSERT_TRUE(FrmLogin::loaded());
        // Both boxes keep their text.
        EXPECT_EQ(FrmLogin::loaded()->findChild<QLineEdit*>("TxtPassword")->text(), QString::fromUtf8(c.password));
        EXPECT_EQ(FrmLogin::loaded()->findChild<QComboBox*>("TxtNama")->currentText(), QString::fromUtf8(c.name));
    }
    EXPECT_EQ(bytes(file("data.accdb")), before);
    // Many failures change nothing: the right one still logs in.
    login("Ésa", "e");
    EXPECT_TRUE(FrmUtama::loaded());
    EXPECT_EQ(CurrentUserName, "Ésa");
}

TEST_F(Login, AUserWithoutStoredPasswordLogsInWithAnEmptyBox) {
    makeDatabase();
    addUser("kosong", QVariant());
    addUser("budi", "b");
    ShowLoginWindow();
    // A user with no stored password logs in only with an empty box; the case kosong with "x"
    // fails.
    login("kosong", "");
    EXPECT_TRUE(FrmUtama::loaded());
    EXPECT_EQ(CurrentUserName, "kosong");
}

TEST_F(Login, EnterInTheNameBoxDoesNothingAndAPickedNameMovesToThePassword) {
    makeDatabase();
    addUser("ani", "a");
    addUser("budi", "b");
    ShowLoginWindow();
    FrmLogin* w = FrmLogin::loaded();
    auto* nama = w->findChild<QComboBox*>("TxtNama");
    auto* pass = w->findChild<QLineEdit*>("TxtPassword");
    // A password is typed first, so an Enter in the name box would have something to submit;
    // nothing must happen.
    typeText(pass, "a");
    nama->lineEdit()->setFocus();
    QTest::keyClick(nama->lineEdit(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(FrmUtama::loaded());
    // Enter adds no new item to the name list.
    EXPECT_EQ(nama->count(), 2);  // nothing added to the list
    // The login button does what Enter in the password box does.
    nama->setCurrentIndex(0);
    QTest::mouseClick(w->findChild<QPushButton*>("CmdLogin"), Qt::LeftButton);
    settle();
    EXPECT_EQ(CurrentUserName, "ani");
}

// CmdBatal starts only backup programs from the two recognised names, and only if they are
// executable, then ends the program.
TEST_F(Login, KeluarStartsTheTwoBackupProgramsThatExistAndEnds) {
    makeDatabase();
    addUser("budi", "b");
    writeFile("DuplivaD.exe", "#!/bin/sh\nexit 0\n", true);
    // Without the exec bit, DuplivaE.exe is skipped, and DuplivaF.exe is never one of the two
    // names.
    writeFile("DuplivaE.exe", "not executable\n");  // no exec bit: skipped
    writeFile("DuplivaF.exe", "#!/bin/sh\nexit 0\n", true);  // not one of the two
    ShowLoginWindow();
    QTest::mouseClick(FrmLogin::loaded()->findChild<QPushButton*>("CmdBatal"), Qt::LeftButton);
    EXPECT_EQ(started(), QStringList{"DuplivaD.exe"});
    ASSERT_FALSE(Shell::recorded().empty());
    // The recorded launch target is the program's full path in the folder.
    EXPECT_EQ(Shell::recorded()[0].target, file("DuplivaD.exe"));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(FrmUtama::loaded());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Login, BackupProgramsThatFailToStartAreIgnored) {
    makeDatabase();
    addUser("budi", "b");
    // With recording off, the programs really run: DuplivaD.exe fails to start, and DuplivaE.exe
    // runs and exits with code 3.
    Shell::setRecording(false);
    writeFile("DuplivaD.exe", "\x7f" "ELF broken", true);  // may be run, cannot start
    writeFile("DuplivaE.exe", "#!/bin/sh\necho ran > started.txt\nexit 3\n", true);
    ShowLoginWindow();
    QTest::mouseClick(FrmLogin::loaded()->findChild<QPushButton*>("CmdBatal"), Qt::LeftButton);
    Shell::setRecording(true);
    // Neither the failed start nor the exit code 3 stops the program from ending once.
    EXPECT_EQ(ends, 1);
    // The program started beside the failed one runs; the bound only limits a hang.
    EXPECT_TRUE(AwaitThat([this] { return QFileInfo::exists(file("started.txt")); }, "DuplivaE.exe wrote started.txt"));
    EXPECT_TRUE(QFileInfo::exists(file("started.txt")));
}
