// The scan window itself: opening, today's list, places, the picture, the
// return of the focus and closing.
#include "ScanFixture.h"

#include "attendance/AttendanceWindows.h"
#include "core/MainHost.h"
#include "platform/Clock.h"
#include "platform/Vb.h"
#include "support/Looks.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QTableView>

namespace {

void addDaily(const Database& db, const QString& faktur, const QString& tanggal, const QString& waktu,
              const QString& kode) {
    ASSERT_TRUE(db.exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode) VALUES (?, ?, ?, ?)",
                        {faktur, tanggal, waktu, kode})
                    .ok());
}

// The ribbon's look, as the main window hands it out.
struct Ribbon : MainHost::Host {
    QPixmap picture{40, 80};
    QWidget* window() override { return nullptr; }
    void showHome() override {}
    void showChild(QWidget*) override {}
    QPixmap ribbonBackground() override { return picture; }
    QColor ribbonBackColor() override { return QColor(10, 20, 30); }
};

}  // namespace

TEST_F(ScanTest, TheLoadListsTodaysRowsNewestFirstAndNoOtherDay) {
    addDaily(db(), "A", "2024-05-27 00:00:00", "2024-05-27 07:05:33", "S1");
    addDaily(db(), "B", "2024-05-27 00:00:00", "2024-05-27 09:10:00", "S2");
    addDaily(db(), "C", "2024-05-26 00:00:00", "2024-05-26 10:00:00", "S3");
    at(2024, 5, 27, 12, 0);
    open();
    EXPECT_EQ(listColumn(7), (QStringList{"S2", "S1"}));
    EXPECT_EQ(listColumn(0), (QStringList{"1", "2"}));
    EXPECT_EQ(listColumn(3), (QStringList{"27-05-2024  09:10:00", "27-05-2024  07:05:33"}));
    EXPECT_EQ(listColumn(1), (QStringList{"B", "A"}));  // hidden columns keep their values

    // Past midnight the list keeps the old day until the first scan of the new one.
    addStudent("S9", "Nina");
    at(2024, 5, 28, 6, 30);
    settle();
    EXPECT_EQ(list()->model()->rowCount(), 2);
    scan("S9");
    EXPECT_EQ(listColumn(7), QStringList{"S9"});
}

TEST_F(ScanTest, ADayWithoutRowsGivesAnEmptyListAndAnUnreadableListStaysEmpty) {
    open();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    delete window.data();
    addDaily(db(), "A", "2024-05-27 00:00:00", "2024-05-27 07:05:33", "S1");
    db().exec("DROP INDEX PresensiTanggalWaktu");
    db().exec("ALTER TABLE Presensi RENAME TO PresensiLama");
    open();
    EXPECT_EQ(list()->model()->rowCount(), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ScanTest, OneWindowWithoutOwnerBroughtForwardOrLoadedAfresh) {
    RegisterAttendanceWindows();
    const auto factory = WindowRegistry::find("PRESENSI");
    ASSERT_TRUE(factory);
    QWidget mainWindow;
    window = qobject_cast<CcPresensiBarcode*>(factory(&mainWindow));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(factory(&mainWindow), window.data());

    // The list: twelve columns, four of them shown (time, code, name, class).
    auto shownColumns = [&] {
        QStringList shown;
        const QAbstractItemModel* m = list()->model();
        for (int c = 0; c < m->columnCount(); ++c)
            if (!list()->isColumnHidden(c)) shown << m->headerData(c, Qt::Horizontal).toString();
        return shown;
    };
    EXPECT_EQ(list()->model()->columnCount(), 12);
    EXPECT_EQ(shownColumns(), (QStringList{"Waktu", "Kode / NISN", "Nama", "Kelas"}));
    EXPECT_EQ(list()->columnWidth(8), Units::px(4000));

    // " [X]" closes it; the next opening loads it afresh.
    addDaily(db(), "A", "2024-05-27 00:00:00", "2024-05-27 07:05:33", "S1");
    auto* x = window->findChild<QLabel*>("CmdClose");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->text(), " [X]");
    QTest::mouseClick(x, Qt::LeftButton);
    settle();
    EXPECT_TRUE(window.isNull());
    window = qobject_cast<CcPresensiBarcode*>(factory(&mainWindow));
    ASSERT_TRUE(window);
    EXPECT_EQ(list()->model()->columnCount(), 12);
    EXPECT_EQ(listColumn(7), QStringList{"S1"});
}

