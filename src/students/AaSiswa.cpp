/*
 * Builds the student list from a RecordListDescription and adds a frame for assigning students to
 * a monthly register. Description() fills in the table, columns, filters, search columns, side
 * buttons and exports, and RecordListForm builds its widgets from them. The constructor then
 * places the frame with its month and year boxes and its button. A click calls
 * AssignStudentsToMonth with the two box texts and shows whatever message comes back. The button
 * is disabled while that runs.
 */
#include "students/AaSiswa.h"

#include "core/MainHost.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "platform/FramePanel.h"
#include "platform/MessageBox.h"
#include "students/AaSiswaImport.h"
#include "students/AaSiswaInput.h"
#include "students/FrmKartuAnggotaSekolah.h"
#include "students/MonthAssignment.h"

#include <QComboBox>

RecordListDescription AaSiswa::Description() {
    RecordListDescription d;
    d.variant = ListVariant::MasterData;
    d.name = QStringLiteral("AaSiswa");
    d.title = QStringLiteral("SISWA");
    d.table = QStringLiteral("Siswa");
    d.keyColumn = QStringLiteral("Kode");
    d.rightsArea = QStringLiteral("Siswa");
    d.deleteFieldCount = 15;
    d.columns = {Column(QStringLiteral("No"), 800),
                 Column(QStringLiteral("Kode/NISN"), 2111, QStringLiteral("Kode")),
                 Column(QStringLiteral("Nama"), 3300, QStringLiteral("Nama")),
                 Column(QStringLiteral("Kelas"), 2111, QStringLiteral("Kelas")),
                 Column(QStringLiteral("Jurusan"), 2111, QStringLiteral("Jurusan")),
                 Column(QStringLiteral("Jenjang"), 1500, QStringLiteral("Jenjang")),
                 Column(QStringLiteral("TA"), 1500, QStringLiteral("TA")),
                 Column(QStringLiteral("NoAbsen"), 1500, QStringLiteral("NoAbsen"))};
    // The third values rise by 1439 from one filter to the next, from 3361 up to 9117.
    d.filters = {NamedFilter(QStringLiteral("Kelas"), QStringLiteral("Kelas"), 3361),
                 NamedFilter(QStringLiteral("Jurusan"), QStringLiteral("Jurusan"), 4800),
                 NamedFilter(QStringLiteral("Jenjang"), QStringLiteral("Jenjang"), 6239),
                 NamedFilter(QStringLiteral("TA"), QStringLiteral("TA"), 7678),
                 NamedFilter(QStringLiteral("NoAbsen"), QStringLiteral("NoAbsen"), 9117)};
    // These are the listed columns without "No", and the exports at the end reuse this same list.
    d.searchColumns = {QStringLiteral("Kode"),    QStringLiteral("Nama"), QStringLiteral("Kelas"),
                       QStringLiteral("Jurusan"), QStringLiteral("Jenjang"), QStringLiteral("TA"),
                       QStringLiteral("NoAbsen")};
    d.buttons = {
        // The member-card sheet (FrmKartuAnggotaSekolah), modeless, owned by the main window.
        {QStringLiteral("CmdKartuAnggota"), QStringLiteral("Kartu"), 14520, 360, 610, 250, ButtonPlace::Fixed,
         [](RecordListForm&) { FrmKartuAnggotaSekolah::showSheet(MainHost::window()); }},
        // The Excel export of the filtered students.
        {QStringLiteral("CmdEksport"), QStringLiteral("Eksport ke Excel"), 15240, 60, 1335, 200,
         ButtonPlace::ListRight, &RecordListForm::Eksport},
        // The import window AaSiswaImport, a child window of the main window.
        {QStringLiteral("CmdImport"), QStringLiteral("Import dari Excel"), 15240, 300, 1335, 200,
         ButtonPlace::ListRight, [](RecordListForm&) { ExcelImportForm::Open<AaSiswaImport>(); }},
        // The HTML report htm/Siswa.htm of the rows shown.
        {QStringLiteral("CmdEksportHTML"), QStringLiteral("Eksport ke HTML"), 15240, 560, 1335, 195,
         ButtonPlace::ListRight, &RecordListForm::EksportHTML},
    };
    d.searchLook = Look(QStringLiteral("Arial"), 10);
    // A fresh AaSiswaInput is built each time the factory is called.
    d.inputDialog = [] { return new AaSiswaInput; };
    d.exports.name = QStringLiteral("Siswa");
    d.exports.title = QStringLiteral("SISWA");
    d.exports.columns = d.searchColumns;  // Kode, Nama, Kelas, Jurusan, Jenjang, TA, NoAbsen
    return d;
}

AaSiswa::AaSiswa(QWidget* parent) : RecordListForm(Description(), parent) {
    // The frame spans 10920 to 14400 twips, which ends just left of the Kartu button at 14520.
    frameAssigment_ = new FramePanel(this);
    frameAssigment_->setObjectName(QStringLiteral("frameAssigment"));
    frameAssigment_->setCaption(QStringLiteral("Penugasan ke Presensi Bulanan"));
    frameAssigment_->setTitleBoxHeight(255);
    // Using the same colour at both ends of the gradient gives a flat fill that matches the
    // ribbon.
    const QColor back = MainHost::ribbonBackColor();
    frameAssigment_->setBackColor(back);
    frameAssigment_->setGradient(back, back);
    PlaceTwips(frameAssigment_, 10920, 0, 3480, 780);
    txtBulan_ = FormKit::Combo(frameAssigment_, QStringLiteral("TxtBulan"));
    txtTahun_ = FormKit::Combo(frameAssigment_, QStringLiteral("TxtTahun"));
    cmdAssigment_ = FormKit::Button(frameAssigment_, QStringLiteral("CmdAssigment"), QStringLiteral("Assigment"));
    // All three controls sit on one row at top 300. The month box ends at 855, the year box at
    // 1995 and the button at 3360, all inside the frame's width of 3480.
    PlaceTwips(txtBulan_, 120, 300, 735, 360);
    PlaceTwips(txtTahun_, 900, 300, 1095, 360);
    PlaceTwips(cmdAssigment_, 2100, 300, 1260, 375);

    const QDate today = Clock::today();
    QStringList months, years;
    // Months are padded to two digits ("01" to "12") so that today's "MM" text matches an item
    // when Refill picks the current value.
    for (int m = 1; m <= 12; ++m) months << QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
    // Today's year is in this list only for years from 2024 through 2080.
    for (int y = 2024; y <= 2080; ++y) years << QString::number(y);
    BoxFill::Refill(txtBulan_, months, today.toString(QStringLiteral("MM")));
    BoxFill::Refill(txtTahun_, years, today.toString(QStringLiteral("yyyy")));
    connect(cmdAssigment_, &CandyButton::clicked, this, &AaSiswa::MasukKePresensiBulanan);
}

void AaSiswa::MasukKePresensiBulanan() {
    // The button stays disabled for the whole assignment and its message box, and is enabled again
    // only at the end.
    cmdAssigment_->setEnabled(false);
    // The raw texts of the two boxes are passed on, for example "03" and "2025".
    const MonthAssignmentResult result = AssignStudentsToMonth(txtBulan_->currentText(), txtTahun_->currentText());
    const QString message = MonthAssignmentMessage(result);
    // An empty message means nothing is shown to the user.
    if (!message.isEmpty())
        MessageBox::show(message, MessageBox::Buttons::Ok, MessageBox::Icon::None, QString(), MessageBox::Answer::Ok,
                         this);
    cmdAssigment_->setEnabled(true);
}
