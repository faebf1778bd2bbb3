#pragma once
// The monthly register shown in the stand-in main window, with sheets put
// into PresensiBulan as the scan and the month assignment write them.
#include "support/TestHost.h"

#include "monthly/DdPresensiBulan.h"
#include "monthly/DdPresensiBulanInput.h"
#include "platform/ReportList.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <map>

class MonthlyListTest : public HostedWindowTest {
protected:
    // A sheet: its key, student and month; `days` maps a day (1 ... 31) to
    // its cell. Columns not given stay Null, as a scan leaves them.
    void addSheet(const QString& faktur, const QString& kode, const QString& bln = QStringLiteral("05"),
                  const QString& thn = QStringLiteral("2024"), const QVariant& kelas = QStringLiteral("X-1"),
                  const std::map<int, QString>& days = {}, const QVariant& noAbsen = QVariant()) {
        QString cols = QStringLiteral("Faktur, SiswaKode, SiswaNama, SiswaKelas, SiswaJurusan, SiswaTA, Bln, Thn, SiswaNoAbsen");
        QString marks = QStringLiteral("?, ?, ?, ?, 'IPA', '2023/2024', ?, ?, ?");
        QVariantList values{faktur, kode, QStringLiteral("Nama ") + kode, kelas, bln, thn, noAbsen};
        for (const auto& [day, text] : days) {
            cols += QStringLiteral(", T%1").arg(day, 2, 10, QLatin1Char('0'));
            marks += QStringLiteral(", ?");
            values << text;
        }
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO PresensiBulan (%1) VALUES (%2)").arg(cols, marks), values).ok());
    }
    // Opens the list as the ribbon does.
    DdPresensiBulan* open() {
        list = new DdPresensiBulan;
        host->showChild(list);
        settle();
        return list;
    }
    ReportList* lv() const { return list->list(); }
    // The sheet keys the list shows, top to bottom.
    QStringList keys() const { return shownColumn(1); }
    QStringList shownColumn(int column) const {
        QStringList out;
        for (int r = 0; r < lv()->rowCount(); ++r) out << lv()->text(r, column);
        return out;
    }
    template <typename T>
    T* in(const char* name) const { return list->findChild<T*>(QString::fromLatin1(name)); }
    QComboBox* combo(const char* name) const { return in<QComboBox>(name); }
    QPushButton* button(QWidget* parent, const char* name) const {
        return parent->findChild<QPushButton*>(QString::fromLatin1(name));
    }
    void clickIn(QWidget* parent, const char* name) {
        QPushButton* b = button(parent, name);
        EXPECT_NE(b, nullptr) << name;
        if (b) QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void refresh() { clickIn(list, "CmdRefresh"); }
    DdPresensiBulanInput* dialog() const {
        return host->find<DdPresensiBulanInput>(QStringLiteral("DdPresensiBulanInput"));
    }
    DdPresensiBulanInput* tambah() {
        clickIn(list, "CmdTambah");
        return dialog();
    }
    // Selects the row showing `key` and presses "Ubah".
    DdPresensiBulanInput* ubah(const QString& key) {
        const int row = static_cast<int>(keys().indexOf(key));
        EXPECT_GE(row, 0) << qPrintable(key);
        lv()->selectRow(row);
        clickIn(list, "CmdRubah");
        return dialog();
    }
    // Gives a control the focus the way a click would, its window active.
    static void focusBox(QWidget* w) {
        w->window()->show();
        QApplication::setActiveWindow(w->window());
        w->window()->activateWindow();
        settle();
        w->setFocus(Qt::MouseFocusReason);
        settle();
    }
    // Types into a dialog box as a user does: focus, clear, keys.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(box)) e->clear();
        else if (auto* c = qobject_cast<QComboBox*>(box)) c->clearEditText();
        QWidget* target = box;
        if (auto* c = qobject_cast<QComboBox*>(box); c && c->lineEdit()) target = c->lineEdit();
        typeText(target, text);
    }

    QPointer<DdPresensiBulan> list;
};
