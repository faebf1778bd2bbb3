// The holiday register as a user meets it: the list BbLibur with its filters,
// search, rights and "Sinkronisasi", and the dialog BbLiburInput with its
// hidden code rebuilt from the date.
#include "holiday_windows.h"

#include "platform/SheetReader.h"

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
    // Month "8" matches no sheet of "08": said as a month written otherwise, not as a month without sheets.
    EXPECT_TRUE(messages.texts()[0].contains("Tanpa Lembar (17/8/2024): lembar bulanan menulis bulan \"08\""));
    EXPECT_FALSE(messages.texts()[0].contains("tanpa lembar presensi bulanan"));
    EXPECT_TRUE(button("CmdSinkronisasi")->isEnabled());
}

// "Sinkronisasi" belongs with the list, as the import and the exports do:
// whoever may open the list may run it, whatever the add, edit and delete
// rights. The area right is read again when it is pressed.
TEST_F(HolidayWindows, SinkronisasiIsOfferedToEveryoneWhoMayOpenTheList) {
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, Libur, LiburA, LiburB, LiburC) VALUES "
                          "('a', 'a', 1, 0, 0, 0), ('b', 'b', 1, 1, 1, 1)").ok());
    addHoliday({"20240817", "Kemerdekaan", "17", "08", "2024", QVariant(), QVariant()});
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, Bln, Thn) VALUES ('202408-A', '08', '2024'), "
                          "('202408-B', '08', '2024')").ok());
    RunWithoutLogin = false;
    CurrentUserName = CurrentUserKode = "b";
    openList();
    EXPECT_FALSE(button("CmdSinkronisasi")->isHidden());
    delete list.data();

    // Neither LiburA, LiburB nor LiburC: no Tambah, Ubah or Hapus, and Sinkronisasi works.
    CurrentUserName = CurrentUserKode = "a";
    openList();
    for (const char* b : {"CmdTambah", "CmdRubah", "CmdHapus"}) EXPECT_TRUE(button(b)->isHidden()) << b;
    ASSERT_FALSE(button("CmdSinkronisasi")->isHidden());
    ASSERT_TRUE(db().exec("UPDATE PresensiBulan SET T17 = 'H 07:00' WHERE Faktur = '202408-B'").ok());
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, Bln, Thn) VALUES ('202408-C', '08', '2024')").ok());
    QTest::mouseClick(button("CmdSinkronisasi"), Qt::LeftButton);
    settle();
    EXPECT_EQ(column("SELECT T17 FROM PresensiBulan ORDER BY Faktur"), (QStringList{"Kemerdekaan", "H 07:00", "Kemerdekaan"}));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith("Sinkronisasi selesai: 2 sel")) << qPrintable(messages.texts()[0]);

    // The area taken while the list is open: the button writes nothing and goes.
    messages.clear();
    ASSERT_TRUE(db().exec("UPDATE PresensiBulan SET T17 = NULL").ok());
    ASSERT_TRUE(db().exec("UPDATE MasterUser SET Libur = 0 WHERE Kode = 'a'").ok());
    QTest::mouseClick(button("CmdSinkronisasi"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan WHERE T17 IS NOT NULL"), "0");
    EXPECT_TRUE(button("CmdSinkronisasi")->isHidden());
}

// "Eksport ke Excel" writes the holidays the filters select, in code order,
// as text cells: "08" stays "08", and a holiday stored with month "8" is not
// one of August's "08".
TEST_F(HolidayWindows, TheWorkbookHoldsTheFilteredHolidaysAsText) {
    addHoliday({"20241225", "Natal", "25", "12", "2024", QVariant(), "2024/2025"});
    addHoliday({"20240817", "Kemerdekaan <1945>", "17", "08", "2024", "Upacara", "2024/2025"});
    addHoliday({"2024817", "Bulan Tanpa Nol", "17", "8", "2024", QVariant(), QVariant()});
    openList();
    combo("TxtThn")->setEditText("2024");
    combo("TxtBln")->setEditText("08");
    QTest::mouseClick(button("CmdRefresh"), Qt::LeftButton);
    EXPECT_EQ(shownColumn(2), QStringList{"Kemerdekaan <1945>"});
    QTest::mouseClick(button("CmdEksport"), Qt::LeftButton);
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join(" | "));
    EXPECT_TRUE(OpenedFiles()[0].startsWith(file("xls/Libur-"))) << qPrintable(OpenedFiles()[0]);
    QString err;
    auto book = SheetReader::open(OpenedFiles()[0], &err);
    ASSERT_TRUE(book) << qPrintable(err);
    SheetReader::Sheet sheet;
    ASSERT_TRUE(book->readSheet("Sheet1", &sheet, &err)) << qPrintable(err);
    EXPECT_EQ(sheet.header, (QStringList{"Kode", "Nama", "Tgl", "Bln", "Thn", "Keterangan", "TA"}));
    ASSERT_EQ(sheet.rows.size(), 1u);
    EXPECT_EQ(sheet.rows[0], (QStringList{"20240817", "Kemerdekaan <1945>", "17", "08", "2024", "Upacara", "2024/2025"}));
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

// Over-long input: a name box takes 250 characters and no more; a date whose
// code would pass 250 characters is refused with a message, nothing stored,
// and the dialog keeps what was typed.
TEST_F(HolidayWindows, OverLongInputIsCutAtTheBoxOrRefusedWithAMessage) {
    RecordInputForm* d = openAdd();
    ASSERT_NE(d, nullptr);
    type(d, "TxtNama", QString(251, QLatin1Char('n')));
    EXPECT_EQ(d->text("TxtNama").size(), 250);
    type(d, "TxtTgl", "17");
    type(d, "TxtBln", "08");
    type(d, "TxtThn", QString(249, QLatin1Char('9')));
    messages.clear();
    click(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("terlalu panjang")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(scalar("SELECT count(*) FROM Libur"), "0");

    type(d, "TxtThn", "2024");
    click(d, "CmdSimpan");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(holiday("20240817").value(1), QString(250, QLatin1Char('n')));
}

// The small buttons beside the dialog's boxes open BbLiburKategori on their
// value lists; a box offers its list's distinct values when it gets the focus
// and keeps what was typed (and the code of the date with it).
TEST_F(HolidayWindows, TheValueButtonsEditTheHolidayValueLists) {
    RecordInputForm* d = openAdd();
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(db().tableExists("LiburBln"));
    QTest::mouseClick(d->findChild<QPushButton*>("CmdBln"), Qt::LeftButton);
    settle();
    auto* e = d->findChild<QWidget*>("BbLiburKategori");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "LiburBln");
    EXPECT_TRUE(db().tableExists("LiburBln"));
    auto* box = e->findChild<QLineEdit*>("TxtKode");
    for (const char* v : {"08", "08", "12"}) {
        box->clear();
        typeText(box, v);
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(column("SELECT Kode FROM LiburBln ORDER BY rowid"), (QStringList{"08", "08", "12"}));

    // Another button switches the editor to its own list.
    QTest::mouseClick(d->findChild<QPushButton*>("CmdNama"), Qt::LeftButton);
    settle();
    EXPECT_EQ(e->windowTitle(), "LiburNama");

    type(d, "TxtTgl", "17");
    type(d, "TxtThn", "2024");
    type(d, "TxtBln", "8");
    auto* bln = d->findChild<QComboBox*>("TxtBln");
    focus(bln);
    QStringList offered;
    for (int i = 0; i < bln->count(); ++i) offered << bln->itemText(i);
    EXPECT_EQ(offered, (QStringList{"08", "12"}));
    EXPECT_EQ(bln->currentText(), "8");
    EXPECT_EQ(d->text("TxtKode"), "20240817");
}
