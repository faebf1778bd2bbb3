// The main window: its ribbon by the user's rights, the title rule, the
// ribbon's dispatch, the home screen and closing.
#include "startup_fixture.h"

#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "shell/FrmMuka.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <optional>

class MainWindow : public StartupTest {
protected:
    // Returns the main window, or null if the login did not open it.
    FrmUtama* loginAs(const QString& name, const char* password) {
        ShowLoginWindow();
        login(name, QString::fromUtf8(password));
        return FrmUtama::loaded();
    }
    // The main window on the first-run path (no user).
    FrmUtama* firstRun() {
        // With no user in the database, ShowLoginWindow goes straight to the main window; settle()
        // lets it finish showing.
        ShowLoginWindow();
        settle();
        return FrmUtama::loaded();
    }
    void setTitleBar(const QVariant& title) {
        // The title is bound as a parameter, so text with quotes or markup needs no escaping.
        db().exec("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('TitleBar', 'TitleBar', ?)", {title});
    }
    QLabel* label(const char* name) const { return FrmUtama::loaded()->home()->findChild<QLabel*>(name); }
};

TEST_F(MainWindow, TheRibbonOffersExactlyTheAreasTheUserMayEnter) {
    makeDatabase();
    addUser("none", "p");
    // SiswaA and LiburB are not area names, so they add no button.
    addUser("kasir", "p", {"Presensi", "Pengaturan", "SiswaA", "LiburB"});
    addUser("guru", "p", {"Siswa", "Libur", "PresensiBulan", "Presensi"});
    addUser("admin", "p", {"Siswa", "Libur", "PresensiBulan", "Presensi", "Pengaturan"});
    addUser("gone", "p", {"Siswa"});
    const struct {
        const char* name;
        QStringList ids;
    } cases[] = {
        {"none", {"rubahpassword"}},
        {"kasir", {"rubahpassword", "Presensi", "pengaturan"}},
        {"guru", {"rubahpassword", "Siswa", "Libur", "PresensiBulan", "Presensi"}},
        {"ADMIN", {"rubahpassword", "Siswa", "Libur", "PresensiBulan", "Presensi", "pengaturan"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrmUtama* main = loginAs(QString::fromLatin1(c.name), "p");
        ASSERT_TRUE(main);
        EXPECT_EQ(main->ribbon()->buttonIds(), c.ids);
        // The Presensi button is visible for every user, whatever their rights.
        EXPECT_TRUE(main->findChild<CandyButton*>("CmdPresensi")->isVisible());
        EXPECT_EQ(main->ribbon()->tabCaptions(), (QStringList{"MENU", " > "}));
        delete main;
    }
    // The Part's example: Presensi and Pengaturan only.
    FrmUtama* main = loginAs("kasir", "p");
    // Captions go by category: category 1 is empty for kasir, category 2 holds Presensi, and
    // category 3 holds Password and PENGATURAN.
    EXPECT_EQ(main->ribbon()->buttonsOfCategory("1"), QStringList{});
    EXPECT_EQ(main->ribbon()->buttonsOfCategory("2"), QStringList{"Presensi"});
    EXPECT_EQ(main->ribbon()->buttonsOfCategory("3"), (QStringList{"Password", "PENGATURAN"}));
    delete main;
    // A user whose row has gone since the login sees only Password.
    ShowLoginWindow();
    db().exec("DELETE FROM MasterUser WHERE Nama = 'gone'");
    // The session is set up as if gone had logged in before the row was deleted.
    CurrentUserName = "gone";
    CurrentUserKode = "gone";
    RunWithoutLogin = false;
    EXPECT_EQ(ShowMainWindow()->ribbon()->buttonIds(), QStringList{"rubahpassword"});
}

TEST_F(MainWindow, TheTitleRule) {
    makeDatabase();
    const struct {
        QVariant stored;     // TitleBar Nilai01; invalid: no row
        const char* judul;   // Judul.ini; null: no file
        const char* title;
    } cases[] = {
        {QVariant(), nullptr, "Tandara (KV509)"},
        {"AB", nullptr, "Tandara (KV509)"},
        {"SMA", nullptr, "SMA"},
        {QVariant(QMetaType(QMetaType::QString)), "ABC\r\n", "ABC "},
        {QVariant(), "AB\r\n", "Tandara (KV509)"},
        {QVariant(), "AB", "Tandara (KV509)"},
        {QVariant(), "SMA Negeri\r\nKota\r\n", "SMA Negeri Kota "},
        {"AB", "Judul\n", "Judul "},
        {"SMA 1\r\nBaru", "Judul\r\n", "SMA 1 Baru"},
        {"<b>Sekolah</b>", nullptr, "<b>Sekolah</b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case starts with no Pengaturan rows and no Judul.ini.
        db().exec("DELETE FROM Pengaturan");
        if (c.stored.isValid()) setTitleBar(c.stored);
        QFile::remove(file("Judul.ini"));
        if (c.judul) writeFile("Judul.ini", c.judul);
        // RunWithoutLogin lets ShowMainWindow open without a logged-in user.
        RunWithoutLogin = true;
        FrmUtama* main = ShowMainWindow();
        EXPECT_EQ(WindowTitle, QString::fromUtf8(c.title));
        EXPECT_EQ(main->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(label("TxtJudul")->text(), QString::fromUtf8(c.title));
        // Plain text makes the label show "<b>Sekolah</b>" as written.
        EXPECT_EQ(label("TxtJudul")->textFormat(), Qt::PlainText);
        delete main;
    }
}

namespace {
// Bytes this process has read through read calls so far (Linux counts them).
qint64 bytesReadByThisProcess() {
    // The rchar line of /proc/self/io counts bytes passed through read calls; -1 means the count
    // cannot be had.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}
}  // namespace

// A Judul.ini of many megabytes gives the title of its first lines, cut to a
// title's length, and is read only as far as that needs.
TEST_F(MainWindow, AHugeJudulIniGivesItsFirstLinesAsTheTitleAndIsNotReadWhole) {
    makeDatabase();
    // Line ends are mixed; each line adds its text and one blank to the title.
    QByteArray content = "SMA Negeri 1 Harapan Bangsa\r\nJl. Merdeka 17\nKota Baru\r\n";
    QString expected = QStringLiteral("SMA Negeri 1 Harapan Bangsa Jl. Merdeka 17 Kota Baru ");
    // Lines are appended until the file reaches 16 MiB; the expected title grows only until it
    // reaches kTitleMaxLength.
    for (int i = 0; content.size() < 16 * 1024 * 1024; ++i) {
        // The line ends in the UTF-8 bytes of é and €, so the title must decode the file as UTF-8.
        const QByteArray line = "Baris " + QByteArray::number(i) + " \xC3\xA9\xE2\x82\xAC\r\n";  // é€
        content += line;
        if (expected.size() < kTitleMaxLength) expected += QStringLiteral("Baris %1 é€ ").arg(i);
    }
    // Cutting to kTitleMaxLength can end the title in the middle of a line.
    expected.truncate(kTitleMaxLength);
    writeFile("Judul.ini", content);
    RunWithoutLogin = true;

    const qint64 before = bytesReadByThisProcess();
    ASSERT_GE(before, 0) << "/proc/self/io cannot be read";
    const QString title = ComposeWindowTitle();
    // Only ComposeWindowTitle runs between the two counts, so read covers the title alone.
    const qint64 read = bytesReadByThisProcess() - before;
    EXPECT_EQ(title, expected);
    // Less than 256 KiB of the 16 MiB file may be read.
    EXPECT_LT(read, 256 * 1024) << "of a file of " << content.size() << " bytes";

    FrmUtama* main = ShowMainWindow();
    EXPECT_EQ(WindowTitle, expected);
    EXPECT_EQ(main->windowTitle(), expected);
    EXPECT_EQ(label("TxtJudul")->text(), expected);
    delete main;
}

TEST_F(MainWindow, RibbonButtonsBringTheirWindowForwardCreatedOnce) {
    makeDatabase();
    int made = 0;
    QPointer<QWidget> siswa;
    // The factory counts how many windows it builds and checks that the main window is passed as
    // owner.
    WindowRegistry::add("Siswa", [&](QWidget* owner) {
        ++made;
        EXPECT_EQ(owner, FrmUtama::loaded());
        siswa = new QWidget;
        siswa->setObjectName("AaSiswa");
        return siswa.data();
    });
    // Libur is left unregistered, so its button must do nothing later in the test.
    WindowRegistry::remove("Libur");
    FrmUtama* main = firstRun();
    ASSERT_TRUE(main);
    QTest::mouseClick(main->ribbon()->button("Siswa"), Qt::LeftButton);
    QTest::mouseClick(main->ribbon()->button("Siswa"), Qt::LeftButton);
    // Two clicks build the window only once.
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(siswa);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), siswa.data());
    EXPECT_TRUE(main->mdiArea()->activeSubWindow()->isMaximized());
    // The home screen comes forward; the list is brought back, not made again.
    main->showHome();
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), main->home());
    main->ACPRibbon1_ButtonClick("siswa", "Siswa");  // ids are compared with letter case
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), main->home());
    main->ACPRibbon1_ButtonClick("Siswa", "Siswa");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), siswa.data());
    // A window that hides itself hides its frame; the ribbon brings it back.
    siswa->hide();
    // Index 1 is the Siswa frame; the home screen's frame comes first.
    EXPECT_FALSE(main->mdiArea()->subWindowList()[1]->isVisible());
    main->ACPRibbon1_ButtonClick("Siswa", "Siswa");
    EXPECT_TRUE(siswa->isVisible());
    EXPECT_EQ(main->mdiArea()->activeSubWindow()->widget(), siswa.data());
    EXPECT_EQ(made, 1);
    // A window that unloads itself takes its frame along; the next click makes it anew.
    siswa->deleteLater();
    // settle() carries out deleteLater, and the frame goes with the widget.
    settle();
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 1);
    main->ACPRibbon1_ButtonClick("Siswa", "Siswa");
    EXPECT_EQ(made, 2);
    // A button whose window is not registered does nothing.
    QTest::mouseClick(main->ribbon()->button("Libur"), Qt::LeftButton);
    // Only the home screen and the new Siswa frame remain.
    EXPECT_EQ(main->mdiArea()->subWindowList().size(), 2);
    WindowRegistry::remove("Siswa");
}

