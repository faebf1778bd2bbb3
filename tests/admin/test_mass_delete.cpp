// Deleting all rows of a register as a user meets it in FfDbHapus: the
// captions with counts, the question, the progress in the title, the
// outcome after the recount, and a pass that cannot be disturbed.
#include "admin_support.h"

#include "admin/FfDbHapus.h"
#include "admin/MassDelete.h"
#include "admin/TableRepair.h"
#include "core/PassGuards.h"
#include "platform/BatchWriter.h"
#include "platform/WriteUnit.h"

#include <QCloseEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

class MassDeletion : public AdminWindowTest {
protected:
    FfDbHapus* open() {
        openSettings();
        click(settings, "CmdHapusData");
        window = host->find<FfDbHapus>("FfDbHapus");
        return window;
    }
    QString caption(const char* button) const { return window->findChild<QAbstractButton*>(button)->text(); }
    void addStudents(int n) {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < n; ++i) unit.run("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)", {QStringLiteral("S%1").arg(i), "x"});
        ASSERT_TRUE(unit.commit().stored());
    }
    // The rows deleted so far that a progress title of the pass over
    // `table` shows, out of `total`; -1 for any other title.
    static long long deletedShown(const QString& title, const QString& table, long long total) {
        static const QRegularExpression shown(
            QStringLiteral("^Prosessing\\.\\.\\.\\. (\\d+) dari seluruhnya (\\d+), tabel (\\w+)$"));
        const QRegularExpressionMatch m = shown.match(title);
        if (!m.hasMatch() || m.captured(2).toLongLong() != total || m.captured(3) != table) return -1;
        return m.captured(1).toLongLong();
    }
    QPointer<FfDbHapus> window;
};

TEST_F(MassDeletion, CaptionsShowTheCountsHalfASecondAfterOpening) {
    addStudents(100);
    // The captions as the count timer's tick comes, before it fills them:
    // until then the design captions show, however late the tick comes.
    // Rows another station adds between the load and the tick are counted:
    // the counts are read at the tick.
    QStringList beforeTheTick;
    const BeforeTheFirstTick watch("TimerHitung", [&](QObject* timer) {
        for (const char* b : {"CmdSiswa", "CmdPresensiBulan"})
            beforeTheTick << timer->parent()->findChild<QAbstractButton*>(b)->text();
        QString error;
        const auto station = Database::open(DatabasePath, KeyForPath(DatabasePath, ReadDatabaseKeys()), &error);
        ASSERT_TRUE(station) << qPrintable(error);
        WriteUnit unit(station);
        for (int i = 100; i < 120; ++i)
            unit.run("INSERT INTO Siswa (Kode, Nama) VALUES (?, ?)", {QStringLiteral("S%1").arg(i), "x"});
        unit.run("INSERT INTO Libur (Kode, Nama) VALUES ('20240101', 'Tahun Baru')");
        ASSERT_TRUE(unit.commit().stored());
    });
    ASSERT_TRUE(open());
    EXPECT_EQ(window->parentWidget(), host->window());
    EXPECT_TRUE(host->window()->isEnabled());
    EXPECT_EQ(window->windowTitle(), "");
    QTimer* timer = CountTimer(window);
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), 500);
    ASSERT_TRUE(AwaitStopped(timer));  // one tick, and the timer stopped there
    EXPECT_EQ(beforeTheTick, (QStringList{"HAPUS SELURUH DATA  SISWA", "HAPUS SELURUH DATA  PRESENSIBULAN"}))
        << "the captions as the count timer's first tick came (none when it never ticked)";
    EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (120 data)");
    EXPECT_EQ(caption("CmdLibur"), "Hapus Seluruh Data Libur  (1 data)");
    EXPECT_EQ(caption("CmdPresensi"), "Hapus Seluruh Data Presensi  (0 data)");
    EXPECT_EQ(caption("CmdPresensiBulan"), "Hapus Seluruh Data PresensiBulan  (0 data)");
    // Opened again while loaded: the same window, as it was.
    click(settings, "CmdHapusData");
    EXPECT_EQ(host->find<FfDbHapus>("FfDbHapus"), window.data());
}

