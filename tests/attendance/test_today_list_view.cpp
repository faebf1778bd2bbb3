// The scan window's list (TodayListView) looks and answers as the report
// lists of the other windows (ReportList) do: the same rows, selection,
// focus, scroll position, column widths and keys give the same pixels, the
// same current row and the same scroll bars. Both show one model in one
// window; each state is reached the same way in both.
#include <gtest/gtest.h>

#include "attendance/TodayListView.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"
#include "support/Fixture.h"
#include "support/Looks.h"
#include "support/RealX.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace {

struct Column {
    const char* caption;
    int widthTwips;
};
// The scan window's twelve columns.
const Column kColumns[] = {{"No", 0},           {"Faktur", 0}, {"Tanggal", 0}, {"Waktu", 3200},
                           {"Tgl", 0},          {"Bln", 0},    {"Thn", 0},     {"Kode / NISN", 2200},
                           {"Nama", 4000},      {"Kelas", 2200}, {"Jurusan", 0}, {"TA", 0}};

std::vector<QStringList> rowsOf(int n) {
    std::vector<QStringList> rows;
    for (int i = 0; i < n; ++i) {
        const QString code = QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0'));
        const QString name = i % 7 == 3 ? QStringLiteral("Siswa dengan nama yang panjang sekali sampai terpotong %1").arg(i)
                                        : QStringLiteral("Siswa %1").arg(i);
        rows.push_back({QString::number(i + 1), "20240527-" + code, "2024-05-27 00:00:00",
                        QStringLiteral("27-05-2024  07:%1:00").arg(59 - i % 60, 2, 10, QLatin1Char('0')), "27", "05", "2024",
                        code, name, i % 5 == 0 ? QString() : QStringLiteral("X-%1").arg(i % 3), "IPA", "2023/2024"});
    }
    return rows;
}

// A report list and the scan window's list over its model, in one place.
class ListPair {
public:
    ListPair(int rows, QSize size, const QStringList& firstNames) {
        window.setGeometry(0, 0, size.width() + 20, size.height() + 40);
        // The focus starts elsewhere, as in the scan box.
        box = new QLineEdit(&window);
        box->setGeometry(0, size.height() + 30, 20, 8);
        report = new ReportList(&window);
        for (const Column& c : kColumns) report->addColumn(QString::fromLatin1(c.caption), c.widthTwips);
        std::vector<QStringList> texts = rowsOf(rows);
        for (qsizetype i = 0; i < firstNames.size() && i < rows; ++i) texts[static_cast<size_t>(i)][8] = firstNames[i];
        report->setRows(std::move(texts));
        today = new TodayListView(&window);
        today->setModel(report->reportModel());
        today->setItemDelegate(new ReportCellDelegate(today));
        today->setEditTriggers(QAbstractItemView::NoEditTriggers);
        today->horizontalHeader()->setStretchLastSection(false);
        for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c) {
            today->setColumnHidden(c, kColumns[c].widthTwips == 0);
            if (kColumns[c].widthTwips > 0) today->setColumnWidth(c, Units::px(kColumns[c].widthTwips));
        }
        QPalette p = report->palette();
        p.setColor(QPalette::Base, QColor(222, 235, 247));
        for (QAbstractItemView* v : views()) {
            v->setFont(QFont(QStringLiteral("Arial"), 14));
            v->setPalette(p);
        }
        // One place for both: the server's pixels of a translucent fill
        // (the focus frame's) depend on where on the screen it lies.
        report->setGeometry(10, 10, size.width(), size.height());
        today->setGeometry(10, 10, size.width(), size.height());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        // The pointer away from both lists (a scroll bar under it is drawn lit).
        if (RealX::active()) {
            EXPECT_TRUE(RealX::hover(box));
        }
        settle();
    }
    std::array<QAbstractItemView*, 2> views() const { return {report, today}; }
    void both(const std::function<void(QAbstractItemView*)>& act) {
        for (QAbstractItemView* v : views()) act(v);
        settle();
    }

    // Each list as it paints itself (with the focus when `focused`) and, on
    // a real X server, as the server shows it; what differs between the two
    // lists: empty when nothing does.
    std::string difference(bool focused) {
        std::array<QImage, 2> painted, shown;
        for (size_t k = 0; k < 2; ++k) {
            QAbstractItemView* v = views()[k];
            if (focused) {
                v->setFocus(Qt::OtherFocusReason);
                settle();
                if (!v->hasFocus()) return "the list did not take the focus";
            } else {
                box->setFocus();
                settle();
            }
            painted[k] = v->grab().toImage();
            if (RealX::active()) {
                v->raise();  // the other list lies under it
                shown[k] = RealX::grab(v);
            }
        }
        std::string d = Looks::FirstDifference(painted[0], painted[1]);
        if (d.empty() && RealX::active()) d = Looks::FirstDifference(shown[0], shown[1]);
        return d.empty() || !RealX::active() ? d : d + (d == Looks::FirstDifference(painted[0], painted[1]) ? " (painted)" : " (on the screen)");
    }
    // What each list answers: its current row and column, its selected
    // rows, and its scroll bars' figures.
    std::string state(QAbstractItemView* v) const {
        QString s = QStringLiteral("current %1,%2 selected").arg(v->currentIndex().row()).arg(v->currentIndex().column());
        for (const QModelIndex& i : v->selectionModel()->selectedRows()) s += QStringLiteral(" %1").arg(i.row());
        for (const QScrollBar* b : {v->verticalScrollBar(), v->horizontalScrollBar()})
            s += QStringLiteral(" | bar %1 %2..%3 page %4 step %5 %6")
                     .arg(b->value())
                     .arg(b->minimum())
                     .arg(b->maximum())
                     .arg(b->pageStep())
                     .arg(b->singleStep())
                     .arg(b->isVisible() ? "shown" : "hidden");
        return s.toStdString();
    }

    QWidget window;
    QLineEdit* box = nullptr;
    ReportList* report = nullptr;
    TodayListView* today = nullptr;
};

