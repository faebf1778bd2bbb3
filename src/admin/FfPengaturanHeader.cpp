/*
 * Builds the "Instansi" dialog: ten line edits, five header rows above a white rule and five
 * footer rows below it. On request it fills them from the report globals, and on "Simpan" it
 * passes all ten texts to ReportHeaderStore::Save. The window deletes itself on close, so an owner
 * must hold it through a guarded pointer, as FfPengaturan does. After a stored save it reloads the
 * globals before emitting saved, so listeners read the new lines. On a refusal it picks the
 * message from the outcome kind and stays open.
 */
#include "admin/FfPengaturanHeader.h"

#include "admin/AdminKit.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "core/RecordServices.h"
#include "core/ReportHeaderStore.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/Vb.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

// A parentless top-level dialog with only a title and a close box. Its size is fixed from 8760 by
// 6370 twips.
FfPengaturanHeader::FfPengaturanHeader()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FfPengaturanHeader"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Instansi"));
    setFixedSize(Units::px(8760), Units::px(6370));

    // Each row puts a label at left 240 and a 6615-wide box at left 1680, both at the same top.
    // Headers sit at tops 240 to 2160 in steps of 480 and footers at 3000 to 4920, with the rule
    // at 2640 between them. The boxes are named TxtHeader01 to TxtHeader05 and TxtHeader11 to
    // TxtHeader15.
    auto row = [this](const QString& caption, const QString& name, int top) {
        QLabel* l = PlainLabel(caption, this);
        l->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 10));
        l->move(Units::px(240), Units::px(top));
        l->adjustSize();
        QLineEdit* box = FormKit::TextBox(this, name);
        box->setFont(DesignFont(QStringLiteral("Arial"), 12));
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, Qt::white);
        box->setPalette(pal);
        PlaceTwips(box, 1680, top, 6615, 360);
        return box;
    };
    for (int i = 0; i < 5; ++i) {
        header_[i] = row(QStringLiteral("Header %1").arg(i + 1), QStringLiteral("TxtHeader0%1").arg(i + 1), 240 + 480 * i);
        footer_[i] = row(QStringLiteral("Footer %1").arg(i + 1), QStringLiteral("TxtHeader1%1").arg(i + 1), 3000 + 480 * i);
    }
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: white;"));
    PlaceTwips(line, 240, 2640, 8040, 15);

    auto* cmdSimpan = AdminKit::Button(this, QStringLiteral("CmdSimpanEdit"), QStringLiteral("Simpan"), 1680, 5760, 1220, 380);
    auto* cmdKeluar = AdminKit::Button(this, QStringLiteral("CmdKeluar"), QStringLiteral("Keluar"), 7080, 5760, 1220, 380);
    for (CandyButton* b : {cmdSimpan, cmdKeluar}) {
        b->setFont(DesignFont(QStringLiteral("Arial"), 8.5));
        b->setCaptionColor(QColor(0, 0, 192));
        b->setButtonStyle(6);
    }
    connect(cmdSimpan, &CandyButton::clicked, this, &FfPengaturanHeader::CmdSimpanEdit_Click);
    connect(cmdKeluar, &CandyButton::clicked, this, &QWidget::close);

    // Load: the connection anew, then the look.
    OpenConnection();
    FormKit::TakeBaseColor(this);
    // Centers the window on the primary screen's available area. Without a primary screen it keeps
    // its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Index i pairs box i with ReportHeader(i+1) and ReportFooter(i+1).
void FfPengaturanHeader::fillFromGlobals() {
    const QString* headers[] = {&ReportHeader1, &ReportHeader2, &ReportHeader3, &ReportHeader4, &ReportHeader5};
    const QString* footers[] = {&ReportFooter1, &ReportFooter2, &ReportFooter3, &ReportFooter4, &ReportFooter5};
    for (int i = 0; i < 5; ++i) {
        BoxFill::Fill(header_[i], *headers[i]);
        BoxFill::Fill(footer_[i], *footers[i]);
    }
}

// Checks the right again at save time, because the editor can stay open while rights change.
// NoTable points the user to Repair Table, TooLong quotes kLineLimit, and any other refusal adds
// the store's detail after a line break when there is one.
void FfPengaturanHeader::CmdSimpanEdit_Click() {
    if (!AdminKit::CheckSettingsRight()) return;
    ReportHeaderLines lines;
    for (size_t i = 0; i < 5; ++i) {
        lines.header[i] = header_[i]->text();
        lines.footer[i] = footer_[i]->text();
    }
    const ReportHeaderOutcome outcome = ReportHeaderStore::Save(lines);
    if (!outcome.stored()) {
        QString text;
        switch (outcome.kind) {
        case ReportHeaderOutcome::Kind::NoTable:
            text = QStringLiteral("Header tidak dapat disimpan: tabel Pengaturan belum ada. Jalankan Repair Table "
                                  "di jendela Pengaturan lalu simpan lagi.");
            break;
        case ReportHeaderOutcome::Kind::TooLong:
            text = QStringLiteral("Header tidak dapat disimpan: satu baris paling banyak %1 karakter.")
                       .arg(ReportHeaderStore::kLineLimit);
            break;
        default:
            text = QStringLiteral("Header tidak dapat disimpan");
            if (!outcome.detail.isEmpty()) text += QStringLiteral(":\r\n") + outcome.detail;
        }
        MessageBox::show(text, MessageBox::Buttons::Ok, MessageBox::Icon::Warning);
        return;
    }
    // The globals are reloaded before saved is emitted, so LihatHeader reads the new text. close()
    // then deletes the window.
    LoadReportHeader();
    emit saved();
    close();
}