TEST_F(MassDeletion, APassDeletesEveryRowShowsProgressAndReportsTheRecount) {
    addStudents(2500);
    db().exec("INSERT INTO Presensi (Faktur, SiswaKode) VALUES ('20240527-S1', 'S1')");
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    QStringList titles;
    QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) { titles << title; });
    bool buttonsDisabled = true, closeRefused = true;
    // During the pass: the buttons are disabled, closing is refused.
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!window->running()) return;
        for (const char* b : {"CmdSiswa", "CmdLibur", "CmdClose"})
            buttonsDisabled = buttonsDisabled && !window->findChild<QWidget*>(b)->isEnabled();
        QCloseEvent close;
        QApplication::sendEvent(window, &close);
        closeRefused = closeRefused && !close.isAccepted();
    });
    probe.start(0);
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdSiswa");
    probe.stop();

    ASSERT_EQ(messages.shown().size(), 2u);
    const MessageBox::Shown& question = messages.shown()[0];
    EXPECT_EQ(question.text, "HAPUS DATA SISWA\r\r\r\rApakah Anda Yakin Akan Menghapus Seluruh Isi Tabel Berikut: Siswa "
                             "sebanyak 2500 record ?\r\r\r\rKlik Yes jika ingin menghapus, klik No jika ingin membatalkan !");
    EXPECT_EQ(question.title, "HAPUS DATA");
    EXPECT_EQ(question.icon, MessageBox::Icon::Warning);
    EXPECT_EQ(question.buttons, MessageBox::Buttons::YesNo);
    EXPECT_EQ(question.defaultAnswer, MessageBox::Answer::No);
    EXPECT_EQ(messages.shown()[1].text, "Proses hapus tabel Siswa sebanyak 2500 record telah berhasil dilaksanakan!");
    EXPECT_EQ(messages.shown()[1].title, "Info");
    EXPECT_EQ(messages.shown()[1].icon, MessageBox::Icon::Information);
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "0");
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "1");  // no other table is touched
    // The title: "Prosessing.... " first, then the rows deleted so far after
    // each batch, rising to all of them, and empty again at the end. How many
    // rows a batch takes depends on the machine's speed; the first batch
    // ends before the last row, so the count shows before the end.
    ASSERT_GE(titles.size(), 4) << qPrintable(titles.join('|'));
    EXPECT_EQ(titles.first(), "Prosessing.... ");
    EXPECT_EQ(titles.last(), "");
    const QStringList progress = titles.mid(1, titles.size() - 2);
    long long before = 0;
    for (const QString& title : progress) {
        const long long deleted = deletedShown(title, "Siswa", 2500);
        EXPECT_GT(deleted, before) << qPrintable(titles.join('|'));
        before = deleted;
    }
    EXPECT_EQ(progress.last(), "Prosessing.... 2500 dari seluruhnya 2500, tabel Siswa");
    EXPECT_GE(progress.size(), 2) << qPrintable(titles.join('|'));
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_TRUE(window->findChild<QWidget*>("CmdSiswa")->isEnabled());
    EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (0 data)");
    EXPECT_EQ(caption("CmdPresensi"), "Hapus Seluruh Data Presensi  (1 data)");
}

TEST_F(MassDeletion, NoAnEmptyTableAndAnUnreadableTable) {
    addStudents(3);
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    // No: nothing changes, the title stays empty.
    messages.answer(MessageBox::Answer::No);
    click(window, "CmdSiswa");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "3");
    EXPECT_EQ(window->windowTitle(), "");

    // An empty table: 0 rows named, the success message with 0.
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdLibur");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].contains("Libur sebanyak 0 record ?"));
    EXPECT_EQ(messages.texts()[1], "Proses hapus tabel Libur sebanyak 0 record telah berhasil dilaksanakan!");

    // A table that cannot be read: an empty count, and it says so.
    db().exec("DROP TABLE Presensi");
    window->HitungJumlah();
    EXPECT_EQ(caption("CmdPresensi"), "Hapus Seluruh Data Presensi  ( data)");
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdPresensi");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[0].contains("Presensi sebanyak  record ?"));
    EXPECT_EQ(messages.texts()[1], "Tabel Presensi tidak dapat dibaca, tidak ada data yang dihapus!");
    EXPECT_EQ(messages.shown()[1].icon, MessageBox::Icon::Warning);
}

