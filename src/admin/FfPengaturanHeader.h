#pragma once
// FfPengaturanHeader ("Instansi"): the five report header lines and the
// five footer lines. "Simpan" stores them in the header row, reloads the
// globals and reports by `saved`; a refused save says why and keeps what
// was typed. "Keluar" and the close box leave without storing.
#include <QWidget>

class QLineEdit;

class FfPengaturanHeader : public QWidget {
    Q_OBJECT
public:
    FfPengaturanHeader();

    // The ten boxes from ReportHeader1..5 and ReportFooter1..5.
    void fillFromGlobals();
    void CmdSimpanEdit_Click();

    QLineEdit* header(int i) const { return header_[i]; }  // 0..4
    QLineEdit* footer(int i) const { return footer_[i]; }  // 0..4

signals:
    void saved();

private:
    QLineEdit* header_[5] = {};
    QLineEdit* footer_[5] = {};
};
