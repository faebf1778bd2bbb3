/*
 * Maps each CategoryTable to its database table name by its position in a fixed list, finds a
 * table by that name, and reads or creates the one-column value list. CategoryTableNamed goes
 * through AllCategoryTables and CategoryTableName, so every lookup rests on the list's order
 * matching the enum's.
 */
#include "families/CategoryTable.h"

#include "core/Globals.h"
#include "core/Schema.h"
#include "platform/Database.h"

namespace {
// Indexed by the enumerator's value: SiswaTA (3) reads "SiswaTA", so an entry added or moved here
// must move with the enum.
constexpr std::array<const char*, kCategoryTableCount> kNames{
    "SiswaKelas", "SiswaJurusan", "SiswaJenjang", "SiswaTA", "SiswaNoAbsen",
    "LiburNama", "LiburTgl", "LiburBln", "LiburThn", "LiburTA",
    "PresensiTgl", "PresensiBln", "PresensiThn", "PresensiSiswaKode", "PresensiSiswaNama",
    "PresensiSiswaKelas", "PresensiSiswaJurusan", "PresensiSiswaTA",
    "PresensiBulanSiswaKode", "PresensiBulanSiswaNama", "PresensiBulanSiswaKelas",
    "PresensiBulanSiswaJurusan", "PresensiBulanSiswaTA", "PresensiBulanBln", "PresensiBulanThn",
};
}  // namespace

QString CategoryTableName(CategoryTable table) {
    return QString::fromLatin1(kNames[static_cast<size_t>(table)]);
}

const std::array<CategoryTable, kCategoryTableCount>& AllCategoryTables() {
    // Built once, on the first call: enumerators 0 to 24 in declaration order.
    static const auto all = [] {
        std::array<CategoryTable, kCategoryTableCount> a{};
        for (int i = 0; i < kCategoryTableCount; ++i) a[static_cast<size_t>(i)] = static_cast<CategoryTable>(i);
        return a;
    }();
    return all;
}

std::optional<CategoryTable> CategoryTableNamed(const QString& name) {
    // Exact, case-sensitive comparison: "siswakelas" finds no table.
    for (CategoryTable t : AllCategoryTables())
        if (CategoryTableName(t) == name) return t;
    return std::nullopt;
}

QStringList CategoryValues(CategoryTable table) {
    QStringList values;
    // Without a connection nothing is queried and the list stays empty.
    if (!MainConnection) return values;
    const QString sql = QStringLiteral("SELECT DISTINCT Kode FROM \"%1\"").arg(CategoryTableName(table));
    SqlText = sql;
    const RecordSet rs = MainConnection->query(sql);
    // A row with no cells or a Null first cell adds nothing.
    for (const QVariantList& row : rs.rows)
        if (!row.isEmpty() && !row[0].isNull()) values << row[0].toString();
    return values;
}

void EnsureCategoryTable(CategoryTable table) {
    AddTableColumn(CategoryTableName(table), QStringLiteral("Kode"));
}
