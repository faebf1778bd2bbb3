#pragma once
// DePresensi: the daily attendance register's list, the reference member of
// RecordListForm variant B: a date range ("Filter Tanggal") in front of eight
// filter combos, twelve columns (the record key and the date hidden), a
// search over nine columns that shows Waktu as the general date text, the
// rights PresensiA/B/C, a delete keyed on Faktur showing eight fields, and
// the add and edit hand-offs to DePresensiInput. Its own buttons are the
// attendance exports of the family: "Eksport Semua", "Eksport Daftar" and
// "Cetak Daftar".
#include "families/RecordListForm.h"

class DePresensi : public RecordListForm {
    Q_OBJECT
public:
    explicit DePresensi(QWidget* parent = nullptr);
    static RecordListDescription Description();
};
