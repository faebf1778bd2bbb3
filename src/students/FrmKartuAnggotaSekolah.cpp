/*
 * Builds the four-card print sheet and keeps each card's boxes in step with the card store. Each
 * card is a white PictureN widget holding, from bottom to top, a stretched background, a photo, a
 * hidden header box, the code, name and class boxes, two buttons and a barcode box. buildCard
 * makes these and connects each signal to a handler that carries the card number. Editing a code
 * box looks up the student and redraws that card's barcode, and editing a header writes it to the
 * store; Form_Load reads the header and background into all four cards. Printing hides every
 * button and paints the sheet white only while Printer::printWindow runs.
 */
#include "students/FrmKartuAnggotaSekolah.h"

#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Vb.h"
#include "students/CardStore.h"
#include "students/DrawBar.h"
#include "students/FrmKartuAnggotaSekolahKode.h"

#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>

namespace {

// Sizes and places in twips.
constexpr int kCardWidth = 5415, kCardHeight = 3375;
// The barcode box's width is only its starting size, because DrawCode39Barcode resizes the box to
// the width of the drawn code.
constexpr int kBarcodeLeft = 120, kBarcodeTop = 2400, kBarcodeWidth = 255, kBarcodeHeight = 900;
// Pictures are kept at three times their size on the screen, for paper.
constexpr int kPictureScale = 3;
const QString kPictureFilter = QStringLiteral("Gambar JPEG|*.jpg|Semua file|*.*");

// A borderless white text box of a card.
QLineEdit* cardTextBox(QWidget* card, const QString& name, int left, int top, int width, int height, bool bold,
                       int points) {
    QLineEdit* t = FormKit::TextBox(card, name);
    PlaceTwips(t, left, top, width, height);
    // With no frame and a white back, the box prints as plain text on the white card.
    t->setFrame(false);
    t->setFont(DesignFont(QStringLiteral("MS Sans Serif"), points, bold));
    SetBackColor(t, Qt::white);
    return t;
}

CandyButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                    int height, int style) {
    auto* b = new CandyButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    PlaceTwips(b, left, top, width, height);
    b->setFont(DesignFont(QStringLiteral("Tahoma"), 9));
    b->setButtonStyle(style);
    return b;
}

}  // namespace

void StretchedPicture::setPicture(const QImage& image) {
    image_ = image;
    update();
}

void StretchedPicture::paintEvent(QPaintEvent*) {
    // A null picture paints nothing, so the card's white, or the background under a photo, shows
    // through.
    if (image_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into rect() stretches the image to the widget without keeping its aspect ratio; the
    // image is held at kPictureScale times that size, so the screen shows it scaled down.
    p.drawImage(rect(), image_);
}

FrmKartuAnggotaSekolah* FrmKartuAnggotaSekolah::showSheet(QWidget* owner) {
    // The QPointer turns null when the sheet is deleted on close, so the next call makes a new
    // sheet; while the sheet is open, `owner` is ignored and the same sheet is raised.
    static QPointer<FrmKartuAnggotaSekolah> sheet;
    if (!sheet) sheet = new FrmKartuAnggotaSekolah(owner);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
    return sheet;
}

FrmKartuAnggotaSekolah::FrmKartuAnggotaSekolah(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FrmKartuAnggotaSekolah"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cetak Kartu"));
    SetBackColor(this, Units::bgr(0xFFE2C8));
    resize(Units::px(11360), Units::px(7970));

    // Card origins in twips: the second column starts at 120 + 5415 + 225 = 5760 and the second
    // row at 120 + 3375 + 225 = 3720, which leaves a 225-twip gap between cards.
    buildCard(1, 120, 120);
    buildCard(2, 5760, 120);
    buildCard(3, 120, 3720);
    buildCard(4, 5760, 3720);

    cmdCetak_ = button(this, QStringLiteral("CmdCetak"), QStringLiteral("CETAK"), 5160, 7440, 1095, 375, 6);
    cmdLogoKartu_ = button(this, QStringLiteral("CmdLogoKartu"), QStringLiteral("Background"), 120, 7560, 1220, 260, 1);
    connect(cmdCetak_, &QPushButton::clicked, this, &FrmKartuAnggotaSekolah::CmdCetak_Click);
    connect(cmdLogoKartu_, &QPushButton::clicked, this, &FrmKartuAnggotaSekolah::CmdLogoKartu_Click);
    commonDialog1_.filter = kPictureFilter;

    // Centred on the screen.
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // This runs last because it fills every card's header and background and sizes each background
    // to its card, so all four cards must already exist.
    Form_Load();
}

