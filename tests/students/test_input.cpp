// The student dialog AaSiswaInput as a user meets it from the student list:
// adding, editing, the required boxes, refused saves, "Auto" and "-", and
// the value lists of its combo boxes.
#include "test_list_support.h"

#include "core/Schema.h"
#include "core/TextFiles.h"

#include <QLabel>

// Each helper works through the real widgets. It opens the list on first use and reads results
// back from the Siswa table, so the tests check what was stored, not only what the dialog shows.
class StudentInput : public StudentWindowTest {
protected:
    // The return value may be null when the click opened nothing. settle() runs before dialog() so
    // the lookup sees the click's effects.
    RecordInputForm* openAdd() {
        if (!list) openList();
        QTest::mouseClick(button("CmdTambah"), Qt::LeftButton);
        settle();
        return dialog();
    }
    // The row is clicked first because "Ubah" acts on the selected row. Without a selection, or on
    // a blank row, no dialog opens.
    RecordInputForm* openEdit(int row) {
        if (!list) openList();
        clickRow(row);
        QTest::mouseClick(button("CmdRubah"), Qt::LeftButton);
        settle();
        return dialog();
    }
    // These return null when no child of that type has the name. TxtKelas is a combo, so box(d,
    // "TxtKelas") does not give its text box.
    static QLineEdit* box(RecordInputForm* d, const char* name) { return d->findChild<QLineEdit*>(name); }
    static QComboBox* comboOf(RecordInputForm* d, const char* name) { return d->findChild<QComboBox*>(name); }
    // w must be a QLineEdit or an editable QComboBox, whose lineEdit() takes the keys. Otherwise e
    // is null. Clearing first makes the text replace what was there, not append to it.
    static void type(QWidget* w, const QString& text) {
        auto* c = qobject_cast<QComboBox*>(w);
        QLineEdit* e = c ? c->lineEdit() : qobject_cast<QLineEdit*>(w);
        e->clear();
        typeText(e, text);
    }
    static void click(RecordInputForm* d, const char* name) {
        QTest::mouseClick(d->findChild<QPushButton*>(name), Qt::LeftButton);
        settle();
    }
    // This reads a label on the list window, so list must already be open.
    QLabel* status() const { return list->findChild<QLabel*>("TxtInformasi"); }
    // A Null column becomes "<null>" so it differs from an empty text. For example, a row S1 with
    // Kelas Null gives {"S1", "Ani", "<null>", ...}.
    QStringList student(const QString& kode) const {
        const RecordSet rs = db().query("SELECT Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen FROM Siswa WHERE Kode = ?",
                                        {kode});
        QStringList out;
        // No matching row gives an empty list. The loop bound 7 matches the seven selected
        // columns.
        if (rs.count() == 1)
            for (int c = 0; c < 7; ++c) out << (rs.rows[0][c].isNull() ? "<null>" : rs.text(0, c));
        return out;
    }
};

TEST_F(StudentInput, AddStoresWhatWasTypedReportsItRefillsTheListAndCloses) {
    RecordInputForm* d = openAdd();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Siswa");
    EXPECT_EQ(d->parentWidget(), host->window());
    EXPECT_EQ(d->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdSimpan")->isHidden());
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpanEdit")->isHidden());

    // The code has leading and trailing blanks, quotes and a semicolon, and the name has markup
    // and SQL wildcards. All must be stored unchanged, and the empty Jurusan must be stored as "",
    // not Null.
    const QString values[] = {" O'Brien; \"01\" ", "Ñandú <i>%_</i>", "X-1", "", "SMA", "2024/2025", "07"};
    const char* names[] = {"TxtKode", "TxtNama", "TxtKelas", "TxtJurusan", "TxtJenjang", "TxtTA", "TxtNoAbsen"};
    // The widgets are looked up as QWidget because Kelas, Jurusan, Jenjang and TA may be combos;
    // type() handles both kinds.
    for (int i = 0; i < 7; ++i) type(d->findChild<QWidget*>(names[i]), values[i]);
    click(d, "CmdSimpan");

    // The lookup uses the code with its blanks, so a trimmed save would find no row.
    EXPECT_EQ(student(values[0]), (QStringList{values[0], values[1], "X-1", "", "SMA", "2024/2025", "07"}));
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(status()->isVisible());
    EXPECT_EQ(status()->text(), "Sukses tambah data");
    // Column 1 is the code, so after the refill the list holds exactly the new student.
    EXPECT_EQ(shownColumn(1), QStringList{values[0]});
}

TEST_F(StudentInput, RequiredBoxesAreCheckedInOrderAndKeepTheDialogOpen) {
    RecordInputForm* d = openAdd();
    click(d, "CmdSimpan");
    // Kode is checked first. The message uses the product title and no icon.
    ASSERT_EQ(messages.texts(), QStringList{"Isikan Kode"});
    EXPECT_EQ(messages.shown()[0].title, ProductTitle);  // no title of its own
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::None);
    type(box(d, "TxtKode"), "S1");
    click(d, "CmdSimpan");
    EXPECT_EQ(messages.texts().last(), "Isikan Nama");
    // A refused save writes nothing and leaves the dialog open with the typed code.
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{});
    EXPECT_EQ(dialog(), d);
    EXPECT_EQ(box(d, "TxtKode")->text(), "S1");

    // Blanks count as characters.
    type(box(d, "TxtNama"), "   ");
    click(d, "CmdSimpan");
    // A name of three blanks passes the required check and is stored as typed.
    EXPECT_EQ(student("S1").value(1), "   ");
}