TEST_F(MassDeletion, RowsAnotherStationHoldsOrAddsMakeTheOutcomeUnfinished) {
    addStudents(10);
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    // Another station adds rows during the pass: they remain, and the outcome says so.
    int added = 0;
    const MassDelete::Result r = MassDelete::DeleteAll("Siswa", [&](long long, long long) {
        if (added++ == 0) db().exec("INSERT INTO Siswa (Kode, Nama) VALUES ('BARU', 'dari stasiun lain')");
    });
    EXPECT_TRUE(r.read);
    EXPECT_EQ(r.total, 10);
    EXPECT_EQ(r.deleted, 10);
    ASSERT_TRUE(r.remaining);
    EXPECT_EQ(*r.remaining, 1);
    EXPECT_FALSE(r.emptied());

    // Another station holds the file: the rows stay and the window says the pass is unfinished.
    std::shared_ptr<Database> other = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE").ok());
    messages.answer(MessageBox::Answer::Yes);
    {
        const ShortBusyWait shortWait;  // the other station holds the file until the pass ended
        click(window, "CmdSiswa");
    }
    other->exec("ROLLBACK");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], "Proses hapus tabel Siswa belum selesai dilaksanakan!\r\n"
                                   "Masih ada 1 record di tabel Siswa.\r\n"
                                   "Proses berhenti karena database sedang dipakai komputer lain.");
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "1");
    EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (10 data)");  // not refreshed
}

TEST_F(MassDeletion, APassAskedForWhileAnotherLongRunWritesDeletesNothingAndSaysWhy) {
    addStudents(5);
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    // An import (any batched run) takes its events between batches; the
    // delete asked for there must not write inside it.
    db().exec("CREATE TABLE Lain (n INTEGER)");
    BatchWriter writer(MainConnection);
    bool asked = false;
    const BatchWriter::Result other = writer.run(
        3, [](WriteUnit& row, long long i) { return row.run("INSERT INTO Lain (n) VALUES (?)", {i}); },
        [&](const BatchWriter::Progress&) {
            if (asked) return;
            asked = true;
            messages.answer(MessageBox::Answer::Yes);
            click(window, "CmdSiswa");
        });
    EXPECT_EQ(other.stored, 3);
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_EQ(messages.texts()[1], "Proses hapus tabel Siswa tidak dijalankan: proses lain sedang menulis ke database. "
                                   "Tidak ada data yang dihapus, coba lagi setelah proses itu selesai.");
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "5");
    EXPECT_EQ(window->windowTitle(), "");
    EXPECT_TRUE(window->findChild<QWidget*>("CmdSiswa")->isEnabled());

    // Once that run has ended, the same button empties the table.
    messages.clear();
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdSiswa");
    EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), "0");
    EXPECT_EQ(messages.texts().last(), "Proses hapus tabel Siswa sebanyak 5 record telah berhasil dilaksanakan!");
}

