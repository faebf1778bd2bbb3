// The monthly register as a user meets it: the list DdPresensiBulan (the
// month and year it opens on, seven filters, the search over 39 columns,
// rights, delete, the placeholder of an empty month), its dialog
// DdPresensiBulanInput (record code, twenty checks on adding, none on
// "Update", lock only after a stored save, refusals that say why, the roll
// number never written), the dialog's value lists, and the three exports
// read back from the files they wrote.
#include "monthly/MonthlyFixture.h"
#include "support/Fixture.h"
#include "support/Looks.h"
#include "support/SheetReadBack.h"
#include "support/RealX.h"

#include "core/MainHost.h"
#include "core/Schema.h"
#include "monthly/MonthlyWindows.h"
#include "platform/Clock.h"
#include "platform/SheetReader.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QLabel>

namespace {

const QString CRLF = QStringLiteral("\r\n");

QStringList days() { return PresensiBulanDayColumns(); }

// The texts of a combo's list, in its order.
QStringList items(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

}  // namespace

class MonthlyRegister : public MonthlyListTest {};

TEST_F(MonthlyRegister, TheRibbonOpensTheListOnTheClocksMonthWithItsFortyOneColumns) {
    addSheet("202405-S2", "S2", "05", "2024", "X-1", {{27, "H 07:05"}, {31, "Libur"}}, "7");
    addSheet("202405-S1", "S1");
    addSheet("PRE-202405200900-0001", "S1");  // made by hand: after the scanned sheets
    addSheet("202404-S1", "S1", "04");
    addSheet("202305-S1", "S1", "05", "2023");
    addSheet("X5-S1", "S1", "5");  // "5" is not "05"
    addSheet("", "S9");            // no key: never listed
    RegisterMonthlyWindows();
    const auto factory = WindowRegistry::find("PresensiBulan");
    ASSERT_TRUE(factory);
    list = qobject_cast<DdPresensiBulan*>(factory(host->window()));
    ASSERT_NE(list, nullptr);
    host->showChild(list);
    settle();

    EXPECT_EQ(combo("TxtThn")->currentText(), "2024");
    EXPECT_EQ(combo("TxtBln")->currentText(), "05");
    for (const char* name : {"TxtSiswaKode", "TxtSiswaNama", "TxtSiswaKelas", "TxtSiswaJurusan", "TxtSiswaTA"})
        EXPECT_EQ(combo(name)->currentText(), "SEMUA") << name;
    EXPECT_LT(combo("TxtThn")->x(), combo("TxtBln")->x());
    EXPECT_LT(combo("TxtBln")->x(), combo("TxtSiswaKode")->x());
    EXPECT_EQ(in<QLabel>("LblThn")->text(), "Tahun");
    EXPECT_EQ(in<QLabel>("LblSiswaKode")->text(), "Kode/NISN");

    QStringList headers{"No", "Faktur", "Kode/NISN", "Nama", "Kelas", "Jurusan", "TA", "Bln", "Thn"};
    headers << days() << "NoAbsen";
    EXPECT_EQ(lv()->headers(), headers);
    for (int c : {0, 1, 7, 8}) EXPECT_TRUE(lv()->isColumnHidden(c)) << c;
    for (int c : {2, 3, 9, 39, 40}) EXPECT_FALSE(lv()->isColumnHidden(c)) << c;

    // The design's fonts, control by control.
    const std::pair<const char*, QString> fonts[] = {
        {"CmdRefresh", "Tahoma 9"},     {"CmdTambah", "Arial 8.5"},    {"CmdKeluar", "Arial 8.5"},
        {"CmdEksportLV1", "Arial 8.5"}, {"TxtThn", "MS Sans Serif 10"}, {"LblBln", "MS Sans Serif 10"},
        {"TxtCari", "MS Sans Serif 10"}, {"LV1", "Arial 10"}};
    for (const auto& [name, font] : fonts) {
        const QFont f = in<QWidget>(name)->font();
        EXPECT_EQ(f.families().value(0) + " " + QString::number(f.pointSizeF()), font) << name;
    }

    EXPECT_EQ(keys(), (QStringList{"202405-S1", "202405-S2", "PRE-202405200900-0001"}));
    QStringList s2{"2", "202405-S2", "S2", "Nama S2", "X-1", "IPA", "2023/2024", "05", "2024"};
    for (int d = 1; d <= 31; ++d) s2 << (d == 27 ? "H 07:05" : d == 31 ? "Libur" : "");
    s2 << "7";
    EXPECT_EQ(lv()->rows()[1], s2);

    // The month filter typed as the sheet holds it makes the sheet findable.
    combo("TxtBln")->setEditText("5");
    refresh();
    EXPECT_EQ(keys(), QStringList{"X5-S1"});
    EXPECT_TRUE(messages.shown().empty());

    // "Tutup" brings the home screen forward and closes the window.
    clickIn(list, "CmdKeluar");
    EXPECT_EQ(host->homeShown, 1);
    EXPECT_EQ(list, nullptr);
}

TEST_F(MonthlyRegister, FilterTextsApplyAsTypedUnlessTheyReadSemua) {
    addSheet("A", "S1", "05", "2024", "X-1");
    addSheet("B", "S2", "05", "2024", "x-1");
    addSheet("C", "S3", "05", "2024", " X-1");
    addSheet("D", "S4", "05", "2024", "XI '%_\"<");
    addSheet("E", "S5", "05", "2024", "");
    addSheet("F", "S6", "05", "2024", QVariant());
    open();
    const struct {
        QString text;
        QStringList keys;
    } cases[] = {
        {"SEMUA", {"A", "B", "C", "D", "E", "F"}},
        {"  semua  ", {"A", "B", "C", "D", "E", "F"}},
        {"X-1", {"A", "B"}},       // letter case ignored, as the database compares
        {" X-1", {"C"}},           // blanks are part of the text
        {"XI '%_\"<", {"D"}},      // a value, never part of the statement
        {"", {"E"}},               // the empty text filters on the empty value
        {"X-%", {}},               // no wildcards in a filter
        {"\tSEMUA", {}},           // a tab is no blank
    };
    for (const auto& c : cases) {
        combo("TxtSiswaKelas")->setEditText(c.text);
        refresh();
        EXPECT_EQ(keys(), c.keys) << qPrintable(c.text);
    }

    // Entering a filter offers SEMUA and each stored value once (a Null adds
    // nothing) and sets it to SEMUA; the list waits for a pick or Refresh.
    QComboBox* kelas = combo("TxtSiswaKelas");
    kelas->setEditText("X-1");
    refresh();
    focusBox(kelas);
    QStringList offered = items(kelas);
    EXPECT_EQ(offered.value(0), "SEMUA");
    offered.removeFirst();
    offered.sort(Qt::CaseInsensitive);
    EXPECT_EQ(offered.size(), 4) << qPrintable(offered.join("|"));
    EXPECT_TRUE(offered.contains("") && offered.contains(" X-1") && offered.contains("XI '%_\"<"));
    EXPECT_EQ(kelas->currentText(), "SEMUA");
    EXPECT_EQ(keys(), (QStringList{"A", "B"}));
    kelas->setCurrentIndex(kelas->findText("XI '%_\"<"));
    emit kelas->activated(kelas->currentIndex());
    EXPECT_EQ(keys(), QStringList{"D"});

    // Entering the month filter turns it to SEMUA: the next Refresh lists every month.
    addSheet("G", "S7", "06");
    focusBox(combo("TxtBln"));
    EXPECT_EQ(combo("TxtBln")->currentText(), "SEMUA");
    EXPECT_TRUE(items(combo("TxtBln")).contains("06"));
    kelas->setEditText("SEMUA");
    refresh();
    EXPECT_EQ(keys(), (QStringList{"A", "B", "C", "D", "E", "F", "G"}));
}

TEST_F(MonthlyRegister, SearchMatchesTheThirtyNineJoinedColumnsAsTyped) {
    addSheet("202405-S1", "S1", "05", "2024", "X-1", {{1, "H 07:05"}, {2, "Sakit"}}, "99");
    addSheet("202405-ON", "O'Neil", "05", "2024", "X-2", {{3, "100%"}});
    addSheet("202404-S3", "S3", "04", "2024", "X-1", {{31, "Libur"}});
    open();
    QLineEdit* box = in<QLineEdit>("TxtCari");
    EXPECT_EQ(box->text(), "Cari...");
    focusBox(box);
    EXPECT_EQ(box->text(), "");
    const struct {
        QString text;
        QStringList keys;
    } cases[] = {
        {"", {"202404-S3", "202405-ON", "202405-S1"}},  // every sheet, whatever the filters say
        {"H 07", {"202405-S1"}},                        // part of a presence mark
        {"07:05Sakit", {"202405-S1"}},                  // across the border of T01 and T02
        {"99", {}},                                     // the roll number is not searched
        {"O'Neil", {"202405-ON"}},
        {"100%", {"202405-ON"}},
        {"S_", {"202404-S3", "202405-S1"}},             // _ keeps its wildcard meaning
        {"libur", {"202404-S3"}},                       // T31 is searched
        {"2024X", {}},
    };
    for (const auto& c : cases) {
        box->clear();
        typeText(box, c.text);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(keys(), c.keys) << qPrintable(c.text);
    }
    EXPECT_EQ(combo("TxtBln")->currentText(), "05");  // the search changes no filter
    refresh();
    EXPECT_EQ(keys(), (QStringList{"202405-ON", "202405-S1"}));
}

TEST_F(MonthlyRegister, RightsDecideTheEditButtons) {
    addSheet("202405-S1", "S1");
    // The monthly flags only; the daily ones granted to everyone.
    ASSERT_TRUE(db().exec("INSERT INTO MasterUser (Kode, Nama, PresensiBulanA, PresensiBulanB, PresensiBulanC, PresensiA, "
                          "PresensiB, PresensiC) VALUES ('guru', 'guru', 0, 1, 0, 1, 1, 1), ('x', 'tu', 1, 0, 1, 1, 1, 1)")
                    .ok());
    // Login skipped, or the account by its Kode: the buttons shown, as "Tambah Ubah Hapus".
    const struct {
        QString user, kode, shown;
    } cases[] = {
        {"", "", "TUH"},
        {"guru", "guru", "-U-"},
        {"tu", "x", "T-H"},  // renamed since it was added: found by its Kode
        {"nobody", "nobody", "---"},
    };
    for (const auto& c : cases) {
        RunWithoutLogin = c.user.isEmpty();
        CurrentUserName = c.user;
        CurrentUserKode = c.kode;
        open();
        QString shown;
        for (const char* b : {"CmdTambah", "CmdRubah", "CmdHapus"})
            shown += button(list, b)->isHidden() ? QChar('-') : button(list, b)->text()[0];
        EXPECT_EQ(shown, c.shown) << qPrintable(c.user);
        // A double-click on a row edits only while "Ubah" is shown.
        const QPoint at = lv()->visualRect(lv()->model()->index(0, 2)).center();
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lv()->viewport(), Qt::LeftButton, {}, at);
        settle();
        EXPECT_EQ(dialog() != nullptr, c.shown[1] == 'U') << qPrintable(c.user);
        if (dialog()) dialog()->close();
        settle();
        delete list.data();
    }
}

