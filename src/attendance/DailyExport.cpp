/*
 * Builds the daily register list's three export requests and hands each to ListExport: a workbook
 * of the rows as the list shows them, a workbook read straight from the stored Presensi table, and
 * an HTML report of the shown rows. Each function only fills a plain description struct and passes
 * it on, so no state is kept between calls.
 */
#include "attendance/DailyExport.h"

#include "core/Globals.h"
#include "families/ListExport.h"
#include "families/RecordListForm.h"


namespace DailyExport {

namespace {
// "Eksport Daftar" takes at most the columns A to AL.
constexpr int kListColumns = 38;
}  // namespace

void EksportLV1(RecordListForm& list) {
    ListExport::Workbook wb;
    wb.name = QStringLiteral("Presensi");
    // The picked dates, whether the range is on or not (M/d/yyyy).
    const QString m = QStringLiteral("M/d/yyyy");
    // The lead rows are the three report header lines, a blank, the picked from and to dates in
    // M/d/yyyy, and another blank; the dates are taken even while the range filter is off.
    wb.leadRows = {ReportHeader1, ReportHeader2, ReportHeader3, QStringLiteral("  "),
                   QStringLiteral("Mulai Tgl:") + list.rangeFrom().toString(m) + QStringLiteral("  Sampai Tgl:") +
                       list.rangeTo().toString(m),
                   QStringLiteral("  ")};
    // Captions and every row are cut to their first 38 entries, so anything past column AL is
    // dropped; each cell goes out as its shown text.
    wb.captions = list.headersAsShown().mid(0, kListColumns);
    for (const QStringList& row : list.rowsAsShown()) {
        QVariantList cells;
        const QStringList taken = row.mid(0, kListColumns);
        cells.reserve(taken.size());
        for (const QString& t : taken) cells << t;
        wb.rows.push_back(std::move(cells));
    }
    wb.fitColumns = false;
    ListExport::ExportWorkbook(wb);
}

// The list is not read: the rows come from the Presensi table itself, keyed on Faktur, with
// Tanggal and Waktu marked as date columns.
void EksportAll(RecordListForm&) {
    ListExport::TableWorkbook wb;
    wb.name = QStringLiteral("Presensi");
    wb.table = QStringLiteral("Presensi");
    wb.keyColumn = QStringLiteral("Faktur");
    wb.columns = {QStringLiteral("Faktur"),     QStringLiteral("Tanggal"),      QStringLiteral("Waktu"),
                  QStringLiteral("Tgl"),        QStringLiteral("Bln"),          QStringLiteral("Thn"),
                  QStringLiteral("SiswaKode"),  QStringLiteral("SiswaNama"),    QStringLiteral("SiswaKelas"),
                  QStringLiteral("SiswaJurusan"), QStringLiteral("SiswaTA")};
    wb.dateColumns = {QStringLiteral("Tanggal"), QStringLiteral("Waktu")};
    ListExport::ExportTable(wb);
}

void EksportHTML(RecordListForm& list) {
    ListExport::HtmlReport r;
    r.name = QStringLiteral("Presensi");
    r.title = QStringLiteral("PRESENSI");
    QString range;
    // The range text is set only while the date range is on, as two dd-MM-yyyy dates joined by "
    // s/d "; otherwise the stamp gets an empty range.
    if (const auto on = list.dateRange())
        range = on->from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" s/d ") +
                on->to.toString(QStringLiteral("dd-MM-yyyy"));
    r.info = ListExport::AttendanceStamp(range, list.filterStates());
    r.emptyPreBlock = true;
    r.rows = list.rowsAsShown();
    ListExport::ExportHtml(r);
}

}  // namespace DailyExport