void FrmKartuAnggotaSekolah::buildCard(int n, int left, int top) {
    Card& c = card(n);
    const QString num = QString::number(n);
    c.picture = new QWidget(this);
    c.picture->setObjectName(QStringLiteral("Picture") + num);
    PlaceTwips(c.picture, left, top, kCardWidth, kCardHeight);
    SetBackColor(c.picture, Qt::white);
    QWidget* p = c.picture;

    // Stacking: the background at the bottom, the photo on it, the boxes and buttons above both.
    c.image = new StretchedPicture(p);
    // Qt stacks later siblings above earlier ones, so the order in which widgets are created here
    // sets the stacking order.
    c.image->setObjectName(QStringLiteral("Image") + num);
    c.foto = new StretchedPicture(p);
    c.foto->setObjectName(QStringLiteral("Foto") + num);
    PlaceTwips(c.foto, 3960, 960, 1335, 1335);

    // The header box sits in a hidden frame: it is stored, never shown or printed.
    static const char* frames[] = {"Frame2", "Frame1", "Frame3", "Frame4"};
    c.frame = new QWidget(p);
    // n - 1 indexes the table, so n must be 1 to 4. Card 1 takes Frame2 and card 2 takes Frame1.
    c.frame->setObjectName(QString::fromLatin1(frames[n - 1]));
    PlaceTwips(c.frame, 0, 0, 415, 855);
    c.frame->hide();
    c.header = new QPlainTextEdit(c.frame);
    c.header->setObjectName(QStringLiteral("TxtHeader") + num);
    PlaceTwips(c.header, 120, 120, 5175, 735);
    c.header->setFrameShape(QFrame::NoFrame);
    c.header->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 10, true));
    QPalette headerLook = c.header->palette();
    headerLook.setColor(QPalette::Base, Units::bgr(0xFF8080));
    c.header->setPalette(headerLook);

    c.kode = cardTextBox(p, QStringLiteral("TxtKode") + num, 120, 960, 2895, 315, true, 12);
    c.nama = cardTextBox(p, QStringLiteral("TxtNama") + num, 120, 1320, 3735, 255, true, 10);
    c.alamat = cardTextBox(p, QStringLiteral("TxtAlamat") + num, 120, 1680, 3735, 250, false, 10);
    c.nis = button(p, n == 1 ? QStringLiteral("CmdNis1") : QStringLiteral("CmdNIS") + num, QStringLiteral("NIS.."), 3120,
                   960, 615, 255, 6);
    c.cmdFoto = button(p, QStringLiteral("CmdFoto") + num, QStringLiteral("Foto.."), 4320, 2040, 615, 255, 6);
    c.barcode = new BarcodeBox(p);
    c.barcode->setObjectName(QStringLiteral("Barcode") + num);
    PlaceTwips(c.barcode, kBarcodeLeft, kBarcodeTop, kBarcodeWidth, kBarcodeHeight);
    c.dialog.filter = kPictureFilter;

    // Each lambda captures its own n, so every card's signals reach the shared handler with that
    // card's number. The `this` context drops the connections when the sheet goes.
    connect(c.kode, &QLineEdit::textChanged, this, [this, n] { TxtKode_Change(n); });
    connect(c.header, &QPlainTextEdit::textChanged, this, [this, n] { TxtHeader_Change(n); });
    connect(c.cmdFoto, &QPushButton::clicked, this, [this, n] { CmdFoto_Click(n); });
    connect(c.nis, &QPushButton::clicked, this, [this, n] { CmdNis_Click(n); });
}

QLineEdit* FrmKartuAnggotaSekolah::TxtKode(int n) const {
    // card() does no range check of its own, so this returns null outside 1..Cards and callers
    // must test for it.
    return n >= 1 && n <= Cards ? card(n).kode : nullptr;
}

void FrmKartuAnggotaSekolah::Form_Load() {
    MenampilkanHeader();
    LoadLogo();
    // The background covers the whole card. Its size comes from the picture, which PlaceTwips has
    // already sized.
    for (Card& c : cards_) c.image->setGeometry(c.picture->rect());
}

void FrmKartuAnggotaSekolah::TxtKode_Change(int n) { MenampilkanDataAnggota(n); }

void FrmKartuAnggotaSekolah::MenampilkanDataAnggota(int n) {
    if (n < 1 || n > Cards) return;
    Card& c = card(n);
    // The code is taken untrimmed: the trim only decides whether to search, and the lookup gets
    // the text as typed.
    const QString typed = c.kode->text();
    // The scanner types back exactly what the bars hold, and the scan does
    // not trim: a card of a known student carries the stored code.
    QString code = typed, nama, kelas;
    // A blank or all-space code skips the lookup, so the name and class boxes are emptied and the
    // barcode gets the typed text.
    if (!Vb::Trim(typed).isEmpty()) {
        if (const auto s = CardStore::FindStudent(typed)) {
            nama = s->nama;
            kelas = s->kelas;
            // When a student is found, the barcode carries the stored code instead of what was
            // typed.
            code = s->kode;
        }
    }
    // A name or a class wider than its box shows from its first character,
    // on the screen and on the printed card.
    BoxFill::Fill(c.nama, nama);
    BoxFill::Fill(c.alamat, kelas);
    // The limit is the card's width less the barcode's left edge, 5415 - 120 = 5295 twips in
    // pixels, so the bars never run past the card's right edge.
    DrawCode39Barcode(code, c.barcode, Units::px(kCardWidth - kBarcodeLeft));
}