TEST_F(MonthlyRegister, DeleteShowsEightFieldsAndRemovesTheOneSheet) {
    addSheet("202405-S1", "S1");
    addSheet("202405-S2", "S2", "05", "2024", "X-1", {{1, "H 07:00"}}, "7");
    addSheet("202405-S3", "S3");
    open();
    clickIn(list, "CmdHapus");  // nothing selected: nothing asked
    EXPECT_TRUE(messages.shown().empty());

    lv()->selectRow(1);
    messages.answer(MessageBox::Answer::No);
    clickIn(list, "CmdHapus");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].title, "Hapus");
    EXPECT_TRUE(messages.shown()[0].text.contains(":" + CRLF + CRLF + "7" + CRLF + "202405-S2" + CRLF + "S2" + CRLF +
                                                  "Nama S2" + CRLF + "X-1" + CRLF + "IPA" + CRLF + "2023/2024" +
                                                  CRLF + "05" + CRLF + CRLF + CRLF + "Jika"))
        << qPrintable(messages.shown()[0].text);
    EXPECT_EQ(lv()->rowCount(), 3);

    messages.answer(MessageBox::Answer::Yes);
    clickIn(list, "CmdHapus");
    EXPECT_EQ(keys(), (QStringList{"202405-S1", "202405-S3"}));
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "3"}));  // no new query: the numbers stay
    EXPECT_EQ(column("SELECT Faktur FROM PresensiBulan ORDER BY Faktur"), (QStringList{"202405-S1", "202405-S3"}));
    refresh();
    EXPECT_EQ(shownColumn(0), (QStringList{"1", "2"}));
}

