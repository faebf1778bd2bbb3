#pragma once
// Services over MainConnection that every register uses.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Shows the first `columnsToShow` (at most 31) values of the first row of
// `table` whose `keyColumn` (empty: "Kode") equals `keyValue`, asks Yes/No
// (No the default) and deletes that row on Yes. True only when a row was
// deleted. Table and column names come from the program's constants.
bool ConfirmAndDeleteRecord(const QString& table, const QString& keyValue, int columnsToShow,
                            const QString& keyColumn = QString());

// Steps the SequenceCounter `key` (a Pengaturan row) up or down in one
// transaction and returns the new number as text. A missing counter starts
// at "1". No value when the database cannot be reached or refuses the step.
std::optional<QString> NextCounterValue(const QString& key);
std::optional<QString> PreviousCounterValue(const QString& key);

// Copies the ReportHeaderLines row into ReportHeader1..5 and ReportFooter1..5.
void LoadReportHeader();

// The user's add/edit/delete rights for a register area ("Siswa", "Libur",
// "Presensi", "PresensiBulan"), read from the MasterUser row whose Kode
// equals CurrentUserName, each flag (area + "A", "B", "C") by itself: a
// missing column, Null or a value that is not true denies only its own
// right. A run without login holds every right.
struct AreaRights {
    bool add = false, edit = false, remove = false;
};
AreaRights ReadAreaRights(const QString& area);

// The ribbon's area flags ("Siswa", "Libur", "PresensiBulan", "Presensi",
// "Pengaturan") named in `columns`, read from the MasterUser row whose Nama
// equals CurrentUserName, one by one: a missing column denies only its own
// area. No row, or a database that cannot be read, denies all. A run
// without login holds every area. One answer per column, in their order.
std::vector<bool> ReadUserAreaFlags(const QStringList& columns);
