/*
 * Describes the daily attendance list as data. Description fills one RecordListDescription, and
 * the constructor hands it to RecordListForm, which builds the window from it. The description
 * ties the list to the Presensi table keyed on Faktur and sets its columns, filter combos, search
 * columns, Tanggal date range, buttons and exports. The add and edit steps are wired to
 * DePresensiInput, and prepareAdd fills a new record's code and dates before the dialog is used.
 */
#include "attendance/DePresensi.h"

#include "attendance/DePresensiInput.h"
#include "platform/Clock.h"

namespace {
// The same look is given to the export buttons and to buttonLook, so both use one font.
const ControlLook kButtonLook = Look(QStringLiteral("Arial"), 8.5);
}  // namespace

RecordListDescription DePresensi::Description() {
    RecordListDescription d;
    d.variant = ListVariant::Attendance;
    d.name = QStringLiteral("DePresensi");
    d.table = QStringLiteral("Presensi");
    d.keyColumn = QStringLiteral("Faktur");
    d.rightsArea = QStringLiteral("Presensi");
    d.deleteFieldCount = 8;
    d.deleteKeyColumn = QStringLiteral("Faktur");
    // Each Column gives its header, width, stored field and formats; a width of 0 hides Faktur and
    // Tanggal, and No has no stored field. Waktu carries GeneralDate as a second format besides
    // its shown DayMonthYearTime.
    d.columns = {Column(QStringLiteral("No"), 800),
                 Column(QStringLiteral("Faktur"), 0, QStringLiteral("Faktur")),
                 Column(QStringLiteral("Tanggal"), 0, QStringLiteral("Tanggal"), CellFormat::ShortDate),
                 Column(QStringLiteral("Waktu"), 2311, QStringLiteral("Waktu"), CellFormat::DayMonthYearTime,
                        CellFormat::GeneralDate),
                 Column(QStringLiteral("Tgl"), 600, QStringLiteral("Tgl")),
                 Column(QStringLiteral("Bln"), 600, QStringLiteral("Bln")),
                 Column(QStringLiteral("Thn"), 800, QStringLiteral("Thn")),
                 Column(QStringLiteral("Kode/NISN"), 1500, QStringLiteral("SiswaKode")),
                 Column(QStringLiteral("Nama"), 3500, QStringLiteral("SiswaNama")),
                 Column(QStringLiteral("Kelas"), 2111, QStringLiteral("SiswaKelas")),
                 Column(QStringLiteral("Jurusan"), 2111, QStringLiteral("SiswaJurusan")),
                 Column(QStringLiteral("TA"), 2111, QStringLiteral("SiswaTA"))};
    // The "Tanggal" combo filters the day of the month (Tgl), not the date.
    d.filters = {NamedFilter(QStringLiteral("Tgl"), QStringLiteral("Tanggal"), 2280),
                 NamedFilter(QStringLiteral("Bln"), QStringLiteral("Bulan"), 3961),
                 NamedFilter(QStringLiteral("Thn"), QStringLiteral("Tahun"), 5642),
                 NamedFilter(QStringLiteral("SiswaKode"), QStringLiteral("Kode/NISN"), 7323),
                 NamedFilter(QStringLiteral("SiswaNama"), QStringLiteral("Nama"), 9004),
                 NamedFilter(QStringLiteral("SiswaKelas"), QStringLiteral("Kelas"), 10685),
                 NamedFilter(QStringLiteral("SiswaJurusan"), QStringLiteral("Jurusan"), 12366),
                 NamedFilter(QStringLiteral("SiswaTA"), QStringLiteral("TA"), 14047)};
    // Search runs over the stored text columns only; Tanggal and Waktu are left out, and the dates
    // are reached through the date range on Tanggal instead.
    d.searchColumns = {QStringLiteral("Faktur"),     QStringLiteral("Tgl"),          QStringLiteral("Bln"),
                       QStringLiteral("Thn"),        QStringLiteral("SiswaKode"),    QStringLiteral("SiswaNama"),
                       QStringLiteral("SiswaKelas"), QStringLiteral("SiswaJurusan"), QStringLiteral("SiswaTA")};
    d.dateRangeColumn = QStringLiteral("Tanggal");
    d.buttons = AttendanceExportButtons(kButtonLook);
    d.exports.name = QStringLiteral("Presensi");
    d.exports.title = QStringLiteral("PRESENSI");
    // "Eksport Semua": the stored columns but SiswaNoAbsen.
    d.exports.columns = {QStringLiteral("Faktur"),       QStringLiteral("Tanggal"),    QStringLiteral("Waktu"),
                         QStringLiteral("Tgl"),          QStringLiteral("Bln"),        QStringLiteral("Thn"),
                         QStringLiteral("SiswaKode"),    QStringLiteral("SiswaNama"),  QStringLiteral("SiswaKelas"),
                         QStringLiteral("SiswaJurusan"), QStringLiteral("SiswaTA")};
    // "Eksport Daftar": each shown column under its own header, not "Kode"
    // and "Nama" over the record code and the date.
    d.exports.listCaptions.clear();
    // Starting at 1 skips No, so the captions are the headers of the eleven columns after it, the
    // hidden Faktur and Tanggal included.
    for (size_t c = 1; c < d.columns.size(); ++c) d.exports.listCaptions << d.columns[c].header;
    d.buttonLook = kButtonLook;
    d.filterLook = Look(QStringLiteral("MS Sans Serif"), 10);
    d.searchLook = d.filterLook;
    d.listLook = Look(QStringLiteral("Arial"), 10);
    // Each call returns a new dialog, so every add or edit gets one built from a fresh
    // DePresensiInput description.
    d.inputDialog = [] { return new DePresensiInput; };
    // A new record: its code from the counter, and today's date until the
    // typed Tgl, Bln and Thn name another day.
    d.prepareAdd = [](RecordInputForm& f) {
        // AturFaktur sets the record code. With Tgl, Bln and Thn not yet forming a date,
        // TanggalDariIsian then sets both Tanggal and Waktu to today at midnight.
        f.AturFaktur();
        DePresensiInput::TanggalDariIsian(f);
    };
    return d;
}

DePresensi::DePresensi(QWidget* parent) : RecordListForm(Description(), parent) {}
