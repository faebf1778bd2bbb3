// The student list AaSiswa as a user meets it: the first fill, the filter
// combos, the search box, the rights, deleting and closing.
#include "test_list_support.h"

#include "core/Schema.h"
#include "support/StationClient.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <optional>
#include <sqlcipher/sqlite3.h>

class StudentList : public StudentWindowTest {};

TEST_F(StudentList, FirstFillListsEveryStudentWithACodeInCodeOrder) {
    addStudent({"S003", "Cici", QVariant(), "IPS", QVariant(), "2024", "3"});
    addStudent("S001", "Ani");
    addStudent("s002", "Budi");
    addStudent({"", "Tanpa kode", "X-1", "", "", "", ""});
    openList();
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(shownColumn(1), (QStringList{"S001", "s002", "S003"}));  // letter case ignored in the order
    EXPECT_EQ(lv()->rows()[2], (QStringList{"3", "S003", "Cici", "", "IPS", "", "2024", "3"}));  // Null: empty cell
    EXPECT_EQ(lv()->headers(),
              (QStringList{"No", "Kode/NISN", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    EXPECT_EQ(list->findChild<QLabel*>("TxtJudul")->text(), "SISWA");
}

TEST_F(StudentList, AnEmptyRegisterOrAFilterWithoutHitsShowsTenBlankRows) {
    openList();
    ASSERT_EQ(lv()->rowCount(), 10);
    for (const QStringList& row : lv()->rows()) EXPECT_EQ(row.join(""), "");
}

TEST_F(StudentList, FilterTextsApplyAsTypedUnlessTheyReadSemua) {
    addStudent("S1", "Ani", "X-1");
    addStudent("S2", "Budi", "x-1");
    addStudent("S3", "Cici", " X-1");
    addStudent("S4", "Dodi", "XI; '%_\"<");
    addStudent("S5", "Édith", "Kelas Ü");
    openList();
    const struct {
        QString text;
        QStringList codes;
    } cases[] = {
        {"SEMUA", {"S1", "S2", "S3", "S4", "S5"}},
        {"  semua  ", {"S1", "S2", "S3", "S4", "S5"}},
        {"X-1", {"S1", "S2"}},                 // the database's comparison ignores letter case
        {" X-1", {"S3"}},                       // blanks are part of the text
        {"XI; '%_\"<", {"S4"}},                 // a value, never part of the statement
        {"Kelas Ü", {"S5"}},
        {"X-%", {}},                            // no wildcards in a filter
        {"\tSEMUA", {}},                        // a tab is no blank: a filter on that text
    };
    for (const auto& c : cases) {
        combo("TxtKelas")->setEditText(c.text);
        QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
        QStringList codes = shownColumn(1);
        codes.removeAll("");
        EXPECT_EQ(codes, c.codes) << qPrintable(c.text);
        if (c.codes.isEmpty()) {
            EXPECT_EQ(lv()->rowCount(), 10);
        }
    }
}

TEST_F(StudentList, EnteringAFilterOffersItsValuesAndPickingOneRefills) {
    addStudent({"S1", "Ani", "X-1", "IPA", "SMA", "2024", "1"});
    addStudent({"S2", "Budi", "X-2", "IPS", "SMA", "2024", "2"});
    addStudent({"S3", "Cici", QVariant(), "IPS", "SMA", "2024", "3"});
    addStudent({"S4", "Dodi", "", "IPS", "SMA", "2024", "4"});
    openList();
    QComboBox* kelas = combo("TxtKelas");
    kelas->setEditText("X-1");
    focus(kelas);
    QStringList items;
    for (int i = 0; i < kelas->count(); ++i) items << kelas->itemText(i);
    items.sort();
    EXPECT_EQ(items, (QStringList{"", "SEMUA", "X-1", "X-2"}));  // a Null adds nothing, an empty text does
    EXPECT_EQ(kelas->currentText(), "SEMUA");
    EXPECT_EQ(lv()->rowCount(), 4);  // entering does not refill

    // Two filters, then the first one entered again: the list keeps both until a pick.
    combo("TxtJurusan")->setEditText("IPS");
    kelas->setEditText("X-2");
    QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(shownColumn(1), QStringList{"S2"});
    focus(kelas);
    EXPECT_EQ(kelas->currentText(), "SEMUA");
    EXPECT_EQ(shownColumn(1), QStringList{"S2"});
    emit kelas->activated(kelas->findText("SEMUA"));
    EXPECT_EQ(shownColumn(1), (QStringList{"S2", "S3", "S4"}));
}

TEST_F(StudentList, SearchMatchesTheJoinedFieldsAsTyped) {
    addStudent({"A12", "34Budi", "X-1", "IPA", "SMA", "2024", "7"});
    addStudent({"B'1", "O\"Neil; 100%", "X-2", "IPS", "SMA", "2024", "8"});
    addStudent({"C_1", "Ñandú <b>", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    openList();
    QLineEdit* box = cari();
    EXPECT_EQ(box->text(), "Cari...");
    focus(box);
    EXPECT_EQ(box->text(), "");  // focusing removes exactly "Cari..."
    const struct {
        QString text;
        QStringList codes;
    } cases[] = {
        {"", {"A12", "B'1", "C_1"}},              // Enter on an empty box lists every student
        {"1234", {"A12"}},                         // across the border of Kode and Nama
        {"budi", {"A12"}},
        {"B'1", {"B'1"}},
        {"O\"Neil; 100%", {"B'1"}},
        {"A_2", {"A12"}},                          // _ keeps its wildcard meaning
        {"Ñandú <b>", {"C_1"}},
        {"nothing here", {}},
    };
    for (const auto& c : cases) {
        box->clear();
        typeText(box, c.text);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(shownColumn(1), c.codes) << qPrintable(c.text);
    }
    EXPECT_EQ(lv()->rowCount(), 0);  // no hits: an empty list, no blank rows

    // A search text with surrounding blanks is searched with them.
    box->clear();
    typeText(box, " 100%");
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(shownColumn(1), QStringList{"B'1"});
    box->clear();
    typeText(box, "100% ");
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_EQ(lv()->rowCount(), 0);

    // Activating the window puts "Cari..." back.
    QEvent activateEvent(QEvent::WindowActivate);
    QApplication::sendEvent(list, &activateEvent);
    EXPECT_EQ(box->text(), "Cari...");
}

TEST_F(StudentList, RightsDecideTheEditButtons) {
    addStudent("S1", "Ani");
    auto grant = [&](const QString& kode, const QString& nama, bool a, bool b, bool c) {
        ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, SiswaA, SiswaB, SiswaC) VALUES (?, ?, ?, ?, ?)",
                              {kode, nama, a, b, c})
                        .ok());
    };
    grant("guru", "guru", true, false, false);
    grant("x", "tu", true, true, true);  // renamed since it was added: its Kode is its old name
    // The account the login resolved: its name and its Kode.
    const struct {
        bool withoutLogin;
        QString user, kode;
        bool add, edit, remove;
    } cases[] = {
        {true, "", "", true, true, true},
        {false, "guru", "guru", true, false, false},
        {false, "tu", "x", true, true, true},
        {false, "nobody", "nobody", false, false, false},
    };
    for (const auto& c : cases) {
        RunWithoutLogin = c.withoutLogin;
        CurrentUserName = c.user;
        CurrentUserKode = c.kode;
        openList();
        EXPECT_EQ(!button("CmdTambah")->isHidden(), c.add) << qPrintable(c.user);
        EXPECT_EQ(!button("CmdRubah")->isHidden(), c.edit) << qPrintable(c.user);
        EXPECT_EQ(!button("CmdHapus")->isHidden(), c.remove) << qPrintable(c.user);
        if (!c.edit) {
            // With "Ubah" hidden a double-click opens nothing.
            clickRow(0);
            QTest::mouseDClick(lv()->viewport(), Qt::LeftButton, {},
                               lv()->visualRect(lv()->model()->index(0, 1)).center());
            settle();
            EXPECT_EQ(dialog(), nullptr);
        }
        delete list.data();
    }
}

TEST_F(StudentList, DeleteAsksRemovesTheOneRowAndARefusedDeleteKeepsItAndSaysWhy) {
    addStudent("S1", "Ani");
    addStudent("S2", "Budi");
    addStudent("S3", "Cici");
    openList();
    auto* status = list->findChild<QLabel*>("TxtInformasi");

    // No selection: nothing is asked.
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    EXPECT_TRUE(messages.shown().empty());

    // Answered No: nothing changes.
    clickRow(1);
    messages.answer(MessageBox::Answer::No);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Hapus");
    EXPECT_TRUE(messages.shown()[0].text.contains("S2\r\nBudi\r\n"));
    EXPECT_EQ(lv()->rowCount(), 3);
    EXPECT_FALSE(status->isVisible());

    // Yes: the row goes from the table and from the list; the others keep their numbers.
    messages.answer(MessageBox::Answer::Yes);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"S1", "S3"}));
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "3"}));
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Data telah dihapus");

    // Another station holds the file: the delete is refused and says why; the row stays.
    status->hide();
    std::shared_ptr<Database> other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
    sqlite3_busy_timeout(MainConnection->handle(), 50);
    clickRow(1);
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    ASSERT_TRUE(other->exec("ROLLBACK").ok());
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].contains("S3\r\nCici\r\n"));
    EXPECT_EQ(messages.texts()[1], "Data tidak terhapus: database sedang dipakai komputer lain.");
    EXPECT_EQ(shownColumn(1), (QStringList{"S1", "S3"}));
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"S1", "S3"}));
    EXPECT_FALSE(status->isVisible());

    // A row deleted elsewhere meanwhile: asked without values; Yes finds it
    // gone, and its line goes as after any delete.
    ASSERT_TRUE(db().exec("DELETE FROM Siswa WHERE Kode = 'S3'").ok());
    clickRow(1);
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_EQ(messages.texts()[0], "\r\n\r\nJika yakin HAPUS silakan klik YES\r\n\r\n");
    EXPECT_EQ(shownColumn(1), QStringList{"S1"});
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->text(), "Data telah dihapus");

    // Deleting the only row leaves an empty list, without blank rows.
    ASSERT_TRUE(db().exec("DELETE FROM Siswa WHERE Kode <> 'S1'").ok());
    QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
    clickRow(0);
    messages.answer(MessageBox::Answer::Yes);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    EXPECT_EQ(lv()->rowCount(), 0);
}

