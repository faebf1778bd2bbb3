#pragma once
// Creating and completing tables on demand ("Repair Table", value-list
// buttons). Every call can be repeated without harm.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Database;
class WriteUnit;

// The most characters a text column of the original type takes (Text(250)).
constexpr int kTextColumnChars = 250;

// Makes sure `table` exists and has `column`. Type: empty, "text" or "uang"
// -> text of at most 250 characters; "boolean" -> Yes/No; "DateTime", "Memo"
// and the engine's other type words as named. An unknown type word adds
// nothing. Failures are ignored. Table and column names come from the
// program's constants only; anything but letters, digits and '_' is refused.
QString AddTableColumn(const QString& table, const QString& column, bool primaryKey = false,
                       const QString& type = QString());

// A column of the program's schema, as AddTableColumn lays it.
struct SchemaColumn {
    QString name;
    bool key = false;
    QString type;
};
struct SchemaTable {
    QString name;
    std::vector<SchemaColumn> columns;  // in the order they are laid
};
// The tables "Repair Table" lays, with every column it gives them:
// MasterUser, Siswa, Libur, Presensi, PresensiBulan (RepairAllTables) and
// Pengaturan (CompletePengaturanTable).
const std::vector<SchemaTable>& ProgramTables();

void RepairMasterUserTable();
void RepairSiswaTable();
void RepairLiburTable();
void RepairPresensiTable();
void RepairPresensiBulanTable();
// MasterUser, Siswa, Libur, Presensi, PresensiBulan, in that order, and the
// indexes the roads need (LayMissingIndexes).
void RepairAllTables();
// The settings window's completion of Pengaturan after RepairAllTables
// (FfPengaturan.BuatKolum): Kode, Jenis, Nilai01..Nilai15, and its index.
void CompletePengaturanTable();

// An index of the program's schema, which the roads rely on (the scan's day,
// the lists filtered by student, the synchronisation's month, the counters).
// Tables and indexes share one name space in the file: an index is named so
// that no table of the program (a register, a value list) can take its name.
struct SchemaIndex {
    QString name;
    QString table;
    QStringList columns;
    // The name files laid by earlier versions carry (the name of a value
    // list's table too); empty when it never had another.
    QString formerName;
    // Its order is not the order the table's rows come in (rows come day by
    // day or month by month, this one is by student): the rows of a range of
    // rowids lie on nearly every page of it.
    bool acrossRows = false;
};
// The program's indexes: the one list that "Repair Table", the upkeep when a
// file is opened and the delete-all pass lay.
const std::vector<SchemaIndex>& ProgramIndexes();

// Gives the file the program's indexes it lacks (those of `table` only, when
// one is named), on the tables that exist with the columns an index needs,
// each in a unit of work of its own; an index the file has under its former
// name is renamed: dropped and made under its name in one unit of work, so
// that its table is never without it (a former name that is now a table's is
// left to that table). A unit the file refuses (another station holds it
// past the busy wait, a read-only file) leaves the rest for the next try.
// An index that a delete-all pass running now laid aside is left to that
// pass (core/PassGuards, IndexesHeldAside); the guards of passes that ended
// without their last step are dropped first.
// Gives the names of the indexes made.
QStringList LayMissingIndexes(const std::shared_ptr<Database>& db, const QString& table = QString());
// The same for one table inside `unit` (a step of a larger unit of work),
// also leaving an index that a running pass laid aside to it. Gives the
// names of the indexes made; stops at a refused statement, which stops the
// unit.
QStringList LayIndexesOf(WriteUnit& unit, const QString& table);
// The program's indexes that the file lacks although their table has the
// columns they need (those of `table` only, when one is named).
QStringList MissingIndexes(const Database& db, const QString& table = QString());
// Of those, the ones a delete-all pass running now laid aside: its end lays them.
QStringList IndexesHeldAside(const Database& db, const QString& table = QString());
// What the file lacks of the program's schema after "Repair Table": its
// tables, "Table.Column" and indexes, in that order; an index that a
// delete-all pass running now laid aside is not lacking (its end lays it).
// A file whose tables cannot be read lacks every table.
QStringList MissingFromSchema(const Database& db);
// The columns of `table` in `db` that take at most kTextColumnChars
// characters (the text columns AddTableColumn made); empty when the table
// cannot be read.
QStringList TextLimitedColumns(const Database& db, const QString& table);

// The column lists, in creation order.
QStringList MasterUserRightColumns();  // Pengaturan, Siswa, SiswaA, ... PresensiBulanC
QStringList PresensiBulanDayColumns(); // T01 .. T31
