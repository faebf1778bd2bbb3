#pragma once
// The scan station: a full-screen window without border or owner into whose
// scan box TxtCari the barcode scanner types a student's code and Enter. Each
// scan shows the student, is recorded by ScanRecorder and shows today's list
// LV1, newest first, as a fresh read would give it: the rows added since the
// list was read (the scan's own, another station's) are put in their places
// in the list the window holds, and the list is read whole only when that
// could differ (see addRowsAddedSince). No message box is ever shown
// here; a database that cannot be read or written at a scan is said in the
// window's own name label ("Database tidak dapat diakses"), and nothing of
// that scan is in the file.
#include <QDateTime>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "attendance/ScanRecorder.h"

class QLabel;
class QLineEdit;
class QTimer;
class TodayListView;
class TodayListModel;

class CcPresensiBarcode : public QWidget {
    Q_OBJECT
public:
    // The one scan window: brought forward when it is open, loaded afresh
    // (and shown maximised) when it is not.
    static CcPresensiBarcode* Open();

    explicit CcPresensiBarcode(QWidget* parent = nullptr);
    ~CcPresensiBarcode() override;

    // The window's procedures.
    void AturBackground();     // presensi.jpg beside the program, stretched behind the controls
    void TampilkanDataSiswa();  // Enter in the scan box: look up, show, record
    void MasukDatabase();       // record the shown student, refill the list, empty the box
    void Header();              // the list's twelve columns
    void IsiLV1();              // today's rows, newest first

    // Shown when the database cannot be read or written at a scan.
    static QString UnreachableText();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Form_Load();
    void Timer1_Timer();
    void CmdClose_Click();
    void fillList(const QDate& day);
    bool readsIncrementally(const Database* db) const;
    bool addRowsAddedSince(const ScanRecorder::ReadBack& back);
    void showStudent(const ScanRecorder::Student& s, const QString& time);
    void showUnreachable();

    QLabel* CmdClose = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* TxtCari = nullptr;
    QLabel* TxtSiswaKode = nullptr;
    QLabel* TxtSiswaNama = nullptr;
    QLabel* TxtSiswaKelas = nullptr;
    QLabel* TxtSiswaJurusan = nullptr;
    QLabel* TxtSiswaTA = nullptr;
    QLabel* TxtSiswaNoAbsen = nullptr;
    QLabel* TxtWaktu = nullptr;
    QLabel* Image1 = nullptr;
    TodayListView* LV1 = nullptr;
    TodayListModel* model_ = nullptr;
    QTimer* Timer1 = nullptr;

    QPixmap picture_;   // the ribbon's picture, drawn at its natural size
    QColor backColor_;  // the ribbon's back colour
    ScanRecorder::Student shown_;
    QDateTime moment_;  // the one reading of the clock of the current scan

    // What the list holds: today's rows of `day` as read on `connection`,
    // plus the rows added to Presensi since. `current` is false when the read
    // failed or a scan could not be looked up or recorded.
    struct ListState {
        QDate day;
        std::weak_ptr<Database> connection;
        qint64 changeStamp = -1;      // the file's change stamp before the rows were read
        quint64 presensiChanges = 0;  // daily rows changed or removed through the connection
        qint64 lastRowid = -1;        // the highest rowid of Presensi the list has seen
        bool current = false;
    } list_;
};
