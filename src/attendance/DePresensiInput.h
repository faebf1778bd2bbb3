#pragma once
// DePresensiInput: the daily register's add/edit dialog, the reference member
// of RecordInputForm variant B. Its key is a ManualRecordCode (counter
// PresensiFaktur) in the hidden box txtFaktur; the hidden pickers txtTanggal
// and txtWaktu carry the row's dates; eight combos offer the Presensi* value
// lists, six of them with a button that opens DePresensiKategori. A stored
// save locks it; a refused one says why and leaves it editable.
#include "families/RecordInputForm.h"

#include <QDate>
#include <optional>

class DePresensiInput : public RecordInputForm {
    Q_OBJECT
public:
    DePresensiInput();
    static RecordInputDescription Description();

    // A new record's Tanggal and Waktu: midnight of the day the typed Tgl,
    // Bln and Thn name when they form a real date, otherwise of today. An
    // edit keeps the stored dates. Any dialog of this description.
    static void TanggalDariIsian(RecordInputForm& dialog);
};

// The day that typed day, month and year texts name ("5", "05", "2024"):
// digits only, blanks around them ignored, a four-digit year. None otherwise.
std::optional<QDate> TypedDate(const QString& tgl, const QString& bln, const QString& thn);
