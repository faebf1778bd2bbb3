// Scans at the real scan window while the database file fails under it: full,
// no journal can be made, deleted, replaced by another file. Whatever the
// window shows as recorded is in the file, and no scan leaves a month mark
// without its daily row or a daily row without its month mark.
#include "ScanFixture.h"

#include "core/RecordKeys.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <functional>

namespace {

const QDate kDay(2024, 5, 27);

struct Shown {
    QString code;
    QDateTime moment;
    bool recorded = false;  // the window showed the student and the time
};

// Which scans the fault refuses while it stands.
enum class Refused {
    Some,   // a full file still takes what fits in its pages
    First,  // the scan that meets the fault; the window then opens the new file
    Every,
};

struct Fault {
    const char* name;
    std::function<void()> make;  // with the window open, after two good scans
    std::function<void()> mend;
    Refused refused;
};

class ScanFaults : public ScanTest {
protected:
    void addStudents(int n, int nameLength) {
        for (int i = 0; i < n; ++i) {
            const QString code = QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString filler(nameLength, QLatin1Char('n'));
            addStudent(code, code + filler, "X-1" + filler, "IPA" + filler, "2023/2024" + filler, "1");
            codes << code;
        }
    }
    // The month assignment made every student's May sheet before the day.
    void assignMonth() {
        for (const QString& c : codes)
            ASSERT_TRUE(db().exec("INSERT INTO PresensiBulan (Faktur, Bln, Thn, SiswaKode) VALUES (?, '05', '2024', ?)",
                                  {MonthlyRecordKey(QDateTime(kDay, QTime(0, 0)), c), c})
                            .ok());
    }

    // One scan as the scanner makes it, a minute after the one before, and
    // what the window showed of it.
    Shown scanNext(const QString& code) {
        ++minute_;
        at(2024, 5, 27, 7 + minute_ / 60, minute_ % 60, 0);
        scan(code);
        Shown s{code, QDateTime(kDay, QTime(7 + minute_ / 60, minute_ % 60, 0)), false};
        s.recorded = label("TxtSiswaKode") == code && label("TxtWaktu") == ScanRecorder::ScanTimeText(s.moment);
        if (!s.recorded) {
            EXPECT_EQ(label("TxtSiswaNama"), CcPresensiBarcode::UnreachableText()) << qPrintable(code);
        }
        EXPECT_EQ(box()->text(), "");
        shown.push_back(s);
        return s;
    }

    // What a fresh connection finds in the file at the path.
    void expectTheFileAgrees(const char* name) {
        QString err;
        const auto file = Database::open(DatabasePath, {}, &err);
        ASSERT_TRUE(file) << name << ": " << qPrintable(err);
        for (const Shown& s : shown) {
            const RecordSet daily = file->query("SELECT Waktu FROM Presensi WHERE Faktur = ?",
                                                {DailyRecordKey(s.moment, s.code)});
            const RecordSet month = file->query("SELECT T27 FROM PresensiBulan WHERE Faktur = ?",
                                                {MonthlyRecordKey(s.moment, s.code)});
            if (s.recorded) {
                EXPECT_EQ(daily.text(0, 0), sqlDateTime(s.moment)) << name << " " << qPrintable(s.code);
                EXPECT_EQ(month.text(0, 0), PresenceMark(s.moment)) << name << " " << qPrintable(s.code);
            }
        }
        // Every daily row of the day has its month mark, and every mark its daily row.
        const QString daily = QStringLiteral("FROM Presensi p WHERE p.Tanggal = '2024-05-27 00:00:00'");
        const QString marked = QStringLiteral("FROM PresensiBulan b WHERE b.Bln = '05' AND b.Thn = '2024' AND b.T27 IS NOT NULL");
        const struct {
            QString rows, partners;
            const char* fault;
        } halves[] = {{daily, marked, "a daily row without its month mark"},
                      {marked, daily, "a month mark without its daily row"}};
        for (const auto& h : halves) {
            const QString sql = QStringLiteral("SELECT count(*) %1 AND NOT EXISTS (SELECT 1 %2 AND p.SiswaKode = b.SiswaKode)")
                                    .arg(h.rows, h.partners);
            EXPECT_EQ(file->query(sql).text(0, 0), "0") << name << ": " << h.fault;
        }
    }

    QStringList codes;
    std::vector<Shown> shown;