TEST_F(MonthlyRegister, AnEmptyMonthShowsAPlaceholderForAMomentThatOpensNothing) {
    addSheet("202404-S1", "S1", "04");
    list = new DdPresensiBulan;
    host->showChild(list);
    ASSERT_EQ(lv()->rowCount(), 1);
    EXPECT_EQ(lv()->rows()[0].join(""), "");
    lv()->selectRow(0);
    clickIn(list, "CmdRubah");
    EXPECT_EQ(dialog(), nullptr);
    clickIn(list, "CmdHapus");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EVENTUALLY_EQ(lv()->rowCount(), 0);
}

// ---- the input dialog --------------------------------------------------------

class MonthlyInput : public MonthlyListTest {
protected:
    void SetUp() override {
        MonthlyListTest::SetUp();
        if (HasFatalFailure()) return;
        open();
    }
    // The 38 boxes a user sees: seven combos and 31 day boxes.
    static QStringList visibleBoxes() {
        QStringList b{"txtSiswaKode", "txtSiswaNama", "txtSiswaKelas", "txtSiswaJurusan", "txtSiswaTA", "txtBln",
                      "txtThn"};
        for (const QString& d : days()) b << "txt" + d;
        return b;
    }
    static bool locked(RecordInputForm* d) {
        for (const QString& b : visibleBoxes())
            if (d->field(b)->isEnabled()) return false;
        return !d->field("txtFaktur")->isEnabled();
    }
    QString prefixFile() const {
        QFile f(file("ini/PresensiBulanFaktur"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<none>");
    }
    QString counter() const { return scalar("SELECT Nilai01 FROM Pengaturan WHERE Kode = 'PresensiBulanFaktur'"); }
    // Fills the boxes the twenty checks ask for, through the keyboard.
    static void fillChecked(RecordInputForm* d, const QString& kode, const QString& dayText) {
        typeInto(d->field("txtSiswaKode"), kode);
        for (int day = 14; day <= 31; ++day) typeInto(d->field(QStringLiteral("txtT%1").arg(day)), dayText);
    }
};

TEST_F(MonthlyInput, TambahOpensAnEmptyDialogWithANewCodeAndNoValueButtons) {
    DdPresensiBulanInput* d = tambah();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "PresensiBulan");
    EXPECT_TRUE(d->isModal() || d->windowModality() == Qt::WindowModal);
    EXPECT_TRUE(d->field("txtFaktur")->isHidden());
    EXPECT_EQ(d->text("txtFaktur"), "PRE-202405271435-0001");
    EXPECT_EQ(counter(), "1");
    EXPECT_EQ(prefixFile(), "PRE" + CRLF);
    for (const QString& b : visibleBoxes()) {
        QWidget* w = d->field(b);
        ASSERT_NE(w, nullptr) << qPrintable(b);
        EXPECT_FALSE(w->isHidden()) << qPrintable(b);
        EXPECT_TRUE(w->isEnabled()) << qPrintable(b);
        EXPECT_EQ(d->text(b), "") << qPrintable(b);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            EXPECT_EQ(c->count(), 0) << qPrintable(b);
        }
    }
    EXPECT_FALSE(button(d, "CmdSimpan")->isHidden());
    EXPECT_TRUE(button(d, "CmdSimpan")->isEnabled());
    EXPECT_TRUE(button(d, "CmdSimpanEdit")->isHidden());
    EXPECT_EQ(button(d, "CmdClose")->text(), "Tutup");
    // Only Simpan, Update, Tutup and the hidden code button: no value buttons, no roll number.
    for (QPushButton* b : d->findChildren<QPushButton*>())
        EXPECT_TRUE(QStringList({"CmdSimpan", "CmdSimpanEdit", "CmdClose", "CmdAutoPlus"}).contains(b->objectName()))
            << qPrintable(b->objectName());
    EXPECT_TRUE(button(d, "CmdAutoPlus")->isHidden());
    EXPECT_EQ(d->findChild<QWidget*>("TxtSiswaNoAbsen"), nullptr);

