#pragma once
// The world of a register list's window tests: a database with its tables, a
// stand-in main window, and the list `List` (a RecordListForm member) opened
// as the ribbon opens it, with the controls a user reaches.
#include "support/TestHost.h"

#include "platform/ReportList.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

template <class List>
class ListWindowTest : public HostedWindowTest {
protected:
    // Opens the list as the ribbon does, and waits for its first fill.
    List* openList() {
        list = new List;
        host->showChild(list);
        activate(list);
        // The first fill follows from the start-up timer, awaited; a filled
        // list has rows (blank ones when the register is empty).
        EXPECT_TRUE(AwaitThat([this] { return lv()->rowCount() > 0; }, "the list's first fill"));
        return list;
    }
    static void activate(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w->window());
        w->window()->activateWindow();
        settle();
    }
    // Gives a control the focus the way a click would.
    static void focus(QWidget* w) {
        activate(w);
        w->setFocus(Qt::MouseFocusReason);
        settle();
    }
    ReportList* lv() const { return list->template findChild<ReportList*>("LV1"); }
    QStringList shownColumn(int column) const {
        QStringList out;
        for (int r = 0; r < lv()->rowCount(); ++r) out << lv()->text(r, column);
        return out;
    }
    QPushButton* button(const char* name) const { return list->template findChild<QPushButton*>(name); }
    QComboBox* combo(const char* name) const { return list->template findChild<QComboBox*>(name); }
    QLineEdit* cari() const { return list->template findChild<QLineEdit*>("TxtCari"); }
    // Clicks a row of the list as a user does: on its first shown cell after
    // the running number.
    void clickRow(int row) const {
        int column = 1;
        while (column + 1 < lv()->model()->columnCount() && lv()->isColumnHidden(column)) ++column;
        const QRect r = lv()->visualRect(lv()->model()->index(row, column));
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, r.center());
    }

    QPointer<List> list;
};
