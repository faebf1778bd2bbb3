/*
 * Builds parameterised SQL for the register windows and runs it on MainConnection, always writing
 * the statement text into SqlText first. Table and column names enter the SQL only after plain()
 * accepts them; a rejected name gives an empty Statement (ok false), an empty RecordSet or
 * Outcome::Failed instead of a query. Values travel as bound parameters. Reads go through run or
 * Records. Inserts and updates go through write, which runs one statement in its own WriteUnit and
 * commits only when a row changed; outcomeOf turns WriteUnit's refusals into an Outcome that
 * OutcomeMessage can word.
 */
#include "families/RecordStore.h"

#include "core/Globals.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

namespace RecordStore {
namespace {

// Double quotes make the text an identifier in the SQL; every caller in this file checks the names
// with plain() before quoting them.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// True only when the table and each column pass isPlainIdentifier; an empty column list checks the
// table alone.
bool plain(const QString& table, const QStringList& columns) {
    if (!isPlainIdentifier(table)) return false;
    for (const QString& c : columns)
        if (!isPlainIdentifier(c)) return false;
    return true;
}

// SqlText is set even without a connection, so it holds the statement that was asked for; with no
// connection the result is a default RecordSet.
RecordSet run(const QString& sql, const QVariantList& params) {
    SqlText = sql;
    if (!MainConnection) return {};
    return MainConnection->query(sql, params);
}


// NotAllowed and Other both become Failed; the return after the switch covers a value outside the
// enum.
Outcome outcomeOf(const WriteResult& r) {
    switch (r.refusal) {
    case Refusal::None: return Outcome::Stored;
    case Refusal::DuplicateKey: return Outcome::DuplicateKey;
    case Refusal::TooLong: return Outcome::TooLong;
    case Refusal::MissingValue: return Outcome::MissingValue;
    case Refusal::Busy: return Outcome::Busy;
    case Refusal::DiskFull: return Outcome::DiskFull;
    case Refusal::ReadOnly: return Outcome::ReadOnly;
    case Refusal::FileGone: return Outcome::FileGone;
    case Refusal::NotAllowed:
    case Refusal::Other: return Outcome::Failed;
    }
    return Outcome::Failed;
}

// One statement in a unit of its own: Stored only when it changed a row and
// the change is in the file.
Outcome write(const QString& sql, const QVariantList& params) {
    SqlText = sql;
    WriteUnit unit(MainConnection);
    const WriteResult r = unit.run(sql, params);
    // A refusal from the statement itself is reported at once, and no commit is attempted.
    if (!r.stored()) return outcomeOf(r);
    // An Update whose key matched no row compares rowid with NULL, changes nothing and lands here
    // as RowGone rather than Stored.
    if (r.changes == 0) return Outcome::RowGone;
    // The commit can still be refused (Busy, DiskFull and so on), and its result decides the
    // outcome.
    return outcomeOf(unit.commit());
}

}  // namespace

// An empty text is not "semua", so it applies and filters on column = ''.
bool FilterApplies(const QString& text) {
    return Vb::LCase(Vb::Trim(text)) != QLatin1String("semua");
}

Statement FilteredStatement(const QString& table, const QString& keyColumn, const std::vector<Filter>& filters,
                            const std::optional<DateRange>& range) {
    // Every identifier the statement uses is gathered so that one plain() check covers them all.
    QStringList names{keyColumn};
    for (const Filter& f : filters) names << f.column;
    if (range) names << range->column;
    if (!plain(table, names)) return {};
    Statement s;
    s.ok = true;
    // Rows whose key is empty drop out; so do rows whose key is NULL, since NULL <> '' is not true
    // in SQL.
    s.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 <> ''").arg(quoted(table), quoted(keyColumn));
    // The range's two values are bound first because their placeholders come first; params must
    // follow the order of the question marks.
    if (range) {
        s.sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(quoted(range->column));
        s.params << range->from << range->to;
    }
    // Example: Kelas "7A" and Jenis "SEMUA" add only AND "Kelas" = ? with the parameter "7A".
    for (const Filter& f : filters) {
        if (!FilterApplies(f.text)) continue;
        s.sql += QStringLiteral(" AND %1 = ?").arg(quoted(f.column));
        s.params << f.text;
    }
    s.sql += QStringLiteral(" ORDER BY %1").arg(quoted(keyColumn));
    return s;
}

RecordSet Filtered(const QString& table, const QString& keyColumn, const std::vector<Filter>& filters,
                   const std::optional<DateRange>& range) {
    return Records(FilteredStatement(table, keyColumn, filters, range));
}

Statement SearchStatement(const QString& table, const QString& orderColumn, const QStringList& joined,
                          const QString& text) {
    // An empty column list also gives ok false, because the WHERE clause would have nothing to
    // join.
    if (joined.isEmpty() || !plain(table, joined + QStringList{orderColumn})) return {};
    QStringList parts;
    // IFNULL keeps a Null column from making the whole concatenation Null: Kode "S01" with Nama
    // NULL still matches the text "S0".
    for (const QString& c : joined) parts << QStringLiteral("IFNULL(%1, '')").arg(quoted(c));
    // The text is bound, not spliced; an empty text gives LIKE '%%' and matches every row.
    return {true,
            QStringLiteral("SELECT * FROM %1 WHERE (%2) LIKE '%' || ? || '%' ORDER BY %3")
                .arg(quoted(table), parts.join(QLatin1String(" || ")), quoted(orderColumn)),
            {text}};
}

RecordSet Search(const QString& table, const QString& orderColumn, const QStringList& joined, const QString& text) {
    return Records(SearchStatement(table, orderColumn, joined, text));
}

// A statement that is not ok, or a missing connection, returns an empty table without touching
// SqlText.
TextTable Texts(const Statement& statement) {
    if (!statement.ok || !MainConnection) return {};
    SqlText = statement.sql;
    return MainConnection->queryTexts(statement.sql, statement.params);
}

// DISTINCT removes repeats in SQL; without ORDER BY the order is whatever the database returns.
QStringList Distinct(const QString& table, const QString& column) {
    QStringList values;
    if (!plain(table, {column})) return values;
    const RecordSet rs = run(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(quoted(column), quoted(table)), {});
    for (const QVariantList& row : rs.rows)
        if (!row.isEmpty() && !row[0].isNull()) values << row[0].toString();
    return values;
}

// With duplicate keys, ORDER BY rowid LIMIT 1 picks the earliest stored row, the same row Update
// changes.
RecordSet ReadOne(const QString& table, const QString& keyColumn, const QString& key) {
    if (!plain(table, {keyColumn})) return {};
    return run(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(quoted(table), quoted(keyColumn)),
               {key});
}

// Stored maps to an empty text; the return after the switch covers a value outside the enum.
QString OutcomeMessage(Outcome outcome) {
    switch (outcome) {
    case Outcome::Stored: return {};
    case Outcome::DuplicateKey:
        return QStringLiteral("Data tidak tersimpan: kode tersebut sudah dipakai oleh data lain.");
    case Outcome::TooLong:
        return QStringLiteral("Data tidak tersimpan: isian terlalu panjang (paling banyak 250 karakter).");
    case Outcome::RowGone:
        return QStringLiteral("Data tidak tersimpan: data yang diubah sudah tidak ada.");
    case Outcome::MissingValue:
        return QStringLiteral("Data tidak tersimpan: kode harus diisi.");
    case Outcome::Busy:
        return QStringLiteral("Data tidak tersimpan: database sedang dipakai komputer lain. Silakan coba lagi.");
    case Outcome::DiskFull:
        return QStringLiteral("Data tidak tersimpan: disk tempat database penuh.");
    case Outcome::ReadOnly:
        return QStringLiteral("Data tidak tersimpan: database hanya dapat dibaca.");
    case Outcome::FileGone:
        return QStringLiteral("Data tidak tersimpan: file database sudah dihapus atau diganti. "
                              "Tutup jendela ini dan buka kembali.");
    case Outcome::Failed:
        return QStringLiteral("Data tidak tersimpan: database tidak dapat ditulis.");
    }
    return {};
}

// Columns and values must pair one to one: Kode and Nama give INSERT INTO "T" ("Kode", "Nama")
// VALUES (?, ?).
Outcome Insert(const QString& table, const QStringList& columns, const QVariantList& values) {
    if (!MainConnection || columns.isEmpty() || columns.size() != values.size() || !plain(table, columns))
        return Outcome::Failed;
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    return write(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(quoted(table), names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                 values);
}

// The subselect limits the change to one row even when several share the key.
Outcome Update(const QString& table, const QStringList& columns, const QVariantList& values, const QString& keyColumn,
               const QString& key) {
    if (!MainConnection || columns.isEmpty() || columns.size() != values.size() ||
        !plain(table, columns + QStringList{keyColumn}))
        return Outcome::Failed;
    QStringList sets;
    for (const QString& c : columns) sets << quoted(c) + QStringLiteral(" = ?");
    // The first row holding the key, as the original's recordset edited it.
    QVariantList params = values;
    // The key goes last because its placeholder follows every SET placeholder.
    params << key;
    return write(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE %3 = ? ORDER BY rowid LIMIT 1)")
                     .arg(quoted(table), sets.join(QLatin1String(", ")), quoted(keyColumn)),
                 params);
}

// A statement that is not ok is never run and yields an empty RecordSet.
RecordSet Records(const Statement& statement) {
    if (!statement.ok) return {};
    return run(statement.sql, statement.params);
}

}  // namespace RecordStore