void FrmKartuAnggotaSekolah::MenampilkanHeader() {
    const auto header = CardStore::ReadCardHeader();
    // With no stored header, the header boxes keep what they hold.
    if (!header) return;
    // Each setPlainText fires textChanged, so loading the header also writes the same text back to
    // the store once for each card.
    for (Card& c : cards_) c.header->setPlainText(*header);
}

void FrmKartuAnggotaSekolah::TxtHeader_Change(int n) { MenyimpanHeader(n); }

void FrmKartuAnggotaSekolah::MenyimpanHeader(int n) {
    if (n < 1 || n > Cards) return;
    // Any card's edit replaces the one stored header, but the other cards' boxes show the new text
    // only after the next MenampilkanHeader.
    CardStore::WriteCardHeader(card(n).header->toPlainText());
}

void FrmKartuAnggotaSekolah::LoadLogo() {
    for (Card& c : cards_) {
        // The one background file is loaded once for each card at three times the card's size. A
        // null image, such as a missing or unreadable file, leaves the card's previous background.
        const QImage img = CardStore::LoadPicture(CardStore::BackgroundPath(), c.picture->size() * kPictureScale);
        if (!img.isNull()) c.image->setPicture(img);
    }
}

void FrmKartuAnggotaSekolah::CmdFoto_Click(int n) {
    Card& c = card(n);
    // Each card has its own dialog, so a cancelled dialog changes nothing and fileName is that
    // card's last choice.
    if (!c.dialog.showOpen(this)) return;
    const QImage img = CardStore::LoadPicture(c.dialog.fileName, c.foto->size() * kPictureScale);
    // A file that does not load as a picture leaves the previous photo in place.
    if (!img.isNull()) c.foto->setPicture(img);
}

void FrmKartuAnggotaSekolah::CmdLogoKartu_Click() {
    if (!commonDialog1_.showOpen(this)) return;
    switch (CardStore::ReplaceBackground(commonDialog1_.fileName)) {
    case CardStore::BackgroundChange::Replaced:
    case CardStore::BackgroundChange::Kept:
        // Both Replaced and Kept reload all four backgrounds. NotAPicture and Failed leave the
        // cards unchanged and show nothing here.
        LoadLogo();
        break;
    case CardStore::BackgroundChange::NotAPicture:
    case CardStore::BackgroundChange::Failed:
        break;
    }
}

void FrmKartuAnggotaSekolah::CmdNis_Click(int n) {
    // Only one picker exists at a time, serving the card last clicked. The QPointer is null once a
    // picker has closed and deleted itself.
    if (picker_) delete picker_;
    picker_ = new FrmKartuAnggotaSekolahKode(this);
    // The card number travels as text, and the picker reads it back with Vb::Val.
    picker_->setCardIndex(QString::number(n));
    // Window-modal: this sheet takes no input until the picker closes.
    picker_->show();
}

void FrmKartuAnggotaSekolah::CmdCetak_Click() {
    QString error;
    // Failed stands until printWindow answers, so only a print that ran sets anything else.
    Printer::Result printed = Printer::Result::Failed;
    {
        // The print look: a white sheet without its buttons, every box left
        // (a name from its first character, no text cursor); the focus and
        // the user's place in a box come back after it. No box has the focus
        // while the buttons hide, so hiding the focused "CETAK" moves it nowhere.
        const BoxFill::ShownAsLeft left(this);
        // The palette is saved before SetBackColor whitens the sheet and is put back after
        // printing.
        const QPalette look = palette();
        SetBackColor(this, Qt::white);
        QList<QWidget*> buttons{cmdCetak_, cmdLogoKartu_};
        for (const Card& c : cards_) buttons << c.nis << c.cmdFoto;
        for (QWidget* b : buttons) b->hide();

        // Everything printed here is painted while the buttons are hidden and the boxes shown from
        // their left.
        printed = Printer::printWindow(this, &error);

        setPalette(look);
        for (QWidget* b : buttons) b->show();
    }

    // The block above has already restored the sheet, so a message appears over the normal look.
    // Any result other than NoPrinter or Failed shows nothing.
    if (printed == Printer::Result::NoPrinter)
        MessageBox::show(QStringLiteral("Printer tidak ditemukan, kartu tidak dicetak"), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning, QString(), MessageBox::Answer::Ok, this);
    else if (printed == Printer::Result::Failed)
        MessageBox::show(QStringLiteral("Kartu gagal dicetak"), MessageBox::Buttons::Ok, MessageBox::Icon::Warning,
                         QString(), MessageBox::Answer::Ok, this);
}
