#pragma once
// The world of the student window tests: a database with its tables, a
// stand-in main window, students put straight into Siswa, and the student
// list opened as the ribbon opens it.
#include "support/TestHost.h"

#include "families/RecordInputForm.h"
#include "platform/ReportList.h"
#include "students/AaSiswa.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class StudentWindowTest : public HostedWindowTest {
protected:

    // Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen; a Null QVariant leaves a column Null.
    void addStudent(const QVariantList& values) {
        ASSERT_TRUE(db().exec("INSERT INTO Siswa (Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?)",
                              values)
                        .ok());
    }
    void addStudent(const QString& kode, const QString& nama, const QString& kelas = "X-1") {
        addStudent({kode, nama, kelas, "IPA", "SMA", "2024/2025", "1"});
    }

    // Opens the student list as the ribbon does, and waits for its first fill.
    AaSiswa* openList() {
        list = new AaSiswa;
        host->showChild(list);
        activate(list);
        // The first fill follows from the start-up timer; a filled list has rows.
        for (int i = 0; i < 400 && lv()->rowCount() == 0; ++i) settle(5);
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
    ReportList* lv() const { return list->findChild<ReportList*>("LV1"); }
    QStringList shownColumn(int column) const {
        QStringList out;
        for (int r = 0; r < lv()->rowCount(); ++r) out << lv()->text(r, column);
        return out;
    }
    QPushButton* button(const char* name) const { return list->findChild<QPushButton*>(name); }
    QComboBox* combo(const char* name) const { return list->findChild<QComboBox*>(name); }
    QLineEdit* cari() const { return list->findChild<QLineEdit*>("TxtCari"); }
    // Clicks a row of the list as a user does.
    void clickRow(int row) const {
        const QRect r = lv()->visualRect(lv()->model()->index(row, 1));
        QTest::mouseClick(lv()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The open input dialog, if any.
    RecordInputForm* dialog() const { return host->find<RecordInputForm>("AaSiswaInput"); }

    QPointer<AaSiswa> list;
};
