#pragma once
// The daily register's exports, the actions of its list's own buttons:
//  - "Eksport Daftar": the rows and columns the list shows (at most 38, the
//    running number left out) under the report header lines and the picked
//    date range, the list's own headers as the caption row, every cell a text;
//  - "Eksport Semua": the whole register, every record with a key, in key
//    order, Tanggal and Waktu as date cells and the texts as text cells;
//  - "Cetak Daftar": the HTML report htm/Presensi.htm of the rows shown, with
//    the date range while it is on and the filter combos' texts.
class RecordListForm;

namespace DailyExport {

void EksportLV1(RecordListForm& list);
void EksportAll(RecordListForm& list);
void EksportHTML(RecordListForm& list);

}  // namespace DailyExport
