#pragma once
// Services over MainConnection that every register uses.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

// A rule a row must still meet when it is deleted. It is part of the
// statement that deletes, so that what another station changed between the
// question and the answer cannot slip past it. `where` is an SQL condition
// over the row's columns (the program's own text, never typed) with its
// bound values; `refusal` is what the user is told when the row stays
// because the condition no longer holds.
struct DeleteCondition {
    QString where;
    QVariantList params;
    QString refusal;
};

// Shows the first `columnsToShow` (at most 31) values of the first row of
// `table` whose `keyColumn` (empty: "Kode") holds `storedKey` exactly: the
// key as the file holds it, byte for byte (a list passes the bytes it read,
// ReportList::storedUtf8, whatever its cell shows of them: trimmed, or with
// a replacement character for bytes that are no UTF-8). It asks Yes/No (No
// the default) and deletes that row on Yes when it still meets `condition`
// (none: always). The row is the one shown: its rowid and its key, so a row
// that took its place meanwhile is never deleted.
// True when the row is gone after Yes: deleted now, or deleted by another
// station (the question then shows no values, or showed the row before it
// went) with no row of that key left in the file. False on No; when nothing
// was deleted and the file still holds a row with that key (another station
// deleted and added it again, or added it while the question was open): a
// message says so; when the row stays because it no longer meets
// `condition` (its refusal is shown); and when the row could not be read or
// the delete was refused (busy, full, read-only, ...): a message says why.
// Table and column names come from the program's constants.
bool ConfirmAndDeleteRecord(const QString& table, const QByteArray& storedKey, int columnsToShow,
                            const QString& keyColumn = QString(), const DeleteCondition& condition = {});

// Steps the SequenceCounter `key` (a Pengaturan row) up or down in one
// transaction and returns the new number as text. A missing counter starts
// at "1". No value when the database cannot be reached or refuses the step.
std::optional<QString> NextCounterValue(const QString& key);
std::optional<QString> PreviousCounterValue(const QString& key);

// Copies the ReportHeaderLines row into ReportHeader1..5 and ReportFooter1..5.
void LoadReportHeader();

// The user's add/edit/delete rights for a register area ("Siswa", "Libur",
// "Presensi", "PresensiBulan"), read from the account resolved at login
// (CurrentUserKode). A run without login holds every right.
struct AreaRights {
    bool add = false, edit = false, remove = false;
};
AreaRights ReadAreaRights(const QString& area);
