#pragma once
// The daily register shown in the stand-in main window, with records put into
// Presensi as the scan writes them. Shared by the attendance tests and by the
// family tests, which drive variant B through this member.
#include "support/TestHost.h"

#include "attendance/DePresensi.h"
#include "attendance/DePresensiInput.h"
#include "platform/ReportList.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class DailyListTest : public HostedWindowTest {
protected:
    // A scanned record of `day`: its Tgl, Bln and Thn zero-padded, as the scan writes them.
    void addRecord(const QString& faktur, const QDate& day, const QString& kode, const QTime& time = QTime(7, 5, 9),
                   const QString& kelas = QStringLiteral("X-1"), const QString& nama = QStringLiteral("Ani")) {
        ASSERT_TRUE(db().exec("INSERT INTO Presensi (Faktur, Tanggal, Waktu, Tgl, Bln, Thn, SiswaKode, SiswaNama, "
                              "SiswaKelas, SiswaJurusan, SiswaTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'IPA', '2023/2024')",
                              {faktur, QDateTime(day, QTime(0, 0)), QDateTime(day, time), day.toString("dd"),
                               day.toString("MM"), day.toString("yyyy"), kode, nama, kelas})
                        .ok());
    }
    RecordListForm* open() {
        list = new DePresensi;
        host->showChild(list);
        return list;
    }
    ReportList* lv() const { return list->list(); }
    // The record keys the list shows, top to bottom.
    QStringList keys() const {
        QStringList out;
        for (int r = 0; r < lv()->rowCount(); ++r) out << lv()->text(r, 1);
        return out;
    }
    DePresensiInput* dialog() const { return host->find<DePresensiInput>(QStringLiteral("DePresensiInput")); }
    void clickIn(QWidget* parent, const char* name) {
        QTest::mouseClick(parent->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
        settle();
    }
    QPointer<RecordListForm> list;  // a DePresensi, or a list of a changed description
};
