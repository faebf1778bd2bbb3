/*
 * Tests the ribbon widget: one test builds two tabs, a category on each and buttons added out of
 * order, then checks what is shown, the icons taken from the image list and the arguments of
 * buttonClick; the other checks that a theme yields a background and a colour.
 */
#include <gtest/gtest.h>

#include "platform/Ribbon.h"

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTest>

TEST(RibbonTest, BuildsTabsCategoriesAndButtonsAndReportsClicks) {
    Ribbon r;
    QPixmap pic(32, 32);
    pic.fill(Qt::red);
    r.setImageList({pic, pic});
    r.addTab("1", "MENU");
    r.addTab("2", " > ");
    r.addCat("1", "1", "MASTER");
    r.addCat("2", "2", "PENGATURAN");
    r.addButton("b", "2", "Beta", 2);
    r.addButton("a", "1", "Alpha", 1);
    r.addButton("c", "1", "Gamma", 7);  // no such picture: no icon
    r.addButton("x", "9", "Lost", 1);   // no such category: not shown
    r.refresh();
    r.refresh();  // building again shows each button once
    // Ids keep the order of adding, not of category, and leave out x, whose category 9 was never
    // added.
    EXPECT_EQ(r.buttonIds(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(r.tabCaptions(), (QStringList{"MENU", " > "}));
    EXPECT_EQ(r.buttonsOfCategory("1"), (QStringList{"Alpha", "Gamma"}));
    // Exactly one child button carries the object name a after two refreshes.
    EXPECT_EQ(r.findChildren<QAbstractButton*>("a").size(), 1);
    EXPECT_FALSE(r.button("a")->icon().isNull());
    EXPECT_TRUE(r.button("c")->icon().isNull());
    EXPECT_EQ(r.button("x"), nullptr);

    QSignalSpy spy(&r, &Ribbon::buttonClick);
    r.show();
    r.setCurrentTab("2");
    QTest::mouseClick(r.button("b"), Qt::LeftButton);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0][0].toString(), "b");
    EXPECT_EQ(spy[0][1].toString(), "Beta");
}

TEST(RibbonTest, LendsAThemeBackgroundAndColour) {
    Ribbon r;
    r.setTheme(2);
    EXPECT_FALSE(r.loadBackground().isNull());
    EXPECT_TRUE(r.backColor().isValid());
}
