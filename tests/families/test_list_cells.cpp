// The list keeps its rows as the query's texts and formats a cell only when
// it is shown. It must show exactly what it showed when every cell was read
// into a value and formatted as the list filled: that road is kept below as
// the reference, and the list is held against it cell by cell for a table of
// tricky cells (dates at midnight and noon, dates that are no dates, the
// general date text of a search, empty and Null cells, non-ASCII and texts
// of 250 characters).
#include "support/Fixture.h"
#include "support/TestHost.h"

#include "families/RecordListForm.h"
#include "families/RecordStore.h"
#include "platform/ReportList.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

// How a cell was shown before: the stored value read as a date and time.
QString formerCell(const QVariant& value, CellFormat format) {
    if (value.isNull()) return {};
    if (format == CellFormat::Text) return value.toString();
    const QString t = value.toString();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    if (!dt.isValid()) return t;
    switch (format) {
    case CellFormat::ShortDate:
        return dt.toString(QStringLiteral("M/d/yyyy"));
    case CellFormat::DayMonthYearTime:
        return dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    case CellFormat::GeneralDate:
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("M/d/yyyy"));
        return dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    case CellFormat::Text:
        break;
    }
    return t;
}

// How a list was filled before: every row, every column, at once.
std::vector<QStringList> formerRows(const RecordSet& rs, const std::vector<ListColumn>& columns, bool search) {
    std::vector<QStringList> rows;
    for (int r = 0; r < rs.count(); ++r) {
        QStringList row;
        for (const ListColumn& c : columns) {
            const int i = c.field.isEmpty() ? -1 : rs.columnIndex(c.field);
            if (i < 0) row << (c.field.isEmpty() ? QString::number(r + 1) : QString());
            else row << formerCell(rs.rows[static_cast<size_t>(r)][i], search ? c.searchFormat.value_or(c.format) : c.format);
        }
        rows.push_back(row);
    }
    return rows;
}

const QString kLong = QString(125, QChar(u'ß')) + QString(125, QLatin1Char('x'));  // 250 characters

// Stored texts that are dates, nearly dates, and no dates at all.
const QStringList kStored{
    "2024-05-07 14:05:09", "2024-05-07 00:00:00", "2024-05-07 12:00:00", "2024-05-07 12:30:01",
    "2024-05-07 00:00:01", "2024-12-31 23:59:59", "2024-02-29 08:00:00", "2024-05-07",
    "0999-01-01 09:09:09", "2024-02-30 10:00:00", "2023-02-29", "2024-13-01 00:00:00",
    "2024-05-07 24:00:00", "2024-05-07 10:60:00", "2024-05-07 10:00:60", "2024-5-7 1:02:03",
    "2024-05-07T14:05:09", "2024-05-07 14:05", "2024-05-07 14:05:09.5", " 2024-05-07", "2024-05-07 ",
    "0000-01-01", "2024/05/07", "٢٠٢٤-٠٥-٠٧", "07-05-2024 14:05:09", "", "not a date", "Ünal Çelik 日本", kLong,
};

const CellFormat kFormats[] = {CellFormat::Text, CellFormat::ShortDate, CellFormat::DayMonthYearTime,
                               CellFormat::GeneralDate};

}  // namespace

TEST(ListCellFormat, AStoredTextShowsAsItDidWhenReadAsADate) {
    for (const QString& stored : kStored)
        for (CellFormat f : kFormats) {
            EXPECT_EQ(FormatStoredText(stored, f), formerCell(stored, f))
                << qPrintable(stored) << " format " << static_cast<int>(f);
            EXPECT_EQ(FormatCell(stored, f), formerCell(stored, f)) << qPrintable(stored);
        }
    for (CellFormat f : kFormats) EXPECT_EQ(FormatCell(QVariant(), f), "");
}

// ---- a daily register's list, described as the register describes it ----

