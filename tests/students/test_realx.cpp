// The student list and its dialog on a real X server, picked by mouse: the
// dropdown's popup closing hands the focus back to its combo, which offscreen
// never shows.
#include "test_list_support.h"

#include "core/Schema.h"
#include "support/RegisterRealX.h"

class StudentListRealX : public OnRealX<StudentWindowTest> {};

TEST_F(StudentListRealX, AFilterValuePickedWithTheMouseFiltersTheList) {
    addStudent({"S1", "Ani", "X-1", "IPA", "SMA", "2024", "1"});
    addStudent({"S2", "Budi", "X-2", "IPS", "SMA", "2024", "2"});
    addStudent({"S3", "Cici", "X-1", "IPS", "SMA", "2024", "3"});
    openList();
    ASSERT_TRUE(RealX::show(list));
    QComboBox* kelas = combo("TxtKelas");

    ASSERT_TRUE(RealX::pick(kelas, "X-2"));
    EXPECT_EVENTUALLY_EQ(shownColumn(1), QStringList{"S2"});
    EXPECT_EQ(kelas->currentText(), "X-2");
    ASSERT_TRUE(RealX::click(button("CmdRefresh")));
    EXPECT_EVENTUALLY_EQ(shownColumn(1), QStringList{"S2"});

    // Another pick from the box that kept the focus, then one from a second box.
    ASSERT_TRUE(RealX::pick(kelas, "X-1"));
    EXPECT_EVENTUALLY_EQ(shownColumn(1), (QStringList{"S1", "S3"}));
    ASSERT_TRUE(RealX::pick(combo("TxtJurusan"), "IPS"));
    EXPECT_EVENTUALLY_EQ(shownColumn(1), QStringList{"S3"});
    EXPECT_EQ(kelas->currentText(), "X-1");
}

class StudentInputRealX : public RegisterRealX<StudentWindowTest> {};

TEST_F(StudentInputRealX, AValuePickedWithTheMouseStaysAndIsSaved) {
    AddTableColumn("SiswaKelas", "Kode");
    AddTableColumn("SiswaTA", "Kode");
    for (const char* v : {"X-1", "X-2"}) db().exec("INSERT INTO SiswaKelas (Kode) VALUES (?)", {v});
    for (const char* v : {"2024/2025", "2025/2026"}) db().exec("INSERT INTO SiswaTA (Kode) VALUES (?)", {v});
    RecordInputForm* d = openAddByMouse();
    ASSERT_NE(d, nullptr);

    ASSERT_TRUE(typeInto(d, "TxtKode", "S9"));
    ASSERT_TRUE(typeInto(d, "TxtNama", "Dodi"));
    QComboBox* kelas = d->findChild<QComboBox*>("TxtKelas");
    ASSERT_TRUE(RealX::pick(kelas, "X-2"));
    EXPECT_EVENTUALLY_EQ(kelas->currentText(), "X-2");
    ASSERT_TRUE(RealX::pick(d->findChild<QComboBox*>("TxtTA"), "2025/2026"));
    EXPECT_EVENTUALLY_EQ(d->findChild<QComboBox*>("TxtTA")->currentText(), "2025/2026");
    EXPECT_EQ(kelas->currentText(), "X-2");

    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdSimpan")));
    EXPECT_EVENTUALLY_EQ(scalar("SELECT Kelas || '|' || TA FROM Siswa WHERE Kode = 'S9'"), "X-2|2025/2026");
    EXPECT_EVENTUALLY_EQ(shownColumn(1), QStringList{"S9"});
    // The dialog closed after the save: the focus is back in the main window.
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), host->window());
}

TEST_F(StudentInputRealX, FixedDialogsOfferNoMinimiseOrMaximiseBox) {
    RecordInputForm* d = openAddByMouse();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(RealX::frame(d), (QStringList{"DIALOG", "close", "fixed size"}));

    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdKelas")));
    (void)QTest::qWaitFor([d] { return d->findChild<QWidget*>("AaSiswaKategori") != nullptr; });
    QWidget* editor = d->findChild<QWidget*>("AaSiswaKategori");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    EXPECT_EQ(RealX::frame(editor), (QStringList{"DIALOG", "close", "fixed size"}));

    // A window the design leaves sizable keeps its boxes.
    EXPECT_EQ(RealX::frame(host->window()), (QStringList{"NORMAL", "minimise", "maximise", "close", "sizable"}));
}
