#pragma once
// "Cetak Kartu": a sheet of four member cards, two by two. Each card shows a
// student's code as a Code 39 barcode with the student's name and class, an
// optional photo, and the one background picture logokartu.jpg; "CETAK"
// prints the sheet as shown on the default printer.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>

#include "platform/FileDialog.h"

class BarcodeBox;
class CandyButton;
class FrmKartuAnggotaSekolahKode;
class QLineEdit;
class QPlainTextEdit;

// A picture stretched over the whole widget (the background and the photos).
class StretchedPicture : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setPicture(const QImage& image);
    const QImage& picture() const { return image_; }
protected:
    void paintEvent(QPaintEvent* event) override;
private:
    QImage image_;
};

class FrmKartuAnggotaSekolah : public QWidget {
    Q_OBJECT
public:
    static constexpr int Cards = 4;

    // The sheet as the student list's "Kartu" shows it: owned by `owner` (the
    // main window), made on first use, brought back with its cards while open.
    static FrmKartuAnggotaSekolah* showSheet(QWidget* owner);

    explicit FrmKartuAnggotaSekolah(QWidget* owner = nullptr);

    // Name and class of the student whose code stands in the card's code box,
    // and the card's barcode (cards 1 to 4).
    void MenampilkanDataAnggota(int card);
    void MenampilkanDataAnggota1() { MenampilkanDataAnggota(1); }
    void MenampilkanDataAnggota2() { MenampilkanDataAnggota(2); }
    void MenampilkanDataAnggota3() { MenampilkanDataAnggota(3); }
    void MenampilkanDataAnggota4() { MenampilkanDataAnggota(4); }
    void MenampilkanHeader();
    void MenyimpanHeader(int card);
    void LoadLogo();

    // The card's code box, which the student picker writes.
    QLineEdit* TxtKode(int card) const;

private:
    struct Card {
        QWidget* picture = nullptr;  // PictureN
        StretchedPicture* image = nullptr;
        QWidget* frame = nullptr;
        QPlainTextEdit* header = nullptr;
        QLineEdit* kode = nullptr;
        CandyButton* nis = nullptr;
        StretchedPicture* foto = nullptr;
        QLineEdit* nama = nullptr;
        QLineEdit* alamat = nullptr;
        CandyButton* cmdFoto = nullptr;
        BarcodeBox* barcode = nullptr;
        FileDialog dialog;  // cdN
    };
    void buildCard(int card, int left, int top);
    Card& card(int n) { return cards_[static_cast<size_t>(n - 1)]; }
    const Card& card(int n) const { return cards_[static_cast<size_t>(n - 1)]; }

    void Form_Load();
    void TxtKode_Change(int card);
    void TxtHeader_Change(int card);
    void CmdFoto_Click(int card);
    void CmdNis_Click(int card);
    void CmdLogoKartu_Click();
    void CmdCetak_Click();

    std::array<Card, Cards> cards_;
    CandyButton* cmdCetak_ = nullptr;
    CandyButton* cmdLogoKartu_ = nullptr;
    FileDialog commonDialog1_;
    QPointer<FrmKartuAnggotaSekolahKode> picker_;
};