namespace {

RecordListDescription daily() {
    RecordListDescription d;
    d.variant = ListVariant::Attendance;
    d.name = "CellsList";
    d.table = "Presensi";
    d.keyColumn = "Faktur";
    d.rightsArea = "Presensi";
    d.columns = {Column("No", 800),
                 Column("Faktur", 0, "Faktur"),
                 Column("Tanggal", 0, "Tanggal", CellFormat::ShortDate),
                 Column("Waktu", 2311, "Waktu", CellFormat::DayMonthYearTime, CellFormat::GeneralDate),
                 Column("Tgl", 600, "Tgl"),
                 Column("Bln", 600, "Bln"),
                 Column("Thn", 800, "Thn"),
                 Column("Kode/NISN", 1500, "SiswaKode"),
                 Column("Nama", 3500, "SiswaNama"),
                 Column("Kelas", 2111, "SiswaKelas"),
                 Column("Jurusan", 2111, "SiswaJurusan"),
                 Column("TA", 2111, "SiswaTA"),
                 Column("Gone", 500, "NoSuchColumn")};
    d.filters = {NamedFilter("Tgl", "Tanggal", 2280), NamedFilter("SiswaKode", "Kode/NISN", 3961)};
    d.searchColumns = {"Faktur", "Tgl", "Bln", "Thn", "SiswaKode", "SiswaNama", "SiswaKelas", "SiswaJurusan", "SiswaTA"};
    d.dateRangeColumn = "Tanggal";
    return d;
}

}  // namespace

class ListCells : public HostedWindowTest {
protected:
    void SetUp() override {
        HostedWindowTest::SetUp();
        // One row per tricky text, in the date columns and in the plain ones;
        // a few rows with Nulls and empty texts.
        for (int i = 0; i < kStored.size(); ++i) {
            const QString& s = kStored[i];
            ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, "
                                  "SiswaKelas, SiswaJurusan, SiswaTA) VALUES (?,?,?,?,?,?,?,?,?,?,?)",
                                  {QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), s, s, s.left(2), "05",
                                   "2024", s, kLong, "X-1", "Ünal Çelik 日本", QVariant()})
                            .ok())
                << qPrintable(s);
        }
        ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur) VALUES ('Z-nulls')").ok());
        ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, SiswaNama) VALUES "
                              "('Z-empty', '', '', '', '')")
                        .ok());
        list = new RecordListForm(daily());
        host->showChild(list);
    }
    // Every cell as the view asks for it, and as the exports read it.
    void expectShown(const std::vector<QStringList>& expected) {
        ReportList* lv = list->list();
        ASSERT_EQ(lv->rowCount(), static_cast<int>(expected.size()));
        EXPECT_EQ(lv->rows(), expected);
        for (int r = 0; r < lv->rowCount(); ++r)
            for (int c = 0; c < lv->columnCount(); ++c) {
                const QModelIndex i = lv->model()->index(r, c);
                EXPECT_EQ(lv->model()->data(i, Qt::DisplayRole).toString(), expected[r][c])
                    << "row " << r << " column " << c;
            }
    }
    QPointer<RecordListForm> list;
};

TEST_F(ListCells, TheFilteredListAndTheSearchShowWhatTheyShowedBefore) {
    // The whole register, filtered (the date range off) and searched.
    QTest::mouseClick(list->findChild<QCheckBox*>("OpsiFilterTanggal"), Qt::LeftButton);
    const RecordSet all = RecordStore::Filtered("Presensi", "Faktur", {{"Tgl", "SEMUA"}, {"SiswaKode", "SEMUA"}});
    ASSERT_EQ(all.count(), kStored.size() + 2);
    expectShown(formerRows(all, daily().columns, false));
    EXPECT_EQ(list->list()->text(1, 3), "07-05-2024 00:00:00");  // midnight keeps its time in the filtered list

    auto* cari = list->findChild<QLineEdit*>("TxtCari");
    cari->setText("");
    QTest::keyClick(cari, Qt::Key_Return);
    const RecordSet found = RecordStore::Search("Presensi", "Faktur", daily().searchColumns, "");
    ASSERT_EQ(found.count(), kStored.size() + 2);
    expectShown(formerRows(found, daily().columns, true));
    EXPECT_EQ(list->list()->text(0, 3), "5/7/2024 2:05:09 PM");
    EXPECT_EQ(list->list()->text(1, 3), "5/7/2024");  // the general date leaves midnight out

    // A search for non-ASCII text finds and shows its rows the same way.
    cari->setText("Çelik 日");
    QTest::keyClick(cari, Qt::Key_Return);
    const RecordSet some = RecordStore::Search("Presensi", "Faktur", daily().searchColumns, "Çelik 日");
    ASSERT_EQ(some.count(), kStored.size());
    expectShown(formerRows(some, daily().columns, true));
}

