/*
 * Compares the schema of an open database file with one kept as text in the test data, and can
 * rebuild a table without one of its columns. Both sides are turned into one line format and
 * parsed into tables, their ordered columns and other objects. For the file, the statements of
 * school-schema.sql are run on it and each row's first field gives those lines. The comparison
 * flattens each side into keyed entries and reports keys that are missing, extra or changed, then
 * may check the order of shared columns.
 */
#include "support/SchoolSchema.h"

#include "platform/Database.h"

#include <QFile>

#include <algorithm>

namespace {

// Leaves `error` untouched on success, so callers test it for emptiness. On failure it holds the
// path and Qt's reason, and the result is empty.
QString readText(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = path + QStringLiteral(": ") + f.errorString();
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

// The name a column's declaration begins with ("Kode" or Kode).
QString columnName(const QString& declaration) {
    // An unquoted declaration's name runs up to its first space, so Kode TEXT gives Kode. A quoted
    // one is read up to its closing quote, each doubled quote kept as one, so "A""B" TEXT gives
    // A"B.
    if (!declaration.startsWith(QLatin1Char('"'))) return declaration.section(QLatin1Char(' '), 0, 0);
    QString name;
    for (int i = 1; i < declaration.size(); ++i) {
        if (declaration[i] != QLatin1Char('"')) {
            name += declaration[i];
        } else if (i + 1 < declaration.size() && declaration[i + 1] == QLatin1Char('"')) {
            name += QLatin1Char('"');
            ++i;
        } else {
            break;
        }
    }
    return name;
}

QString quoted(const QString& name) {
    // The reverse of columnName's quoted form: A"B becomes "A""B", so any name can go into SQL as
    // an identifier.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The lines school-schema.sql gives: "table T", its columns indented by two
// spaces, then "<type> <name>: <sql>"; '#' begins a comment.
SchoolSchema parse(const QStringList& lines) {
    SchoolSchema s;
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        // An indented line before any table fails this test and falls to the last branch. There
        // its leading space makes `space` 0, and the parse stops with an error.
        if (line.startsWith(QLatin1String("  ")) && !s.tables.empty()) {
            const QString declaration = line.mid(2);
            s.tables.back().columns.push_back({columnName(declaration), declaration});
        } else if (line.startsWith(QLatin1String("table "))) {
            // Later indented lines append to the table opened last.
            s.tables.push_back({line.mid(6), {}});
        } else {
            const int space = line.indexOf(QLatin1Char(' '));
            // The colon is searched for only from the first space, so "index LiburThnBln: CREATE
            // INDEX ..." gives type index, name LiburThnBln and the SQL after ": ".
            const int colon = line.indexOf(QLatin1String(": "), space);
            if (space <= 0 || colon < 0) {
                s.error = QStringLiteral("a line of no table, column or index: ") + line;
                // The schema read so far is returned along with `error`.
                return s;
            }
            s.objects.push_back({line.left(space), line.mid(space + 1, colon - space - 1), line.mid(colon + 2)});
        }
    }
    return s;
}

template <typename T>
const T* named(const std::vector<T>& list, const QString& name) {
    // Returns a pointer into `list`, valid only while that vector is unchanged. The first match
    // wins, and names compare with case.
    const auto it = std::find_if(list.begin(), list.end(), [&](const T& t) { return t.name == name; });
    return it == list.end() ? nullptr : &*it;
}

// What one side has of a name, compared with the other side's.
struct Entry {
    QString key;   // "table Siswa", "column Siswa.Kode", "index LiburThnBln"
    QString text;  // its declaration or statement; what must be equal
};

void compare(const std::vector<Entry>& file, const std::vector<Entry>& kept, QStringList* out) {
    auto find = [](const std::vector<Entry>& list, const QString& key) {
        const auto it = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
        return it == list.end() ? nullptr : &*it;
    };
    auto told = [](const QString& what, const Entry& e) {
        return what + e.key + (e.text.isEmpty() ? QString() : QStringLiteral(": ") + e.text);
    };
    // `kept` drives the missing and changed lines, and a second pass over `file` gives the extra
    // ones, so each key is reported once.
    for (const Entry& k : kept) {
        const Entry* f = find(file, k.key);
        if (!f) *out << told(QStringLiteral("missing "), k);
        else if (f->text != k.text)
            *out << QStringLiteral("changed %1: %2 (kept: %3)").arg(k.key, f->text, k.text);
    }
    for (const Entry& f : file)
        if (!find(kept, f.key)) *out << told(QStringLiteral("extra "), f);
}

std::vector<Entry> entries(const SchoolSchema& s, const SchoolSchema& other) {
    std::vector<Entry> out;
    // Table entries carry no text, so a table both sides have is never reported as changed; its
    // columns are compared one by one below.
    for (const SchoolTable& t : s.tables) out.push_back({QStringLiteral("table ") + t.name, {}});
    // The columns of the tables both sides have: a missing table is named alone.
    for (const SchoolTable& t : s.tables)
        if (named(other.tables, t.name))
            for (const SchoolColumn& c : t.columns)
                out.push_back({QStringLiteral("column %1.%2").arg(t.name, c.name), c.declaration});
    // Objects are keyed by type and name, so an index and a table of one name never match.
    for (const SchoolObject& o : s.objects) out.push_back({o.type + QLatin1Char(' ') + o.name, o.sql});
    return out;
}

// The names of `columns` that `other` has too, in their order.
QStringList sharedNames(const std::vector<SchoolColumn>& columns, const std::vector<SchoolColumn>& other) {
    QStringList names;
    // Columns that only one side has are dropped here, so they do not disturb the order check.
    for (const SchoolColumn& c : columns)
        if (named(other, c.name)) names << c.name;
    return names;
}

}  // namespace

SchoolSchema SchoolSchemaFixture() {
    SchoolSchema s;
    // The kept schema is already in the line format, so it is parsed directly without a database.
    const QString text = readText(QStringLiteral(TANDARA_TEST_DATA "/school-schema.txt"), &s.error);
    return s.error.isEmpty() ? parse(text.split(QLatin1Char('\n'))) : s;
}

SchoolSchema SchoolSchemaOf(const Database& db) {
    SchoolSchema s;
    const QString script = readText(QStringLiteral(TANDARA_TEST_DATA "/school-schema.sql"), &s.error);
    if (!s.error.isEmpty()) return s;
    QStringList lines;
    // Statements are separated by a semicolon at a line's end. Each result's first field may hold
    // several lines, and they are all gathered into one list for parse.
    for (const QString& statement : script.split(QStringLiteral(";\n"))) {
        if (statement.trimmed().isEmpty()) continue;
        const RecordSet rs = db.query(statement);
        // A failing statement stops the read with the database's error, and nothing is parsed.
        if (!rs.ok) {
            s.error = QStringLiteral("school-schema.sql: ") + rs.error;
            return s;
        }
        for (int i = 0; i < rs.count(); ++i) lines << rs.text(i, 0).split(QLatin1Char('\n'));
    }
    return parse(lines);
}

QStringList DifferencesFromSchoolFixture(const Database& db, ColumnOrder order) {
    const SchoolSchema kept = SchoolSchemaFixture();
    if (!kept.error.isEmpty()) return {QStringLiteral("the kept schema cannot be read: ") + kept.error};
    const SchoolSchema file = SchoolSchemaOf(db);
    if (!file.error.isEmpty()) return {QStringLiteral("the file's schema cannot be read: ") + file.error};
    QStringList out;
    // The file's entries go first, so a changed line shows the file's text before the kept one.
    compare(entries(file, kept), entries(kept, file), &out);
    if (order == ColumnOrder::Compared)
        for (const SchoolTable& k : kept.tables)
            if (const SchoolTable* f = named(file.tables, k.name)) {
                // File A, C, B against kept A, B, C gives has A, C, B and laid A, B, C; these
                // differ and add one line.
                const QStringList has = sharedNames(f->columns, k.columns);
                const QStringList laid = sharedNames(k.columns, f->columns);
                if (has != laid)
                    out << QStringLiteral("column order of %1: %2 (kept: %3)")
                               .arg(k.name, has.join(QStringLiteral(", ")), laid.join(QStringLiteral(", ")));
            }
    return out;
}

bool LeaveOutColumn(const Database& db, const QString& table, const QString& column) {
    // The table's name must match exactly, while the column is matched without regard to case.
    const SchoolSchema s = SchoolSchemaOf(db);
    const SchoolTable* t = named(s.tables, table);
    if (!t) return false;
    QStringList declarations, names;
    for (const SchoolColumn& c : t->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) != 0) {
            declarations << c.declaration;
            names << quoted(c.name);
        }
    if (names.size() == static_cast<int>(t->columns.size())) return false;  // it has no such column

