#pragma once
// BbLibur: the holiday list, a member of RecordListForm (variant A), with the
// button "Sinkronisasi" that writes the holidays into the monthly sheets.
#include "families/RecordListForm.h"

class BbLibur : public RecordListForm {
    Q_OBJECT
public:
    explicit BbLibur(QWidget* parent = nullptr);

    // The holiday member's description: table Libur, its columns, filters,
    // search, rights and buttons.
    static RecordListDescription Description();

    // Runs the synchronisation and says its outcome in a message.
    void Sinkronisasi();
};