// Rows another station adds while the pass runs come after the last row the
// pass began with: they stay, and the outcome counts them as added meanwhile.
TEST_F(MassDeletion, RowsAnotherStationAddsDuringThePassStayAndAreCounted) {
    addStudents(2500);
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    std::shared_ptr<Database> other = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(other);
    long long deletedWhenAdded = -1;
    QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
        if (deletedWhenAdded >= 0 || deletedShown(title, "Siswa", 2500) < 0) return;
        deletedWhenAdded = deletedShown(title, "Siswa", 2500);
        for (const char* kode : {"BARU1", "BARU2", "BARU3"})
            ASSERT_TRUE(other->exec("INSERT INTO Siswa (Kode, Nama) VALUES (?, 'dari stasiun lain')", {kode}).ok());
    });
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdSiswa");

    ASSERT_GT(deletedWhenAdded, 0);
    ASSERT_LT(deletedWhenAdded, 2500);  // added while rows of the pass were still there
    EXPECT_EQ(column("SELECT Kode FROM Siswa ORDER BY Kode"), (QStringList{"BARU1", "BARU2", "BARU3"}));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "Proses hapus tabel Siswa belum selesai dilaksanakan!\r\n"
                                        "Masih ada 3 record di tabel Siswa.\r\n"
                                        "3 record ditambahkan komputer lain selama proses berjalan.");
    EXPECT_EQ(messages.shown()[1].icon, MessageBox::Icon::Warning);
    EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (2500 data)");  // not refreshed
    EXPECT_EQ(window->windowTitle(), "");
}

// The file refuses a batch in the middle of the pass: that batch deletes
// nothing, the pass ends there, the batches committed before stay deleted,
// and the outcome says how many rows remain and why.
TEST_F(MassDeletion, ARefusalInThePassLeavesWholeBatchesAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> refuse;  // done by the time the first batch has ended
        std::function<void()> after;   // also when the pass never reached its first batch
        const char* why;
    };
    std::shared_ptr<Database> other;
    const std::vector<Case> cases{
        {"another station holds the file",
         [&] {
             other = Database::open(DatabasePath, QByteArray());
             ASSERT_TRUE(other && other->exec("BEGIN IMMEDIATE").ok());
             sqlite3_busy_timeout(MainConnection->handle(), 50);  // a short wait, the same refusal
         },
         [&] {
             if (other) other->exec("ROLLBACK");
             other.reset();
         },
         "database sedang dipakai komputer lain"},
        {"the file can no longer be written", [&] { ASSERT_TRUE(db().exec("PRAGMA query_only = 1").ok()); },
         [&] { db().exec("PRAGMA query_only = 0"); }, "file database tidak dapat ditulis"},
        {"the file was replaced",
         [&] {
             const QString copy = DatabasePath + QStringLiteral(".copy");
             QFile::remove(copy);
             ASSERT_TRUE(QFile::copy(DatabasePath, copy));
             ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(DatabasePath).constData()),
                       0);
         },
         [] {}, "file database sudah dihapus atau diganti"},
    };
    open();
    // The count timer ticks once: awaited here, its tick cannot come in the
    // middle of a pass below (a slow pass takes its events after each batch)
    // and fill the captions with what the file holds then. After the tick,
    // only a pass that emptied the table fills them again.
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (0 data)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db().exec("DELETE FROM Siswa").ok());
        // Rowids first … first + 2499: 1 … 2500 at first; a pass the file
        // stopped before its last step leaves its guard behind, which moves
        // the rows added after the table was emptied above that pass's rows.
        addStudents(2500);
        const long long first = scalar("SELECT min(rowid) FROM Siswa").toLongLong();
        ASSERT_EQ(scalar("SELECT max(rowid) FROM Siswa").toLongLong(), first + 2499);
        window->HitungJumlah();
        long long deleted = -1;
        const QMetaObject::Connection watch =
            QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
                if (deleted >= 0 || deletedShown(title, "Siswa", 2500) < 0) return;
                deleted = deletedShown(title, "Siswa", 2500);
                c.refuse();
            });
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click(window, "CmdSiswa");
        QObject::disconnect(watch);
        c.after();

        ASSERT_GT(deleted, 0);
        ASSERT_LT(deleted, 2500);
        // What the connection of the pass reads: the rows after the last committed batch, all of them.
        const long long left = 2500 - deleted;
        EXPECT_EQ(scalar("SELECT count(*) FROM Siswa"), QString::number(left));
        EXPECT_EQ(scalar("SELECT min(rowid) FROM Siswa"), QString::number(first + deleted));
        EXPECT_EQ(scalar("SELECT max(rowid) FROM Siswa"), QString::number(first + 2499));
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, QStringLiteral("Proses hapus tabel Siswa belum selesai dilaksanakan!\r\n"
                                                           "Masih ada %1 record di tabel Siswa.\r\n"
                                                           "Proses berhenti karena %2.")
                                                .arg(left)
                                                .arg(QLatin1String(c.why)));
        EXPECT_EQ(messages.shown()[1].icon, MessageBox::Icon::Warning);
        EXPECT_EQ(caption("CmdSiswa"), "Hapus Seluruh Data Siswa  (2500 data)");
        EXPECT_EQ(window->windowTitle(), "");
        EXPECT_TRUE(window->findChild<QWidget*>("CmdSiswa")->isEnabled());
    }
}