TEST_F(MainWindow, PresensiOpensOneScanWindowWithoutOwnerThatOutlivesTheMainWindow) {
    makeDatabase();
    int made = 0;
    QPointer<QWidget> scan;
    WindowRegistry::add("PRESENSI", [&](QWidget* owner) {
        ++made;
        // The scan window is built with no owner, so closing the main window does not take it
        // along.
        EXPECT_EQ(owner, nullptr);
        return (scan = new QWidget).data();
    });
    FrmUtama* main = firstRun();
    auto* button = main->findChild<CandyButton*>("CmdPresensi");
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(made, 1);
    ASSERT_TRUE(scan);
    EXPECT_TRUE(scan->isVisible());
    EXPECT_EQ(scan->parentWidget(), nullptr);
    main->close();
    settle();
    EXPECT_FALSE(FrmUtama::loaded());
    EXPECT_TRUE(scan && scan->isVisible());
    WindowRegistry::remove("PRESENSI");
}

TEST_F(MainWindow, ClosingStartsTheBackupProgramsThatExistInOrderAndClosesTheChildren) {
    makeDatabase();
    // They are written out of order; closing must start them sorted as D, F, J.
    for (const char* f : {"DuplivaJ.exe", "DuplivaD.exe", "DuplivaF.exe"}) writeFile(f, "#!/bin/sh\n", true);
    // DuplivaE.exe has no exec bit and DuplivaG.exe is a folder, so neither is started.
    writeFile("DuplivaE.exe", "#!/bin/sh\n");  // may not be run
    QDir(folder()).mkdir("DuplivaG.exe");
    QPointer<QWidget> child;
    WindowRegistry::add("pengaturan", [&](QWidget*) { return (child = new QWidget).data(); });
    FrmUtama* main = firstRun();
    main->ACPRibbon1_ButtonClick("pengaturan", "PENGATURAN");
    QPointer<FrmMuka> home = main->home();
    ASSERT_TRUE(child && home);
    // Cleared so that only the launches caused by closing are recorded.
    Shell::clearRecorded();
    EXPECT_TRUE(main->close());
    settle();
    EXPECT_EQ(started(), (QStringList{"DuplivaD.exe", "DuplivaF.exe", "DuplivaJ.exe"}));
    // Every backup program is started without arguments.
    for (const auto& r : Shell::recorded()) EXPECT_TRUE(r.args.isEmpty());
    EXPECT_FALSE(child);
    EXPECT_FALSE(home);
    EXPECT_FALSE(FrmUtama::loaded());
    // MainHost no longer holds a window after the close.
    EXPECT_EQ(MainHost::window(), nullptr);
    WindowRegistry::remove("pengaturan");
}

