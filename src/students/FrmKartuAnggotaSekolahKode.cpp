/*
 * A tool window, window-modal to the card sheet, that picks the student for one card. The card
 * number arrives as text in a hidden box through setCardIndex. Form_Load sets the columns, opens
 * the connection, lists all students and puts the focus in the search box. Return in the search
 * box replaces the list with the matches and moves the focus to the list. Return or a double click
 * on the list then writes the selected code into that card's code box, asks the sheet to refresh
 * the card, and closes the picker.
 */
#include "students/FrmKartuAnggotaSekolahKode.h"

#include "core/Connection.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/FocusReturn.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"
#include "students/CardStore.h"
#include "students/FrmKartuAnggotaSekolah.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace {
// Rows are numbered from 1 in list order, as {"1", kode, nama, kelas}, so column 1 holds the code
// that LV1_DblClick reads.
std::vector<QStringList> listRows(const std::vector<CardStore::Student>& students) {
    std::vector<QStringList> rows;
    rows.reserve(students.size());
    int position = 0;
    for (const auto& s : students) rows.push_back({QString::number(++position), s.kode, s.nama, s.kelas});
    return rows;
}
}  // namespace

FrmKartuAnggotaSekolahKode::FrmKartuAnggotaSekolahKode(FrmKartuAnggotaSekolah* sheet)
    : QWidget(sheet, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), sheet_(sheet) {
    setObjectName(QStringLiteral("FrmKartuAnggotaSekolahKode"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    ReturnFocusToOwner(this);  // closed, the sheet has the focus again
    setWindowTitle(QStringLiteral("Pencarian data anggota"));
    setFixedSize(Units::px(7980), Units::px(5700));

    const QFont font = DesignFont(QStringLiteral("MS Sans Serif"), 10);
    label1_ = PlainLabel(QStringLiteral("Pencarian"), this, QStringLiteral("Label1"));
    label1_->move(Units::px(240), Units::px(120));
    label1_->setFont(font);
    QPalette blue = label1_->palette();
    blue.setColor(QPalette::WindowText, Units::bgr(0xFF0000));
    label1_->setPalette(blue);

    txtCari_ = FormKit::TextBox(this, QStringLiteral("TxtCari"));
    PlaceTwips(txtCari_, 240, 360, 7455, 300);
    txtCari_->setFont(font);

    lv1_ = new ReportList(this);
    lv1_->setObjectName(QStringLiteral("LV1"));
    PlaceTwips(lv1_, 240, 720, 7455, 4695);
    // The filter catches Return on the list, which then picks the selected row the same way a
    // double click does.
    lv1_->installEventFilter(this);

    txtIndex_ = FormKit::TextBox(this, QStringLiteral("TxtIndex"));
    PlaceTwips(txtIndex_, 2160, 0, 615, 285);
    // This box only holds the card number and is never shown.
    txtIndex_->hide();

    connect(txtCari_, &QLineEdit::returnPressed, this, [this] {
        LakukanPencarian();
        lv1_->setFocus();
    });
    connect(lv1_, &QAbstractItemView::doubleClicked, this, [this] { LV1_DblClick(); });

    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

void FrmKartuAnggotaSekolahKode::setCardIndex(const QString& index) { BoxFill::Fill(txtIndex_, index); }

void FrmKartuAnggotaSekolahKode::Form_Load() {
    Header();
    OpenConnection();
    IsiLV1();
    txtCari_->setFocus();
}

void FrmKartuAnggotaSekolahKode::Header() {
    // A width of 0 keeps the NO column in the list but out of sight.
    lv1_->addColumn(QStringLiteral("NO"), 0);
    lv1_->addColumn(QStringLiteral("KODE"), 2000);
    lv1_->addColumn(QStringLiteral("NAMA"), 3500);
    lv1_->addColumn(QStringLiteral("KELAS"), 1500);
}

void FrmKartuAnggotaSekolahKode::IsiLV1() {
    lv1_->setRows(listRows(CardStore::ListStudents()));
    // The first row is selected, so Return on the list picks it without a click.
    lv1_->selectRow(0);
}

void FrmKartuAnggotaSekolahKode::LakukanPencarian() {
    lv1_->setRows(listRows(CardStore::SearchStudents(txtCari_->text())));
    lv1_->selectRow(0);
}

bool FrmKartuAnggotaSekolahKode::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) txtCari_->setFocus();  // Form_Activate
    return QWidget::event(e);
}

bool FrmKartuAnggotaSekolahKode::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lv1_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LV1_DblClick();
            // Returning true consumes the key so the list does not handle Return itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FrmKartuAnggotaSekolahKode::LV1_DblClick() {
    // For example, Val("3") gives 3.0, which passes. "2.5" fails index == card, and 0 or 5 fail
    // the range check. A failed check, or a sheet that has gone, just closes the picker.
    const double index = Vb::Val(txtIndex_->text());
    const int card = static_cast<int>(index);
    if (sheet_ && index == card && card >= 1 && card <= FrmKartuAnggotaSekolah::Cards) {
        const int row = lv1_->selectedRow();
        // With no selected row, the card's code box keeps its text, but the card is still
        // refreshed.
        if (row >= 0) BoxFill::Fill(sheet_->TxtKode(card), lv1_->text(row, 1));
        sheet_->MenampilkanDataAnggota(card);
    }
    // The picker deletes itself on close, which sets the sheet's picker_ pointer to null.
    close();
}