// "Hapus" acts on the row the list read, named by its code as stored,
// whatever the line shows of it; and a line leaves the list only when the
// file no longer holds that code. Another station, a process of its own,
// deletes the student and adds it again while this station's question is
// open: Yes leaves the new row alone, says why nothing was deleted, and the
// line stays.
TEST_F(StudentList, DeleteActsOnTheCodeAsStoredAndKeepsTheLineOfAStudentStillThere) {
    StationClient other(QStringLiteral(STUDENT_STATION), DatabasePath);
    ASSERT_TRUE(other.started());
    const QString stillThere = QStringLiteral(
        "Data tidak terhapus: data dengan kode itu masih ada, mungkin ditambahkan lagi di komputer lain.");
    const struct {
        const char* what;
        const char* code;   // the stored code, as SQL
        QString shown;      // the code as the list shows it
        bool addedAgain;    // by the other station while the question is open
        QStringList told;   // the boxes after the question
        QStringList left;   // the stored codes afterwards, in hex
    } cases[] = {
        {"a code that is no valid UTF-8", "CAST(x'53ff32' AS TEXT)", QStringLiteral(u"S\uFFFD2"), false, {},
         {"5331", "5333"}},
        {"a student deleted and added again at another station", "'S2'", "S2", true, {stillThere},
         {"5331", "5332", "5333"}},
    };
    openList();
    auto* status = list->findChild<QLabel*>("TxtInformasi");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(db().exec("DELETE FROM Siswa").ok());
        addStudent("S1", "Ani");
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama) VALUES (%1, 'Budi')").arg(c.code)).ok());
        addStudent("S3", "Cici");
        QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
        status->hide();
        const int row = static_cast<int>(shownColumn(1).indexOf(c.shown));
        ASSERT_GE(row, 0);
        clickRow(row);
        QStringList asked, told, said;
        MessageBox::setHandler([&](const MessageBox::Shown& s) {
            if (s.buttons != MessageBox::Buttons::YesNo) {
                told << s.text;
                return MessageBox::Answer::Ok;
            }
            asked << s.text;
            if (c.addedAgain) {
                other.send("delete S2");
                said = other.until("asked");
                other.send("yes");
                said += other.until("done");
                other.send("add S2 Budi");
                said += other.until("done");
            }
            return MessageBox::Answer::Yes;
        });
        QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(asked[0].contains(c.shown + "\r\nBudi\r\n")) << qPrintable(asked[0]);
        EXPECT_EQ(said, c.addedAgain ? (QStringList{"asked", "done 1", "done 1"}) : QStringList());
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(column("SELECT hex(Kode) FROM Siswa ORDER BY Kode"), c.left);
        EXPECT_EQ(shownColumn(1).contains(c.shown), c.addedAgain);
        EXPECT_EQ(status->isVisible(), !c.addedAgain);
    }
}