TEST_F(ScanTest, ControlsStandInTheirPlacesAndTheListFollowsTheWindowSize) {
    open();
    window->setWindowState(Qt::WindowNoState);
    struct Place {
        const char* name;
        int left, top;
        QString text;
    };
    for (const Place& p : {Place{"Label2", 1080, 240, "Scan"}, Place{"lblSiswaKode", 1080, 1250, "Kode / NISN"},
                           Place{"Label3", 2280, 1200, "     :     "}, Place{"TxtSiswaNama", 2880, 1680, ""},
                           Place{"Label10", 1080, 2760, "Waktu"}, Place{"TxtWaktu", 2880, 2640, ""}}) {
        const QLabel* l = window->findChild<QLabel*>(p.name);
        ASSERT_TRUE(l) << p.name;
        EXPECT_EQ(l->pos(), QPoint(Units::px(p.left), Units::px(p.top))) << p.name;
        EXPECT_EQ(l->text(), p.text) << p.name;
    }
    for (const char* hidden : {"TxtSiswaJurusan", "TxtSiswaTA", "TxtSiswaNoAbsen"})
        EXPECT_TRUE(window->findChild<QLabel*>(hidden)->isHidden()) << hidden;
    // The scan box with its frame (drawn behind it: see ScanBoxLook).
    const QWidget* frame = window->findChild<QWidget*>(QStringLiteral("TxtCariFrame"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->geometry(), QRect(Units::px(1080), Units::px(500), Units::px(3610), Units::px(470)));
    EXPECT_TRUE(frame->geometry().contains(box()->geometry()));

    // 15 360 x 11 520 twips: the list is 13 000 x 7 520, at 1080, 3360.
    window->resize(1024, 768);
    settle();
    EXPECT_EQ(list()->geometry(), QRect(Units::px(1080), Units::px(3360), Units::px(13000), Units::px(7520)));
    window->resize(600, 500);  // 9000 x 7500 twips
    settle();
    EXPECT_EQ(list()->size(), QSize(Units::px(7400), Units::px(3500)));
    window->resize(100, 200);  // too small: the list keeps its size
    settle();
    EXPECT_EQ(list()->size(), QSize(Units::px(7400), Units::px(3500)));
    EXPECT_EQ(window->findChild<QLabel*>("Image1")->geometry(), QRect(0, 0, 100, 200));
}

// The captions with blanks after their colon end at the colon: a student
// shown paints the values beside them, not the captions again, and the
// window looks as with the captions at the whole width of their texts.
TEST_F(ScanTest, AScanPaintsTheValuesNotTheCaptionsBesideThem) {
    Ribbon ribbon;
    ribbon.picture = QPixmap(800, 600);
    ribbon.picture.fill(QColor(200, 180, 40));
    MainHost::setHost(&ribbon);
    addStudent("S1", "A Rather Long Name Of A Student", "XII-IPA-1");
    at(2024, 5, 27, 7, 5, 33);
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    settle();

    struct Painted : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } painted;
    const char* const captions[] = {"Label3", "Label4", "Label5", "Label8"};
    for (const char* c : captions) window->findChild<QLabel*>(c)->installEventFilter(&painted);
    scan("S1");
    settle();
    EXPECT_EQ(label("TxtSiswaNama"), "A Rather Long Name Of A Student");
    EXPECT_EQ(painted.count, 0);

    const QImage shown = window->grab().toImage();
    for (const char* c : captions) {
        QLabel* l = window->findChild<QLabel*>(c);
        EXPECT_EQ(l->text(), "     :     ") << c;
        l->resize(l->sizeHint());
    }
    EXPECT_TRUE(shown == window->grab().toImage());
    MainHost::setHost(nullptr);
}

