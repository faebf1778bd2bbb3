// The boxes of the registers' input dialogs as the list's "Ubah" fills them
// from a row: a value wider than its box shows from its first character, as
// a box the program fills does until the user moves in it; and where the
// program writes the box the user is in (its value list read again when the
// focus comes back, a field-changed hook) the user's cursor stays where it was.
#include "support/Fixture.h"
#include "support/Looks.h"
#include "support/TestHost.h"

#include "attendance/DePresensi.h"
#include "families/RecordInputForm.h"
#include "families/RecordListForm.h"
#include "holidays/BbLibur.h"
#include "platform/Clock.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"
#include "students/AaSiswa.h"
#include "students/AaSiswaInput.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QString kName = QStringLiteral("Raden Ajeng Kartini Djojoadhiningrat Soerjaningrat Sosroningrat");
const QString kClass = QStringLiteral("XII Ilmu Pengetahuan Alam Kelas Unggulan Bilingual Internasional");
const QString kHoliday = QStringLiteral("Hari Raya Idul Fitri 1 Syawal 1445 Hijriah dan Cuti Bersama Nasional");

}  // namespace

class FilledBoxes : public HostedWindowTest {
protected:
    // The list `make` shown as the ribbon shows it, once it lists the row `key`;
    // then that row selected and "Ubah" pressed. The dialog it opened, or null.
    RecordInputForm* openEdit(const std::function<RecordListForm*()>& make, const QString& key, const char* dialog) {
        list = make();
        host->showChild(list);
        ReportList* lv = list->list();
        int row = -1;
        (void)QTest::qWaitFor(
            [&] {
                for (int r = 0; r < lv->rowCount(); ++r)
                    if (lv->text(r, 1) == key) row = r;
                return row >= 0;
            },
            5000);
        EXPECT_GE(row, 0) << qPrintable(key) << " is not listed";
        if (row < 0) return nullptr;
        lv->selectRow(row);
        QTest::mouseClick(list->findChild<QPushButton*>("CmdRubah"), Qt::LeftButton);
        settle();
        return host->find<RecordInputForm>(QString::fromLatin1(dialog));
    }
    void closeAll(RecordInputForm* d) {
        if (d) d->close();
        settle();
        delete list.data();
    }
    QPointer<RecordListForm> list;
};

