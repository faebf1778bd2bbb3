/*
 * A small window that lists one category table's Kode values and adds or deletes them. open points
 * it at a table, shows it, fills it and only then makes the table when missing. The list is
 * refilled on every activation and after every add or delete, so it follows the table in rowid
 * order, each row carrying a running number and the value. Adds go through RecordStore::Insert and
 * report a refusal; deletes ask first and remove one row. Closing re-enables the owner dialog and
 * destroys the window.
 */
#include "families/ValueListEditor.h"

#include "core/Globals.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "families/RecordStore.h"
#include "platform/CandyButton.h"
#include "platform/FocusReturn.h"
#include "platform/MessageBox.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"
#include "platform/WriteUnit.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>

ValueListEditor::ValueListEditor(const QString& memberName, QWidget* ownerDialog)
    : QWidget(ownerDialog, FormKit::FixedDialogFlags()), owner_(ownerDialog) {
    // Closed, it hands the focus back to its dialog: the user goes on picking
    // and typing there, with or without a window manager.
    ReturnFocusToOwner(this);
    setObjectName(memberName);
    // Each close destroys this editor; owner_ is a QPointer, so closeEvent copes with a dialog
    // that is already gone.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(Units::px(4530), Units::px(8190));

    list_ = new ReportList(this);
    list_->setObjectName(QStringLiteral("LV1"));
    // Column 0 carries the running number and column 1 the value that CmdHapus_Click reads.
    list_->addColumn(QString(), 0);
    list_->addColumn(QString(), 4000);
    list_->header()->hide();
    PlaceTwips(list_, 120, 120, 4215, 7455);

    txtKode_ = FormKit::TextBox(this, QStringLiteral("TxtKode"));
    PlaceTwips(txtKode_, 120, 7680, 3255, 360);
    // Enter in the box adds the value just as "+" does.
    FormKit::OnEnter(txtKode_, [this] { CmdTambah_Click(); });

    CandyButton* plus = FormKit::Button(this, QStringLiteral("CmdTambah"), QStringLiteral("+"));
    CandyButton* minus = FormKit::Button(this, QStringLiteral("CmdHapus"), QStringLiteral("-"));
    PlaceTwips(plus, 3480, 7680, 375, 375);
    PlaceTwips(minus, 3960, 7680, 375, 375);
    connect(plus, &CandyButton::clicked, this, &ValueListEditor::CmdTambah_Click);
    connect(minus, &CandyButton::clicked, this, &ValueListEditor::CmdHapus_Click);

    // The values and the new value in MS Sans Serif 10 on white; "+" and "-"
    // in Verdana 8.5, light blue under the mouse and blue while pressed.
    const ControlLook text = Look(QStringLiteral("MS Sans Serif"), 10).withFace(DesignColour::kWhite);
    FormKit::ApplyLook(list_, text);
    FormKit::ApplyLook(txtKode_, text);
    const ControlLook sign =
        Look(QStringLiteral("Verdana"), 8.5).withHover(DesignColour::kLightBlue).withDown(DesignColour::kBlue).withStyle(6);
    for (CandyButton* b : {plus, minus}) FormKit::ApplyLook(b, sign);
    FormKit::TakeBaseColor(this);
}

void ValueListEditor::open(CategoryTable table) {
    table_ = table;
    setWindowTitle(CategoryTableName(table));
    show();
    raise();
    activateWindow();
    // The first fill can run before EnsureCategoryTable has made the table; later fills, on
    // activation or after an edit, see it.
    IsiLV1();
    EnsureCategoryTable(table);
}

void ValueListEditor::IsiLV1() {
    std::vector<QStringList> rows;
    if (MainConnection) {
        // rowid order keeps the list in insertion order, matching the "first row" rule of the
        // delete.
        const QString sql = QStringLiteral("SELECT Kode FROM \"%1\" ORDER BY rowid").arg(CategoryTableName(table_));
        SqlText = sql;
        const RecordSet rs = MainConnection->query(sql);
        // Example: values "7A" and "7B" give rows {"1","7A"} and {"2","7B"}; without a connection
        // the list is emptied.
        for (int i = 0; i < rs.count(); ++i) rows.push_back({QString::number(i + 1), rs.text(i, 0)});
    }
    list_->setRows(std::move(rows));
}

void ValueListEditor::CmdTambah_Click() {
    // Blanks around the value are removed: "  7C " is stored as "7C".
    const auto outcome = RecordStore::Insert(CategoryTableName(table_), {QStringLiteral("Kode")},
                                             {Vb::Trim(txtKode_->text())});
    // The refill comes before the message, so the list is current even when the save was refused.
    IsiLV1();
    // A refused value stays in the box, and the editor says why.
    if (outcome != RecordStore::Outcome::Stored) {
        MessageBox::show(RecordStore::OutcomeMessage(outcome), MessageBox::Buttons::Ok, MessageBox::Icon::None,
                         QString(), MessageBox::Answer::Ok, this);
        return;
    }
    txtKode_->clear();
}

void ValueListEditor::CmdHapus_Click() {
    const int row = list_->selectedRow();
    // Without a selected row nothing is asked or deleted.
    if (row < 0) return;
    const QString value = list_->text(row, 1);
    const auto answer = MessageBox::show(QStringLiteral("Hapus ") + value + QStringLiteral("  ?"),
                                         MessageBox::Buttons::YesNo, MessageBox::Icon::Question, QString(),
                                         MessageBox::Answer::Yes, this);
    if (answer != MessageBox::Answer::Yes) return;
    if (MainConnection) {
        // Only the first row holding the value goes, so repeated values are removed one per click.
        const QString remove =
            QStringLiteral("DELETE FROM \"%1\" WHERE rowid = (SELECT rowid FROM \"%1\" WHERE Kode = ? ORDER BY rowid LIMIT 1)")
                .arg(CategoryTableName(table_));
        SqlText = remove;
        WriteUnit unit(MainConnection);
        unit.run(remove, {value});
        unit.commit();
    }
    // The refill shows the table as it stands, whether or not the delete was stored.
    IsiLV1();
}

bool ValueListEditor::event(QEvent* e) {
    // Refilling on each activation shows values changed while another window had the focus.
    if (e->type() == QEvent::WindowActivate) IsiLV1();
    return QWidget::event(e);
}

void ValueListEditor::closeEvent(QCloseEvent* e) {
    if (owner_) owner_->setEnabled(true);
    QWidget::closeEvent(e);
}