TEST_F(ListCells, ARemovedRowTakesItsNumberAndTheExportsReadEveryColumn) {
    QTest::mouseClick(list->findChild<QCheckBox*>("OpsiFilterTanggal"), Qt::LeftButton);
    std::vector<QStringList> expected =
        formerRows(RecordStore::Filtered("Presensi", "Faktur", {}), daily().columns, false);
    list->list()->removeRowAt(1);
    expected.erase(expected.begin() + 1);
    expectShown(expected);
    EXPECT_EQ(list->list()->text(1, 0), "3");  // the numbers keep their gap
    // The hidden key and date columns carry their values for the exports.
    const std::vector<QStringList> shown = list->rowsAsShown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].mid(0, 3), (QStringList{"K00", "5/7/2024", "07-05-2024 14:05:09"}));
    EXPECT_EQ(shown[0][7], kLong);
    // A row added by hand after a fill shows its own texts beside the others.
    list->list()->addRow({"x", "PRE-1", "2024-05-07 14:05:09"});
    const int last = list->list()->rowCount() - 1;
    EXPECT_EQ(list->list()->rows()[static_cast<size_t>(last)], (QStringList{"x", "PRE-1", "2024-05-07 14:05:09"}));
    EXPECT_EQ(list->list()->text(last - 1, 0), QString::number(kStored.size() + 2));
    EXPECT_EQ(list->list()->text(0, 3), "07-05-2024 14:05:09");
}

