// Today's list of the scan window after a run of scans: the window adds a
// scan's row to the list it holds instead of reading the day again, and the
// list it shows is, cell by cell, the list a window opened afresh shows.
#include "ScanFixture.h"

#include "core/Connection.h"
#include "platform/Clock.h"

#include <QSignalSpy>
#include <QTreeView>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace {

// Every cell of a list as shown, row by row.
std::vector<QStringList> cells(const QAbstractItemModel* m) {
    std::vector<QStringList> out;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
        out.push_back(row);
    }
    return out;
}

// How a step leaves the list: a row added at the top, untouched, or read whole.
enum class ListChange { Added, None, ReadWhole };

const char* name(ListChange c) {
    switch (c) {
    case ListChange::Added:
        return "added";
    case ListChange::None:
        return "none";
    case ListChange::ReadWhole:
        return "read whole";
    }
    return "?";
}

}  // namespace

class ScanListTest : public ScanTest {
protected:
    void addDaily(const Database& on, const QString& faktur, const QString& waktu, const QString& kode) {
        ASSERT_TRUE(on.exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, SiswaKode, SiswaNama) "
                            "VALUES (?, substr(?, 1, 10) || ' 00:00:00', ?, ?, 'Hand')",
                            {faktur, waktu, waktu, kode})
                        .ok());
    }
    std::shared_ptr<Database> otherStation() {
        QString err;
        auto other = Database::open(DatabasePath, {}, &err);
        EXPECT_TRUE(other) << qPrintable(err);
        return other;
    }
};

TEST_F(ScanListTest, AfterARunOfScansTheListIsTheListReadAfresh) {
    for (int i = 1; i <= 6; ++i) addStudent(QStringLiteral("S%1").arg(i), QStringLiteral("Siswa %1").arg(i), "X-1");
    addDaily(db(), "HAND-1", "2024-05-27 06:00:00", "S9");
    addDaily(db(), "OLD-1", "2024-05-26 08:00:00", "S1");
    at(2024, 5, 27, 6, 55);
    open();
    ASSERT_EQ(list()->model()->rowCount(), 1);

    const QAbstractItemModel* shown = list()->model();
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(shown, &QAbstractItemModel::rowsInserted);
    std::shared_ptr<Database> other;

    struct Step {
        const char* what;
        std::function<void()> act;
        ListChange change;
    };
    const std::vector<Step> steps{
        {"first scan of S1", [&] { at(2024, 5, 27, 7, 1); scan("S1"); }, ListChange::Added},
        {"S2 in the same second", [&] { scan("s2"); }, ListChange::Added},
        {"S1 again", [&] { at(2024, 5, 27, 7, 2); scan("S1"); }, ListChange::None},
        {"an unknown code", [&] { scan("NOPE"); }, ListChange::None},
        {"Enter on an empty box", [&] { scan(""); }, ListChange::None},
        {"a row by hand later than the scan, then S3",
         [&] {
             addDaily(db(), "HAND-2", "2024-05-27 09:00:00", "S9");
             at(2024, 5, 27, 7, 3);
             scan("S3");
         },
         ListChange::ReadWhole},
        {"S4 below the later row by hand", [&] { scan("S4"); }, ListChange::ReadWhole},
        {"another station's row, then S5",
         [&] {
             other = otherStation();
             addDaily(*other, "HAND-3", "2024-05-27 06:30:00", "S9");
             at(2024, 5, 27, 7, 4);
             scan("S5");
         },
         ListChange::ReadWhole},
        {"a scan that cannot be recorded (another station holds the file)",
         [&] {
             db().exec("DELETE FROM Presensi WHERE Faktur = 'HAND-2'");
             sqlite3_busy_timeout(MainConnection->handle(), 50);
             ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
             scan("S6");
             other->exec("ROLLBACK");
             EXPECT_EQ(label("TxtSiswaNama"), CcPresensiBarcode::UnreachableText());
         },
         ListChange::ReadWhole},
        {"S6 recorded", [&] { scan("S6"); }, ListChange::Added},
        // Without a connection the scan opens one afresh: another connection.
        {"a scan without a connection", [&] {
             MainConnection.reset();
             scan("S2");
         },
         ListChange::ReadWhole},
        {"the next scan after it", [&] { scan("S2"); }, ListChange::None},
        {"a reconnection, then a new row elsewhere and S1",
         [&] {
             MainConnection.reset();
             ASSERT_TRUE(OpenConnection());
             at(2024, 5, 27, 7, 5);
             scan("S1");
         },
         ListChange::ReadWhole},
        {"past midnight, the first scan of the new day",
         [&] { at(2024, 5, 28, 0, 0, 5); scan("S3"); }, ListChange::ReadWhole},
        {"the second scan of the new day", [&] { scan("S4"); }, ListChange::Added},
        {"a later scan the next day, with the clock moving at each reading",
         [&] {
             at(2024, 5, 28, 7, 0);
             Clock::advanceOnEachRead(1000);
             scan("S5");
             scan("S6");
             Clock::advanceOnEachRead(0);
         },
         ListChange::Added},
    };

    for (const Step& step : steps) {
        resets.clear();
        inserts.clear();
        step.act();
        ListChange seen = ListChange::None;
        if (!resets.isEmpty()) seen = ListChange::ReadWhole;
        else if (!inserts.isEmpty()) seen = ListChange::Added;
        EXPECT_STREQ(name(seen), name(step.change)) << step.what;

        CcPresensiBarcode fresh;  // reads today's list as a window opened now
        const auto* freshList = fresh.findChild<QTreeView*>("LV1");
        EXPECT_EQ(cells(shown), cells(freshList->model())) << step.what;
    }
    EXPECT_EQ(listColumn(7), (QStringList{"S6", "S5", "S4", "S3"}));
    EXPECT_TRUE(messages.shown().empty());
}
