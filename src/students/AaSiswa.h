#pragma once
// AaSiswa: the student list, the reference member of RecordListForm (variant
// A), with its own month-assignment frame ("Penugasan ke Presensi Bulanan").
#include "families/RecordListForm.h"

class QComboBox;
class CandyButton;
class FramePanel;

class AaSiswa : public RecordListForm {
    Q_OBJECT
public:
    explicit AaSiswa(QWidget* parent = nullptr);

    // The student member's description: table Siswa, its columns, filters,
    // search, rights and buttons. The exports, the import and the member
    // cards connect their actions here.
    static RecordListDescription Description();

    // Gives every student a monthly sheet for the month in TxtBulan/TxtTahun.
    void MasukKePresensiBulanan();

private:
    FramePanel* frameAssigment_;
    CandyButton* cmdAssigment_;
    QComboBox* txtBulan_;
    QComboBox* txtTahun_;
};
