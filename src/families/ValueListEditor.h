#pragma once
// ValueListEditor: the editor of one value list (CategoryTable), opened from
// the small button beside an input dialog's combo box. One editor window
// serves all the buttons of its dialog: each button re-targets it. It lists
// the table's values in table order, adds a typed value (blanks around it
// removed; repeated values allowed) and deletes one row of the selected value
// after asking. Closing it leaves its dialog enabled and active.
//
// Members: AaSiswaKategori (students), BbLiburKategori (holidays),
// DePresensiKategori (daily register), DdPresensiBulanKategori (monthly
// register): the same window, named after its member, owned by its dialog.
#include "families/CategoryTable.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class CandyButton;
class ReportList;

class ValueListEditor : public QWidget {
    Q_OBJECT
public:
    ValueListEditor(const QString& memberName, QWidget* ownerDialog);

    // The opener's steps: the caption becomes the table's name, the editor is
    // shown (and lists the table), then the table is made when missing.
    void open(CategoryTable table);
    CategoryTable table() const { return table_; }

    // Fills the list from the table.
    void IsiLV1();
    void CmdTambah_Click();  // adds the typed value to the table
    void CmdHapus_Click();   // deletes the selected value

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QPointer<QWidget> owner_;
    CategoryTable table_ = CategoryTable::SiswaKelas;
    ReportList* list_;
    QLineEdit* txtKode_;
};