// The index by student of the daily and of the monthly register is in
// another order than their rows come in (day by day, month by month): the
// pass lays it aside, since each of its batches would write nearly every
// page of it again, and lays it again as it was.
TEST_F(MassDeletion, ThePassLaysTheIndexByStudentAsideAndAgainAsItWas) {
    struct Case {
        const char* table;
        const char* button;
    };
    const QString indexes = QStringLiteral(
        "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name");
    const QString triggers = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'");
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    for (const Case& c : {Case{"Presensi", "CmdPresensi"}, Case{"PresensiBulan", "CmdPresensiBulan"}}) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const QString index = QStringLiteral("ix_%1_SiswaKode").arg(table);
        const QStringList before = column(indexes);
        ASSERT_TRUE(before.contains(QStringLiteral("%1: CREATE INDEX %1 ON %2 (SiswaKode)").arg(index, table)))
            << qPrintable(before.join('|'));
        {
            WriteUnit unit(MainConnection);
            for (int i = 0; i < 3000; ++i)
                unit.run(QStringLiteral("INSERT INTO %1 (Faktur, SiswaKode) VALUES (?, ?)").arg(table),
                         {QStringLiteral("2024%1-S%2").arg(i / 50, 4, 10, QLatin1Char('0')).arg(i % 50),
                          QStringLiteral("S%1").arg(i % 50)});
            ASSERT_TRUE(unit.commit().stored());
        }
        QStringList duringThePass, guards;
        const QMetaObject::Connection watch =
            QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
                if (!duringThePass.isEmpty() || deletedShown(title, table, 3000) <= 0) return;
                duringThePass = column(indexes);
                guards = column(triggers);
            });
        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click(window, c.button);
        QObject::disconnect(watch);

        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)), "0");
        ASSERT_FALSE(duringThePass.isEmpty());
        EXPECT_FALSE(duringThePass.join('|').contains(index + QLatin1Char(':'))) << qPrintable(duringThePass.join('|'));
        EXPECT_EQ(column(indexes), before);
        // The pass's guard, while it ran, and not after.
        ASSERT_EQ(guards.size(), 1);
        EXPECT_TRUE(guards[0].startsWith(QStringLiteral("tandara_hapus_%1_").arg(table))) << qPrintable(guards[0]);
        EXPECT_EQ(column(triggers), QStringList());
    }
}

// A pass the file stops (it can no longer be written) cannot lay the index by
// student again either: it says so, and "Repair Table" lays it again.
TEST_F(MassDeletion, APassTheFileStopsSaysTheIndexIsStillToBeLaid) {
    {
        WriteUnit unit(MainConnection);
        for (int i = 0; i < 3000; ++i)
            unit.run("INSERT INTO Presensi (Faktur, SiswaKode) VALUES (?, ?)",
                     {QStringLiteral("2024%1-S%2").arg(i / 50, 4, 10, QLatin1Char('0')).arg(i % 50), QStringLiteral("S%1").arg(i % 50)});
        ASSERT_TRUE(unit.commit().stored());
    }
    const QString index = QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_Presensi_SiswaKode'");
    int batches = 0;
    const MassDelete::Result r = MassDelete::DeleteAll("Presensi", [&](long long, long long) {
        if (batches++ == 0) {
            ASSERT_TRUE(db().exec("PRAGMA query_only = 1").ok());
        }
    });
    db().exec("PRAGMA query_only = 0");
    EXPECT_EQ(r.stoppedBy, Refusal::ReadOnly);
    EXPECT_GT(r.deleted, 0);
    EXPECT_LT(r.deleted, 3000);
    EXPECT_FALSE(r.indexesLaidAgain);
    EXPECT_EQ(scalar(index), "0");
    RepairAllTables();
    EXPECT_EQ(scalar(index), "1");
}