    // Closed without saving: the counter has moved on all the same.
    clickIn(d, "CmdClose");
    EXPECT_EQ(dialog(), nullptr);
    d = tambah();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text("txtFaktur"), "PRE-202405271435-0002");
    EXPECT_EQ(counter(), "2");
}

// The twenty checks on adding, in their order: the first empty box is named
// and gets the focus; nothing is locked or stored.
TEST_F(MonthlyInput, AddingNamesTheFirstEmptyCheckedBoxAndStoresNothing) {
    DdPresensiBulanInput* d = tambah();
    ASSERT_NE(d, nullptr);
    const struct {
        QStringList filled;  // boxes given a text; the rest of the twenty empty
        QString message, focused;
    } cases[] = {
        {{}, "Isikan SiswaKode", "txtSiswaKode"},
        {{"txtSiswaKode"}, "Isikan T14", "txtT14"},
        {{"txtSiswaKode", "txtT14", "txtT15", "txtT16", "txtT17", "txtT18", "txtT19"}, "Isikan T20", "txtT20"},
        // With the student code and T20 both empty, only the student code is named.
        {{"txtT14", "txtT15", "txtT16", "txtT17", "txtT18", "txtT19", "txtT21", "txtT22", "txtT23", "txtT24",
          "txtT25", "txtT26", "txtT27", "txtT28", "txtT29", "txtT30", "txtT31"},
         "Isikan SiswaKode", "txtSiswaKode"},
        // A short month must still fill T29, T30 and T31.
        {{"txtSiswaKode", "txtT14", "txtT15", "txtT16", "txtT17", "txtT18", "txtT19", "txtT20", "txtT21", "txtT22",
          "txtT23", "txtT24", "txtT25", "txtT26", "txtT27", "txtT28"},
         "Isikan T29", "txtT29"},
        {{"txtSiswaKode", "txtT14", "txtT15", "txtT16", "txtT17", "txtT18", "txtT19", "txtT20", "txtT21", "txtT22",
          "txtT23", "txtT24", "txtT25", "txtT26", "txtT27", "txtT28", "txtT29", "txtT30"},
         "Isikan T31", "txtT31"},
    };
    for (const auto& c : cases) {
        for (const QString& b : visibleBoxes()) d->setText(b, c.filled.contains(b) ? "x" : "");
        messages.clear();
        clickIn(d, "CmdSimpan");
        ASSERT_EQ(messages.shown().size(), 1u) << qPrintable(c.message);
        EXPECT_EQ(messages.shown()[0].text, c.message);
        EXPECT_EQ(messages.shown()[0].title, ProductTitle);  // no title of its own
        EXPECT_EQ(messages.shown()[0].icon, MessageBox::Icon::None);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && (focused == d->field(c.focused) || d->field(c.focused)->isAncestorOf(focused)))
            << qPrintable(c.focused) << " has not the focus";
        EXPECT_FALSE(locked(d));
        EXPECT_TRUE(button(d, "CmdSimpan")->isEnabled());
        EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "0");
    }

    // No code (the counter could not be read): the code is named first.
    d->setText("txtFaktur", "");
    messages.clear();
    clickIn(d, "CmdSimpan");
    EXPECT_EQ(messages.texts(), QStringList{"Isikan Faktur"});
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "0");
}

