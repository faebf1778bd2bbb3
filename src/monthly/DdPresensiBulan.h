#pragma once
// DdPresensiBulan: the monthly attendance register's list, a member of
// RecordListForm variant B. One row per student and month: the sheet's key
// and student (Faktur, Bln and Thn hidden), the 31 day cells T01 ... T31 and
// the roll number; seven filters, Thn and Bln starting on the clock's year and
// month; a search over the 39 columns Faktur ... T31 (the roll number is not
// among them); the rights PresensiBulanA/B/C; a delete keyed on Faktur that
// shows eight fields; and the add and edit hand-offs to DdPresensiBulanInput.
// Its own buttons are the attendance exports: "Eksport Semua" (every sheet,
// SiswaNoAbsen last), "Eksport Daftar" (the 39 columns shown, under the
// list's own headers) and "Cetak Daftar" (htm/PresensiBulan.htm, all 31 days).
#include "families/RecordListForm.h"

class DdPresensiBulan : public RecordListForm {
    Q_OBJECT
public:
    explicit DdPresensiBulan(QWidget* parent = nullptr);
    static RecordListDescription Description();
};