namespace {
// Whether the register's list filtered by student reads through an index,
// whatever its name: without one it reads every row of the register.
bool studentFilterUsesAnIndex(const Database& db, const QString& table) {
    const RecordSet plan =
        db.query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE SiswaKode = ?").arg(table), {"S1"});
    for (int r = 0; r < plan.count(); ++r)
        if (plan.text(r, "detail").contains("INDEX")) return true;
    return false;
}

// The indexes of the register whose first column is the student's code.
QStringList indexesByStudent(const Database& db, const QString& table) {
    QStringList names;
    const RecordSet list = db.query(QStringLiteral("PRAGMA index_list(\"%1\")").arg(table));
    for (int r = 0; r < list.count(); ++r) {
        const QString name = list.text(r, "name");
        const RecordSet info = db.query(QStringLiteral("PRAGMA index_info(\"%1\")").arg(name));
        if (info.text(0, "name").compare("SiswaKode", Qt::CaseInsensitive) == 0) names << name;
    }
    return names;
}

void addDailyRows(int n) {
    WriteUnit unit(MainConnection);
    for (int i = 0; i < n; ++i)
        unit.run("INSERT INTO Presensi (Faktur, SiswaKode) VALUES (?, ?)",
                 {QStringLiteral("2024%1-S%2").arg(i / 50, 4, 10, QLatin1Char('0')).arg(i % 50),
                  QStringLiteral("S%1").arg(i % 50)});
    ASSERT_TRUE(unit.commit().stored());
}
}  // namespace

// A pass that was ended before its last step (the program killed, another
// station holding the file throughout) left a register without its index by
// student. The next pass on that register lays it, whether rows were left or
// not, and its outcome is the plain one.
TEST_F(MassDeletion, TheNextPassLaysTheIndexByStudentAnEndedPassLeftOut) {
    struct Case {
        const char* table;
        const char* button;
        int rows;
    };
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    for (const Case& c : {Case{"Presensi", "CmdPresensi", 3000}, Case{"Presensi", "CmdPresensi", 0},
                          Case{"PresensiBulan", "CmdPresensiBulan", 120}}) {
        SCOPED_TRACE(QStringLiteral("%1, %2 rows").arg(c.table).arg(c.rows).toStdString());
        if (QLatin1String(c.table) == QLatin1String("Presensi")) {
            addDailyRows(c.rows);
        } else {
            WriteUnit unit(MainConnection);
            for (int i = 0; i < c.rows; ++i)
                unit.run("INSERT INTO PresensiBulan (Faktur, SiswaKode) VALUES (?, ?)",
                         {QStringLiteral("202405-S%1").arg(i), QStringLiteral("S%1").arg(i)});
            ASSERT_TRUE(unit.commit().stored());
        }
        const QStringList byStudent = indexesByStudent(db(), c.table);
        ASSERT_EQ(byStudent.size(), 1);
        ASSERT_TRUE(db().exec(QStringLiteral("DROP INDEX \"%1\"").arg(byStudent[0])).ok());
        ASSERT_FALSE(studentFilterUsesAnIndex(db(), c.table));

        messages.clear();
        messages.answer(MessageBox::Answer::Yes);
        click(window, c.button);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(c.table)), "0");
        EXPECT_TRUE(studentFilterUsesAnIndex(db(), c.table));
        ASSERT_EQ(messages.shown().size(), 2u);
        EXPECT_EQ(messages.shown()[1].text, QStringLiteral("Proses hapus tabel %1 sebanyak %2 record telah berhasil "
                                                           "dilaksanakan!")
                                                .arg(c.table)
                                                .arg(c.rows));
    }
}

