// The holiday register on a real X server: a holiday added through the
// dialog reaches a monthly sheet's day cell by "Sinkronisasi", while a
// scanned mark in another cell stays.
#include "holiday_windows.h"

#include "support/RealX.h"

class HolidayRealX : public OnRealX<HolidayWindows> {};

TEST_F(HolidayRealX, AHolidayAddedThroughTheDialogReachesTheSheetBySinkronisasi) {
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, SiswaKode, Bln, Thn, T16) "
                          "VALUES ('202408-S1', 'S1', '08', '2024', 'H 07:05')").ok());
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
    EXPECT_EVENTUALLY_EQ(scalar("SELECT T17 FROM PresensiBulan WHERE Faktur = '202408-S1'"), "Kemerdekaan");
    EXPECT_EQ(scalar("SELECT T16 FROM PresensiBulan WHERE Faktur = '202408-S1'"), "H 07:05");
    EXPECT_EVENTUALLY_TRUE(!messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().value(0).startsWith("Sinkronisasi selesai: 1 sel"));
}
