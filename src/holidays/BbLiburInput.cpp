#include "holidays/BbLiburInput.h"

#include "holidays/HolidaySync.h"

#include <QLineEdit>

namespace {

// AturFaktur: the code of the date texts shown, into the hidden code box.
void AturFaktur(RecordInputForm& f) {
    f.setText(QStringLiteral("TxtKode"), HolidaySync::HolidayCode(f.text(QStringLiteral("TxtThn")),
                                                                   f.text(QStringLiteral("TxtBln")),
                                                                   f.text(QStringLiteral("TxtTgl"))));
}

// A combo of the dialog with its value list and its small value button.
InputField comboRow(const QString& field, CategoryTable values, int top, int width, int buttonLeft,
                    int buttonTop) {
    InputField r = NamedField(field, field, FieldKind::Combo, 1440, top, width, 310);
    r.values = values;
    r.buttonLeft = buttonLeft;
    r.buttonTop = buttonTop;
    r.look = Look(QStringLiteral("Arial"), 10);
    r.labelLook = Look(QStringLiteral("MS Sans Serif"), 10);
    return r;
}

InputField dateRow(const QString& field, CategoryTable values, int top, int width, int buttonLeft, int buttonTop) {
    InputField r = comboRow(field, values, top, width, buttonLeft, buttonTop);
    r.changed = AturFaktur;
    return r;
}

}  // namespace

RecordInputDescription BbLiburInput::Description() {
    RecordInputDescription d;
    d.variant = InputVariant::MasterData;
    d.name = QStringLiteral("BbLiburInput");
    d.caption = QStringLiteral("Libur");
    d.clientWidth = 5310;
    d.clientHeight = 4260;
    d.table = QStringLiteral("Libur");
    d.keyColumn = QStringLiteral("Kode");
    d.codeField = QStringLiteral("TxtKode");
    InputField kode = NamedField(QStringLiteral("Kode"), QStringLiteral("Kode"), FieldKind::Text, 1440, 5000, 3135, 360);
    kode.hidden = true;
    InputField keterangan =
        NamedField(QStringLiteral("Keterangan"), QStringLiteral("Keterangan"), FieldKind::Memo, 1440, 1990, 3250, 705);
    keterangan.look = Look(QStringLiteral("Arial"), 12);
    keterangan.labelLook = Look(QStringLiteral("MS Sans Serif"), 10);
    // The edit fills the boxes in this order: the code first, then the date
    // boxes, each of which derives the code again.
    d.fields = {kode,
                comboRow(QStringLiteral("Nama"), CategoryTable::LiburNama, 340, 2775, 4320, 340),
                dateRow(QStringLiteral("Tgl"), CategoryTable::LiburTgl, 750, 970, 2520, 750),
                dateRow(QStringLiteral("Bln"), CategoryTable::LiburBln, 1160, 970, 2520, 1160),
                dateRow(QStringLiteral("Thn"), CategoryTable::LiburThn, 1580, 1330, 2880, 1560),
                keterangan,
                comboRow(QStringLiteral("TA"), CategoryTable::LiburTA, 2800, 1690, 3240, 2800)};
    d.required = {{QStringLiteral("TxtKode"), QStringLiteral("Isikan Kode")},
                  {QStringLiteral("TxtNama"), QStringLiteral("Isikan Nama")},
                  {QStringLiteral("TxtTgl"), QStringLiteral("Isikan Tgl")},
                  {QStringLiteral("TxtBln"), QStringLiteral("Isikan Bln")},
                  {QStringLiteral("TxtThn"), QStringLiteral("Isikan Thn")}};
    d.prefixFile = QStringLiteral("LiburKode");
    d.codeRule = CodeRule::None;
    d.autoButtonsShown = false;
    d.editorName = QStringLiteral("BbLiburKategori");
    d.buttonsTop = 3600;
    d.saveLeft = 1440;
    d.closeLeft = 3480;
    d.buttonLook = Look(QStringLiteral("Arial"), 8.5, false, QColor(0, 0, 192));
    return d;
}

BbLiburInput::BbLiburInput() : RecordInputForm(Description()) {
    // The code is built, never typed: its box holds all of it, so that a code
    // longer than its column is refused when saved, never cut to another code.
    if (auto* kode = findChild<QLineEdit*>(QStringLiteral("TxtKode"))) kode->setMaxLength(32767);
}