TEST_F(MonthlyInput, AStoredSheetHoldsTheBoxesAsTypedWithoutARollNumberAndLocksTheDialog) {
    addSheet("202405-S1", "S1");
    refresh();
    DdPresensiBulanInput* d = tambah();
    ASSERT_NE(d, nullptr);
    fillChecked(d, "S9", "   ");  // blanks pass the checks and are stored
    typeInto(d->field("txtSiswaNama"), "Dodi <b>&amp;</b>");
    typeInto(d->field("txtBln"), "5");  // free text: not padded
    typeInto(d->field("txtThn"), "2024");
    typeInto(d->field("txtT01"), "H 07:00");
    typeInto(d->field("txtT20"), "Libur 'Waisak' & \"cuti\"");
    clickIn(d, "CmdSimpan");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_TRUE(locked(d));
    EXPECT_FALSE(button(d, "CmdSimpan")->isEnabled());
    EXPECT_TRUE(button(d, "CmdClose")->isEnabled());

    const QString code = "PRE-202405271435-0001";
    EXPECT_EQ(scalar("SELECT SiswaKode || '|' || SiswaNama || '|' || SiswaKelas || '|' || Bln || '|' || Thn || '|' || "
                     "T01 || '|' || T13 || '|' || T14 || '|' || T20 FROM PresensiBulan WHERE Faktur = ?",
                     {code}),
              "S9|Dodi <b>&amp;</b>||5|2024|H 07:00||   |Libur 'Waisak' & \"cuti\"");
    EXPECT_EQ(scalar("SELECT SiswaNoAbsen IS NULL FROM PresensiBulan WHERE Faktur = ?", {code}), "1");

    // The list is not refilled by its dialog; the default month filter does
    // not show Bln "5", the typed filter does.
    clickIn(d, "CmdClose");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(host->window()->isEnabled());
    EXPECT_EQ(keys(), QStringList{"202405-S1"});
    combo("TxtBln")->setEditText("5");
    refresh();
    EXPECT_EQ(keys(), QStringList{code});
    EXPECT_EQ(lv()->text(0, 3), "Dodi <b>&amp;</b>");  // shown as text, never as markup

    // The same student and month again: a second sheet under its own code.
    d = tambah();
    ASSERT_NE(d, nullptr);
    for (const QString& b : visibleBoxes()) EXPECT_EQ(d->text(b), "") << qPrintable(b);
    fillChecked(d, "S9", "x");
    typeInto(d->field("txtBln"), "5");
    typeInto(d->field("txtThn"), "2024");
    clickIn(d, "CmdSimpan");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_EQ(column("SELECT Faktur FROM PresensiBulan WHERE SiswaKode = 'S9' ORDER BY Faktur"),
              (QStringList{code, "PRE-202405271435-0002"}));
}

TEST_F(MonthlyInput, UpdateOfAScannedSheetChecksNothingAndKeepsItsRollNumber) {
    addSheet("202405-S1", "S1", "05", "2024", "X-1", {{3, "H 07:05"}, {27, "H 06:59"}}, "12");
    refresh();
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(counter(), "");  // an edit makes no code
    EXPECT_EQ(prefixFile(), "202" + CRLF);
    EXPECT_TRUE(button(d, "CmdSimpan")->isHidden());
    EXPECT_FALSE(button(d, "CmdSimpanEdit")->isHidden());
    EXPECT_EQ(button(d, "CmdSimpanEdit")->text(), "Update");
    EXPECT_EQ(d->text("txtFaktur"), "202405-S1");
    EXPECT_EQ(d->text("txtSiswaKode"), "S1");
    EXPECT_EQ(d->text("txtBln"), "05");
    EXPECT_EQ(d->text("txtT03"), "H 07:05");
    EXPECT_EQ(d->text("txtT27"), "H 06:59");
    EXPECT_EQ(d->text("txtT01"), "");  // a Null cell: an empty box
    EXPECT_EQ(d->text("txtT31"), "");
    // A combo keeps the row's text when it takes the focus and reads its list.
    focusBox(d->field("txtSiswaKode"));
    EXPECT_EQ(d->text("txtSiswaKode"), "S1");

    typeInto(d->field("txtT03"), "");
    typeInto(d->field("txtT04"), "Sakit");
    clickIn(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_TRUE(locked(d));
    EXPECT_TRUE(button(d, "CmdSimpanEdit")->isEnabled());
    EXPECT_EQ(scalar("SELECT T03 || '|' || T04 || '|' || T27 || '|' || T14 || '|' || SiswaNoAbsen FROM PresensiBulan"),
              "|Sakit|H 06:59||12");
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "1");
    // A second Update writes the same texts again.
    clickIn(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.shown().empty());

    clickIn(d, "CmdClose");
    EXPECT_EQ(lv()->text(0, 8 + 4), "");  // not refilled by the dialog
    refresh();
    EXPECT_EQ(lv()->text(0, 8 + 3), "");
    EXPECT_EQ(lv()->text(0, 8 + 4), "Sakit");
}