// Each register dialog shows the long values of the row "Ubah" loads from
// their first character, and again after the user has tabbed through them.
TEST_F(FilledBoxes, EveryRegisterDialogShowsTheLongValuesOfItsRowFromTheirFirstCharacter) {
    const QDate today = Clock::today();
    const struct {
        const char* dialog;
        std::function<RecordListForm*()> list;
        QString insert;
        QVariantList values;
        QString key;
        QStringList boxes;
    } cases[] = {
        {"AaSiswaInput", [] { return new AaSiswa; },
         "INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) "
         "VALUES ('S1', ?, ?, 'IPA', 'SMA', '2024/2025', '1')",
         {kName, kClass}, "S1", {"TxtNama", "TxtKelas"}},
        {"BbLiburInput", [] { return new BbLibur; },
         "INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn, Keterangan, TA) "
         "VALUES ('20240410', ?, '10', '04', '2024', 'Libur nasional', '2023/2024')",
         {kHoliday}, "20240410", {"TxtNama"}},
        {"DePresensiInput", [] { return new DePresensi; },
         "INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, SiswaKelas, "
         "SiswaJurusan, SiswaTA) VALUES ('PRE-202405270705-0001', ?, ?, '27', '05', '2024', 'S1', ?, ?, 'IPA', "
         "'2023/2024')",
         {QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(7, 5)), kName, kClass}, "PRE-202405270705-0001",
         {"txtSiswaNama", "txtSiswaKelas"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog);
        ASSERT_TRUE(db().exec(c.insert, c.values).ok());
        RecordInputForm* d = openEdit(c.list, c.key, c.dialog);
        ASSERT_NE(d, nullptr);
        for (const QString& box : c.boxes) {
            ASSERT_TRUE(Looks::Overflows(d->field(box)));
            EXPECT_TRUE(Looks::ShowsStart(d->field(box)));
        }
        // The user tabs through each box (Tab into it selects its text and
        // scrolls it to its end): left, it shows its start again.
        QApplication::setActiveWindow(d);
        for (const QString& box : c.boxes) {
            SCOPED_TRACE(box.toStdString());
            QWidget* w = d->field(box);
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(w->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_FALSE(w->hasFocus());
            EXPECT_TRUE(Looks::ShowsStart(w));
        }
        closeAll(d);
    }
}

// The user moves into a filled box and types: at its end after End, at its
// start after Home. A combo whose value list is read again when the focus
// comes back to the dialog (from another window) keeps the cursor where the
// user left it: the next key lands there.
TEST_F(FilledBoxes, TypingGoesWhereTheUserPutTheCursorAndARefillLeavesItThere) {
    ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) "
                          "VALUES ('S1', ?, ?, 'IPA', 'SMA', '2024/2025', '1')",
                          {kName, kClass})
                    .ok());
    RecordInputForm* d = openEdit([] { return new AaSiswa; }, "S1", "AaSiswaInput");
    ASSERT_NE(d, nullptr);
    auto* nama = qobject_cast<QLineEdit*>(d->field("TxtNama"));
    ASSERT_TRUE(Looks::ShowsStart(nama));
    QApplication::setActiveWindow(d);
    nama->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(nama, Qt::Key_End);
    typeText(nama, " M");
    EXPECT_EQ(nama->text(), kName + " M");
    QTest::keyClick(nama, Qt::Key_Home);
    typeText(nama, "R ");
    EXPECT_EQ(nama->text(), "R " + kName + " M");

    auto* kelas = qobject_cast<QComboBox*>(d->field("TxtKelas"));
    QLineEdit* edit = kelas->lineEdit();
    kelas->setFocus(Qt::MouseFocusReason);
    settle();
    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < 4; ++i) QTest::keyClick(edit, Qt::Key_Right);
    // Another window takes the focus, then the dialog is the active window again.
    QWidget other;
    const auto awayAndBack = [&] {
        other.show();
        QApplication::setActiveWindow(&other);
        settle();
        QApplication::setActiveWindow(d);
        settle();
    };
    awayAndBack();
    ASSERT_TRUE(kelas->hasFocus());
    typeText(edit, "-");
    EXPECT_EQ(kelas->currentText(), "XII -" + kClass.mid(4));
    // So does a selection made leftwards: typing replaces it.
    for (int i = 0; i < 3; ++i) QTest::keyClick(edit, Qt::Key_Left, Qt::ShiftModifier);
    awayAndBack();
    EXPECT_EQ(edit->selectedText(), "I -");
    EXPECT_EQ(edit->cursorPosition(), 2);
    typeText(edit, "Z");
    EXPECT_EQ(kelas->currentText(), "XIZ" + kClass.mid(4));
    closeAll(d);
}

// A field-changed hook that writes the box the user types in (its text in
// capitals) leaves the cursor where the user types: the keys land in order.
TEST_F(FilledBoxes, AHookThatRewritesTheBoxTheUserTypesInKeepsTheUsersCursor) {
    // The student dialog, its code box given such a hook.
    RecordInputDescription capitals = AaSiswaInput::Description();
    for (InputField& field : capitals.fields)
        if (field.name == "TxtKode")
            field.changed = [](RecordInputForm& f) { f.setText("TxtKode", Vb::UCase(f.text("TxtKode"))); };
    auto* d = new RecordInputForm(capitals);
    d->setAddMode();
    d->show();
    QApplication::setActiveWindow(d);
    auto* box = qobject_cast<QLineEdit*>(d->field("TxtKode"));
    box->setFocus(Qt::MouseFocusReason);
    typeText(box, "sma");
    EXPECT_EQ(box->text(), "SMA");
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Right);
    typeText(box, "xy");
    EXPECT_EQ(box->text(), "SXYMA");
    EXPECT_EQ(box->cursorPosition(), 3);
    delete d;
}