// Another station holds the file across the pass's last step for longer
// than one busy wait, then lets go: the step is tried again (the window
// takes its events in between), and the index by student is laid.
TEST_F(MassDeletion, AStationHoldingTheFileAtThePassEndOnlyDelaysTheIndexByStudent) {
    addDailyRows(3000);
    std::shared_ptr<Database> other = Database::open(DatabasePath, QByteArray());
    ASSERT_TRUE(other);
    const ShortBusyWait shortWait;
    bool held = false, letGo = false;
    const MassDelete::Result r = MassDelete::DeleteAll("Presensi", [&](long long done, long long total) {
        if (!held && done == total) {
            // After the last batch: the other station takes the file.
            held = other->exec("BEGIN IMMEDIATE").ok();
        } else if (held && !letGo) {
            // The last step waited in vain once: the other station lets go.
            letGo = other->exec("COMMIT").ok();
        }
    });
    ASSERT_TRUE(held);
    EXPECT_TRUE(letGo);
    EXPECT_EQ(r.deleted, 3000);
    EXPECT_TRUE(r.emptied());
    EXPECT_TRUE(r.indexesLaidAgain);
    EXPECT_TRUE(studentFilterUsesAnIndex(db(), "Presensi"));
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'"), "0");
}

// A pass whose last step the file refuses cannot lay the index by student
// again: the outcome says so, and when it will be laid.
TEST_F(MassDeletion, TheOutcomeSaysWhenTheIndexByStudentCouldNotBeLaidAgain) {
    addDailyRows(3000);
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    long long deleted = -1;
    QObject::connect(window, &QWidget::windowTitleChanged, [&](const QString& title) {
        if (deleted >= 0 || deletedShown(title, "Presensi", 3000) < 0) return;
        deleted = deletedShown(title, "Presensi", 3000);
        ASSERT_TRUE(db().exec("PRAGMA query_only = 1").ok());
    });
    messages.answer(MessageBox::Answer::Yes);
    click(window, "CmdPresensi");
    db().exec("PRAGMA query_only = 0");

    ASSERT_GT(deleted, 0);
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text,
              QStringLiteral("Proses hapus tabel Presensi belum selesai dilaksanakan!\r\n"
                             "Masih ada %1 record di tabel Presensi.\r\n"
                             "Proses berhenti karena file database tidak dapat ditulis.\r\n"
                             "Indeks tabel Presensi belum dapat dibuat kembali; indeks itu akan dibuat saat program "
                             "dibuka lagi atau dengan \"Repair Table\" di Pengaturan.")
                  .arg(3000 - deleted));
    EXPECT_FALSE(studentFilterUsesAnIndex(db(), "Presensi"));
    // The program opened again lays it.
    MainConnection.reset();
    ASSERT_TRUE(OpenConnection());
    EXPECT_TRUE(studentFilterUsesAnIndex(db(), "Presensi"));
}

// "Hapus Data" asked for while an import writes (a batched run takes its
// events between its batches): the pass does not begin, and the file's
// schema stays as it was: the index by student is neither laid aside nor
// laid again, and no guard is laid.
TEST_F(MassDeletion, APassAskedForWhileAnImportWritesLeavesTheSchemaAsItWas) {
    addDailyRows(3000);
    db().exec("CREATE TABLE Lain (n INTEGER)");
    open();
    ASSERT_TRUE(AwaitStopped(CountTimer(window)));
    const QString schema = QStringLiteral(
        "SELECT type || ' ' || name || ' ' || rootpage || ' ' || ifnull(sql, '') FROM sqlite_master ORDER BY name");
    const QStringList before = column(schema);
    const QString version = scalar("PRAGMA schema_version");  // raised by every change of the schema
    BatchWriter writer(MainConnection);
    QStringList afterTheClick;
    writer.run(
        3, [](WriteUnit& row, long long i) { return row.run("INSERT INTO Lain (n) VALUES (?)", {i}); },
        [&](const BatchWriter::Progress&) {
            if (!afterTheClick.isEmpty()) return;
            messages.answer(MessageBox::Answer::Yes);
            click(window, "CmdPresensi");
            afterTheClick = column(schema);
        });
    EXPECT_EQ(afterTheClick, before);
    EXPECT_EQ(column(schema), before);
    EXPECT_EQ(scalar("PRAGMA schema_version"), version);
    EXPECT_EQ(scalar("SELECT count(*) FROM Presensi"), "3000");
    ASSERT_EQ(messages.texts().size(), 2);
    EXPECT_TRUE(messages.texts()[1].contains("tidak dijalankan")) << qPrintable(messages.texts()[1]);
}