// A code of blanks only is stored as typed; its row is a student's row like
// any other for "Hapus" (asked with its values, deleted on Yes), while "Ubah"
// and a double-click open nothing on it.
TEST_F(StudentInput, AStudentWhoseCodeIsOnlyBlanksCanBeDeletedButNotOpened) {
    addStudent("S1", "Ani");
    RecordInputForm* d = openAdd();
    type(box(d, "TxtKode"), "   ");
    type(box(d, "TxtNama"), "Budi");
    click(d, "CmdSimpan");
    // A space sorts before "S", so the blank code is the first line.
    ASSERT_EQ(student("   ").value(1), "Budi");
    ASSERT_EQ(shownColumn(1), (QStringList{"   ", "S1"}));

    clickRow(0);
    QTest::mouseClick(button("CmdRubah"), Qt::LeftButton);
    // Neither the "Ubah" click nor the double-click may open a dialog or show a message for this
    // row.
    QTest::mouseDClick(lv()->viewport(), Qt::LeftButton, {}, lv()->visualRect(lv()->model()->index(0, 1)).center());
    settle();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(messages.shown().empty());

    clickRow(0);
    // The answer is set before the click because the question is asked during the click.
    messages.answer(MessageBox::Answer::Yes);
    QTest::mouseClick(button("CmdHapus"), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Hapus");
    const QString asked = messages.shown()[0].text;
    // The question lists the stored values, one per CRLF line, so the blank code shows as its own
    // line of three spaces.
    EXPECT_TRUE(asked.startsWith("Apakah anda yakin akan menghapus data berikut:\r\n\r\n   \r\nBudi\r\n"))
        << qPrintable(asked);
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"S1"});
    EXPECT_EQ(shownColumn(1), QStringList{"S1"});
    EXPECT_EQ(status()->text(), "Data telah dihapus");
}

TEST_F(StudentInput, ARefusedAddSaysWhyAndKeepsWhatWasTyped) {
    addStudent("abc", "Ani");
    RecordInputForm* d = openAdd();
    // "ABC" is refused against the stored "abc" just as "abc" is.
    for (const QString code : {"abc", "ABC"}) {  // letter case makes no other code
        messages.clear();
        type(box(d, "TxtKode"), code);
        type(box(d, "TxtNama"), "Budi");
        type(comboOf(d, "TxtKelas"), "XII");
        click(d, "CmdSimpan");
        // messages was cleared at the top of the loop, so exactly one message means one reason per
        // attempt.
        ASSERT_EQ(messages.texts().size(), 1) << qPrintable(code);
        EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai")) << qPrintable(messages.texts()[0]);
        EXPECT_EQ(dialog(), d);
        EXPECT_EQ(box(d, "TxtKode")->text(), code);
        EXPECT_EQ(comboOf(d, "TxtKelas")->currentText(), "XII");
        EXPECT_FALSE(status()->isVisible());
    }
    // The stored row keeps the values addStudent gave it; neither attempt overwrote it.
    EXPECT_EQ(student("abc"), (QStringList{"abc", "Ani", "X-1", "IPA", "SMA", "2024/2025", "1"}));
}

