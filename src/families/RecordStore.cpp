#include "families/RecordStore.h"

#include "core/Globals.h"
#include "platform/Vb.h"

namespace RecordStore {
namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool plain(const QString& table, const QStringList& columns) {
    if (!isPlainIdentifier(table)) return false;
    for (const QString& c : columns)
        if (!isPlainIdentifier(c)) return false;
    return true;
}

RecordSet run(const QVariantList& params) {
    if (!MainConnection) return {};
    return MainConnection->query(SqlText, params);
}

RecordSet records(const Statement& statement) {
    if (!statement.ok) return {};
    SqlText = statement.sql;
    return run(statement.params);
}

Outcome outcomeOf(const ExecResult& r) {
    if (r.ok()) return r.changes > 0 ? Outcome::Stored : Outcome::RowGone;
    if (r.rc == 19 /* SQLITE_CONSTRAINT */) {
        if (r.error.contains(QLatin1String("CHECK"), Qt::CaseInsensitive)) return Outcome::TooLong;
        if (r.error.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive) ||
            r.error.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            return Outcome::DuplicateKey;
    }
    return Outcome::Failed;
}

}  // namespace

bool FilterApplies(const QString& text) {
    return Vb::LCase(Vb::Trim(text)) != QLatin1String("semua");
}

Statement FilteredStatement(const QString& table, const QString& keyColumn, const std::vector<Filter>& filters,
                            const std::optional<DateRange>& range) {
    QStringList names{keyColumn};
    for (const Filter& f : filters) names << f.column;
    if (range) names << range->column;
    if (!plain(table, names)) return {};
    Statement s;
    s.ok = true;
    s.sql = QStringLiteral("SELECT * FROM %1 WHERE %2 <> ''").arg(quoted(table), quoted(keyColumn));
    if (range) {
        s.sql += QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(quoted(range->column));
        s.params << range->from << range->to;
    }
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
    return records(FilteredStatement(table, keyColumn, filters, range));
}

Statement SearchStatement(const QString& table, const QString& orderColumn, const QStringList& joined,
                          const QString& text) {
    if (joined.isEmpty() || !plain(table, joined + QStringList{orderColumn})) return {};
    QStringList parts;
    for (const QString& c : joined) parts << QStringLiteral("IFNULL(%1, '')").arg(quoted(c));
    return {true,
            QStringLiteral("SELECT * FROM %1 WHERE (%2) LIKE '%' || ? || '%' ORDER BY %3")
                .arg(quoted(table), parts.join(QLatin1String(" || ")), quoted(orderColumn)),
            {text}};
}

RecordSet Search(const QString& table, const QString& orderColumn, const QStringList& joined, const QString& text) {
    return records(SearchStatement(table, orderColumn, joined, text));
}

TextTable Texts(const Statement& statement) {
    if (!statement.ok || !MainConnection) return {};
    SqlText = statement.sql;
    return MainConnection->queryTexts(SqlText, statement.params);
}

QStringList Distinct(const QString& table, const QString& column) {
    QStringList values;
    if (!plain(table, {column})) return values;
    SqlText = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(quoted(column), quoted(table));
    const RecordSet rs = run({});
    for (const QVariantList& row : rs.rows)
        if (!row.isEmpty() && !row[0].isNull()) values << row[0].toString();
    return values;
}

RecordSet ReadOne(const QString& table, const QString& keyColumn, const QString& key) {
    if (!plain(table, {keyColumn})) return {};
    SqlText = QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1").arg(quoted(table), quoted(keyColumn));
    return run({key});
}

QString OutcomeMessage(Outcome outcome) {
    switch (outcome) {
    case Outcome::Stored: return {};
    case Outcome::DuplicateKey:
        return QStringLiteral("Data tidak tersimpan: kode tersebut sudah dipakai oleh data lain.");
    case Outcome::TooLong:
        return QStringLiteral("Data tidak tersimpan: isian terlalu panjang (paling banyak 250 karakter).");
    case Outcome::RowGone:
        return QStringLiteral("Data tidak tersimpan: data yang diubah sudah tidak ada.");
    case Outcome::Failed:
        return QStringLiteral("Data tidak tersimpan: database tidak dapat ditulis.");
    }
    return {};
}

Outcome Insert(const QString& table, const QStringList& columns, const QVariantList& values) {
    if (!MainConnection || columns.isEmpty() || columns.size() != values.size() || !plain(table, columns))
        return Outcome::Failed;
    QStringList names, marks;
    for (const QString& c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    SqlText = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(table), names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
    return outcomeOf(MainConnection->exec(SqlText, values));
}

Outcome Update(const QString& table, const QStringList& columns, const QVariantList& values, const QString& keyColumn,
               const QString& key) {
    if (!MainConnection || columns.isEmpty() || columns.size() != values.size() ||
        !plain(table, columns + QStringList{keyColumn}))
        return Outcome::Failed;
    QStringList sets;
    for (const QString& c : columns) sets << quoted(c) + QStringLiteral(" = ?");
    // The first row holding the key, as the original's recordset edited it.
    SqlText = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = (SELECT rowid FROM %1 WHERE %3 = ? ORDER BY rowid LIMIT 1)")
                  .arg(quoted(table), sets.join(QLatin1String(", ")), quoted(keyColumn));
    QVariantList params = values;
    params << key;
    return outcomeOf(MainConnection->exec(SqlText, params));
}

}  // namespace RecordStore