TEST_F(ScanTest, ThePictureBesideTheProgramCoversTheWindowElseTheRibbonsLookShows) {
    Ribbon ribbon;
    ribbon.picture.fill(Qt::red);
    MainHost::setHost(&ribbon);
    open();
    EXPECT_TRUE(window->findChild<QLabel*>("Image1")->pixmap().isNull());
    EXPECT_EQ(list()->palette().color(QPalette::Base), QColor(10, 20, 30));
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(20, 60)), QColor(Qt::red));      // the ribbon's picture, natural size
    EXPECT_EQ(QColor(shot.pixel(60, 60)), QColor(10, 20, 30));  // the back colour beside it
    delete window.data();

    QImage jpg(64, 48, QImage::Format_RGB32);
    jpg.fill(Qt::blue);
    ASSERT_TRUE(jpg.save(file("presensi.jpg"), "JPG"));
    open();
    const QLabel* image = window->findChild<QLabel*>("Image1");
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_TRUE(image->hasScaledContents());
    EXPECT_EQ(image->geometry(), window->rect());
    MainHost::setHost(nullptr);
}

TEST_F(ScanTest, TheFocusReturnsToTheScanBoxAtTheTimersTick) {
    open();
    auto* timer = window->findChild<QTimer*>("Timer1");
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 10000);
    EXPECT_TRUE(timer->isActive());
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(box()->hasFocus());  // first in the tab order
    list()->setFocus();
    ASSERT_TRUE(list()->hasFocus());
    timer->start(20);
    ASSERT_TRUE(AwaitTick(timer));
    EXPECT_TRUE(box()->hasFocus());
}

namespace {

// A label's pixels on white, painted twice (the second paint from what the
// first one kept); null when the two paints differ.
QImage paintedOnWhite(QLabel* l) {
    QImage first(l->size(), QImage::Format_ARGB32_Premultiplied);
    first.fill(Qt::white);
    l->render(&first, QPoint(), QRegion(), QWidget::RenderFlags());
    QImage again = first;
    again.fill(Qt::white);
    l->render(&again, QPoint(), QRegion(), QWidget::RenderFlags());
    return first == again ? first : QImage();
}

}  // namespace

// The labels that show a scanned student size themselves to each value and
// paint it as a label does, whatever the value: each is laid out once for its
// size and shaped once for its paints.

TEST_F(ScanTest, TheValuesSizeAndPaintThemselvesAsLabelsDo) {
    open();
    const QStringList values{"",
                             "S0001",
                             "A Rather Long Name Of A Student",
                             "  blanks around  ",
                             "Ani & Budi",
                             "&&",
                             QString::fromUtf8("محمد علي"),
                             QString::fromUtf8("Nguyễn Thị Ánh"),
                             QString::fromUtf8("王小明"),
                             "XII-IPA-1\twith a tab",
                             QString(250, QLatin1Char('W')),
                             "27-05-2024  07:05:33"};
    for (const char* name : {"TxtSiswaKode", "TxtSiswaNama", "TxtSiswaKelas", "TxtWaktu", "Label3", "Label2"}) {
        QLabel* shown = window->findChild<QLabel*>(name);
        ASSERT_TRUE(shown) << name;
        QLabel plain;
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setTextFormat(Qt::PlainText);
        plain.setText(shown->text());  // both labels go from the same text through the same values
        for (const QString& v : values) {
            shown->setText(v);
            plain.setText(v);
            EXPECT_EQ(shown->sizeHint(), plain.sizeHint()) << name << " " << qPrintable(v);
            shown->setText(v);  // the same text again: the same size
            EXPECT_EQ(shown->sizeHint(), plain.sizeHint()) << name << " " << qPrintable(v);
            // Painted at its size, and a little taller (centred).
            for (const int taller : {0, 3}) {
                if (shown->sizeHint().width() == 0) break;  // nothing to paint
                shown->resize(shown->sizeHint() + QSize(0, taller));
                plain.resize(shown->size());
                const QImage mine = paintedOnWhite(shown), qt = paintedOnWhite(&plain);
                EXPECT_FALSE(mine.isNull()) << name << " " << qPrintable(v);
                EXPECT_TRUE(mine == qt) << name << " " << qPrintable(v) << " " << taller << " px taller: "
                                        << Looks::FirstDifference(mine, qt);
            }
        }
    }
}
