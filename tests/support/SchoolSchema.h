#pragma once
// The schema of an empty school as tandara-makedb laid it, kept in the test
// data (data/school-schema.txt): a file's schema is compared with it, not with
// the program's own description of its tables (core/Schema.h), which the tool
// and "Repair Table" lay from and MissingFromSchema checks against. Both the
// kept schema and a file's are read by data/school-schema.sql.
#include <QString>
#include <QStringList>
#include <vector>

class Database;

struct SchoolColumn {
    QString name;
    QString declaration;  // as the table's statement declares it, the name first
};
struct SchoolTable {
    QString name;
    std::vector<SchoolColumn> columns;  // in the table's order
};
// An index, or any other object of the file but a table.
struct SchoolObject {
    QString type;  // "index", ...
    QString name;
    QString sql;
};
struct SchoolSchema {
    std::vector<SchoolTable> tables;    // by name
    std::vector<SchoolObject> objects;  // by type and name
    QString error;                      // why it could not be read; then empty
};

// The schema kept in data/school-schema.txt.
SchoolSchema SchoolSchemaFixture();
// The schema of the file `db` has open.
SchoolSchema SchoolSchemaOf(const Database& db);

enum class ColumnOrder { Compared, Ignored };
// One line for each difference of the file's schema from the kept one:
// "missing column Siswa.Kode: <its declaration>", "extra table X",
// "changed column T.C: <the file's> (kept: <the fixture's>)", "column order of
// T: ...", "missing index I: CREATE INDEX ..."; empty when they are the same.
QStringList DifferencesFromSchoolFixture(const Database& db, ColumnOrder order = ColumnOrder::Compared);

// Takes `column` out of `table` in `db` as if it had never been laid: the
// table made again with its other columns as declared and its rows, and with
// its indexes that do not need the column. Whether every statement ran.
bool LeaveOutColumn(const Database& db, const QString& table, const QString& column);