TEST_F(MainWindow, TheHomeScreenCannotBeClosedByItself) {
    makeDatabase();
    FrmUtama* main = firstRun();
    QPointer<FrmMuka> home = main->home();
    // The home screen refuses its own close, and also survives closeAllSubWindows.
    EXPECT_FALSE(home->close());
    main->mdiArea()->closeAllSubWindows();
    settle();
    EXPECT_TRUE(home);
}

TEST_F(MainWindow, TheHomeClockTicksEveryHalfSecondOnTheProgramsClock) {
    makeDatabase();
    Clock::set(QDateTime(QDate(2026, 12, 14), QTime(9, 5, 59)));
    // The clock is hidden until the timer's first tick, however late it comes.
    std::optional<bool> shownBeforeTheTick;
    // The callback runs before TimerJam's first tick and records whether the clock label was
    // already showing.
    const BeforeTheFirstTick watch("TimerJam", [&](QObject* timer) {
        shownBeforeTheTick = !timer->parent()->findChild<QLabel*>("LblLihatSekarang")->isHidden();
    });
    FrmUtama* main = firstRun();
    QLabel* clock = label("LblLihatSekarang");
    ASSERT_TRUE(clock);
    QTimer* timer = main->home()->findChild<QTimer*>("TimerJam");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 500);
    ASSERT_TRUE(AwaitTick(timer));
    // The label stays hidden until the first tick.
    EXPECT_EQ(shownBeforeTheTick, std::optional<bool>(false));
    EXPECT_TRUE(clock->isVisible());
    // At 09:05:59 the clock shows 09:05; after Clock::advance(1000) it is 09:06:00 and shows
    // 09:06.
    EXPECT_EQ(clock->text(), "Senin, 14-12-2026 09:05");
    // The next tick shows the program's clock as it is then.
    Clock::advance(1000);
    ASSERT_TRUE(AwaitTick(timer));
    EXPECT_EQ(clock->text(), "Senin, 14-12-2026 09:06");
    EXPECT_EQ(clock->textFormat(), Qt::PlainText);
    // The clock stays flush with the right edge as the window changes size.
    main->home()->resize(700, 500);
    EXPECT_EQ(clock->geometry().right() + 1, 700);
    // The clock keeps y = 16 from the top.
    EXPECT_EQ(clock->y(), 16);
}

