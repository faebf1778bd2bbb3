/*
 * Describes the attendance add and edit dialog as data for RecordInputForm and supplies the date
 * rule it needs. comboRow and hiddenField build the visible combo rows and the hidden Faktur,
 * Tanggal and Waktu carriers. number and TypedDate read the typed day, month and year, and
 * TanggalDariIsian turns them into the hidden dates. In add mode, every change of Tgl, Bln or Thn
 * reruns TanggalDariIsian, and the list's prepareAdd also calls it for a new record.
 */
#include "attendance/DePresensiInput.h"

#include "platform/Clock.h"
#include "platform/Vb.h"


namespace {

// A combo row: label at 240, box at 1560 (height 310), value button beside it.
InputField comboRow(const QString& field, const QString& caption, CategoryTable values, int top, int width,
                    int buttonLeft, int buttonTop, bool buttonShown = true) {
    // Every combo box shares left 1560 and height 310; only its top, width and value-button place
    // vary by row.
    InputField r = NamedField(field, caption, FieldKind::Combo, 1560, top, width, 310, QStringLiteral("txt"));
    r.label = QStringLiteral("lbl") + field;
    r.values = values;
    r.buttonLeft = buttonLeft;
    r.buttonTop = buttonTop;
    r.valueButtonShown = buttonShown;
    r.look = Look(QStringLiteral("Arial"), 10);
    r.labelLook = Look(QStringLiteral("MS Sans Serif"), 10);
    return r;
}

// A hidden carrier of the row's data, right of the visible area.
InputField hiddenField(const QString& field, FieldKind kind, int top) {
    // The hidden carriers sit at 7000 with labels at 6600, both past the dialog's clientWidth of
    // 6480, so they are off the visible area.
    InputField r = NamedField(field, field, kind, 7000, top, 2050, 310, QStringLiteral("txt"));
    r.label = QStringLiteral("lbl") + field;
    r.labelLeft = 6600;
    r.hidden = true;
    return r;
}

// Digits only (blanks around them ignored), at most `maxDigits` of them.
std::optional<int> number(const QString& text, int minDigits, int maxDigits) {
    // The length is checked on the trimmed text before any digit is looked at. For the day, "05"
    // passes with two characters, while "005" fails on length. A sign or an inner blank returns
    // none.
    const QString t = Vb::Trim(text);
    if (t.size() < minDigits || t.size() > maxDigits) return std::nullopt;
    // At most four digits are accepted, so v stays far below int overflow.
    int v = 0;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace

std::optional<QDate> TypedDate(const QString& tgl, const QString& bln, const QString& thn) {
    // Day and month take one or two digits and the year exactly four. Even with well-formed
    // digits, day 31 with month 2 gives none, because QDate::isValid rejects it.
    const auto d = number(tgl, 1, 2), m = number(bln, 1, 2), y = number(thn, 4, 4);
    if (!d || !m || !y || !QDate::isValid(*y, *m, *d)) return std::nullopt;
    return QDate(*y, *m, *d);
}

RecordInputDescription DePresensiInput::Description() {
    RecordInputDescription d;
    d.variant = InputVariant::Attendance;
    d.name = QStringLiteral("DePresensiInput");
    d.caption = QStringLiteral("Presensi");
    d.clientWidth = 6480;
    d.clientHeight = 4590;
    d.table = QStringLiteral("Presensi");
    d.keyColumn = QStringLiteral("Faktur");
    d.codeField = QStringLiteral("txtFaktur");
    // A new record is filed under the day its typed Tgl, Bln and Thn name.
    const auto dates = [](RecordInputForm& f) {
        if (!f.editMode()) TanggalDariIsian(f);
    };
    InputField tgl = comboRow(QStringLiteral("Tgl"), QStringLiteral("Tanggal"), CategoryTable::PresensiTgl, 320, 970, 2640, 320);
    InputField bln = comboRow(QStringLiteral("Bln"), QStringLiteral("Bulan"), CategoryTable::PresensiBln, 740, 970, 2640, 740);
    InputField thn = comboRow(QStringLiteral("Thn"), QStringLiteral("Tahun"), CategoryTable::PresensiThn, 1150, 1570, 3240, 1150);
    // The three date combos share one closure, so a change in any of them recomputes the same pair
    // of dates.
    for (InputField* f : {&tgl, &bln, &thn}) f->changed = dates;
    d.fields = {hiddenField(QStringLiteral("Faktur"), FieldKind::Text, 320),
                hiddenField(QStringLiteral("Tanggal"), FieldKind::DateTime, 740),
                hiddenField(QStringLiteral("Waktu"), FieldKind::DateTime, 1150),
                tgl,
                bln,
                thn,
                comboRow(QStringLiteral("SiswaKode"), QStringLiteral("Kode / NISN"), CategoryTable::PresensiSiswaKode,
                         1560, 2050, 3720, 1560, false),
                comboRow(QStringLiteral("SiswaNama"), QStringLiteral("Nama"), CategoryTable::PresensiSiswaNama, 1970,
                         4450, 6120, 1970, false),
                comboRow(QStringLiteral("SiswaKelas"), QStringLiteral("Kelas"), CategoryTable::PresensiSiswaKelas, 2380,
                         3130, 4800, 2400),
                comboRow(QStringLiteral("SiswaJurusan"), QStringLiteral("Jurusan"), CategoryTable::PresensiSiswaJurusan,
                         2790, 3130, 4800, 2790),
                comboRow(QStringLiteral("SiswaTA"), QStringLiteral("TA"), CategoryTable::PresensiSiswaTA, 3200, 1570,
                         3240, 3200)};
    // No code (the counter could not be read): nothing is saved.
    d.required = {{QStringLiteral("txtFaktur"),
                   QStringLiteral("Data tidak tersimpan: kode transaksi belum ada, karena penghitung "
                                  "PresensiFaktur tidak dapat dibaca. Tutup lalu coba lagi."),
                   RequiredOn::AddOnly}};
    // prefixFile and counterKey both name PresensiFaktur. The required rule above refuses an add
    // whose txtFaktur is empty, with a message naming this counter.
    d.prefixFile = QStringLiteral("PresensiFaktur");
    d.codeRule = CodeRule::ManualRecordCode;
    d.counterKey = QStringLiteral("PresensiFaktur");
    d.autoLeft = 7000;
    d.autoTop = 1560;
    d.editorName = QStringLiteral("DePresensiKategori");
    d.saveEditCaption = QStringLiteral("Update");
    d.closeName = QStringLiteral("CmdClose");
    d.closeCaption = QStringLiteral("Tutup");
    d.buttonsTop = 3960;
    d.saveLeft = 1560;
    d.closeLeft = 5040;
    d.closeWidth = 980;
    d.buttonLook = Look(QStringLiteral("Tahoma"), 9).withHover(DesignColour::kLightBlue).withDown(DesignColour::kBlue);
    return d;
}

DePresensiInput::DePresensiInput() : RecordInputForm(Description()) {}

// Reads the combos' texts, so a typed value counts as much as one picked from the list.
void DePresensiInput::TanggalDariIsian(RecordInputForm& f) {
    const std::optional<QDate> typed = TypedDate(f.text(QStringLiteral("txtTgl")), f.text(QStringLiteral("txtBln")),
                                                 f.text(QStringLiteral("txtThn")));
    // Tanggal and Waktu both get midnight of the same day, so Waktu holds no time of day. If Tgl
    // is empty, for example, TypedDate gives none and today is used.
    const QDateTime midnight(typed.value_or(Clock::today()), QTime(0, 0));
    f.setDateTime(QStringLiteral("txtTanggal"), midnight);
    f.setDateTime(QStringLiteral("txtWaktu"), midnight);
}
