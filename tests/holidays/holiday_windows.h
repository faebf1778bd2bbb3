#pragma once
// The world of the holiday window tests: a database with its tables, a
// stand-in main window, holidays put straight into Libur, and the holiday
// list opened as the ribbon opens it.
#include "support/TestHost.h"

#include "families/RecordInputForm.h"
#include "holidays/BbLibur.h"
#include "platform/ReportList.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class HolidayWindows : public HostedWindowTest {
protected:
    void addHoliday(const QVariantList& v) {  // Kode, Nama, Tgl, Bln, Thn, Keterangan, TA
        ASSERT_TRUE(db().exec("INSERT INTO Libur (Kode, Nama, Tgl, Bln, Thn, Keterangan, TA) VALUES (?, ?, ?, ?, ?, ?, ?)", v)
                        .ok());
    }
    BbLibur* openList() {
        list = new BbLibur;
        host->showChild(list);
        activate(list);
        for (int i = 0; i < 400 && lv()->rowCount() == 0; ++i) settle(5);
        return list;
    }
    static void activate(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w->window());
        w->window()->activateWindow();
        settle();
    }
    ReportList* lv() const { return list->findChild<ReportList*>("LV1"); }
    QStringList shownColumn(int column) const {
        QStringList out;
        for (int r = 0; r < lv()->rowCount(); ++r) out << lv()->text(r, column);
        return out;
    }
    QPushButton* button(const char* name) const { return list->findChild<QPushButton*>(name); }
    QComboBox* combo(const char* name) const { return list->findChild<QComboBox*>(name); }
    void clickRow(int row) const {
        const QRect r = lv()->visualRect(lv()->model()->index(row, 2));
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, r.center());
    }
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
    QStringList holiday(const QString& kode) const {
        const RecordSet rs = db().query("SELECT Kode, Nama, Tgl, Bln, Thn, Keterangan, TA FROM Libur WHERE Kode = ?", {kode});
        QStringList out;
        if (rs.count() == 1)
            for (int c = 0; c < 7; ++c) out << (rs.rows[0][c].isNull() ? "<null>" : rs.text(0, c));
        return out;
    }
    QPointer<BbLibur> list;
};