TEST_F(StudentList, BlankFillerRowsOpenNothingAndDeleteNothing) {
    openList();
    ASSERT_EQ(lv()->rowCount(), 10);
    clickRow(3);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    QTest::mouseClick(button("CmdRubah"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(lv()->rowCount(), 10);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(list->findChild<QLabel*>("TxtInformasi")->isVisible());
}

TEST_F(StudentList, TheStatusLabelHidesAfterTwoSeconds) {
    openList();
    auto* status = list->findChild<QLabel*>("TxtInformasi");
    auto* timer = list->findChild<QTimer*>("TimerInformasi");
    ASSERT_TRUE(timer);
    // Shown up to the status timer's one tick, however late it comes; hidden by it.
    std::optional<bool> shownAtTheTick;
    const BeforeTheFirstTick watch("TimerInformasi", [&](QObject*) { shownAtTheTick = status->isVisible(); });
    list->showStatus("Sukses tambah data");
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 2000);
    ASSERT_TRUE(AwaitStopped(timer));
    EXPECT_EQ(shownAtTheTick, std::optional<bool>(true));
    EXPECT_FALSE(status->isVisible());
}

TEST_F(StudentList, TutupBringsTheHomeScreenForwardAndDiscardsTheWindow) {
    openList();
    QTest::mouseClick(button("CmdKeluar"), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->homeShown, 1);
    EXPECT_TRUE(list.isNull());
}

TEST_F(StudentList, ATableThatCannotBeReadShowsTheBlankRows) {
    ASSERT_TRUE(db().exec("DROP TABLE Siswa").ok());
    openList();
    EXPECT_EQ(lv()->rowCount(), 10);
    QLineEdit* box = cari();
    focus(box);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(lv()->rowCount(), 0);
    focus(combo("TxtKelas"));
    EXPECT_EQ(combo("TxtKelas")->count(), 1);
}

TEST_F(StudentList, TheListGivesItsRowsAsShownToAnExport) {
    addStudent({"S1", "Ani", "X-1", "", "SMA", "2024", "1"});
    openList();
    EXPECT_EQ(list->headersAsShown(), (QStringList{"Kode/NISN", "Nama", "Kelas", "Jurusan", "Jenjang", "TA", "NoAbsen"}));
    ASSERT_EQ(list->rowsAsShown().size(), 1u);
    EXPECT_EQ(list->rowsAsShown()[0], (QStringList{"S1", "Ani", "X-1", "", "SMA", "2024", "1"}));
    const auto filters = list->filterStates();
    ASSERT_EQ(filters.size(), 5u);
    EXPECT_EQ(filters[0].label, "Kelas");
    EXPECT_EQ(filters[0].text, "SEMUA");
    EXPECT_EQ(list->queryFiltered().count(), 1);
    for (const char* name : {"CmdKartuAnggota", "CmdEksport", "CmdImport", "CmdEksportHTML"})
        EXPECT_NE(button(name), nullptr) << name;
}

TEST_F(StudentList, InsideTheMainWindowEachActivationPutsCariBack) {
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    list = new AaSiswa;
    QMdiSubWindow* sub = area.addSubWindow(list);
    QMdiSubWindow* other = area.addSubWindow(new QWidget);
    sub->show();
    other->show();
    area.setActiveSubWindow(sub);
    cari()->setText("typed");
    area.setActiveSubWindow(other);
    EXPECT_EQ(cari()->text(), "typed");
    area.setActiveSubWindow(sub);
    EXPECT_EQ(cari()->text(), "Cari...");
}

TEST_F(StudentList, ADoubleClickOnARowEditsItWhileUbahIsShown) {
    addStudent("S1", "Ani");
    openList();
    const QPoint at = lv()->visualRect(lv()->model()->index(0, 1)).center();
    clickRow(0);
    QTest::mouseDClick(lv()->viewport(), Qt::LeftButton, {}, at);
    settle();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->findChild<QLineEdit*>("TxtKode")->text(), "S1");
}
