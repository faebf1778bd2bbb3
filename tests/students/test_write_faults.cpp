// Every writer of the student register and the shared services when the file
// fails under them (no journal can be made, the file deleted, the file
// replaced): each reports that nothing was stored, and nothing was.
#include "support/Fixture.h"

#include "core/RecordServices.h"
#include "families/RecordStore.h"
#include "students/AaSiswaImport.h"
#include "students/CardStore.h"
#include "students/MonthAssignment.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <functional>

namespace {

class WriteFaults : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
        RunWithoutLogin = true;  // every right: the writers meet the faults, not the rights
        ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('S1', 'Ani', 'X-1'), ('S2', 'Budi', 'X-2')").ok());
        // The counter row is what NextCounterValue steps, and the Kartu row is what
        // WriteCardHeader overwrites, so both writers have a row to change.
        ASSERT_TRUE(db().exec("INSERT INTO Pengaturan (Kode, Nilai01) VALUES ('SiswaKode', '41')").ok());
        ASSERT_TRUE(db().exec("INSERT INTO Pengaturan (Jenis, Nilai01) VALUES ('Kartu', 'SMA 1')").ok());
    }
    // Every row of the tables the writers touch, as the writers' connection reads them.
    QStringList contents() const {
        QStringList out;
        for (const char* t : {"Siswa", "Pengaturan", "PresensiBulan"}) {
            // Ordered by rowid and prefixed with the table name, so two snapshots compare equal
            // only if every row, its order and its cells are unchanged.
            const RecordSet rs = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(t)));
            EXPECT_TRUE(rs.ok) << t << qPrintable(rs.error);
            for (int r = 0; r < rs.count(); ++r) {
                QStringList cells;
                for (int c = 0; c < rs.columns.size(); ++c) cells << rs.text(r, c);
                out << QLatin1String(t) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
};

TEST_F(WriteFaults, EveryWriterSaysNothingWasStoredAndNothingIs) {
    const QString path = DatabasePath;
    const QString journal = path + QStringLiteral("-journal");
    const QString kept = file(QStringLiteral("kept.accdb"));
    const struct {
        const char* name;
        std::function<void()> make, mend;
    } faults[] = {
        {"a journal that cannot be made", [&] { ASSERT_TRUE(QFile::link(file("no-such-folder/j"), journal)); },
         [&] { ASSERT_TRUE(QFile::remove(journal)); }},
        {"the file deleted", [&] { ASSERT_TRUE(QFile::rename(path, kept)); },
         [&] { ASSERT_TRUE(QFile::rename(kept, path)); }},
        {"the file replaced",
         [&] {
             ASSERT_TRUE(QFile::copy(path, kept));
             // std::rename puts the copy in the file's place, so the path names a different file
             // from the one the open connection was opened on.
             ASSERT_EQ(std::rename(QFile::encodeName(kept).constData(), QFile::encodeName(path).constData()), 0);
         },
         [] {}},
    };
    const struct {
        const char* name;
        std::function<bool()> stored;  // what the writer reports
    } writers[] = {
        {"a new student", [] { return RecordStore::Insert("Siswa", {"Kode", "Nama"}, {"S3", "Citra"}) == RecordStore::Outcome::Stored; }},
        {"a changed student", [] {
             return RecordStore::Update("Siswa", {"Nama"}, {"Ani Baru"}, "Kode", "S1") == RecordStore::Outcome::Stored;
         }},
        {"a deleted student", [this] {
             // Deletion asks first; answering Yes lets it go on to the write that meets the fault.
             messages.answer(MessageBox::Answer::Yes);
             return ConfirmAndDeleteRecord("Siswa", "S2", 2);
         }},
        {"a counter step", [] { return NextCounterValue("SiswaKode").has_value(); }},
        {"the month assignment", [] {
             return AssignStudentsToMonth("5", "2024").status == MonthAssignmentResult::Status::Done;
         }},
        {"the card header", [] { return CardStore::WriteCardHeader("SMA 2"); }},
        {"an import", [] {
             const ExcelImport::Result r = ExcelImport::ImportRows(AaSiswaImport::Description(), ExcelImport::Mode::Normal,
                                                                   {{"S4", "Dewi"}, {"S1", "Ani Lagi"}});
             // Both rows are refused because of the fault, not because of their content, so none
             // is listed as a refused row.
             EXPECT_NE(r.stoppedBy, Refusal::None);
             EXPECT_EQ(r.refused, 2);
             EXPECT_EQ(r.firstUnwritten, 0);  // both rows left unwritten, counted once
             EXPECT_EQ(r.unwritten, 2);
             EXPECT_TRUE(r.refusedRows.empty());
             return r.stored > 0;
         }},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.name);
        // Each fault starts from a fresh connection on the sound file, so one fault's leftovers
        // cannot affect the next.
        MainConnection = Database::open(path, {});
        ASSERT_TRUE(MainConnection);
        const QStringList before = contents();
        f.make();
        for (const auto& w : writers) {
            EXPECT_FALSE(w.stored()) << w.name;
            EXPECT_EQ(contents(), before) << w.name;
            // A writer that fails must also end its transaction, or the next writer would run
            // inside it.
            EXPECT_FALSE(db().inTransaction()) << w.name;
        }
        f.mend();
        // Reopening after the mend checks that the file itself, and not only what the old
        // connection saw, is unchanged.
        MainConnection = Database::open(path, {});
        ASSERT_TRUE(MainConnection);
        EXPECT_EQ(contents(), before);
    }
    // The file sound again: each writer stores.
    for (const auto& w : writers) {
        if (QLatin1String(w.name) == QLatin1String("an import")) continue;  // its checks expect a stopped run
        EXPECT_TRUE(w.stored()) << w.name;
    }
    // These checks show the last run of the writers reached the file: the changed name of S1 and
    // the new row count.
    EXPECT_EQ(scalar("SELECT Nama FROM Siswa WHERE Kode = 'S1'"), "Ani Baru");
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "2");  // S3 added, S2 deleted
}

}  // namespace