namespace {
// The tokens of 256 passes killed in their middle, in a row: a pass running
// now draws a token next to some of them, whichever it draws.
std::vector<quint32> killedPassTokens() {
    std::vector<quint32> tokens;
    for (quint32 i = 0; i < 256; ++i) tokens.push_back(0x5eed0000u + i);
    return tokens;
}

QStringList guardsOn(const Database& db, const QString& table) {
    QStringList names;
    for (const PassGuards::Guard& g : PassGuards::Read(db, table)) names << g.name;
    return names;
}
}  // namespace

// Killed passes left their guards and the index by student laid aside. A pass
// over the register takes none of their guards for its own or for another
// running pass's: at its end they are gone and the index is laid.
TEST_F(MassDeletion, APassDropsTheGuardsOfKilledPassesWhateverTheirTokens) {
    addDailyRows(3000);
    layKilledPassGuards("Presensi", 3000, killedPassTokens());
    ASSERT_TRUE(db().exec("DROP INDEX ix_Presensi_SiswaKode").ok());
    const MassDelete::Result r = MassDelete::DeleteAll("Presensi", {});
    EXPECT_TRUE(r.emptied());
    EXPECT_TRUE(r.indexesLaidAgain);
    EXPECT_EQ(guardsOn(db(), "Presensi"), QStringList());
    EXPECT_TRUE(studentFilterUsesAnIndex(db(), "Presensi"));
}

// A pass runs over the daily register (its mark held, its guard laid, its
// index by student laid aside) while killed passes' guards lie on the
// monthly register. "Repair Table" leaves to the running pass its own index
// and guard only: the monthly register gets its index, and the killed
// passes' guards go.
TEST_F(MassDeletion, RepairTableLeavesToARunningPassOnlyWhatThatPassLaidAside) {
    addDailyRows(3000);
    const PassGuards::PassMark running(MainConnection);
    ASSERT_TRUE(running.held());
    const QString guard = running.guardName("Presensi", 3000);
    ASSERT_TRUE(db().exec(QStringLiteral("CREATE TRIGGER \"%1\" AFTER INSERT ON Presensi WHEN NEW.rowid <= 3000 "
                                         "BEGIN SELECT 1; END")
                              .arg(guard))
                    .ok());
    ASSERT_TRUE(db().exec("DROP INDEX ix_Presensi_SiswaKode").ok());
    layKilledPassGuards("PresensiBulan", 0, killedPassTokens());
    ASSERT_TRUE(db().exec("DROP INDEX ix_PresensiBulan_SiswaKode").ok());

    const TableRepairReport report = RepairTables();
    EXPECT_EQ(report.heldAside, QStringList{"ix_Presensi_SiswaKode"});
    EXPECT_EQ(report.createdIndexes, QStringList{"ix_PresensiBulan_SiswaKode"});
    EXPECT_EQ(guardsOn(db(), "PresensiBulan"), QStringList());
    EXPECT_EQ(guardsOn(db(), "Presensi"), QStringList{guard});
    EXPECT_TRUE(studentFilterUsesAnIndex(db(), "PresensiBulan"));
    EXPECT_FALSE(studentFilterUsesAnIndex(db(), "Presensi"));
}
