/*
 * Describes the student add/edit dialog for RecordInputForm: its size, its table and key, its
 * rows, its required fields, how codes are made, and where the buttons go. The text rows come
 * first. Each of the five combo rows is tied to its own category table.
 */
#include "students/AaSiswaInput.h"

namespace {

// A combo row of the dialog: its label, box and value button on one line.
InputField comboRow(const QString& field, CategoryTable values, int top) {
    // The box runs from 1440 to 3855 twips. The value button stands just right of it at 3960, and
    // 20 twips lower than the row.
    InputField r = NamedField(field, field, FieldKind::Combo, 1440, top, 2415, 310);
    r.values = values;
    r.buttonLeft = 3960;
    r.buttonTop = top + 20;
    return r;
}

}  // namespace

RecordInputDescription AaSiswaInput::Description() {
    RecordInputDescription d;
    d.variant = InputVariant::MasterData;
    d.name = QStringLiteral("AaSiswaInput");
    d.caption = QStringLiteral("Siswa");
    d.clientWidth = 5310;
    d.clientHeight = 4260;
    d.table = QStringLiteral("Siswa");
    d.keyColumn = QStringLiteral("Kode");
    d.codeField = QStringLiteral("TxtKode");
    // Combo rows are 410 twips apart, from 1220 to 2860. The two text rows above them are 440
    // apart.
    d.fields = {NamedField(QStringLiteral("Kode"), QStringLiteral("Kode/NISN"), FieldKind::Text, 1440, 340, 1935, 360),
                NamedField(QStringLiteral("Nama"), QStringLiteral("Nama"), FieldKind::Text, 1440, 780, 3375, 360),
                comboRow(QStringLiteral("Kelas"), CategoryTable::SiswaKelas, 1220),
                comboRow(QStringLiteral("Jurusan"), CategoryTable::SiswaJurusan, 1630),
                comboRow(QStringLiteral("Jenjang"), CategoryTable::SiswaJenjang, 2040),
                comboRow(QStringLiteral("TA"), CategoryTable::SiswaTA, 2450),
                comboRow(QStringLiteral("NoAbsen"), CategoryTable::SiswaNoAbsen, 2860)};
    // The keys follow the pattern "Txt" plus the field name, the same pattern as codeField.
    d.required = {{QStringLiteral("TxtKode"), QStringLiteral("Isikan Kode")},
                  {QStringLiteral("TxtNama"), QStringLiteral("Isikan Nama")}};
    d.prefixFile = QStringLiteral("SiswaKode");
    d.codeRule = CodeRule::PrefixAndCounter;
    d.counterKey = QStringLiteral("SiswaKode");
    d.autoButtonsShown = true;
    // The Kode box ends at 3375, so the Auto buttons start just to its right.
    d.autoLeft = 3480;
    d.autoTop = 370;
    d.editorName = QStringLiteral("AaSiswaKategori");
    // The buttons sit below the last row, which ends at 3170.
    d.buttonsTop = 3480;
    d.saveLeft = 1440;
    d.closeLeft = 3480;
    return d;
}

AaSiswaInput::AaSiswaInput() : RecordInputForm(Description()) {}
