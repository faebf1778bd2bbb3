#pragma once
// The value lists (CategoryTable) that fill the input dialogs' combo boxes:
// one-column tables (Kode, text of at most 250 characters, no key, repeated
// values allowed), named after their register and field. The names come only
// from this fixed list, never from a caption or a typed text.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

enum class CategoryTable {
    SiswaKelas, SiswaJurusan, SiswaJenjang, SiswaTA, SiswaNoAbsen,
    LiburNama, LiburTgl, LiburBln, LiburThn, LiburTA,
    PresensiTgl, PresensiBln, PresensiThn, PresensiSiswaKode, PresensiSiswaNama,
    PresensiSiswaKelas, PresensiSiswaJurusan, PresensiSiswaTA,
    PresensiBulanSiswaKode, PresensiBulanSiswaNama, PresensiBulanSiswaKelas,
    PresensiBulanSiswaJurusan, PresensiBulanSiswaTA, PresensiBulanBln, PresensiBulanThn,
};
constexpr int kCategoryTableCount = 25;

// The table's name in the database, which is also the editor's caption.
QString CategoryTableName(CategoryTable table);
const std::array<CategoryTable, kCategoryTableCount>& AllCategoryTables();
// The table with this exact name; none for any other text.
std::optional<CategoryTable> CategoryTableNamed(const QString& name);

// The distinct values of a value list, in the order the database gives them
// (a Null adds nothing). Empty when the table is missing or cannot be read.
QStringList CategoryValues(CategoryTable table);
// Makes sure the table exists with its column (AddTableColumn).
void EnsureCategoryTable(CategoryTable table);
