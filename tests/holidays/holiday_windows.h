#pragma once
// The world of the holiday window tests: a database with its tables, a
// stand-in main window, holidays put straight into Libur, and the holiday
// list opened as the ribbon opens it.
#include "support/ListWindowTest.h"

#include "families/RecordInputForm.h"
#include "holidays/BbLibur.h"
#include "libur_rows.h"

#include <QFile>
#include <QLabel>

class HolidayWindows : public ListWindowTest<BbLibur> {
protected:
    void addHoliday(const QVariantList& v) { AddHoliday(db(), v); }
    RecordInputForm* dialog() const { return host->find<RecordInputForm>("BbLiburInput"); }
    RecordInputForm* openAdd() {
        if (!list) openList();
        QTest::mouseClick(button("CmdTambah"), Qt::LeftButton);
        settle();
        return dialog();
    }
    static void type(RecordInputForm* d, const char* name, const QString& text) {
        QWidget* w = d->findChild<QWidget*>(name);
        auto* c = qobject_cast<QComboBox*>(w);
        QLineEdit* e = c ? c->lineEdit() : qobject_cast<QLineEdit*>(w);
        ASSERT_NE(e, nullptr) << name;
        e->setFocus();
        e->clear();
        typeText(e, text);
    }
    static void click(RecordInputForm* d, const char* name) {
        QTest::mouseClick(d->findChild<QPushButton*>(name), Qt::LeftButton);
        settle();
    }
    QStringList holiday(const QString& kode) const { return StoredHoliday(db(), kode); }
};