TEST_F(MainWindow, TheHomeScreenLaysOutTitleBoxAndWallpaper) {
    makeDatabase();
    FrmUtama* main = firstRun();
    FrmMuka* home = main->home();
    EXPECT_FALSE(label("Image1")->isVisible());  // no wallpaper.jpg
    home->resize(800, 600);
    QLabel* title = label("TxtJudul");
    QLabel* box = label("imgKotak");
    // For a title 300 wide, this is 800/6 = 133, and (800 − 433)/2 = 183 gives left.
    const int left = (800 - (800 / 6 + title->width())) / 2;
    EXPECT_EQ(title->x(), left);
    EXPECT_EQ(title->y(), (600 - title->height()) / 2);
    // The box's middle sits on the title's left edge.
    EXPECT_EQ(box->x(), left - box->width() / 2);
    EXPECT_EQ(box->y(), (600 - box->height()) / 2);
    EXPECT_EQ(box->size(), QSize(169, 161));
    delete main;

    QImage wallpaper(64, 48, QImage::Format_RGB32);
    wallpaper.fill(Qt::darkBlue);
    // A real JPEG is written, so the wallpaper can load.
    ASSERT_TRUE(wallpaper.save(file("wallpaper.jpg")));
    main = firstRun();
    main->home()->resize(640, 480);
    EXPECT_TRUE(label("Image1")->isVisible());
    // The wallpaper is stretched to cover the whole home screen.
    EXPECT_EQ(label("Image1")->geometry(), QRect(0, 0, 640, 480));
    delete main;
    // A file that cannot be decoded as a picture hides the wallpaper, just as a missing file does.
    writeFile("wallpaper.jpg", "not a picture");
    main = firstRun();
    EXPECT_FALSE(label("Image1")->isVisible());
}
