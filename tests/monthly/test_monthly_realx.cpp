// The monthly register under a real X server, driven by the real pointer and
// keyboard: a class picked from a filter's dropdown, a scanned sheet's day
// cell changed with "Update", and the change seen after "Refresh".
#include "monthly/MonthlyFixture.h"
#include "support/RealX.h"

class MonthlyRegisterRealX : public OnRealX<MonthlyListTest> {};

TEST_F(MonthlyRegisterRealX, PickAClassEditAScannedDayCellWithUpdateAndSeeItAfterRefresh) {
    addSheet("202405-S1", "S1", "05", "2024", "X-1", {{27, "H 07:05"}});
    addSheet("202405-S2", "S2", "05", "2024", "X-2", {{27, "H 07:10"}}, "4");
    open();
    list->resize(1400, 700);
    ASSERT_TRUE(RealX::show(list));
    ASSERT_TRUE(RealX::pick(combo("TxtSiswaKelas"), "X-2"));
    EXPECT_EVENTUALLY_EQ(keys(), QStringList{"202405-S2"});

    ASSERT_TRUE(RealX::click(lv()->viewport(), lv()->visualRect(lv()->model()->index(0, 2)).center()));
    EXPECT_EVENTUALLY_EQ(lv()->selectedRow(), 0);
    ASSERT_TRUE(RealX::click(button(list, "CmdRubah")));
    EXPECT_EVENTUALLY_TRUE(dialog() != nullptr && dialog()->isVisible());
    DdPresensiBulanInput* d = dialog();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(RealX::show(d));
    EXPECT_EQ(d->text("txtT27"), "H 07:10");
    ASSERT_TRUE(RealX::click(d->field("txtT27")));
    ASSERT_TRUE(RealX::key("ctrl+a"));
    ASSERT_TRUE(RealX::type("Sakit"));
    EXPECT_EVENTUALLY_EQ(d->text("txtT27"), QString("Sakit"));
    ASSERT_TRUE(RealX::click(button(d, "CmdSimpanEdit")));
    EXPECT_EVENTUALLY_TRUE(!d->field("txtT27")->isEnabled());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(scalar("SELECT T27 || '|' || SiswaNoAbsen FROM PresensiBulan WHERE Faktur = '202405-S2'"), "Sakit|4");

    ASSERT_TRUE(RealX::click(button(d, "CmdClose")));
    EXPECT_EVENTUALLY_TRUE(dialog() == nullptr);
    EXPECT_EQ(lv()->text(0, 8 + 27), "H 07:10");  // the dialog does not refill the list
    ASSERT_TRUE(RealX::click(button(list, "CmdRefresh")));
    EXPECT_EVENTUALLY_EQ(lv()->text(0, 8 + 27), QString("Sakit"));
    EXPECT_EQ(keys(), QStringList{"202405-S2"});  // the picked class still filters
}