TEST_F(StudentInput, BoxesHoldAtMost250Characters) {
    RecordInputForm* d = openAdd();
    const QString code250(250, QChar(u'k'));
    // The 251st character is dropped as typed, so only 250 remain in the box.
    type(box(d, "TxtKode"), code250 + "X");
    // The limit counts characters, not bytes: 251 é become 250 é in the stored name.
    type(box(d, "TxtNama"), QString(251, QChar(u'é')));
    type(comboOf(d, "TxtKelas"), QString(251, QChar(u'c')));
    EXPECT_EQ(box(d, "TxtKode")->text(), code250);
    click(d, "CmdSimpan");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(student(code250).value(1), QString(250, QChar(u'é')));
    EXPECT_EQ(student(code250).value(2), QString(250, QChar(u'c')));
}

TEST_F(StudentInput, EditFillsTheBoxesAndStoresTheChangesCodeIncluded) {
    // Kelas is Null here to check how a Null loads into a combo.
    addStudent({"S1", "Ani", QVariant(), "IPA", "SMA", "2024", "1"});
    addStudent("S2", "Budi");
    RecordInputForm* d = openEdit(0);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->findChild<QPushButton*>("CmdSimpan")->isHidden());
    EXPECT_FALSE(d->findChild<QPushButton*>("CmdSimpanEdit")->isHidden());
    EXPECT_EQ(box(d, "TxtKode")->text(), "S1");
    EXPECT_EQ(box(d, "TxtNama")->text(), "Ani");
    EXPECT_EQ(comboOf(d, "TxtKelas")->currentText(), "");  // a Null leaves the box as loaded
    EXPECT_EQ(comboOf(d, "TxtJurusan")->currentText(), "IPA");
    // Opening the edit dialog writes the loaded code "S1" as the ini prefix.
    EXPECT_EQ(ReadIniValue("SiswaKode"), "S1");  // opening rewrites the prefix

    // The code itself may change, and the row keyed "S1" must then be gone.
    type(box(d, "TxtKode"), "S1-new");
    type(comboOf(d, "TxtKelas"), "XI");
    click(d, "CmdSimpanEdit");
    EXPECT_EQ(student("S1-new"), (QStringList{"S1-new", "Ani", "XI", "IPA", "SMA", "2024", "1"}));
    EXPECT_TRUE(student("S1").isEmpty());
    EXPECT_EQ(status()->text(), "Sukses update data");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(shownColumn(1), (QStringList{"S1-new", "S2"}));
}

