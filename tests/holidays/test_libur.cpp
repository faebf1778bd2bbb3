// The holiday register as a user meets it: the list BbLibur with its filters,
// search, rights and "Sinkronisasi", and the dialog BbLiburInput with its
// hidden code rebuilt from the date.
#include "holiday_windows.h"

#include <QFile>

TEST_F(HolidayWindows, TheListShowsTitleHiddenKodeFiltersAndSearchesTheSevenColumns) {
    openList();
    EXPECT_EQ(list->findChild<QLabel*>("TxtJudul")->text(), "LIBUR");
    EXPECT_EQ(lv()->rowCount(), 10);  // the placeholder rows of an empty register
    EXPECT_TRUE(lv()->isColumnHidden(1));
    for (const char* c : {"TxtNama", "TxtTgl", "TxtBln", "TxtThn", "TxtTA"}) EXPECT_NE(combo(c), nullptr) << c;
    delete list.data();

    addHoliday({"20240817", "Kemerdekaan", "17", "08", "2024", "Upacara", "2024/2025"});
    addHoliday({"20241225", "Natal", "25", "12", "2024", QVariant(), "2024/2025"});
    addHoliday({"20250101", "Tahun Baru", "1", "01", "2025", "O'Neil <b>", "2024/2025"});
    openList();
    EXPECT_EQ(shownColumn(2), (QStringList{"Kemerdekaan", "Natal", "Tahun Baru"}));
    EXPECT_EQ(shownColumn(6), (QStringList{"Upacara", "", "O'Neil <b>"}));

    // A filter on the year.
    QComboBox* thn = combo("TxtThn");
    thn->setFocus();
    settle();
    thn->setCurrentText("2024");
    QTest::keyClick(thn, Qt::Key_Enter);
    list->IsiLV1();
    EXPECT_EQ(shownColumn(2), (QStringList{"Kemerdekaan", "Natal"}));

    // The search runs over the seven columns joined, even across two of them.
    auto* cari = list->findChild<QLineEdit*>("TxtCari");
    cari->setFocus();
    cari->clear();
    typeText(cari, "neil <");
    QTest::keyClick(cari, Qt::Key_Return);
    EXPECT_EQ(shownColumn(2), QStringList{"Tahun Baru"});
    cari->clear();
    typeText(cari, "Natal25");
    QTest::keyClick(cari, Qt::Key_Return);
    EXPECT_EQ(shownColumn(2), QStringList{"Natal"});
}

TEST_F(HolidayWindows, TheDialogStoresTheCodeOfTheDateAndSaysSuccessOnlyWhenStored) {
    RecordInputForm* d = openAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Libur");
    EXPECT_TRUE(d->findChild<QWidget*>("TxtKode")->isHidden());

    // Nothing typed: the code is missing first; a day alone: the month.
    click(d, "CmdSimpan");
    EXPECT_EQ(messages.texts(), QStringList{"Isikan Kode"});
    type(d, "TxtNama", "Hari <i>Raya</i>");
    type(d, "TxtTgl", "17");
    click(d, "CmdSimpan");
    EXPECT_EQ(messages.texts().last(), "Isikan Bln");
    type(d, "TxtBln", "8");
    type(d, "TxtThn", "2024");
    EXPECT_EQ(d->text("TxtKode"), "20240817");
    click(d, "CmdSimpan");
    EXPECT_EQ(holiday("20240817"), (QStringList{"20240817", "Hari <i>Raya</i>", "17", "8", "2024", "", ""}));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(list->findChild<QLabel*>("TxtInformasi")->text(), "Sukses tambah data");

    // The same date typed as "08": the same code, refused and said; the dialog keeps what was typed.
    d = openAdd();
    messages.clear();
    type(d, "TxtNama", "Lagi");
    type(d, "TxtTgl", "17");
    type(d, "TxtBln", "08");
    type(d, "TxtThn", "2024");
    click(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(d->text("TxtNama"), "Lagi");

    // 1/11 and 11/1 of one year are two holidays.
    type(d, "TxtTgl", "11");
    type(d, "TxtBln", "1");
    click(d, "CmdSimpan");
    d = openAdd();
    type(d, "TxtNama", "Dua");
    type(d, "TxtTgl", "1");
    type(d, "TxtBln", "11");
    type(d, "TxtThn", "2024");
    click(d, "CmdSimpan");
    EXPECT_EQ(column("SELECT Kode FROM Libur ORDER BY Kode"), (QStringList{"20240111", "20240817", "20241101"}));

    // An edit of the day rewrites the code; no second row.
    clickRow(0);
    QTest::mouseClick(button("CmdRubah"), Qt::LeftButton);
    settle();
    d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text("TxtKode"), "20240111");
    type(d, "TxtTgl", "12");
    click(d, "CmdSimpanEdit");
    EXPECT_EQ(column("SELECT Kode FROM Libur ORDER BY Kode"), (QStringList{"20240112", "20240817", "20241101"}));
    EXPECT_EQ(holiday("20240112").value(1), "Lagi");
}

TEST_F(HolidayWindows, SinkronisasiFillsTheEmptyDayCellsAndSaysWhatItDid) {
    addHoliday({"20240817", "Kemerdekaan", "17", "08", "2024", QVariant(), QVariant()});
    addHoliday({"2024817", "Tanpa Lembar", "17", "8", "2024", QVariant(), QVariant()});
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, Bln, Thn, T17) VALUES ('202408-A', '08', '2024', NULL), "
                          "('202408-B', '08', '2024', 'H 07:00')").ok());
    openList();
    ASSERT_FALSE(button("CmdSinkronisasi")->isHidden());
    QTest::mouseClick(button("CmdSinkronisasi"), Qt::LeftButton);
    settle();
    EXPECT_EQ(column("SELECT T17 FROM PresensiBulan ORDER BY Faktur"), (QStringList{"Kemerdekaan", "H 07:00"}));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Sinkronisasi selesai: 1 sel")) << qPrintable(messages.texts()[0]);
    EXPECT_TRUE(messages.texts()[0].contains("Tanpa Lembar (17/8/2024)"));
    EXPECT_TRUE(button("CmdSinkronisasi")->isEnabled());
}

TEST_F(HolidayWindows, SinkronisasiIsOfferedToThoseWhoMayChangeHolidays) {
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, LiburA, LiburB, LiburC) VALUES ('a', 'a', 1, 0, 1), "
                          "('b', 'b', 0, 1, 0)").ok());
    RunWithoutLogin = false;
    CurrentUserName = "a";
    openList();
    EXPECT_TRUE(button("CmdSinkronisasi")->isHidden());
    EXPECT_FALSE(button("CmdTambah")->isHidden());
    EXPECT_TRUE(button("CmdRubah")->isHidden());
    delete list.data();
    CurrentUserName = "b";
    openList();
    EXPECT_FALSE(button("CmdSinkronisasi")->isHidden());
    EXPECT_TRUE(button("CmdTambah")->isHidden());
}

TEST_F(HolidayWindows, TheHtmlReportHoldsTheShownRowsEscaped) {
    addHoliday({"20240817", "<Kemerdekaan & co>", "17", "08", "2024", QVariant(), "2024/2025"});
    openList();
    QTest::mouseClick(button("CmdEksportHTML"), Qt::LeftButton);
    settle();
    QFile f(file("htm/Libur.htm"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(html.contains("<strong>LIBUR</strong>"));
    EXPECT_TRUE(html.contains("Nama:SEMUA"));
    EXPECT_TRUE(html.contains("<td>&lt;Kemerdekaan &amp; co&gt;</td>"));
    EXPECT_TRUE(html.contains("<td>20240817</td>"));
}
