#pragma once
// AaSiswaInput: the student add/edit dialog, the reference member of
// RecordInputForm (variant A). Its code is typed, or made by "Auto" and "-"
// from the stored prefix (IniValueFile SiswaKode) and the counter SiswaKode.
// Its value buttons open AaSiswaKategori on the five student value lists.
#include "families/RecordInputForm.h"

class AaSiswaInput : public RecordInputForm {
    Q_OBJECT
public:
    AaSiswaInput();
    static RecordInputDescription Description();
};
