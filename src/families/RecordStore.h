#pragma once
// What the register windows read and write, for any register table: the
// filtered list, the free-text search, the distinct values of a filter, one
// row by its key, and the insert and update of a row with the reason a write
// was refused. Table and column names are the program's own constants (the
// member descriptions); every value is a bound parameter.
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace RecordStore {

// A filter combo's text, and the column it filters.
struct Filter {
    QString column;
    QString text;
};
// A date range on a date column, both ends included.
struct DateRange {
    QString column;
    QDate from, to;
};

// False when the text, stripped of blanks and in any letter case, is "SEMUA":
// such a combo adds no condition. Any other text, blanks kept, filters on equality.
bool FilterApplies(const QString& text);

// A list's statement and its parameters; ok false when a name is no plain
// identifier (such a statement is never run).
struct Statement {
    bool ok = false;
    QString sql;
    QVariantList params;
};

// The rows of `table` whose key is not empty, narrowed by every applying
// filter (and the date range), ordered by the key. A failed query has ok false.
Statement FilteredStatement(const QString& table, const QString& keyColumn, const std::vector<Filter>& filters,
                            const std::optional<DateRange>& range = std::nullopt);
RecordSet Filtered(const QString& table, const QString& keyColumn, const std::vector<Filter>& filters,
                   const std::optional<DateRange>& range = std::nullopt);
// The rows whose `joined` columns, joined without separator (Null as empty),
// are LIKE "%" + text + "%" (its % and _ keep their meaning), ordered by `orderColumn`.
Statement SearchStatement(const QString& table, const QString& orderColumn, const QStringList& joined,
                          const QString& text);
RecordSet Search(const QString& table, const QString& orderColumn, const QStringList& joined, const QString& text);
// A statement's rows with their stored values, run on MainConnection with
// its text in SqlText; ok false when the statement is not ok or fails.
RecordSet Records(const Statement& statement);
// A statement's rows as texts (what the lists show), run on MainConnection
// with its text in SqlText.
TextTable Texts(const Statement& statement);
// The distinct values of a column, Nulls left out, in the database's order.
QStringList Distinct(const QString& table, const QString& column);
// The first row whose key column equals the key.
RecordSet ReadOne(const QString& table, const QString& keyColumn, const QString& key);

// What became of a save: Stored only when the row is in the file. The kinds
// of refusal are WriteUnit's (platform/WriteUnit.h).
enum class Outcome {
    Stored,        // the row was written
    DuplicateKey,  // another row has the key (letter case ignored)
    TooLong,       // a text is longer than its column holds
    RowGone,       // no row has the key of the edit
    Failed,        // no database, no table, or another refusal
    MissingValue,  // a column that needs a value got none
    Busy,          // another station held the file past the wait
    DiskFull,      // the disk is full
    ReadOnly,      // the file cannot be written
    FileGone,      // the file was deleted or replaced while the program had it open
};
// The message a refused save shows; empty for Stored.
QString OutcomeMessage(Outcome outcome);

Outcome Insert(const QString& table, const QStringList& columns, const QVariantList& values);
Outcome Update(const QString& table, const QStringList& columns, const QVariantList& values,
               const QString& keyColumn, const QString& key);

}  // namespace RecordStore