// A cell paints its text in the list's text colour inside its own column: a
// text wider than the column is cut there and never runs into the next one;
// the selected row shows the selection's colours.
TEST(ListCellPaint, ACellPaintsInsideItsColumnInTheListsColours) {
    ReportList list;
    list.addColumn("A", 1200);
    list.addColumn("B", 1200);
    QPalette p = list.palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::red);
    p.setColor(QPalette::Highlight, Qt::blue);
    p.setColor(QPalette::HighlightedText, Qt::yellow);
    list.setPalette(p);
    list.setRows({{QString(60, QLatin1Char('H')), QString()}, {QStringLiteral("HHH"), QString()}});
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));

    const auto pixels = [&](int row, int column, const std::function<bool(QColor)>& test) {
        const QImage shot = list.viewport()->grab().toImage();
        const QRect cell = list.visualRect(list.model()->index(row, column));
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) n += test(QColor(shot.pixel(x, y))) ? 1 : 0;
        return n;
    };
    // Ink of the red text, even where it is blended into the background.
    const auto ink = [](QColor c) { return c.red() > c.blue() + 40; };
    EXPECT_GT(pixels(0, 0, [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 0);
    EXPECT_EQ(pixels(0, 1, ink), 0);  // the long text stops at its column's edge

    list.selectRow(1);
    QApplication::processEvents();
    EXPECT_GT(pixels(1, 0, [](QColor c) { return c.red() > 200 && c.green() > 200 && c.blue() < 60; }), 0);
    EXPECT_EQ(pixels(1, 1, [](QColor c) { return c.blue() < 200 || c.red() > 60 || c.green() > 60; }), 0);

    // The attendance lists' stripes: every other row on the second colour.
    p.setColor(QPalette::AlternateBase, Qt::green);
    list.setPalette(p);
    list.setAlternatingRowColors(true);
    list.selectRow(0);
    QApplication::processEvents();
    EXPECT_EQ(pixels(1, 1, [](QColor c) { return c != QColor(Qt::green); }), 0);
}

// Rows added after a row was removed show after the rows left, in the order
// they were added, however the list was filled: by texts, or by a query's
// table whose first column is the running number.
TEST(ListRows, RowsAddedAfterARemovedRowShowInTheOrderAdded) {
    const std::vector<QStringList> filled{{"1", "K1", "Ani"}, {"2", "K2", "Budi"}, {"3", "K3", "Cici"}};
    const struct {
        const char* what;
        std::function<void(ReportList&)> fill;
    } fills[] = {
        {"by texts", [&](ReportList& l) { l.setRows(filled); }},
        {"by a query's table", [&](ReportList& l) {
             TextTable t;
             t.ok = true;
             t.columns = {"Kode", "Nama"};
             for (const QStringList& r : filled)
                 for (int c = 1; c < r.size(); ++c) ASSERT_TRUE(t.append(QStringView(r[c])));
             l.setRows(std::move(t), {ReportColumnSource::RunningNumber(), {0, nullptr, false}, {1, nullptr, false}});
         }},
    };
    for (const auto& f : fills) {
        SCOPED_TRACE(f.what);
        ReportList list;
        for (const char* h : {"No", "Kode", "Nama"}) list.addColumn(QString::fromLatin1(h), 1200);
        f.fill(list);
        ASSERT_EQ(list.rows(), filled);
        list.removeRowAt(1);
        list.addRow({"4", "K4", "Dedi"});
        list.addRow({"5", "K5", "Eka"});
        EXPECT_EQ(list.rows(), (std::vector<QStringList>{filled[0], filled[2], {"4", "K4", "Dedi"}, {"5", "K5", "Eka"}}));
        list.removeRowAt(0);
        list.addRow({"6", "K6", "Fajar"});
        const std::vector<QStringList> expected{filled[2], {"4", "K4", "Dedi"}, {"5", "K5", "Eka"}, {"6", "K6", "Fajar"}};
        EXPECT_EQ(list.rows(), expected);
        // The view shows what the rows hold.
        ASSERT_EQ(list.model()->rowCount(), 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(list.model()->data(list.model()->index(r, c)).toString(), expected[static_cast<size_t>(r)][c]);
    }
}

// A cell's shaped text is kept from one paint to the next; what is painted is
// always the cell as it is now: after its text changed, its column narrowed or
// widened, the list's font changed, or its rows were filled anew, the list
// paints exactly what a list that never painted before paints.
TEST(ListCellPaint, AKeptShapedTextNeverShowsForAChangedCell) {
    // Neither list takes the focus, which would frame its current row.
    const auto makeList = [](ReportList& l) {
        l.setFocusPolicy(Qt::NoFocus);
        l.addColumn("A", 2000);
        l.addColumn("B", 1500);
        l.resize(400, 200);
    };
    const std::vector<QStringList> first{{"Budi Santoso", "X-1"}, {"Ani", "X-2"}, {"Citra Lestari", "XII IPA 1"}};
    ReportList list;
    makeList(list);
    list.setRows(first);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.viewport()->grab();  // the cells shaped once

    struct Step {
        const char* what;
        std::function<void(ReportList&)> change;
    } steps[] = {
        {"a cell's text changed", [](ReportList& l) { l.setRows({{"Budi Santosa", "X-1"}, {"Ani", "X-2"}, {"Citra Lestari", "XII IPA 1"}}); }},
        {"the texts of two rows swapped", [](ReportList& l) { l.setRows({{"Ani", "X-2"}, {"Budi Santosa", "X-1"}, {"Citra Lestari", "XII IPA 1"}}); }},
        {"the column too narrow for its texts", [](ReportList& l) { l.setColumnWidth(0, 50); }},
        {"the column a little narrower still", [](ReportList& l) { l.setColumnWidth(0, 46); }},
        {"the column wide again", [](ReportList& l) { l.setColumnWidth(0, 200); }},
        {"another font", [](ReportList& l) { l.setFont(QFont(QStringLiteral("Arial"), 14)); }},
        {"a row added", [](ReportList& l) { l.addRow({"Dewi", "X-3"}); }},
        {"a row removed", [](ReportList& l) { l.removeRowAt(0); }},
    };
    std::vector<std::function<void(ReportList&)>> done;
    for (const Step& step : steps) {
        step.change(list);
        done.push_back(step.change);
        const QImage kept = list.viewport()->grab().toImage();

        ReportList fresh;
        makeList(fresh);
        fresh.setRows(first);
        for (const auto& change : done) change(fresh);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        EXPECT_TRUE(kept == fresh.viewport()->grab().toImage()) << step.what;
    }
    const auto* cells = static_cast<const ReportCellDelegate*>(list.itemDelegate());
    EXPECT_GT(cells->shapedCount(), 0);
}
