// The holiday register on a real X server: a holiday added through the
// dialog reaches a monthly sheet's day cell by "Sinkronisasi", and the
// monthly register's list, opened as the ribbon opens it in the holiday's
// month, shows its name there, while the scanned marks in the sheets' other
// cells, and a mark already in the holiday's own cell, stay.
#include "holiday_windows.h"

#include "core/MainHost.h"
#include "monthly/DdPresensiBulan.h"
#include "monthly/MonthlyWindows.h"
#include "platform/Clock.h"
#include "support/RealX.h"

class HolidayRealX : public OnRealX<HolidayWindows> {};

TEST_F(HolidayRealX, AHolidayAddedThroughTheDialogIsShownInTheMonthlyListAfterSinkronisasi) {
    // Two sheets of August 2024 as the scans wrote them: S1 scanned on the
    // 16th, S2 on the 16th and marked on the 17th too.
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, SiswaNama, Bln, Thn, T16) "
                          "VALUES ('202408-S1', 'S1', 'Ani', '08', '2024', 'H 07:05')").ok());
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, SiswaNama, Bln, Thn, T16, T17) "
                          "VALUES ('202408-S2', 'S2', 'Budi', '08', '2024', 'H 07:10', 'H 07:20')").ok());
    Clock::set(QDateTime(QDate(2024, 8, 19), QTime(7, 30)));

    openList();
    ASSERT_TRUE(RealX::show(list));
    ASSERT_TRUE(RealX::click(button("CmdTambah")));
    (void)QTest::qWaitFor([this] { return dialog() != nullptr; });
    RecordInputForm* d = dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(RealX::show(d));
    const struct {
        const char* box;
        const char* text;
    } typed[] = {{"TxtNama", "Kemerdekaan"}, {"TxtTgl", "17"}, {"TxtBln", "08"}, {"TxtThn", "2024"}};
    for (const auto& t : typed) {
        ASSERT_TRUE(RealX::click(d->findChild<QComboBox*>(t.box)->lineEdit()));
        ASSERT_TRUE(RealX::type(t.text));
    }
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
