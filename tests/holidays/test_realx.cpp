// The holiday register on a real X server: a holiday added through the
// dialog reaches a monthly sheet's day cell by "Sinkronisasi", and the
// monthly register's list, opened as the ribbon opens it in the holiday's
// month, shows its name there, while the scanned marks in the sheets' other
// cells, and a mark already in the holiday's own cell, stay. And the value
// lists of its dialog, kept through the value-list editor.
#include "holiday_windows.h"

#include "core/MainHost.h"
#include "families/ValueListEditor.h"
#include "monthly/DdPresensiBulan.h"
#include "monthly/MonthlyWindows.h"
#include "platform/Clock.h"
#include "support/RegisterRealX.h"

#include <QPointer>

class HolidayRealX : public RegisterRealX<HolidayWindows> {};

TEST_F(HolidayRealX, AHolidayAddedThroughTheDialogIsShownInTheMonthlyListAfterSinkronisasi) {
    // Two sheets of August 2024 as the scans wrote them: S1 scanned on the
    // 16th, S2 on the 16th and marked on the 17th too.
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, SiswaNama, Bln, Thn, T16) "
                          "VALUES ('202408-S1', 'S1', 'Ani', '08', '2024', 'H 07:05')").ok());
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, SiswaNama, Bln, Thn, T16, T17) "
                          "VALUES ('202408-S2', 'S2', 'Budi', '08', '2024', 'H 07:10', 'H 07:20')").ok());
    Clock::set(QDateTime(QDate(2024, 8, 19), QTime(7, 30)));

    RecordInputForm* d = openAddByMouse();
    ASSERT_NE(d, nullptr);
    const struct {
        const char* box;
        const char* text;
    } typed[] = {{"TxtNama", "Kemerdekaan"}, {"TxtTgl", "17"}, {"TxtBln", "08"}, {"TxtThn", "2024"}};
    for (const auto& t : typed) ASSERT_TRUE(typeInto(d, t.box, t.text));
    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdSimpan")));
    EXPECT_EVENTUALLY_EQ(column("SELECT Kode FROM Libur"), QStringList{"20240817"});
    EXPECT_EVENTUALLY_TRUE(dialog() == nullptr);

    ASSERT_TRUE(RealX::show(list));
    ASSERT_TRUE(RealX::click(button("CmdSinkronisasi")));
    EXPECT_EVENTUALLY_TRUE(!messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().value(0).startsWith("Sinkronisasi selesai: 1 sel")) << messages.texts().value(0).toStdString();

    // The ribbon's "PresensiBulan": the monthly list opens on the clock's month.
    RegisterMonthlyWindows();
    const WindowRegistry::Factory factory = WindowRegistry::find("PresensiBulan");
    ASSERT_TRUE(factory);
    QPointer<DdPresensiBulan> monthly = qobject_cast<DdPresensiBulan*>(factory(host->window()));
    ASSERT_NE(monthly, nullptr);
    host->showChild(monthly);
    monthly->resize(1400, 700);
    ASSERT_TRUE(RealX::show(monthly));
    ReportList* sheets = monthly->list();
    const auto cell = [sheets](int row, const char* header) {
        const int c = static_cast<int>(sheets->headers().indexOf(QString::fromLatin1(header)));
        return c < 0 || row >= sheets->rowCount() ? QStringLiteral("<none>") : sheets->text(row, c);
    };
    EXPECT_EVENTUALLY_EQ(sheets->rowCount(), 2);
    EXPECT_EQ(cell(0, "Faktur"), "202408-S1");
    EXPECT_EQ(cell(0, "T17"), "Kemerdekaan");
    EXPECT_EQ(cell(0, "T16"), "H 07:05");
    EXPECT_EQ(cell(1, "Faktur"), "202408-S2");
    EXPECT_EQ(cell(1, "T17"), "H 07:20");
    EXPECT_EQ(cell(1, "T16"), "H 07:10");
    // The holiday's cell is in view and painted as it reads.
    const int t17 = static_cast<int>(sheets->headers().indexOf("T17"));
    ASSERT_GE(t17, 0);
    sheets->scrollTo(sheets->model()->index(0, t17));
    const QRect shown = sheets->visualRect(sheets->model()->index(0, t17));
    EXPECT_TRUE(sheets->viewport()->rect().intersects(shown));
    EXPECT_EQ(sheets->model()->index(0, t17).data(Qt::DisplayRole).toString(), "Kemerdekaan");
    WindowRegistry::remove("PresensiBulan");
}

// The holiday dialog's value-list editor BbLiburKategori on a real X server:
// opened with the mouse from the value button beside Nama, a value typed and
// added with Enter and another with "+", the editor closed by its close box;
// the dialog, active again, offers both values in its Nama box, and the one
// picked with the mouse is the holiday's name when saved.
class HolidayValueListRealX : public HolidayRealX {};

TEST_F(HolidayValueListRealX, ValuesAddedInTheEditorArePickedInTheDialogAndSaved) {
    QPointer<RecordInputForm> d = openAddByMouse();
    ASSERT_NE(d, nullptr);

    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdNama")));
    (void)QTest::qWaitFor([d] { return d->findChild<ValueListEditor*>("BbLiburKategori") != nullptr; });
    QPointer<ValueListEditor> editor = d->findChild<ValueListEditor*>("BbLiburKategori");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(RealX::show(editor));
    EXPECT_EQ(editor->windowTitle(), "LiburNama");
    EXPECT_EQ(RealX::frame(editor), (QStringList{"DIALOG", "close", "fixed size"}));

    auto* box = editor->findChild<QLineEdit*>("TxtKode");
    ASSERT_TRUE(RealX::click(box));
    ASSERT_TRUE(RealX::type("Kemerdekaan"));
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(column("SELECT Kode FROM LiburNama"), QStringList{"Kemerdekaan"});
    EXPECT_EQ(box->text(), "");
    ASSERT_TRUE(RealX::type("Natal"));
    ASSERT_TRUE(RealX::click(editor->findChild<QPushButton*>("CmdTambah")));
    EXPECT_EVENTUALLY_EQ(column("SELECT Kode FROM LiburNama"), (QStringList{"Kemerdekaan", "Natal"}));
    const auto* values = editor->findChild<ReportList*>("LV1");
    EXPECT_EVENTUALLY_EQ(values->rowCount(), 2);
    EXPECT_EQ(values->text(1, 1), "Natal");

    // Closed, the editor hands the focus back to its dialog, with no window
    // manager to do it.
    ASSERT_TRUE(RealX::closeBox(editor));
    EXPECT_EVENTUALLY_TRUE(editor.isNull());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isEnabled());
    EXPECT_EVENTUALLY_TRUE(RealX::focusWindow() == d);
    EXPECT_EVENTUALLY_TRUE(QApplication::activeWindow() == d);
    QComboBox* nama = d->findChild<QComboBox*>("TxtNama");
    ASSERT_TRUE(RealX::pick(nama, "Natal"));
    EXPECT_EVENTUALLY_EQ(nama->currentText(), "Natal");
    ASSERT_TRUE(typeInto(d, "TxtTgl", "25"));
    ASSERT_TRUE(typeInto(d, "TxtBln", "12"));
    ASSERT_TRUE(typeInto(d, "TxtThn", "2024"));
    EXPECT_EQ(nama->currentText(), "Natal");
    ASSERT_TRUE(RealX::click(d->findChild<QPushButton*>("CmdSimpan")));
    EXPECT_EVENTUALLY_EQ(column("SELECT Kode || '|' || Nama FROM Libur"), QStringList{"20241225|Natal"});
}
