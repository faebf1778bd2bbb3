#include "holidays/BbLibur.h"

#include "core/AccountStore.h"
#include "core/Globals.h"
#include "holidays/BbLiburImport.h"
#include "holidays/BbLiburInput.h"
#include "holidays/HolidaySync.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"

namespace {

// The buttons beyond the common ones keep their blue design face.
using namespace DesignColour;
const ControlLook kSmallButton =
    Look(QStringLiteral("Arial"), 8.5).withCaption(192).withFace(kBlue).withHover(kLightBlue).withDown(kBlue).withStyle(1);

}  // namespace

RecordListDescription BbLibur::Description() {
    RecordListDescription d;
    d.variant = ListVariant::MasterData;
    d.name = QStringLiteral("BbLibur");
    d.title = QStringLiteral("LIBUR");
    d.table = QStringLiteral("Libur");
    d.keyColumn = QStringLiteral("Kode");
    d.rightsArea = QStringLiteral("Libur");
    d.deleteFieldCount = 15;
    d.columns = {Column(QStringLiteral("No"), 800),
                 Column(QStringLiteral("Kode"), 0, QStringLiteral("Kode")),
                 Column(QStringLiteral("Nama"), 2111, QStringLiteral("Nama")),
                 Column(QStringLiteral("Tgl"), 1200, QStringLiteral("Tgl")),
                 Column(QStringLiteral("Bln"), 1200, QStringLiteral("Bln")),
                 Column(QStringLiteral("Thn"), 1500, QStringLiteral("Thn")),
                 Column(QStringLiteral("Keterangan"), 2111, QStringLiteral("Keterangan")),
                 Column(QStringLiteral("TA"), 2111, QStringLiteral("TA"))};
    d.filters = {NamedFilter(QStringLiteral("Nama"), QStringLiteral("Nama"), 3361),
                 NamedFilter(QStringLiteral("Tgl"), QStringLiteral("Tgl"), 4800),
                 NamedFilter(QStringLiteral("Bln"), QStringLiteral("Bln"), 6239),
                 NamedFilter(QStringLiteral("Thn"), QStringLiteral("Thn"), 7678),
                 NamedFilter(QStringLiteral("TA"), QStringLiteral("TA"), 9117)};
    d.searchColumns = {QStringLiteral("Kode"), QStringLiteral("Nama"),       QStringLiteral("Tgl"), QStringLiteral("Bln"),
                       QStringLiteral("Thn"),  QStringLiteral("Keterangan"), QStringLiteral("TA")};
    d.buttons = {
        // Each holiday's name into the empty day cells of its month's sheets.
        {QStringLiteral("CmdSinkronisasi"), QStringLiteral("Sinkronisasi"), 11160, 240, 1570, 490, ButtonPlace::Fixed,
         [](RecordListForm& list) { static_cast<BbLibur&>(list).Sinkronisasi(); },
         Look(QStringLiteral("Tahoma"), 9).withFace(kBlue).withHover(kLightBlue).withDown(kBlue).withStyle(0)},
        // The Excel export of the filtered holidays.
        {QStringLiteral("CmdEksport"), QStringLiteral("Eksport ke Excel"), 15240, 60, 1335, 200,
         ButtonPlace::ListRight, &RecordListForm::Eksport, kSmallButton},
        // The import window BbLiburImport, a child window of the main window.
        {QStringLiteral("CmdImport"), QStringLiteral("Import dari Excel"), 15240, 300, 1335, 200,
         ButtonPlace::ListRight, [](RecordListForm&) { ExcelImportForm::Open<BbLiburImport>(); }, kSmallButton},
        // The HTML report htm/Libur.htm of the rows shown.
        {QStringLiteral("CmdEksportHTML"), QStringLiteral("Eksport ke HTML"), 15240, 560, 1335, 195,
         ButtonPlace::ListRight, &RecordListForm::EksportHTML, kSmallButton},
    };
    d.titleLook = d.titleLook.withCaption(192);  // RGB(192, 0, 0)
    d.statusLook = Look(QStringLiteral("Arial"), 8.5);
    d.refreshLook = Look(QStringLiteral("Tahoma"), 9).withHover(kLightBlue).withDown(kBlue);
    // Tambah, Ubah, Hapus and Tutup: navy captions, white under the mouse.
    d.buttonLook = Look(QStringLiteral("Arial"), 8.5).withCaption(kNavy).withHover(kLightBlue).withDown(kBlue)
                       .withCaptionHover(kWhite);
    d.filterLook = Look(QStringLiteral("MS Sans Serif"), 10);
    d.searchLook = Look(QStringLiteral("Arial"), 10);
    d.inputDialog = [] { return new BbLiburInput; };
    d.exports.name = QStringLiteral("Libur");
    d.exports.title = QStringLiteral("LIBUR");
    d.exports.columns = d.searchColumns;  // Kode, Nama, Tgl, Bln, Thn, Keterangan, TA
    return d;
}

BbLibur::BbLibur(QWidget* parent) : RecordListForm(Description(), parent) {}

void BbLibur::Sinkronisasi() {
    CandyButton* b = button(QStringLiteral("CmdSinkronisasi"));
    // Whoever may open the holiday list may synchronise. The area right is
    // read again: it may have been taken since the list opened.
    if (!AccountStore::SessionRights().granted(QStringLiteral("Libur"))) {
        if (b) b->hide();
        return;
    }
    if (b) b->setEnabled(false);
    const HolidaySync::Result r = HolidaySync::Run(MainConnection);
    MessageBox::show(HolidaySync::Message(r), MessageBox::Buttons::Ok,
                     r.ok ? MessageBox::Icon::Information : MessageBox::Icon::Critical, QStringLiteral("Sinkronisasi"),
                     MessageBox::Answer::Ok, this);
    if (b) b->setEnabled(true);
}
