/*
 * Lays out the monthly sheet's add/edit dialog as a description from which RecordInputForm builds
 * the window. The window has a hidden key box, seven combos stacked in the left block and 31 day
 * boxes in three columns on the right. comboRow and dayBox hold the naming, position and look
 * rules, so Description only places each field. The required list, the code rule and the button
 * settings complete the description.
 */
#include "monthly/DdPresensiBulanInput.h"

#include "core/Schema.h"

namespace {

// Shared by the combo labels and day labels so all labels match.
const ControlLook kLabelLook = Look(QStringLiteral("MS Sans Serif"), 10);

// A combo of the left block: label at 240, box at 1440, 310 high; its value
// list is read at every focus, and it has no value button.
InputField comboRow(const QString& field, const QString& caption, CategoryTable values, int top, int width = 2050) {
    // The "txt" prefix names the box "txtSiswaKode", and the next line names its label
    // "lblSiswaKode"; only SiswaNama passes a wider 3730.
    InputField r = NamedField(field, caption, FieldKind::Combo, 1440, top, width, 310, QStringLiteral("txt"));
    r.label = QStringLiteral("lbl") + field;
    r.values = values;
    r.valueButton.clear();
    r.look = Look(QStringLiteral("Arial"), 10);
    r.labelLook = kLabelLook;
    return r;
}

// Day box `day` (1 ... 31): three columns of ten rows, T31 alone in an eleventh.
InputField dayBox(int day) {
    static constexpr int kTops[11] = {460, 870, 1280, 1690, 2100, 2510, 2930, 3340, 3750, 4160, 4560};
    // Day 15 gives column 1, row 4: box left 8280, top 2100, label left 7800. Day 31 gives column
    // 2, row 10, top 4560, below T30 at 4160.
    const int column = day <= 10 ? 0 : day <= 20 ? 1 : 2;
    const int row = day == 31 ? 10 : (day - 1) % 10;
    const QString name = QStringLiteral("T%1").arg(day, 2, 10, QLatin1Char('0'));
    InputField r = NamedField(name, name, FieldKind::Text, 6480 + 1800 * column, kTops[row], 970, 370,
                              QStringLiteral("txt"));
    r.label = QStringLiteral("lbl") + name;
    r.labelLeft = 6000 + 1800 * column;
    r.look = Look(QStringLiteral("Arial"), 12);
    r.labelLook = kLabelLook;
    return r;
}

}  // namespace

RecordInputDescription DdPresensiBulanInput::Description() {
    RecordInputDescription d;
    d.variant = InputVariant::Attendance;
    d.name = QStringLiteral("DdPresensiBulanInput");
    d.caption = QStringLiteral("PresensiBulan");
    d.clientWidth = 11470;
    d.clientHeight = 5190;
    d.table = QStringLiteral("PresensiBulan");
    d.keyColumn = QStringLiteral("Faktur");
    d.codeField = QStringLiteral("txtFaktur");

    // The box's name is txtFaktur, the codeField set above; it has no caption or label because it
    // stays hidden.
    InputField faktur = NamedField(QStringLiteral("Faktur"), QString(), FieldKind::Text, 1440, 290, 2050, 360,
                                   QStringLiteral("txt"));
    faktur.label.clear();
    faktur.hidden = true;
    faktur.look = Look(QStringLiteral("Arial"), 12);
    d.fields = {faktur,
                comboRow(QStringLiteral("SiswaKode"), QStringLiteral("Kode / NISN"), CategoryTable::PresensiBulanSiswaKode, 700),
                comboRow(QStringLiteral("SiswaNama"), QStringLiteral("Nama"), CategoryTable::PresensiBulanSiswaNama, 1110, 3730),
                comboRow(QStringLiteral("SiswaKelas"), QStringLiteral("Kelas"), CategoryTable::PresensiBulanSiswaKelas, 1520),
                comboRow(QStringLiteral("SiswaJurusan"), QStringLiteral("Jurusan"), CategoryTable::PresensiBulanSiswaJurusan, 1940),
                comboRow(QStringLiteral("SiswaTA"), QStringLiteral("TA"), CategoryTable::PresensiBulanSiswaTA, 2350),
                comboRow(QStringLiteral("Bln"), QStringLiteral("Bulan"), CategoryTable::PresensiBulanBln, 2760),
                comboRow(QStringLiteral("Thn"), QStringLiteral("Tahun"), CategoryTable::PresensiBulanThn, 3170)};
    // These are appended after the combos, so the fields run key, student, month, year, then T01
    // to T31.
    for (int day = 1; day <= 31; ++day) d.fields.push_back(dayBox(day));

    // The twenty checks, on adding only: "Update" stores what the boxes hold,
    // so a sheet made by scans (empty weekend cells, no T31 in a short
    // month) can always be changed.
    d.required = {{QStringLiteral("txtFaktur"), QStringLiteral("Isikan Faktur"), RequiredOn::AddOnly},
                  {QStringLiteral("txtSiswaKode"), QStringLiteral("Isikan SiswaKode"), RequiredOn::AddOnly}};
    // Days 14 to 31 add eighteen checks to the two above, each message naming its box, "Isikan
    // T14" for txtT14.
    for (int day = 14; day <= 31; ++day) {
        const QString name = QStringLiteral("T%1").arg(day, 2, 10, QLatin1Char('0'));
        d.required.push_back({QStringLiteral("txt") + name, QStringLiteral("Isikan ") + name, RequiredOn::AddOnly});
    }

    d.prefixFile = QStringLiteral("PresensiBulanFaktur");
    d.codeRule = CodeRule::ManualRecordCode;
    d.counterKey = QStringLiteral("PresensiBulanFaktur");
    d.autoLeft = 3600;
    d.autoTop = 290;
    d.saveEditCaption = QStringLiteral("Update");
    d.closeName = QStringLiteral("CmdClose");
    d.closeCaption = QStringLiteral("Tutup");
    // 4560 is also T31's top, so the save and close buttons sit on the last day row.
    d.buttonsTop = 4560;
    d.saveLeft = 1440;
    d.closeLeft = 4080;
    d.closeWidth = 1100;
    d.buttonLook = Look(QStringLiteral("Tahoma"), 9).withHover(DesignColour::kLightBlue).withDown(DesignColour::kBlue);
    return d;
}

DdPresensiBulanInput::DdPresensiBulanInput() : RecordInputForm(Description()) {}