TEST_F(MonthlyInput, AKeyWithAnApostropheOrTrailingBlanksFindsItsSheet) {
    addSheet("202405-O'N  ", "O'N", "05", "2024", "X-1", {{2, "H 07:01"}});
    addSheet("202405-O'N", "O'N2");
    refresh();
    DdPresensiBulanInput* d = ubah("202405-O'N  ");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->text("txtSiswaKode"), "O'N");
    EXPECT_EQ(d->text("txtT02"), "H 07:01");
    typeInto(d->field("txtT02"), "Izin");
    clickIn(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    EXPECT_EQ(column("SELECT Faktur || '|' || IFNULL(T02, '-') FROM PresensiBulan ORDER BY Faktur"),
              (QStringList{"202405-O'N|-", "202405-O'N  |Izin"}));
}

// Refusals say why, store nothing and leave the boxes editable.
TEST_F(MonthlyInput, ARefusedSaveSaysWhyAndKeepsTheDialogOpen) {
    addSheet("202405-S1", "S1");
    refresh();

    // A sheet another station deleted after the list was filled: the
    // dialog opens empty, and "Update" says the sheet is gone.
    ASSERT_TRUE(db().exec("DELETE FROM PresensiBulan").ok());
    DdPresensiBulanInput* gone = ubah("202405-S1");
    ASSERT_NE(gone, nullptr);
    EXPECT_FALSE(button(gone, "CmdSimpanEdit")->isHidden());
    EXPECT_EQ(gone->text("txtSiswaKode"), "");
    clickIn(gone, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah tidak ada")) << qPrintable(messages.texts()[0]);
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "0");
    clickIn(gone, "CmdClose");
    messages.clear();
    addSheet("202405-S1", "S1");

    // A sheet another station deleted while its dialog was open.
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(db().exec("DELETE FROM PresensiBulan").ok());
    clickIn(d, "CmdSimpanEdit");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah tidak ada")) << qPrintable(messages.texts()[0]);
    EXPECT_FALSE(locked(d));
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "0");
    clickIn(d, "CmdClose");

    // A code another station stored meanwhile.
    messages.clear();
    d = tambah();
    ASSERT_NE(d, nullptr);
    addSheet(d->text("txtFaktur"), "S2");
    fillChecked(d, "S3", "x");
    clickIn(d, "CmdSimpan");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dipakai")) << qPrintable(messages.texts()[0]);
    EXPECT_FALSE(locked(d));
    EXPECT_EQ(scalar("SELECT SiswaKode FROM PresensiBulan"), "S2");

    // The database file gone at save time.
    ASSERT_TRUE(db().exec("DELETE FROM PresensiBulan").ok());
    messages.clear();
    const QString kept = DatabasePath + ".kept";
    ASSERT_TRUE(QFile::rename(DatabasePath, kept));
    clickIn(d, "CmdSimpan");
    ASSERT_TRUE(QFile::rename(kept, DatabasePath));
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.texts()[0].contains("sudah dihapus")) << qPrintable(messages.texts()[0]);
    EXPECT_FALSE(locked(d));
    EXPECT_TRUE(button(d, "CmdSimpan")->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM PresensiBulan"), "0");
}

// Bad texts in the day boxes: held at the column's 250 characters, stored as
// typed, shown as text.
TEST_F(MonthlyInput, DayBoxesHoldAtMostTwoHundredFiftyCharactersAndAnyText) {
    addSheet("202405-S1", "S1");
    refresh();
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    const struct {
        QString box, typed, stored;
    } cases[] = {
        {"txtT05", QString(251, QChar(u'é')), QString(250, QChar(u'é'))},
        {"txtT06", "<script>alert(1)</script>", "<script>alert(1)</script>"},
        {"txtT07", "   ", "   "},
        {"txtT08", "x'); DROP TABLE PresensiBulan; --", "x'); DROP TABLE PresensiBulan; --"},
        {"txtT09", "Ñandú 日本", "Ñandú 日本"},
    };
    for (const auto& c : cases) typeInto(d->field(c.box), c.typed);
    clickIn(d, "CmdSimpanEdit");
    EXPECT_TRUE(messages.shown().empty()) << qPrintable(messages.texts().join("|"));
    for (const auto& c : cases)
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM PresensiBulan").arg(c.box.mid(3))), c.stored)
            << qPrintable(c.box);
    clickIn(d, "CmdClose");
    refresh();
    EXPECT_EQ(lv()->text(0, 8 + 6), "<script>alert(1)</script>");
}

