// The daily register's look under a real X server: every caption whole, the
// date range's echo boxes in the window's colour, and the date pickers in
// English (United States) whatever the desktop's language.
#include "attendance/DailyFixture.h"
#include "support/Looks.h"
#include "support/RealX.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>

class DailyLooksRealX : public OnRealX<DailyListTest> {
protected:
    void show() {
        addRecord("20240527-S1", QDate(2024, 5, 27), "S1");
        open();
        list->resize(1400, 600);
        ASSERT_TRUE(RealX::show(list));
    }
    template <typename T>
    T* in(const char* name) const { return list->findChild<T*>(name); }
    // The desktop's language while it lives.
    struct DesktopLocale {
        explicit DesktopLocale(const QLocale& desktop) { QLocale::setDefault(desktop); }
        ~DesktopLocale() { QLocale::setDefault(before); }
        QLocale before;
    };
    // Opens the picker's calendar with a click on its arrow: it names its
    // month in English and its head row starts on Sunday.
    static void expectEnglishCalendarFromSunday(QDateEdit* picker) {
        ASSERT_TRUE(RealX::click(picker, QPoint(picker->width() - 6, picker->height() / 2)));
        QCalendarWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_EVENTUALLY_TRUE(calendar->isVisible());
        auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), QLocale(QLocale::English, QLocale::UnitedStates).monthName(picker->date().month()));
        EXPECT_EQ(Looks::CalendarHead(calendar), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
        ASSERT_TRUE(RealX::key("Escape"));
        EXPECT_EVENTUALLY_TRUE(!calendar->isVisible());
    }
};

TEST_F(DailyLooksRealX, EveryCaptionShowsWholeAndTheEchoBoxesTakeTheWindowsColour) {
    show();
    for (const char* name : {"OpsiFilterTanggal", "CmdTambah", "CmdRubah", "CmdHapus", "CmdRefresh", "CmdEksportAll",
                             "CmdEksportLV1", "CmdEksportHTML", "CmdKeluar", "LblTgl", "LblBln", "LblThn",
                             "LblSiswaKode", "LblSiswaNama", "LblSiswaKelas", "LblSiswaJurusan", "LblSiswaTA",
                             "TxtTgl", "TxtSiswaJurusan", "InfoTanggal1", "InfoTanggal2"})
        EXPECT_TRUE(Looks::ShowsWhole(in<QWidget>(name)));

    // The echo boxes stand on the pickers in the window's colour, not white.
    const QColor back = host->ribbonBackColor();
    for (const char* name : {"InfoTanggal1", "InfoTanggal2"}) {
        QLineEdit* echo = in<QLineEdit>(name);
        const QImage seen = RealX::grab(echo);
        const QRect inside = echo->rect().adjusted(3, 3, -3, -3);
        EXPECT_GT(Looks::Count(seen, back, 2, inside), inside.width() * inside.height() / 2) << name;
        EXPECT_EQ(Looks::Count(seen, Qt::white, 2, inside), 0) << name;
    }
}

// Under an Indonesian desktop the pickers still show "27-May-2024", and their
// calendar names its months and days in English, its weeks from Sunday.
TEST_F(DailyLooksRealX, DatePickersAndTheirCalendarStayEnglishUnderAnIndonesianDesktop) {
    const DesktopLocale desktop(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    show();
    EXPECT_EQ(in<QDateEdit>("TxtTanggal2")->text(), "27-May-2024");
    EXPECT_EQ(in<QDateEdit>("TxtTanggal1")->text(), "27-Apr-2024");
    EXPECT_EQ(in<QLineEdit>("InfoTanggal2")->text(), "27-May-2024");
    expectEnglishCalendarFromSunday(in<QDateEdit>("TxtTanggal2"));
}

// A desktop whose weeks start on Monday (German): the calendar that drops
// down still starts its weeks on Sunday, as English (United States) does.
TEST_F(DailyLooksRealX, TheCalendarStartsItsWeeksOnSundayUnderADesktopWhoseWeeksStartOnMonday) {
    const DesktopLocale desktop(QLocale(QLocale::German, QLocale::Germany));
    show();
    expectEnglishCalendarFromSunday(in<QDateEdit>("TxtTanggal1"));
}
