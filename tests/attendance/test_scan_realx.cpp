// The scan station on a real X server without a window manager, as a kiosk
// runs it: the window fills the screen, has the X focus on opening, and what
// the scanner types (keys into whatever has the X focus) lands in the scan
// box, also after someone clicked the list.
#include "ScanFixture.h"

#include "support/RealX.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>

class ScanWindowRealX : public OnRealX<ScanTest> {};

TEST_F(ScanWindowRealX, FillsTheScreenWithoutAWindowManager) {
    open();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EVENTUALLY_EQ(RealX::geometry(window), screen);
    EXPECT_EQ(window->geometry(), screen);
    // The list follows the window's size.
    EXPECT_EVENTUALLY_TRUE(list()->height() > screen.height() / 2);
}

TEST_F(ScanWindowRealX, ScannedKeysReachTheScanBoxAlsoAfterAClickOnTheList) {
    addStudent("S0001", "Ani", "X-1");
    addStudent("S0002", "Budi", "X-2");
    addStudent("S0003", "Citra", "X-3");
    at(2024, 5, 27, 7, 5, 9);
    open();
    EXPECT_EVENTUALLY_EQ(RealX::focusWindow(), window.data());
    EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), box());

    ASSERT_TRUE(RealX::type("S0001"));
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(label("TxtSiswaNama"), "Ani");
    EXPECT_EVENTUALLY_EQ(count("Presensi"), 1);
    EXPECT_EQ(box()->text(), "");

    at(2024, 5, 27, 7, 6, 0);
    ASSERT_TRUE(RealX::click(list()->viewport(), list()->visualRect(list()->model()->index(0, 3)).center()));
    ASSERT_TRUE(RealX::type("S0002"));
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(label("TxtSiswaNama"), "Budi");
    EXPECT_EVENTUALLY_EQ(count("Presensi"), 2);
    EXPECT_EQ(QApplication::focusWidget(), box());
    EXPECT_EQ(listColumn(7), (QStringList{"S0002", "S0001"}));

    // The time column shows the whole date and time in the list's font.
    const QString time = listColumn(3).value(0);
    EXPECT_TRUE(time.endsWith("07:06:00")) << time.toStdString();
    const int margins = 2 * (list()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list()) + 1);
    EXPECT_LE(QFontMetrics(list()->font()).horizontalAdvance(time) + margins, list()->columnWidth(3))
        << "the list's font: " << QFontInfo(list()->font()).family().toStdString();

    // A third scan with the focus back in the scan box: the rows on screen
    // are moved down for the new row, not painted again, and what the screen
    // shows is the list painted whole.
    at(2024, 5, 27, 7, 7, 0);
    ASSERT_TRUE(RealX::type("S0003"));
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(count("Presensi"), 3);
    EXPECT_EQ(listColumn(7), (QStringList{"S0003", "S0002", "S0001"}));
    const auto onScreen = [this] {
        QWidget* lv = list();
        const QPoint at = lv->mapTo(window, QPoint(0, 0));
        return window->screen()->grabWindow(window->winId(), at.x(), at.y(), lv->width(), lv->height()).toImage();
    };
    settle();
    const QImage moved = onScreen();
    ASSERT_FALSE(moved.isNull());
    list()->repaint();
    for (QWidget* w : list()->findChildren<QWidget*>()) w->repaint();
    settle();
    EXPECT_TRUE(onScreen() == moved);
}