TEST_F(MonthlyInput, TheCombosReadTheirValueListsAtEveryFocusAndKeepTheirText) {
    DdPresensiBulanInput* d = tambah();
    ASSERT_NE(d, nullptr);
    // None of the seven tables exists: focusing changes nothing, typing works.
    for (const char* name : {"txtSiswaKode", "txtSiswaNama", "txtSiswaKelas", "txtSiswaJurusan", "txtSiswaTA",
                             "txtBln", "txtThn"}) {
        auto* c = qobject_cast<QComboBox*>(d->field(name));
        c->setEditText("typed");
        focusBox(c);
        EXPECT_EQ(c->count(), 0) << name;
        EXPECT_EQ(c->currentText(), "typed") << name;
    }
    // A table that holds a value three times lists it once; a Null adds nothing.
    AddTableColumn("PresensiBulanSiswaKelas", "Kode");
    for (const QVariant& v : {QVariant("X-1"), QVariant("X-2"), QVariant("X-1"), QVariant(), QVariant("X-1")})
        ASSERT_TRUE(db().exec("INSERT INTO PresensiBulanSiswaKelas (Kode) VALUES (?)", {v}).ok());
    auto* kelas = qobject_cast<QComboBox*>(d->field("txtSiswaKelas"));
    kelas->setEditText("Z-9");
    focusBox(d->field("txtSiswaTA"));
    focusBox(kelas);
    EXPECT_EQ(items(kelas), (QStringList{"X-1", "X-2"}));
    EXPECT_EQ(kelas->currentText(), "Z-9");
    // Read anew at the next focus.
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulanSiswaKelas (Kode) VALUES ('X-3')").ok());
    focusBox(d->field("txtSiswaTA"));
    focusBox(kelas);
    EXPECT_EQ(items(kelas), (QStringList{"X-1", "X-2", "X-3"}));
    EXPECT_EQ(kelas->currentText(), "Z-9");
}

// A value wider than its box shows from its first character, as the row
// filled it in: the day box holding the holiday name the synchronisation
// wrote into a sheet ("Hari Natal" on the 25th) shows "Hari", not "ari
// Natal", and so does a long name in its combo, and a name picked from the
// combo's list. The user's own moves still decide where typing goes.
TEST_F(MonthlyInput, AValueWiderThanItsBoxShowsFromItsFirstCharacter) {
    const QString nama = "Raden Ajeng Kartini Djojoadhiningrat Soerjaningrat Sosroningrat";
    const QString picked = "Cut Nyak Dhien binti Teuku Nanta Setia Uleebalang VI Mukim";
    addSheet("202405-S1", "S1", "05", "2024", "X-1", {{25, "Hari Natal"}});
    ASSERT_TRUE(db().exec("UPDATE PresensiBulan SET SiswaNama = ?", {nama}).ok());
    AddTableColumn("PresensiBulanSiswaNama", "Kode");
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulanSiswaNama (Kode) VALUES (?)", {picked}).ok());
    refresh();
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    auto* t25 = qobject_cast<QLineEdit*>(d->field("txtT25"));
    auto* name = qobject_cast<QComboBox*>(d->field("txtSiswaNama"));
    ASSERT_EQ(t25->text(), "Hari Natal");
    ASSERT_EQ(name->currentText(), nama);
    for (QWidget* box : {static_cast<QWidget*>(t25), static_cast<QWidget*>(name)}) {
        ASSERT_TRUE(Looks::Overflows(box));
        EXPECT_TRUE(Looks::ShowsStart(box));
    }

    // Picked from the list with the keyboard: the picked name shows its start.
    focusBox(name);
    ASSERT_EQ(items(name), QStringList{picked});
    QTest::keyClick(name, Qt::Key_Down);
    ASSERT_EQ(name->currentText(), picked);
    EXPECT_TRUE(Looks::ShowsStart(name));

    // Typing goes where the user puts the cursor: after the end, or before the start.
    focusBox(t25);
    QTest::keyClick(t25, Qt::Key_End);
    typeText(t25, " 2024");
    EXPECT_EQ(t25->text(), "Hari Natal 2024");
    QTest::keyClick(t25, Qt::Key_Home);
    typeText(t25, "L ");
    EXPECT_EQ(t25->text(), "L Hari Natal 2024");
}

// ---- exports -------------------------------------------------------------------

class MonthlyExports : public MonthlyListTest {
protected:
    void SetUp() override {
        MonthlyListTest::SetUp();
        if (HasFatalFailure()) return;
        ReportHeader1 = "sma harapan";
        ReportHeader2 = "Jl. Mawar <1> & 2";
        ReportHeader3 = "Telp 08";
    }
};

TEST_F(MonthlyExports, EksportDaftarWritesTheThirtyNineColumnsShownUnderTheListsOwnHeaders) {
    addSheet("202405-S1", "08", "05", "2024", "X-1", {{1, "H 07:05"}, {31, "Libur"}}, "7");
    addSheet("202405-S2", "S2", "05", "2024", "X-2");
    open();
    combo("TxtSiswaKelas")->setEditText("X-1");
    refresh();
    clickIn(list, "CmdEksportLV1");
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join("|"));
    const SheetReader::Sheet s = ReadBackSheet1(OpenedFiles()[0]);
    EXPECT_EQ(s.header.value(0), "sma harapan");
    ASSERT_EQ(s.rows.size(), 6u);
    EXPECT_EQ(s.rows[0].value(0), "Jl. Mawar <1> & 2");
    EXPECT_EQ(s.rows[1].value(0), "Telp 08");
    EXPECT_EQ(s.rows[2].value(0), "  ");  // A4; A5 stays empty
    EXPECT_EQ(s.rows[3].value(0), "  ");  // A6
    QStringList captions{"Faktur", "Kode/NISN", "Nama", "Kelas", "Jurusan", "TA", "Bln", "Thn"};
    captions << days();
    EXPECT_EQ(s.rows[4], captions);
    QStringList row{"202405-S1", "08", "Nama 08", "X-1", "IPA", "2023/2024", "05", "2024", "H 07:05"};
    for (int d = 2; d <= 30; ++d) row << "";
    row << "Libur";  // AM: T31; neither the running number nor the roll number
    EXPECT_EQ(s.rows[5], row);
}

