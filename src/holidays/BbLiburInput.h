#pragma once
// BbLiburInput: the holiday add/edit dialog, a member of RecordInputForm
// (variant A). Its key is never typed: the hidden TxtKode holds the holiday
// code rebuilt from the year, month and day boxes at every change of them.
// Its value buttons open BbLiburKategori on the five holiday value lists.
#include "families/RecordInputForm.h"

class BbLiburInput : public RecordInputForm {
    Q_OBJECT
public:
    BbLiburInput();
    static RecordInputDescription Description();
};