    // Runs one fault: two good scans, the fault, ten scans, the mending, one scan.
    void runFault(const Fault& f) {
        open();
        int next = 0;
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(scanNext(codes[next++]).recorded) << f.name;
        f.make();
        const size_t from = shown.size();
        for (int i = 0; i < 10; ++i) scanNext(codes[next++]);
        int refused = 0;
        for (size_t i = from; i < shown.size(); ++i) refused += !shown[i].recorded;
        EXPECT_GT(refused, 0) << f.name;
        if (f.refused != Refused::Some) {
            EXPECT_FALSE(shown[from].recorded) << f.name << ": the scan that met the fault";
        }
        if (f.refused == Refused::Every) {
            EXPECT_EQ(refused, 10) << f.name;
        } else if (f.refused == Refused::First) {
            EXPECT_EQ(refused, 1) << f.name;
        }
        f.mend();
        EXPECT_TRUE(scanNext(codes[next++]).recorded) << f.name << ": the first scan after mending";
        expectTheFileAgrees(f.name);
        EXPECT_TRUE(messages.shown().empty()) << f.name;
    }

    std::vector<Fault> faults() {
        const QString journal = DatabasePath + QStringLiteral("-journal");
        const QString backup = DatabasePath + QStringLiteral(".kept");
        return {
            {"a full database",
             [=, this] {
                 // The file may not grow: a few more rows fit in its pages, then none.
                 const QString pages = scalar("PRAGMA page_count");
                 ASSERT_TRUE(MainConnection->exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)).ok());
             },
             [] { ASSERT_TRUE(MainConnection->exec("PRAGMA max_page_count = 1073741823").ok()); }, Refused::Some},
            // The journal's place leads into a folder that does not exist, as in a
            // folder the program may not write: the file is read, no journal is made.
            {"a journal that cannot be made",
             [=, this] { ASSERT_TRUE(QFile::link(file("no-such-folder/journal"), journal)); },
             [=, this] { ASSERT_TRUE(QFile::remove(journal)); }, Refused::Every},
            {"a folder where the journal goes",
             [=, this] { ASSERT_TRUE(QDir().mkpath(journal)); },
             [=, this] { ASSERT_TRUE(QDir().rmdir(journal)); }, Refused::Every},
            {"the file deleted",
             [=, this] {
                 ASSERT_TRUE(QFile::copy(DatabasePath, backup));
                 ASSERT_TRUE(QFile::remove(DatabasePath));
             },
             [=, this] { ASSERT_TRUE(QFile::rename(backup, DatabasePath)); }, Refused::Every},
            {"the file replaced by a copy",
             [=, this] {
                 ASSERT_TRUE(QFile::copy(DatabasePath, backup));
                 ASSERT_TRUE(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(DatabasePath).constData()) == 0);
             },
             [] {}, Refused::First},
        };
    }

private:
    int minute_ = 0;
};

TEST_F(ScanFaults, NothingIsShownAsRecordedThatIsNotInTheFileAndNoScanIsHalfWritten) {
    for (const Fault& f : faults()) {
        SCOPED_TRACE(f.name);
        // A fresh school per fault: long names fill the pages of a full file quickly.
        if (window) delete window.data();
        settle();
        MainConnection.reset();
        for (const char* name : {"data.accdb", "data.accdb.kept"}) QFile::remove(file(name));
        QFile::remove(file("data.accdb-journal"));
        QDir().rmdir(file("data.accdb-journal"));
        codes.clear();
        shown.clear();
        makeDatabase();
        addStudents(14, 230);
        assignMonth();
        runFault(f);
    }
}

// Deleted, the file is not written through the old connection; the window
// shows the database unreachable until the file is back, then records into it.
TEST_F(ScanFaults, AfterTheFileIsGoneTheWindowOpensWhatStandsAtThePath) {
    addStudents(4, 5);
    open();
    ASSERT_TRUE(scanNext("S000").recorded);
    ASSERT_TRUE(QFile::copy(DatabasePath, file("elsewhere.accdb")));
    ASSERT_TRUE(QFile::remove(DatabasePath));

    EXPECT_FALSE(scanNext("S001").recorded);
    EXPECT_FALSE(scanNext("S002").recorded);
    EXPECT_EQ(list()->model()->rowCount(), 0);  // no list from a file that is gone

    // Another school put at the path: it is used from the next scan on.
    ASSERT_TRUE(QFile::rename(file("elsewhere.accdb"), DatabasePath));
    EXPECT_TRUE(scanNext("S003").recorded);
    EXPECT_EQ(listColumn(7), (QStringList{"S003", "S000"}));
    expectTheFileAgrees("put back");
}

}  // namespace
