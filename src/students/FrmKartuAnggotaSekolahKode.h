#pragma once
// "Pencarian data anggota": picks the student for one card of the card sheet
// from a searchable list of all students. Window-modal to the sheet: the
// sheet takes input again when the picker closes, whichever way.
#include <QPointer>
#include <QWidget>

class FrmKartuAnggotaSekolah;
class QLabel;
class QLineEdit;
class ReportList;

class FrmKartuAnggotaSekolahKode : public QWidget {
    Q_OBJECT
public:
    explicit FrmKartuAnggotaSekolahKode(FrmKartuAnggotaSekolah* sheet);

    // The card number "1" to "4" (the hidden box TxtIndex).
    void setCardIndex(const QString& index);

    void IsiLV1();
    void LakukanPencarian();
    void Header();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void LV1_DblClick();

    QPointer<FrmKartuAnggotaSekolah> sheet_;
    QLabel* label1_ = nullptr;
    QLineEdit* txtCari_ = nullptr;
    ReportList* lv1_ = nullptr;
    QLineEdit* txtIndex_ = nullptr;
};