TEST_F(StudentInput, ARefusedEditSaysWhyAndStoresNothing) {
    addStudent("S1", "Ani");
    addStudent("S2", "Budi");
    // The new code belongs to another student.
    RecordInputForm* d = openEdit(0);
    // "s2" differs from "S2" only in letter case and is still refused as taken.
    type(box(d, "TxtKode"), "s2");
    click(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai"));
    EXPECT_EQ(student("S1").value(1), "Ani");
    EXPECT_EQ(dialog(), d);

    // The row was deleted meanwhile.
    messages.clear();
    // The row is removed behind the open dialog, so the save finds nothing to update.
    ASSERT_TRUE(db().exec("DELETE FROM Siswa WHERE Kode = 'S1'").ok());
    type(box(d, "TxtKode"), "S9");
    click(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah tidak ada"));
    // The refused update inserts nothing: "S9" does not appear.
    EXPECT_EQ(column("SELECT Kode FROM Siswa"), QStringList{"S2"});

    // "Keluar" closes without saving.
    click(d, "CmdKeluar");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(StudentInput, AutoAndMinusBuildCodesFromThePrefixAndTheCounter) {
    // The counter lives in Nilai01 of the Pengaturan row keyed SiswaKode.
    auto counter = [&] { return scalar("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'SiswaKode'"); };
    // An empty n leaves no row at all, which is the "no counter" case.
    auto setCounter = [&](const QString& n) {
        db().exec("DELETE FROM Pengaturan WHERE Kode = 'SiswaKode'");
        if (!n.isEmpty()) db().exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('SiswaKode', ?)", {n});
    };
    RecordInputForm* d = openAdd();
    QLineEdit* kode = box(d, "TxtKode");

    // No prefix file and no counter row.
    click(d, "CmdAutoPlus");
    EXPECT_EQ(kode->text(), "0001");
    EXPECT_EQ(ReadIniValue("SiswaKode"), "000");
    click(d, "CmdAutoPlus");
    EXPECT_EQ(kode->text(), "0000002");

    // From the cases, the code is the prefix plus the last four characters of the counter padded
    // to four. For example, 9999+1=10000 gives "P0000", and 0-1 gives "P00-1". An empty prefix
    // takes the typed text ("AB"). A missing counter yields 1 for either button.
    const struct {
        QString prefix, counter, typed;
        const char* button;
        QString code, prefixAfter, counterAfter;
    } cases[] = {
        {"ABC", "41", "", "CmdAutoPlus", "ABC0042", "ABC", "42"},
        {"", "4", "AB", "CmdAutoPlus", "AB0005", "AB0", "5"},
        {"P", "9999", "", "CmdAutoPlus", "P0000", "P00", "10000"},
        {"P", "12344", "", "CmdAutoPlus", "P2345", "P23", "12345"},
        {"P", "1", "", "CmdAutoMin", "P0000", "P00", "0"},
        {"P", "0", "", "CmdAutoMin", "P00-1", "P00", "-1"},
        {"Q", "", "", "CmdAutoMin", "Q0001", "Q00", "1"},
    };
    // Every case leaves the new code in the box, which the next case overwrites.
    for (const auto& c : cases) {
        WriteIniValue("SiswaKode", c.prefix);
        setCounter(c.counter);
        if (!c.typed.isEmpty()) type(kode, c.typed);
        click(d, c.button);
        EXPECT_EQ(kode->text(), c.code) << qPrintable(c.prefix + "/" + c.counter);
        EXPECT_EQ(ReadIniValue("SiswaKode"), c.prefixAfter);
        EXPECT_EQ(counter(), c.counterAfter);
    }
    // The next "Auto" after AB0005 reads the prefix AB0.
    WriteIniValue("SiswaKode", "AB0");
    // With prefix "AB0" and counter 5, the result is "AB0" + "0006".
    setCounter("5");
    click(d, "CmdAutoPlus");
    EXPECT_EQ(kode->text(), "AB00006");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(StudentInput, AutoWithoutADatabaseSaysSoAndLeavesTheCode) {
    RecordInputForm* d = openAdd();
    type(box(d, "TxtKode"), "S7");
    // Dropping the connection and pointing at a missing file leaves Auto no counter to read. The
    // typed code must survive, and one message must say so.
    MainConnection.reset();
    DatabasePath = file("gone.accdb");
    click(d, "CmdAutoPlus");
    EXPECT_EQ(box(d, "TxtKode")->text(), "S7");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("tidak dapat dibuat"));
}

TEST_F(StudentInput, CombosOfferTheirValueListAndKeepTheTypedText) {
    AddTableColumn("SiswaKelas", "Kode");
    // A duplicate value and a Null are inserted to check that the list shows each value once and
    // leaves Null out.
    for (const char* v : {"X-1", "X-2", "X-1", "Kelas 'Ü'"}) db().exec("INSERT INTO SiswaKelas (Kode) VALUES (?)", {v});
    db().exec("INSERT INTO SiswaKelas (Kode) VALUES (NULL)");
    RecordInputForm* d = openAdd();
    QComboBox* kelas = comboOf(d, "TxtKelas");
    type(kelas, "typed");
    focus(kelas);
    QStringList items;
    for (int i = 0; i < kelas->count(); ++i) items << kelas->itemText(i);
    // Sorting is done because only the set of offered values is checked, not their order.
    items.sort();
    EXPECT_EQ(items, (QStringList{"Kelas 'Ü'", "X-1", "X-2"}));
    // Filling the list on focus must not replace what was typed.
    EXPECT_EQ(kelas->currentText(), "typed");

    // A value list that does not exist yet offers nothing and keeps the text.
    QComboBox* ta = comboOf(d, "TxtTA");
    type(ta, "2024");
    focus(ta);
    // With no value list to read, the combo offers no items and still keeps "2024".
    EXPECT_EQ(ta->count(), 0);
    EXPECT_EQ(ta->currentText(), "2024");
}

TEST_F(StudentInput, ActivatingTheDialogHidesTheListsStatus) {
    openList();
    list->showStatus("Data telah dihapus");
    RecordInputForm* d = openAdd();
    // WindowActivate is sent directly so the test does not depend on the window manager giving
    // focus.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(d, &activate);
    EXPECT_FALSE(status()->isVisible());
}