    // The table is rebuilt: a new table under a derived name with the remaining declarations, its
    // rows copied by quoted column names in order, the old table dropped and the new one renamed
    // to it.
    const QString without = table + QStringLiteral("_without_") + column;
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(without), declarations.join(QStringLiteral(", "))),
        QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3").arg(quoted(without), names.join(QStringLiteral(", ")), quoted(table)),
        QStringLiteral("DROP TABLE %1").arg(quoted(table)),
        QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoted(without), quoted(table)),
    };
    // Its indexes that do not need the column, made again after it.
    const RecordSet indexes = db.query(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {table});
    // The indexes are read before any statement runs, because dropping the table removes them.
    // Those with no stored SQL, SQLite's automatic ones, are left out.
    if (!indexes.ok) return false;
    for (int i = 0; i < indexes.count(); ++i) {
        // Field 2 of each index_info row is a column's name, so an index is kept only when none of
        // its columns is `column`, compared without case.
        const RecordSet needs = db.query(QStringLiteral("PRAGMA index_info(%1)").arg(quoted(indexes.text(i, 0))));
        bool needed = false;
        for (int r = 0; r < needs.count(); ++r) needed = needed || needs.text(r, 2).compare(column, Qt::CaseInsensitive) == 0;
        if (!needed) statements << indexes.text(i, 1);
    }
    // Statements run in order. The kept index statements come after the rename, so they are made
    // on the table under its own name, and the first statement that fails returns false with those
    // before it already run.
    for (const QString& sql : statements)
        if (!db.exec(sql).ok()) return false;
    return true;
}
