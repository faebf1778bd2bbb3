#pragma once
// DdPresensiBulanInput: the monthly register's add/edit dialog, a member of
// RecordInputForm variant B. Its key is a ManualRecordCode (counter
// PresensiBulanFaktur) in the hidden box txtFaktur; seven combos carry the
// student, the month and the year and offer the PresensiBulan* value lists
// (read only: the dialog has no value button); 31 boxes carry the day cells.
// Adding checks twenty boxes (the code, the student code, the days 14 to 31);
// "Update" checks nothing, so a sheet made by scans with empty cells can
// always be changed. The roll number SiswaNoAbsen is neither shown nor written.
#include "families/RecordInputForm.h"

class DdPresensiBulanInput : public RecordInputForm {
    Q_OBJECT
public:
    DdPresensiBulanInput();
    static RecordInputDescription Description();
};