TEST_F(MonthlyExports, EksportSemuaWritesEverySheetInKeyOrderWithTheRollNumberLast) {
    addSheet("PRE-202405271435-0001", "S3", "5");
    addSheet("202405-S2", "S2", "05", "2024", "X-1", {{31, "H 07:05"}}, "12");
    addSheet("202301-S1", "007", "01", "2023", "X'1");  // outside the filters: exported
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode) VALUES ('', 'nokey')").ok());
    open();
    in<QLineEdit>("TxtCari")->setText("S2");
    QTest::keyClick(in<QLineEdit>("TxtCari"), Qt::Key_Return);  // the search plays no part
    clickIn(list, "CmdEksportAll");
    ASSERT_EQ(OpenedFiles().size(), 1) << qPrintable(messages.texts().join("|"));
    const SheetReader::Sheet s = ReadBackSheet1(OpenedFiles()[0]);
    QStringList header{"Faktur", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA", "Bln", "Thn"};
    header << days() << "SiswaNoAbsen";
    EXPECT_EQ(s.header, header);
    ASSERT_EQ(s.rows.size(), 3u);
    EXPECT_EQ(s.rows[0].mid(0, 8), (QStringList{"202301-S1", "007", "Nama 007", "X'1", "IPA", "2023/2024", "01", "2023"}));
    EXPECT_EQ(s.rows[1].value(0), "202405-S2");
    EXPECT_EQ(s.rows[1].value(38), "H 07:05");  // AM: T31
    EXPECT_EQ(s.rows[1].value(39), "12");       // AN: SiswaNoAbsen
    EXPECT_EQ(s.rows[2].value(0), "PRE-202405271435-0001");
}

TEST_F(MonthlyExports, CetakDaftarPrintsAllThirtyOneDaysOfTheRowsShownEscaped) {
    std::map<int, QString> marks;
    for (int d = 1; d <= 31; ++d) marks[d] = QStringLiteral("d%1").arg(d);
    marks[13] = "<i>Sakit</i> & \"x\"";
    marks[20] = "";
    addSheet("202405-S1", "S1", "05", "2024", "X&1", marks, "7");
    addSheet("202405-S2", "S2", "05", "2024", "X-2");
    open();
    combo("TxtSiswaKelas")->setEditText("X&1");
    refresh();
    // A text typed and not applied shows in the filter line as it stands.
    combo("TxtSiswaJurusan")->setEditText("typed, not applied");
    clickIn(list, "CmdEksportHTML");
    const QString path = file("htm/PresensiBulan.htm");
    ASSERT_EQ(OpenedFiles(), QStringList{path});
    QString text;
    ASSERT_TRUE(TextFile::read(path, &text));
    QString cells;
    for (const char* v : {"202405-S1", "S1", "Nama S1", "X&amp;1", "IPA", "2023/2024", "05", "2024"})
        cells += CRLF + "    <td>" + QString::fromUtf8(v) + "</td>";
    for (int d = 1; d <= 31; ++d) {
        const QString v = d == 13 ? "&lt;i&gt;Sakit&lt;/i&gt; &amp; &quot;x&quot;" : d == 20 ? "" : QStringLiteral("d%1").arg(d);
        cells += CRLF + "    <td>" + v + "</td>";
    }
    const QString expected =
        CRLF + "<strong>SMA HARAPAN</strong>" + CRLF + "<br>Jl. Mawar &lt;1&gt; &amp; 2" + CRLF + "<br>Telp 08" +
        CRLF + "<br>" + CRLF + "<br>" + CRLF + "<strong>PRESENSIBULAN</strong>" + CRLF + "<br>" + CRLF + "<pre>" +
        CRLF + "Tanggal Cetak: Senin, 27-05-2024 14:35" + CRLF +
        "  SiswaKode:SEMUA  SiswaNama:SEMUA  SiswaKelas:X&amp;1  SiswaJurusan:typed, not applied  SiswaTA:SEMUA  Bln:05  "
        "Thn:2024" +
        CRLF + "</pre>" + CRLF + "<pre>" + CRLF + CRLF + "</pre>" + CRLF + "<hr>" + CRLF + "<table>" + CRLF + CRLF +
        "  <tr>" + cells + CRLF + "  </tr>" + CRLF + CRLF + "</table>" + CRLF + "<hr>" + CRLF;
    EXPECT_EQ(text, expected);

    // An empty list: the table stands empty.
    combo("TxtSiswaKelas")->setEditText("none");
    refresh();
    clickIn(list, "CmdEksportHTML");
    ASSERT_TRUE(TextFile::read(path, &text));
    EXPECT_TRUE(text.endsWith("<table>" + CRLF + "</table>" + CRLF + "<hr>" + CRLF)) << qPrintable(text);
}
