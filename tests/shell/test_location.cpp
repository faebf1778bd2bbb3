// The database-location window, driven as a user does.
#include "startup_fixture.h"

#include "platform/CandyButton.h"
#include "core/Schema.h"
#include "platform/FileDialog.h"
#include "support/RealX.h"

class Location : public StartupTest {
protected:
    // Returns the window that ShowDatabaseLocationWindow left loaded, so a test can keep it or
    // delete it when it is done.
    FrmLokasiDatabase* open() {
        ShowDatabaseLocationWindow();
        return FrmLokasiDatabase::loaded();
    }
    // The path box is looked up again on each call through loaded(), since a test may delete one
    // window and open another between calls.
    QLineEdit* box() const { return FrmLokasiDatabase::loaded()->findChild<QLineEdit*>("TxtLokasi"); }
    // After the click, settle() runs the work the click queued (closing, restarting, opening the
    // login) before the test checks its results.
    void click(const char* name) {
        QTest::mouseClick(FrmLokasiDatabase::loaded()->findChild<CandyButton*>(name), Qt::LeftButton);
        settle();
    }
    // Clearing first makes the typed text replace the path the window shows on opening, which it
    // reads from database.ini.
    void typePath(const QString& path) {
        box()->clear();
        typeText(box(), path);
    }
};

// Each path fails in its own way: a missing file, a folder with the extension, a text file, a
// database made with another key, blanks only, and a name with a semicolon.
TEST_F(Location, APathThatCannotBeOpenedWarnsRestartsAndKeepsDatabaseIni) {
    makeDatabase("school.accdb");
    Database::create(file("other.accdb"), "another key");
    writeFile("notes.txt", "not a database\r\n");
    QDir(folder()).mkdir("folder.accdb");
    // The database.ini bytes and the folder listing are taken once, so each attempt can be checked
    // for writing nothing and creating nothing.
    const QByteArray ini = bytes(file("database.ini"));
    const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& path : {file("missing.accdb"), file("folder.accdb"), file("notes.txt"), file("other.accdb"),
                                QString("   "), file("x;y.accdb")}) {
        SCOPED_TRACE(qPrintable(path));
        messages.clear();
        // Both counters are assigned through their returned references, so each path starts at
        // zero and must restart once and exit once.
        restartCount() = exitCount() = 0;
        open();
        typePath(path);
        click("CmdOK");
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !         ");
        EXPECT_EQ(messages.shown()[0].title, "Koneksi Gagal");
        EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(restartCount(), 1);
        EXPECT_EQ(exitCount(), 1);
        // A failed path leaves database.ini byte for byte as it was.
        EXPECT_EQ(bytes(file("database.ini")), ini);
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_FALSE(FrmLogin::loaded());
        // Deleting the window lets the next open() build a fresh one for the next path.
        delete FrmLokasiDatabase::loaded();
    }
}

TEST_F(Location, AGoodPathIsTrimmedStoredAndLeadsToTheLogin) {
    makeDatabase("old.accdb");
    // The open connection is dropped before the new file is made; DatabasePath points at it just
    // long enough for RepairAllTables and addUser to fill it, then goes back to old.accdb.
    MainConnection.reset();
    Database::create(file("new school.accdb"), QByteArray());
    DatabasePath = file("new school.accdb");
    RepairAllTables();
    addUser("budi", "b");
    DatabasePath = file("old.accdb");
    open();
    EXPECT_EQ(box()->text(), file("old.accdb"));  // read from database.ini
    // Two blanks on each side; the stored path and DatabasePath must have them trimmed.
    typePath("  " + file("new school.accdb") + "  ");
    click("CmdOK");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(DatabasePath, file("new school.accdb"));
    // database.ini holds the path in the local file-name encoding, ended by CRLF.
    EXPECT_EQ(bytes(file("database.ini")), QFile::encodeName(file("new school.accdb")) + "\r\n");
    EXPECT_FALSE(FrmLokasiDatabase::loaded());
    ASSERT_TRUE(FrmLogin::loaded());
    EXPECT_TRUE(FrmLogin::loaded()->isVisible());
    EXPECT_EQ(FrmLogin::loaded()->findChild<QComboBox*>("TxtNama")->currentText(), "budi");
    EXPECT_EQ(exitCount(), 0);
}

// A database with no users skips the login, and the ribbon offers all six areas, as on the
// first-run path.
TEST_F(Location, ANewDatabaseWithoutUsersOpensTheMainWindowWithEveryArea) {
    makeDatabase("old.accdb");
    MainConnection.reset();
    Database::create(file("empty.accdb"), QByteArray());
    open();
    typePath(file("empty.accdb"));
    click("CmdOK");
    ASSERT_TRUE(FrmUtama::loaded());
    EXPECT_TRUE(RunWithoutLogin);
    EXPECT_EQ(FrmUtama::loaded()->ribbon()->buttonIds().size(), 6);
    EXPECT_EQ(bytes(file("database.ini")), QFile::encodeName(file("empty.accdb")) + "\r\n");
}

