#include "monthly/DdPresensiBulan.h"

#include "core/Schema.h"
#include "monthly/DdPresensiBulanInput.h"
#include "platform/Clock.h"

namespace {

// The buttons: navy captions (the export buttons blue), light blue under the
// mouse ("Hapus" pink).
using namespace DesignColour;
const ControlLook kButtonLook = Look(QStringLiteral("Arial"), 8.5).withCaption(kNavy).withHover(kLightBlue);
const ControlLook kExportLook = kButtonLook.withCaption(16711680);

// The sheet's own columns, as the list, the search and the exports take them.
QStringList sheetColumns() {
    QStringList c{QStringLiteral("Faktur"),       QStringLiteral("SiswaKode"), QStringLiteral("SiswaNama"),
                  QStringLiteral("SiswaKelas"),   QStringLiteral("SiswaJurusan"), QStringLiteral("SiswaTA"),
                  QStringLiteral("Bln"),          QStringLiteral("Thn")};
    return c << PresensiBulanDayColumns();
}

}  // namespace

RecordListDescription DdPresensiBulan::Description() {
    RecordListDescription d;
    d.variant = ListVariant::Attendance;
    d.name = QStringLiteral("DdPresensiBulan");
    d.table = QStringLiteral("PresensiBulan");
    d.keyColumn = QStringLiteral("Faktur");
    d.rightsArea = QStringLiteral("PresensiBulan");
    d.deleteFieldCount = 8;
    d.deleteKeyColumn = QStringLiteral("Faktur");
    d.columns = {Column(QStringLiteral("No"), 0),
                 Column(QStringLiteral("Faktur"), 0, QStringLiteral("Faktur")),
                 Column(QStringLiteral("Kode/NISN"), 1500, QStringLiteral("SiswaKode")),
                 Column(QStringLiteral("Nama"), 2500, QStringLiteral("SiswaNama")),
                 Column(QStringLiteral("Kelas"), 1500, QStringLiteral("SiswaKelas")),
                 Column(QStringLiteral("Jurusan"), 2000, QStringLiteral("SiswaJurusan")),
                 Column(QStringLiteral("TA"), 1300, QStringLiteral("SiswaTA")),
                 Column(QStringLiteral("Bln"), 0, QStringLiteral("Bln")),
                 Column(QStringLiteral("Thn"), 0, QStringLiteral("Thn"))};
    for (const QString& day : PresensiBulanDayColumns()) d.columns.push_back(Column(day, 900, day));
    d.columns.push_back(Column(QStringLiteral("NoAbsen"), 1500, QStringLiteral("SiswaNoAbsen")));

    // In the order the statement takes them; Tahun and Bulan stand leftmost
    // and start on the clock's year and month.
    d.filters = {NamedFilter(QStringLiteral("SiswaKode"), QStringLiteral("Kode/NISN"), 3480),
                 NamedFilter(QStringLiteral("SiswaNama"), QStringLiteral("Nama"), 5160),
                 NamedFilter(QStringLiteral("SiswaKelas"), QStringLiteral("Kelas"), 6840),
                 NamedFilter(QStringLiteral("SiswaJurusan"), QStringLiteral("Jurusan"), 8520),
                 NamedFilter(QStringLiteral("SiswaTA"), QStringLiteral("TA"), 10200),
                 NamedFilter(QStringLiteral("Bln"), QStringLiteral("Bulan"), 1810),
                 NamedFilter(QStringLiteral("Thn"), QStringLiteral("Tahun"), 130)};
    d.filters[5].initialText = [] { return Clock::today().toString(QStringLiteral("MM")); };
    d.filters[6].initialText = [] { return Clock::today().toString(QStringLiteral("yyyy")); };

    d.searchColumns = sheetColumns();
    d.buttons = AttendanceExportButtons(kExportLook);

    d.exports.name = QStringLiteral("PresensiBulan");
    d.exports.title = QStringLiteral("PRESENSIBULAN");
    // "Eksport Semua": the sheet's columns, the roll number last.
    d.exports.columns = sheetColumns() << QStringLiteral("SiswaNoAbsen");
    // "Eksport Daftar" and "Cetak Daftar": Faktur ... T31 as the list shows
    // them, each under its own header; the roll number stays out.
    const int shown = static_cast<int>(sheetColumns().size());
    d.exports.listCaptions.clear();
    for (int c = 1; c <= shown; ++c) d.exports.listCaptions << d.columns[static_cast<size_t>(c)].header;
    d.exports.listColumnCap = shown;
    d.exports.printColumnCap = shown;

    d.buttonLook = kButtonLook;
    d.deleteLook = ControlLook{}.withHover(12632319);
    d.refreshLook = Look(QStringLiteral("Tahoma"), 9).withCaption(kNavy).withHover(kLightBlue);
    d.filterLook = Look(QStringLiteral("MS Sans Serif"), 10);
    d.searchLook = d.filterLook;
    d.listLook = Look(QStringLiteral("Arial"), 10);

    d.inputDialog = [] { return new DdPresensiBulanInput; };
    d.prepareAdd = [](RecordInputForm& f) { f.AturFaktur(); };
    return d;
}

DdPresensiBulan::DdPresensiBulan(QWidget* parent) : RecordListForm(Description(), parent) {}