QHeaderView* columnsOf(QAbstractItemView* v) {
    if (auto* t = qobject_cast<QTreeView*>(v)) return t->header();
    return qobject_cast<QTableView*>(v)->horizontalHeader();
}

QPoint cellCentre(QAbstractItemView* v, int row, int column) {
    return v->visualRect(v->model()->index(row, column)).center();
}

}  // namespace

class TodayListLook : public ::testing::Test {
protected:
    void paintsAndAnswersAsTheReportLists();
};

// Rows of every kind of cell (a name cut with an ellipsis, an empty class),
// with and without the focus, before and after the steps a user takes.
void TodayListLook::paintsAndAnswersAsTheReportLists() {
    struct Step {
        const char* what;
        int rows;
        QSize size;
        std::function<void(QAbstractItemView*)> act;
        QStringList firstNames = {};  // of the first rows
    };
    const QSize wide(Units::px(13000), 300), narrow(Units::px(9000), 260);
    const auto click = [](int row, int column) {
        return [=](QAbstractItemView* v) { QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(v, row, column)); };
    };
    const auto removeFirst = [](QAbstractItemView* v) {
        if (auto* list = qobject_cast<ReportList*>(v)) list->removeRowAt(0);  // one model for both lists
    };
    const auto keys = [](std::vector<Qt::Key> ks) {
        return [=](QAbstractItemView* v) {
            v->setFocus(Qt::OtherFocusReason);
            for (Qt::Key k : ks) QTest::keyClick(v, k);
        };
    };
    const std::vector<Step> steps{
        {"no rows", 0, wide, nullptr},
        {"a few rows", 4, wide, nullptr},
        {"a row clicked", 4, wide, click(2, 8)},
        {"many rows", 200, wide, nullptr},
        {"many rows, a row clicked", 200, wide, click(3, 3)},
        {"the arrows down and up", 200, wide, keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})},
        {"a page down, twice", 200, wide, keys({Qt::Key_PageDown, Qt::Key_PageDown})},
        {"a page down, then a page up", 200, wide, keys({Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Down, Qt::Key_PageUp})},
        {"the end key", 200, wide, keys({Qt::Key_End})},
        {"the end key, then a click on the third row in view", 200, wide,
         [](QAbstractItemView* v) {
             v->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(v, Qt::Key_End);
             const int rowHeight = v->visualRect(v->currentIndex()).height();
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(40, 2 * rowHeight + rowHeight / 2));
         }},
        {"the end, then up", 200, wide, keys({Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Home, Qt::Key_End})},
        {"scrolled by the wheel", 200, wide,
         [](QAbstractItemView* v) {
             QWheelEvent wheel(QPointF(50, 50), v->viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -240), Qt::NoButton,
                               {}, Qt::NoScrollPhase, false);
             QApplication::sendEvent(v->viewport(), &wheel);
         }},
        {"a narrow list: both scroll bars", 200, narrow, nullptr},
        {"a narrow list: right and left", 200, narrow,
         keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Left})},
        {"a narrow list: a click far right", 200, narrow,
         [](QAbstractItemView* v) {
             v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum());
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(v, 5, 9));
         }},
        {"a narrow list: a name cut by the right edge clicked", 200, narrow,
         [](QAbstractItemView* v) {
             const QModelIndex name = v->model()->index(6, 8);
             const QRect r = v->visualRect(name);
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(v->viewport()->width() - 3, r.center().y()));
             // The list moves the clicked cell into view once a double-click
             // can no longer come (its timer): awaited, or on a busy machine
             // it moves between the pictures of the two lists.
             EXPECT_TRUE(AwaitThat([v, name] { return v->viewport()->rect().contains(v->visualRect(name)); },
                                   "the clicked name moved into view"));
         }},
        {"a column fitted to its texts, another narrowed", 200, wide,
         [](QAbstractItemView* v) {
             // As a double-click on the edge of the section does.
             emit columnsOf(v)->sectionHandleDoubleClicked(8);
             columnsOf(v)->resizeSection(3, 90);
         }},
        {"a column moved", 200, wide,
         [](QAbstractItemView* v) {
             QHeaderView* header = columnsOf(v);
             header->moveSection(header->visualIndex(8), header->visualIndex(3));
             QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(v, 1, 8));
         }},
        {"the list made shorter", 200, wide, [](QAbstractItemView* v) { v->resize(v->width(), 150); }},
        // The rows are as tall as the first row: a name in letters of the
        // list's font, or in a script that another font draws (taller).
        {"a first row of Latin letters", 200, wide, nullptr, {"Ñúñez Ø'Brien", "Siswa"}},
        {"a first row in another script", 200, wide, nullptr, {"محمد عبد الله", "Siswa"}},
        {"the first row in another script removed", 200, wide, removeFirst, {"محمد عبد الله", "Siswa"}},
        {"a row in another script that becomes the first", 200, wide, removeFirst, {"Siswa", "ნინო", "Siswa"}},
    };
    for (const Step& step : steps) {
        ListPair pair(step.rows, step.size, step.firstNames);
        if (step.act) pair.both(step.act);
        EXPECT_EQ(pair.state(pair.report), pair.state(pair.today)) << step.what;

        EXPECT_EQ(pair.report->visualRect(pair.report->model()->index(1, 3)),
                  pair.today->visualRect(pair.today->model()->index(1, 3)))
            << step.what;
        for (int c = 0; c < static_cast<int>(std::size(kColumns)); ++c)
            EXPECT_EQ(columnsOf(pair.report)->sectionViewportPosition(c), columnsOf(pair.today)->sectionViewportPosition(c))
                << step.what << ", column " << c;
        EXPECT_EQ(pair.difference(false), "") << step.what << ", without the focus";
        EXPECT_EQ(pair.difference(true), "") << step.what << ", with the focus";
        EXPECT_EQ(pair.state(pair.report), pair.state(pair.today)) << step.what << ", after the focus";
    }
}

TEST_F(TodayListLook, PaintsAndAnswersAsTheReportLists) { paintsAndAnswersAsTheReportLists(); }

// The same on a real X server: its fonts and its window system's painting.
class TodayListLookRealX : public OnRealX<TodayListLook> {};
TEST_F(TodayListLookRealX, PaintsAndAnswersAsTheReportLists) { paintsAndAnswersAsTheReportLists(); }