TEST_F(Location, AnEmptyBoxAsksForALocationAndStays) {
    makeDatabase();
    const QByteArray ini = bytes(file("database.ini"));
    open();
    box()->clear();
    click("CmdOK");
    // The prompt has the product title as its caption, and the window stays open with no restart.
    EXPECT_EQ(messages.texts(), QStringList{"Please select the database location"});
    EXPECT_EQ(messages.shown()[0].title, "Tandara (KV509)");
    EXPECT_TRUE(FrmLokasiDatabase::loaded());
    EXPECT_EQ(bytes(file("database.ini")), ini);
    EXPECT_EQ(restartCount(), 0);
}

TEST_F(Location, CancelEndsAtOnceWritingNothingAndStartingNothing) {
    makeDatabase();
    // An executable backup program is present, so a cancel that ran backups would show up in
    // started().
    writeFile("DuplivaD.exe", "#!/bin/sh\n", true);
    const QByteArray ini = bytes(file("database.ini"));
    open();
    typePath(file("elsewhere.accdb"));
    click("CmdKeluar");
    // ends counts how often the program ended; Cancel ends it once.
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(FrmLokasiDatabase::loaded());
    EXPECT_EQ(bytes(file("database.ini")), ini);
    EXPECT_TRUE(started().isEmpty());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(Location, BrowseAsksForADatabaseFileAndACancelEmptiesTheBoxTheFirstTime) {
    makeDatabase();
    // The scripted dialogs answer in queue order: cancel, then picked.accdb, then cancel.
    ScriptedFileDialogs dialogs;
    dialogs.cancel();
    dialogs.choose(file("picked.accdb"));
    dialogs.cancel();
    open();
    EXPECT_FALSE(box()->text().isEmpty());
    click("CmdCari");
    // The first cancel empties the box that held the path from database.ini.
    EXPECT_EQ(box()->text(), "");
    click("CmdCari");
    EXPECT_EQ(box()->text(), file("picked.accdb"));
    click("CmdCari");  // a later cancel keeps the earlier choice
    EXPECT_EQ(box()->text(), file("picked.accdb"));
    ASSERT_EQ(dialogs.asked().size(), 3u);
    EXPECT_EQ(dialogs.asked()[0].title, "Lokasi File Database");
    EXPECT_EQ(dialogs.asked()[0].initialDir, folder());
    EXPECT_EQ(dialogs.asked()[0].filter, "File Database Access 2000-2007  (*.mdb, * accdb)|*.mdb;*.accdb");
}

TEST_F(Location, OpenedFromTheSettingsItClosesTheMainWindowWithItsClosing) {
    makeDatabase();
    addUser("budi", "b", {"Pengaturan"});
    writeFile("DuplivaD.exe", "#!/bin/sh\n", true);
    writeFile("DuplivaJ.exe", "#!/bin/sh\n", true);
    QPointer<QWidget> settings;
    WindowRegistry::add("pengaturan", [&settings](QWidget*) { return settings = new QWidget; });
    ShowLoginWindow();
    login("budi", "b");
    ASSERT_TRUE(FrmUtama::loaded());
    FrmUtama::loaded()->ACPRibbon1_ButtonClick("pengaturan", "PENGATURAN");
    ASSERT_TRUE(settings);
    QPointer<FrmUtama> main = FrmUtama::loaded();
    // Opening the location window closes the main window, and with it the settings window it held.
    open();
    settle();
    EXPECT_FALSE(FrmUtama::loaded());
    EXPECT_FALSE(main);
    EXPECT_FALSE(settings);
    EXPECT_EQ(started(), (QStringList{"DuplivaD.exe", "DuplivaJ.exe"}));
    ASSERT_TRUE(FrmLokasiDatabase::loaded());
    EXPECT_TRUE(FrmLokasiDatabase::loaded()->isVisible());
    // Ok with the same database: log in again.
    click("CmdOK");
    ASSERT_TRUE(FrmLogin::loaded());
    EXPECT_FALSE(FrmUtama::loaded());
    login("budi", "b");
    EXPECT_TRUE(FrmUtama::loaded());
    WindowRegistry::remove("pengaturan");
}

// A fixed dialog with a title and no boxes at all, as a window manager frames it.
class LocationRealX : public OnRealX<Location> {};

TEST_F(LocationRealX, TheWindowHasATitleAndNoBoxes) {
    FrmLokasiDatabase* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(RealX::show(w));
    // The window manager reports the frame as a dialog of fixed size.
    EXPECT_EQ(RealX::frame(w), (QStringList{"DIALOG", "fixed size"}));
    delete w;
}
