#pragma once
// A school with a few students and the scan window open on it, driven as the
// scanner drives it: keys into the real scan box, then Enter.
#include "support/Fixture.h"

#include <QPointer>

#include "attendance/CcPresensiBarcode.h"

class QLabel;
class QLineEdit;
class QTableView;

class ScanTest : public TandaraTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addStudent(const QString& kode, const QString& nama, const QString& kelas = QString(),
                    const QString& jurusan = QString(), const QString& ta = QString(),
                    const QString& noAbsen = QString());
    void at(int y, int m, int d, int hh, int mm, int ss = 0);  // the clock

    CcPresensiBarcode* open();  // the window, loaded afresh when closed
    QLineEdit* box() const;
    QTableView* list() const;
    QString label(const char* name) const;
    // Types the text into the scan box (any characters) and presses Enter.
    void scan(const QString& text);
    // The list as shown: the text of one column, top row first.
    QStringList listColumn(int column) const;

    // One row of a table as a map column -> text.
    QMap<QString, QString> row(const QString& table, const QString& faktur) const;
    int count(const QString& table) const;

    QPointer<CcPresensiBarcode> window;
};
