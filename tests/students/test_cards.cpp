// The member-card sheet and its student picker, driven as a user drives them.
#include "support/Fixture.h"

#include "barcode_decode.h"
#include "test_list_support.h"
#include "platform/FileDialog.h"
#include "platform/Printer.h"
#include "platform/ReportList.h"
#include "students/CardStore.h"
#include "students/DrawBar.h"
#include "students/FrmKartuAnggotaSekolah.h"
#include "students/FrmKartuAnggotaSekolahKode.h"
#include "support/Looks.h"
#include "support/PdfWords.h"
#include "support/RealX.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

class CardSheet : public TandaraTest {
protected:
    void SetUp() override {
        TandaraTest::SetUp();
        makeDatabase();
        for (const auto& s : std::vector<QStringList>{{"SIS0001", "Dewi Lestari", "X-1"},
                                                      {"sis0002", "Budi", "X-2"},
                                                      {"12A", "NITA", "XI-1"},
                                                      {"SIS_01", "Citra", "XII-3"},
                                                      {"O'B7", "O'Brien", "XII-1"}})
            db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES (?, ?, ?)"), {s[0], s[1], s[2]});
    }
    void TearDown() override {
        delete sheet;
        Printer::useDefaultPrinter();
        TandaraTest::TearDown();
    }

    FrmKartuAnggotaSekolah* open() {
        sheet = new FrmKartuAnggotaSekolah(nullptr);
        sheet->show();
        settle();
        return sheet;
    }
    template <class T = QWidget>
    T* child(const QString& name) const {
        T* w = sheet->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << qPrintable(name);
        return w;
    }
    QLineEdit* kode(int n) const { return child<QLineEdit>(QStringLiteral("TxtKode%1").arg(n)); }
    QString nama(int n) const { return child<QLineEdit>(QStringLiteral("TxtNama%1").arg(n))->text(); }
    QString kelas(int n) const { return child<QLineEdit>(QStringLiteral("TxtAlamat%1").arg(n))->text(); }
    BarcodeBox* barcode(int n) const { return child<BarcodeBox>(QStringLiteral("Barcode%1").arg(n)); }
    QStringList read(int n) const { return DecodeCode39(PaintWidget(barcode(n), 3)); }
    void type(int n, const QString& text) {
        kode(n)->setFocus();
        typeText(kode(n), text);
    }
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A dark background with light vertical stripes: bars without their own
    // white margins would run into it.
    QString darkPicture(const QString& name) {
        QImage img(600, 380, QImage::Format_RGB32);
        img.fill(QColor(20, 20, 60));
        QPainter p(&img);
        for (int x = 0; x < img.width(); x += 10) p.fillRect(x, 0, 2, img.height(), QColor(235, 235, 235));
        p.end();
        const QString path = file(name);
        EXPECT_TRUE(img.save(path, "JPG"));
        return path;
    }

    QPointer<FrmKartuAnggotaSekolah> sheet;
};

// A student whose name and class are wider than their boxes on a card.
const QString kLongName = QStringLiteral("Raden Mas Muhammad Jayakusuma Hadiningrat Sastrowardoyo");
const QString kLongClass = QStringLiteral("XII IPA 3 Unggulan Internasional Angkatan Dua");

// The mean grey of a block of a picture (0 black .. 255 white).
int meanGray(const QImage& img, const QRect& block) {
    long long sum = 0, n = 0;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x, ++n) sum += qGray(img.pixel(x, y));
    return n ? static_cast<int>(sum / n) : 255;
}

}  // namespace

TEST_F(CardSheet, TypedCodeShowsTheStudentAndABarcodeOfTheStoredCode) {
    open();
    type(1, QStringLiteral("SIS000"));  // not complete yet: a barcode, no student
    EXPECT_EQ(read(1), QStringList{QStringLiteral("SIS000")});
    EXPECT_EQ(nama(1), QString());
    type(1, QStringLiteral("1"));
    EXPECT_EQ(nama(1), QStringLiteral("Dewi Lestari"));
    EXPECT_EQ(kelas(1), QStringLiteral("X-1"));
    EXPECT_EQ(read(1), QStringList{QStringLiteral("SIS0001")});

    // The look-up trims blanks and ignores letter case; the barcode carries
    // the stored code, which the scan window finds again.
    const struct { const char* typed; const char* name; const char* reads; } cases[] = {
        {"  SIS0001 ", "Dewi Lestari", "SIS0001"},
        {"SIS0002", "Budi", "SIS0002"},
        {"12a", "NITA", "12A"},
        {"zz-9 x", "", "ZZ-9 X"},  // no student: the code as typed, upper-cased
    };
    for (const auto& c : cases) {
        kode(2)->clear();
        type(2, QString::fromLatin1(c.typed));
        EXPECT_EQ(nama(2), QString::fromLatin1(c.name)) << c.typed;
        EXPECT_EQ(read(2), QStringList{QString::fromLatin1(c.reads)}) << c.typed;
    }

    // Emptying the code clears barcode, name and class.
    kode(2)->setText(QStringLiteral("12A"));
    kode(2)->clear();
    EXPECT_TRUE(barcode(2)->drawing().empty);
    EXPECT_TRUE(read(2).isEmpty());
    EXPECT_EQ(nama(2), QString());
    EXPECT_EQ(kelas(2), QString());
}

TEST_F(CardSheet, NoCardScansAsAnotherCode) {
    open();
    const struct { QString typed; QString name; bool marker; } cases[] = {
        {QStringLiteral("SIS_01"), QStringLiteral("Citra"), true},  // a stored code Code 39 cannot carry
        {QStringLiteral("O'B7"), QStringLiteral("O'Brien"), true},
        {QStringLiteral("AB*12"), QString(), true},
        {QStringLiteral("JOSÉ1"), QString(), true},
        {QStringLiteral("ABCDEFGHIJ0123456789"), QString(), false},  // 20 characters: the narrower module
        {QStringLiteral("ABCDEFGHIJ0123456789ABCDE"), QString(), true},  // too long for the card
    };
    for (const auto& c : cases) {
        kode(3)->clear();
        type(3, c.typed);
        EXPECT_EQ(nama(3), c.name) << qPrintable(c.typed);
        EXPECT_EQ(barcode(3)->drawing().marker, c.marker) << qPrintable(c.typed);
        EXPECT_EQ(barcode(3)->drawing().text, c.typed.toUpper());
        const QStringList r = read(3);
        if (c.marker) EXPECT_TRUE(r.isEmpty()) << qPrintable(c.typed) << qPrintable(r.join(QLatin1Char(',')));
        else EXPECT_EQ(r, QStringList{c.typed}) << qPrintable(c.typed);
        // The box stays on the card.
        EXPECT_LE(barcode(3)->geometry().right(), child(QStringLiteral("Picture3"))->width());
    }
}

TEST_F(CardSheet, HeaderRowIsReadAndWrittenBack) {
    // Without a "Kartu" row the boxes stay empty and nothing is written.
    open();
    EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("TxtHeader1"))->toPlainText(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Pengaturan WHERE Jenis = 'Kartu'")), QStringLiteral("0"));
    delete sheet;

    db().exec(QStringLiteral("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('a', 'Kartu', 'SMA NEGERI 1')"));
    db().exec(QStringLiteral("INSERT INTO Pengaturan (Kode, Jenis, Nilai01) VALUES ('b', 'Kartu', 'second')"));
    open();
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(child<QPlainTextEdit>(QStringLiteral("TxtHeader%1").arg(n))->toPlainText(), QStringLiteral("SMA NEGERI 1"));
    child<QPlainTextEdit>(QStringLiteral("TxtHeader3"))->setPlainText(QStringLiteral("SMA 2\r\nJAKARTA"));
    EXPECT_EQ(column(QStringLiteral("SELECT Nilai01 FROM Pengaturan WHERE Jenis = 'Kartu' ORDER BY rowid")),
              (QStringList{QStringLiteral("SMA 2\nJAKARTA"), QStringLiteral("second")}));
    // The header is stored, never shown: its frame stays hidden.
    EXPECT_FALSE(child<QPlainTextEdit>(QStringLiteral("TxtHeader3"))->isVisible());

    // A new row gets Jenis only, then the text.
    db().exec(QStringLiteral("DELETE FROM Pengaturan"));
    child<QPlainTextEdit>(QStringLiteral("TxtHeader1"))->setPlainText(QStringLiteral("BARU"));
    EXPECT_EQ(column(QStringLiteral("SELECT IFNULL(Kode, '<null>') || '|' || Nilai01 FROM Pengaturan WHERE Jenis = 'Kartu'")),
              QStringList{QStringLiteral("<null>|BARU")});
}

TEST_F(CardSheet, BackgroundTakesOnlyPicturesAndReplacesTheFileWhole) {
    const QString logo = CardStore::BackgroundPath();
    open();
    ScriptedFileDialogs dialogs;
    auto pick = [&](const QString& path) {
        if (path.isNull()) dialogs.cancel();
        else dialogs.choose(path);
        QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdLogoKartu")), Qt::LeftButton);
    };
    auto image1 = [&] { return child<StretchedPicture>(QStringLiteral("Image1"))->picture(); };

    const QString first = darkPicture(QStringLiteral("first.jpg"));
    pick(first);
    EXPECT_EQ(bytes(logo), bytes(first));
    ASSERT_FALSE(image1().isNull());
    EXPECT_LT(meanGray(image1(), image1().rect()), 100);
    EXPECT_EQ(dialogs.asked().back().filter, QStringLiteral("Gambar JPEG|*.jpg|Semua file|*.*"));

    QFile text(file(QStringLiteral("notes.jpg")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture at all\r\n");
    text.close();
    const QString refused[] = {
        file(QStringLiteral("notes.jpg")), file(QStringLiteral("missing.jpg")),
        QStringLiteral(TANDARA_TEST_DATA "/huge-picture.png"), folder(),
    };
    for (const QString& path : refused) {
        pick(path);
        EXPECT_EQ(bytes(logo), bytes(first)) << qPrintable(path);
    }
    pick(QString());  // cancelled
    EXPECT_EQ(bytes(logo), bytes(first));

    // Picking logokartu.jpg itself keeps it.
    pick(logo);
    EXPECT_EQ(bytes(logo), bytes(first));
    EXPECT_FALSE(image1().isNull());

    // Another picture of another type replaces it; no temporary file is left.
    QImage white(40, 30, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(file(QStringLiteral("white.png"))));
    pick(file(QStringLiteral("white.png")));
    EXPECT_EQ(bytes(logo), bytes(file(QStringLiteral("white.png"))));
    EXPECT_GT(meanGray(image1(), image1().rect()), 200);
    EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("logokartu*")}, QDir::Files), QStringList{QStringLiteral("logokartu.jpg")});
}

TEST_F(CardSheet, PhotoLoadsOnlyPictures) {
    open();
    ScriptedFileDialogs dialogs;
    auto foto = [&] { return child<StretchedPicture>(QStringLiteral("Foto2"))->picture(); };
    dialogs.choose(darkPicture(QStringLiteral("face.jpg")));
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdFoto2")), Qt::LeftButton);
    ASSERT_FALSE(foto().isNull());
    const QImage shown = foto();
    for (const QString& bad : {file(QStringLiteral("missing.jpg")), QStringLiteral(TANDARA_TEST_DATA "/huge-picture.png")}) {
        dialogs.choose(bad);
        QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdFoto2")), Qt::LeftButton);
        EXPECT_EQ(foto(), shown) << qPrintable(bad);
    }
    dialogs.cancel();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdFoto2")), Qt::LeftButton);
    EXPECT_EQ(foto(), shown);
    EXPECT_TRUE(child<StretchedPicture>(QStringLiteral("Foto1"))->picture().isNull());
}

TEST_F(CardSheet, PickerSearchesAndFillsTheCard) {
    open();
    kode(2)->setText(QStringLiteral("SIS0001"));
    auto openPicker = [&](int card) {
        QTest::mouseClick(child<QPushButton>(card == 1 ? QStringLiteral("CmdNis1") : QStringLiteral("CmdNIS%1").arg(card)),
                          Qt::LeftButton);
        settle();
        auto* picker = sheet->findChild<FrmKartuAnggotaSekolahKode*>();
        EXPECT_NE(picker, nullptr);
        return QPointer<FrmKartuAnggotaSekolahKode>(picker);
    };
    auto list = [](FrmKartuAnggotaSekolahKode* p) { return p->findChild<ReportList*>(QStringLiteral("LV1")); };
    auto codes = [&](FrmKartuAnggotaSekolahKode* p) {
        QStringList c;
        for (const auto& row : list(p)->rows()) c << row[1];
        return c;
    };

    QPointer<FrmKartuAnggotaSekolahKode> picker = openPicker(2);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Pencarian data anggota"));
    EXPECT_EQ(codes(picker), (QStringList{QStringLiteral("SIS0001"), QStringLiteral("sis0002"), QStringLiteral("12A"),
                                          QStringLiteral("SIS_01"), QStringLiteral("O'B7")}));
    EXPECT_EQ(list(picker)->rows()[2], (QStringList{QStringLiteral("3"), QStringLiteral("12A"), QStringLiteral("NITA"),
                                                    QStringLiteral("XI-1")}));
    const struct { const char* search; QStringList codes; } searches[] = {
        {"AN", {QStringLiteral("12A")}},   // across the end of the code and the start of the name
        {"o'b", {QStringLiteral("O'B7")}},
        {"SIS_", {QStringLiteral("SIS0001"), QStringLiteral("sis0002"), QStringLiteral("SIS_01")}},  // "_" stays a wildcard
        {"", {QStringLiteral("SIS0001"), QStringLiteral("sis0002"), QStringLiteral("12A"), QStringLiteral("SIS_01"),
              QStringLiteral("O'B7")}},
    };
    // Typing into the search box and Enter searches and moves to the list.
    auto search = [&](FrmKartuAnggotaSekolahKode* p, const QString& text) {
        auto* cari = p->findChild<QLineEdit*>(QStringLiteral("TxtCari"));
        cari->clear();
        QTest::keyClicks(cari, text);
        QTest::keyClick(cari, Qt::Key_Return);
    };
    for (const auto& s : searches) {
        search(picker, QString::fromLatin1(s.search));
        EXPECT_EQ(codes(picker), s.codes) << s.search;
    }

    // Closing with the close box changes no card.
    picker->close();
    settle();
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(kode(2)->text(), QStringLiteral("SIS0001"));

    // Enter in the list picks the selected student and closes the picker;
    // with nobody found the card's code stays as it was.
    const struct { int card; const char* search; const char* code; const char* name; } picks[] = {
        {2, "nita", "12A", "NITA"},
        {4, "nobody", "", ""},
    };
    for (const auto& p : picks) {
        picker = openPicker(p.card);
        search(picker, QString::fromLatin1(p.search));
        QTest::keyClick(list(picker), Qt::Key_Return);
        settle();
        EXPECT_TRUE(picker.isNull());
        EXPECT_EQ(kode(p.card)->text(), QString::fromLatin1(p.code));
        EXPECT_EQ(nama(p.card), QString::fromLatin1(p.name));
    }
    EXPECT_EQ(read(2), QStringList{QStringLiteral("12A")});
}

TEST_F(CardSheet, PrintedSheetScansAsItsFourCodes) {
    const QString background = darkPicture(QStringLiteral("logokartu.jpg"));
    ASSERT_EQ(background, CardStore::BackgroundPath());
    open();
    const QStringList codes{QStringLiteral("SIS0001"), QStringLiteral("SIS0002"), QStringLiteral("12A"),
                            QStringLiteral("ZX-2024.7")};
    for (int n = 1; n <= 4; ++n) type(n, codes[n - 1] == QStringLiteral("SIS0002") ? QStringLiteral(" sis0002") : codes[n - 1]);
    const QColor look = sheet->palette().color(QPalette::Window);

    const QString pdf = file(QStringLiteral("sheet.pdf"));
    Printer::printToPdf(pdf);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdCetak")), Qt::LeftButton);
    EXPECT_TRUE(messages.shown().empty());

    // The window is as it was.
    EXPECT_EQ(sheet->palette().color(QPalette::Window), look);
    EXPECT_EQ(look, QColor(200, 226, 255));
    for (const char* name : {"CmdCetak", "CmdLogoKartu", "CmdNis1", "CmdNIS2", "CmdNIS3", "CmdNIS4", "CmdFoto1", "CmdFoto4"})
        EXPECT_TRUE(child(QString::fromLatin1(name))->isVisible()) << name;

    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), pdf, file(QStringLiteral("sheet"))});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    const QImage page(file(QStringLiteral("sheet.png")));
    ASSERT_FALSE(page.isNull());
    // Each card where it lies on the paper (twips to dots at 300 dpi), decoded on its own.
    const QPoint places[] = {{120, 120}, {5760, 120}, {120, 3720}, {5760, 3720}};
    for (int n = 0; n < 4; ++n) {
        const QRect card(places[n].x() * 300 / 1440, places[n].y() * 300 / 1440, 5415 * 300 / 1440, 3375 * 300 / 1440);
        const QImage cut = page.copy(card);
        EXPECT_LT(meanGray(cut, QRect(cut.width() - 20, cut.height() / 2, 16, 16)), 100) << "the dark background is printed";
        EXPECT_EQ(DecodeCode39(cut), QStringList{codes[n]}) << n + 1;
    }
}

// A name and a class wider than their boxes: the card shows and prints them
// from their first character ("Raden Mas ...", not "...ayakusuma
// Hadiningrat Sastrowardoyo"), as the school gives the card to the student.
TEST_F(CardSheet, TheCardShowsAndPrintsALongNameAndClassFromTheirStart) {
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('3001', ?, ?)"), {kLongName, kLongClass});
    open();
    type(1, QStringLiteral("3001"));
    QTest::keyClick(kode(1), Qt::Key_Return);
    ASSERT_EQ(nama(1), kLongName);
    ASSERT_EQ(kelas(1), kLongClass);
    QLineEdit* boxes[] = {child<QLineEdit>(QStringLiteral("TxtNama1")), child<QLineEdit>(QStringLiteral("TxtAlamat1"))};
    for (QLineEdit* box : boxes) {
        ASSERT_TRUE(Looks::Overflows(box));
        EXPECT_TRUE(Looks::ShowsStart(box));
    }

    const QString pdf = file(QStringLiteral("card.pdf"));
    Printer::printToPdf(pdf);
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdCetak")), Qt::LeftButton);
    ASSERT_TRUE(messages.shown().empty());
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext reads no words from the printed sheet";
    for (QLineEdit* box : boxes) EXPECT_TRUE(PrintedFromStart(words, box, sheet));
}

// The roads a user takes through a card's boxes before "CETAK": Tab from
// the code on through the name and the class (Tab into a box selects its
// text and scrolls it to its end), End or the arrows in a box, and "CETAK"
// pressed with the mouse or while the user is still in a box. A box the
// user has left shows its start again, the box the user is in keeps the
// user's cursor, also after the print, and the printed card carries the
// name and the class from their first character.
TEST_F(CardSheet, ThePrintedCardCarriesALongNameAndClassFromTheirStartWhateverTheUserDidInItsBoxes) {
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('3001', ?, ?)"), {kLongName, kLongClass});
    auto press = [](Qt::Key key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no box has the focus";
            QTest::keyClick(focus, key);
        }
    };
    auto clickInto = [&](const char* box) {
        QTest::mouseClick(child<QLineEdit>(QString::fromLatin1(box)), Qt::LeftButton, {}, QPoint(4, 4));
    };
    // The code typed into the first card, then `then`; "CETAK" pressed with
    // the mouse (which hands the focus to the button) or from inside the box
    // the user is in.
    struct Road {
        const char* name;
        std::function<void()> then;
        bool fromInside;
    };
    const std::vector<Road> roads{
        {"Tab, Tab", [&] { press(Qt::Key_Tab, 2); }, false},
        {"Enter, Tab, Tab", [&] { press(Qt::Key_Return), press(Qt::Key_Tab, 2); }, false},
        {"Enter, Tab, Tab, Tab", [&] { press(Qt::Key_Return), press(Qt::Key_Tab, 3); }, false},
        {"Tab, End, Tab, End", [&] { press(Qt::Key_Tab), press(Qt::Key_End), press(Qt::Key_Tab), press(Qt::Key_End); },
         false},
        {"Tab, End, Tab, End; CETAK from inside the class",
         [&] { press(Qt::Key_Tab), press(Qt::Key_End), press(Qt::Key_Tab), press(Qt::Key_End); }, true},
        {"Enter, a click into the name, End; CETAK from inside it",
         [&] { press(Qt::Key_Return), clickInto("TxtNama1"), press(Qt::Key_End); }, true},
        {"Enter, a click into the class, Right 30 times; CETAK from inside it",
         [&] { press(Qt::Key_Return), clickInto("TxtAlamat1"), press(Qt::Key_Right, 30); }, true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        delete sheet.data();
        open();
        sheet->activateWindow();
        type(1, QStringLiteral("3001"));
        road.then();
        ASSERT_EQ(nama(1), kLongName);
        ASSERT_EQ(kelas(1), kLongClass);
        QLineEdit* boxes[] = {child<QLineEdit>(QStringLiteral("TxtNama1")), child<QLineEdit>(QStringLiteral("TxtAlamat1"))};
        QLineEdit* in = nullptr;  // the box the user is in
        for (QLineEdit* box : boxes) {
            ASSERT_TRUE(Looks::Overflows(box));
            if (box->hasFocus()) in = box;
            else EXPECT_TRUE(Looks::ShowsStart(box)) << "a box the user has left";
        }
        if (road.fromInside) {
            ASSERT_NE(in, nullptr);
        }
        const int cursor = in ? in->cursorPosition() : 0;
        if (in) {
            ASSERT_GT(cursor, 20) << "the user's box is scrolled";
        }

        const QString pdf = file(QStringLiteral("card.pdf"));
        QFile::remove(pdf);
        Printer::printToPdf(pdf);
        auto* cetak = child<QPushButton>(QStringLiteral("CmdCetak"));
        // Pressed from inside a box: the box keeps the focus (a mouse click
        // hands it to the button first).
        if (road.fromInside) cetak->click();
        else QTest::mouseClick(cetak, Qt::LeftButton);
        ASSERT_TRUE(messages.shown().empty());
        const std::vector<PdfWord> words = PdfWords(pdf);
        ASSERT_FALSE(words.empty()) << "pdftotext reads no words from the printed sheet";
        for (QLineEdit* box : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            EXPECT_TRUE(PrintedFromStart(words, box, sheet));
            if (road.fromInside && box == in) {
                EXPECT_TRUE(box->hasFocus()) << "the user's box";
                EXPECT_EQ(box->cursorPosition(), cursor) << "the user's cursor";
            } else {
                EXPECT_TRUE(Looks::ShowsStart(box));
            }
        }
    }
}

TEST_F(CardSheet, MissingPrinterSaysSoAndLeavesTheWindow) {
    open();
    type(1, QStringLiteral("SIS0001"));
    Printer::withoutPrinter();
    QTest::mouseClick(child<QPushButton>(QStringLiteral("CmdCetak")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Printer tidak ditemukan, kartu tidak dicetak")});
    EXPECT_EQ(sheet->palette().color(QPalette::Window), QColor(200, 226, 255));
    EXPECT_TRUE(child(QStringLiteral("CmdCetak"))->isVisible());
    EXPECT_TRUE(child(QStringLiteral("CmdLogoKartu"))->isVisible());
    EXPECT_EQ(read(1), QStringList{QStringLiteral("SIS0001")});
}

// The student list's "Kartu" shows the one card sheet, owned by the main window.
class CardSheetFromList : public StudentWindowTest {};

TEST_F(CardSheetFromList, KartuShowsTheOneSheetWithItsCards) {
    addStudent(QStringLiteral("SIS0001"), QStringLiteral("Dewi"));
    openList();
    QTest::mouseClick(button("CmdKartuAnggota"), Qt::LeftButton);
    settle();
    QPointer<FrmKartuAnggotaSekolah> sheet = host->find<FrmKartuAnggotaSekolah>(QStringLiteral("FrmKartuAnggotaSekolah"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Cetak Kartu"));
    EXPECT_EQ(sheet->parentWidget(), host->window());
    EXPECT_TRUE(sheet->isWindow());
    EXPECT_TRUE(host->window()->isEnabled());

    sheet->TxtKode(1)->setText(QStringLiteral("SIS0001"));
    QTest::mouseClick(button("CmdKartuAnggota"), Qt::LeftButton);
    settle();
    EXPECT_EQ(host->find<FrmKartuAnggotaSekolah>(QStringLiteral("FrmKartuAnggotaSekolah")), sheet.data());
    EXPECT_EQ(sheet->findChild<QLineEdit*>(QStringLiteral("TxtNama1"))->text(), QStringLiteral("Dewi"));

    // Closed, it comes back with empty cards.
    sheet->close();
    settle();
    EXPECT_TRUE(sheet.isNull());
    QTest::mouseClick(button("CmdKartuAnggota"), Qt::LeftButton);
    settle();
    sheet = host->find<FrmKartuAnggotaSekolah>(QStringLiteral("FrmKartuAnggotaSekolah"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_EQ(sheet->TxtKode(1)->text(), QString());
    delete sheet.data();
}

// The frames a window manager gives the sheet and its picker.
class CardSheetRealX : public OnRealX<CardSheet> {
protected:
    // Where what the X server shows of the box first differs from the box
    // scrolled to its start ("" when it shows its start); the box's cursor
    // stays where it was.
    static std::string differenceFromItsStart(QLineEdit* box) {
        const QImage shown = RealX::grab(box);
        const int cursor = box->cursorPosition();
        box->home(false);
        const std::string difference = Looks::FirstDifference(RealX::grab(box), shown);
        box->setCursorPosition(cursor);
        return difference;
    }
};

TEST_F(CardSheetRealX, TheSheetIsASizableWindowAndThePickerAFixedToolWindow) {
    open();
    ASSERT_TRUE(RealX::show(sheet));
    EXPECT_EQ(RealX::frame(sheet), (QStringList{"NORMAL", "minimise", "maximise", "close", "sizable"}));
    ASSERT_TRUE(RealX::click(child<QPushButton>(QStringLiteral("CmdNis1"))));
    QWidget* picker = nullptr;
    (void)QTest::qWaitFor([&] { return (picker = sheet->findChild<FrmKartuAnggotaSekolahKode*>()) != nullptr; });
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_EQ(RealX::frame(picker), (QStringList{"UTILITY", "close", "fixed size"}));
}

// The picker's road with the real keyboard: a name typed into its search box
// (which has the focus), Enter to search, Enter on the found student; the
// card shows that student and the sheet is the active window again, so the
// user goes on there without a window manager to hand it the focus.
TEST_F(CardSheetRealX, AStudentFoundInThePickerFillsTheCardAndTheSheetHasTheFocusAgain) {
    open();
    ASSERT_TRUE(RealX::show(sheet));
    ASSERT_TRUE(RealX::click(child<QPushButton>(QStringLiteral("CmdNIS2"))));
    QPointer<FrmKartuAnggotaSekolahKode> picker;
    EXPECT_EVENTUALLY_TRUE((picker = sheet->findChild<FrmKartuAnggotaSekolahKode*>()) != nullptr && picker->isActiveWindow());
    ASSERT_TRUE(picker);
    EXPECT_EVENTUALLY_TRUE(QApplication::focusWidget() == picker->findChild<QLineEdit*>(QStringLiteral("TxtCari")));
    ASSERT_TRUE(RealX::type(QStringLiteral("Citra")));
    ASSERT_TRUE(RealX::key(QStringLiteral("Return")));
    EXPECT_EVENTUALLY_TRUE(picker->findChild<ReportList*>(QStringLiteral("LV1"))->rowCount() == 1);
    ASSERT_TRUE(RealX::key(QStringLiteral("Return")));
    EXPECT_EVENTUALLY_TRUE(picker.isNull());
    EXPECT_EVENTUALLY_EQ(sheet->TxtKode(2)->text(), QStringLiteral("SIS_01"));
    EXPECT_EVENTUALLY_TRUE(sheet->isActiveWindow() && RealX::focusWindow() == sheet);
}

// The tester's road with the real keyboard: the code of a student whose name
// and class are wider than their boxes typed into the first card, then
// Enter. The screen shows the name and the class from their first character:
// what the X server shows of each box is the box scrolled to its start.
TEST_F(CardSheetRealX, ALongNameAndClassTypedForShowFromTheirStart) {
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('3001', ?, ?)"), {kLongName, kLongClass});
    open();
    ASSERT_TRUE(RealX::show(sheet));
    ASSERT_TRUE(RealX::click(kode(1)));
    EXPECT_EVENTUALLY_TRUE(kode(1)->hasFocus());
    ASSERT_TRUE(RealX::type(QStringLiteral("3001")));
    ASSERT_TRUE(RealX::key(QStringLiteral("Return")));
    EXPECT_EVENTUALLY_EQ(nama(1), kLongName);
    EXPECT_EVENTUALLY_EQ(kelas(1), kLongClass);
    for (const char* name : {"TxtNama1", "TxtAlamat1"}) {
        SCOPED_TRACE(name);
        auto* box = child<QLineEdit>(QString::fromLatin1(name));
        ASSERT_TRUE(Looks::Overflows(box));
        ASSERT_FALSE(box->hasFocus());
        EXPECT_TRUE(Looks::ShowsStart(box));
        EXPECT_EQ(differenceFromItsStart(box), "") << "the screen shows the box scrolled";
    }
}

// The keyboard's road from card to card with the real keys: the code typed
// into the first card, Tab into the name and on into the class (Tab selects
// a box's text and scrolls it to its end), End there. The name box the user
// left shows its start on the screen, the class box the user is in keeps the
// user's cursor; "CETAK" clicked prints both from their first character, and
// the class box, left for the button, shows its start again.
TEST_F(CardSheetRealX, TabAndEndThroughTheBoxesLeaveTheNameAndClassShownAndPrintedFromTheirStart) {
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('3001', ?, ?)"), {kLongName, kLongClass});
    open();
    auto* namaBox = child<QLineEdit>(QStringLiteral("TxtNama1"));
    auto* kelasBox = child<QLineEdit>(QStringLiteral("TxtAlamat1"));
    ASSERT_TRUE(RealX::show(sheet));
    ASSERT_TRUE(RealX::click(kode(1)));
    EXPECT_EVENTUALLY_TRUE(kode(1)->hasFocus());
    ASSERT_TRUE(RealX::type(QStringLiteral("3001")));
    ASSERT_TRUE(RealX::key(QStringLiteral("Tab")));
    EXPECT_EVENTUALLY_TRUE(namaBox->hasFocus());
    ASSERT_TRUE(RealX::key(QStringLiteral("Tab")));
    EXPECT_EVENTUALLY_TRUE(kelasBox->hasFocus());
    ASSERT_TRUE(RealX::key(QStringLiteral("End")));
    EXPECT_EVENTUALLY_EQ(kelasBox->cursorPosition(), kLongClass.size());
    ASSERT_EQ(nama(1), kLongName);
    ASSERT_TRUE(Looks::Overflows(namaBox));
    ASSERT_TRUE(Looks::Overflows(kelasBox));
    EXPECT_TRUE(Looks::ShowsStart(namaBox));
    EXPECT_EQ(differenceFromItsStart(namaBox), "") << "the screen shows the name box scrolled";
    EXPECT_TRUE(kelasBox->hasFocus());
    EXPECT_EQ(kelasBox->cursorPosition(), kLongClass.size()) << "the user's cursor";

    const QString pdf = file(QStringLiteral("card.pdf"));
    Printer::printToPdf(pdf);
    ASSERT_TRUE(RealX::click(child<QPushButton>(QStringLiteral("CmdCetak"))));
    EXPECT_EVENTUALLY_TRUE(QFile::exists(pdf));
    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext reads no words from the printed sheet";
    for (QLineEdit* box : {namaBox, kelasBox}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(PrintedFromStart(words, box, sheet));
        EXPECT_FALSE(box->hasFocus());
        EXPECT_TRUE(Looks::ShowsStart(box));
        EXPECT_EQ(differenceFromItsStart(box), "") << "the screen shows the box scrolled";
    }
}

// The user's road to the printer with the mouse: a student in every card,
// the long name of the second card clicked into and scrolled to its end
// (End), then "CETAK" clicked, which takes the focus from the name to the
// button. (The long name stands on the right card: the page keeps the
// clipped end of a name as text, which pdftotext would read into the box
// to its right.)
// The page shows every box from its start and no text cursor: each printed
// box is, dot for dot, the box of the same sheet printed before with no box
// focused. The print leaves the cards as the user gave them and the focus
// on "CETAK", where the click put it: a key typed after it reaches no card.
TEST_F(CardSheetRealX, CetakClickedFromAScrolledNamePrintsNoCursorAndTheNextKeyReachesNoCard) {
    db().exec(QStringLiteral("INSERT INTO Siswa (Kode, Nama, Kelas) VALUES ('3001', ?, ?)"), {kLongName, kLongClass});
    open();
    ASSERT_TRUE(RealX::show(sheet));
    const QStringList codes{QStringLiteral("SIS0001"), QStringLiteral("3001"), QStringLiteral("12A"),
                            QStringLiteral("sis0002")};
    for (int n = 1; n <= 4; ++n) {
        ASSERT_TRUE(RealX::click(kode(n)));
        EXPECT_EVENTUALLY_TRUE(kode(n)->hasFocus());
        ASSERT_TRUE(RealX::type(codes[n - 1]));
    }
    std::vector<QLineEdit*> boxes;
    for (int n = 1; n <= 4; ++n)
        for (const QString& box : {QStringLiteral("TxtKode%1"), QStringLiteral("TxtNama%1"), QStringLiteral("TxtAlamat%1")})
            boxes.push_back(child<QLineEdit>(box.arg(n)));
    auto cards = [&] {
        QStringList texts;
        for (QLineEdit* box : boxes) texts << box->objectName() + QLatin1Char('=') + box->text();
        return texts;
    };
    EXPECT_EVENTUALLY_EQ(nama(4), QStringLiteral("Budi"));
    const QStringList given = cards();
    for (QLineEdit* box : boxes) {
        ASSERT_FALSE(box->text().isEmpty()) << qPrintable(box->objectName());
    }

    // The same sheet printed with no box focused.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QApplication::focusWidget()->clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    const QString unfocused = file(QStringLiteral("unfocused.pdf"));
    Printer::printToPdf(unfocused);
    child<QPushButton>(QStringLiteral("CmdCetak"))->click();
    ASSERT_TRUE(messages.shown().empty());

    auto* namaBox = child<QLineEdit>(QStringLiteral("TxtNama2"));
    ASSERT_TRUE(RealX::click(namaBox));
    EXPECT_EVENTUALLY_TRUE(namaBox->hasFocus());
    ASSERT_TRUE(RealX::key(QStringLiteral("End")));
    EXPECT_EVENTUALLY_EQ(namaBox->cursorPosition(), kLongName.size());
    ASSERT_TRUE(Looks::Overflows(namaBox));
    ASSERT_NE(differenceFromItsStart(namaBox), "") << "the screen shows the name box scrolled to its end";

    const QString pdf = file(QStringLiteral("card.pdf"));
    Printer::printToPdf(pdf);
    auto* cetak = child<QPushButton>(QStringLiteral("CmdCetak"));
    ASSERT_TRUE(RealX::click(cetak));
    EXPECT_EVENTUALLY_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(messages.shown().empty());
    // The focus the click gave "CETAK" is given back to it after the print.
    EXPECT_EVENTUALLY_TRUE(cetak->isVisible() && cetak->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), cetak);

    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext reads no words from the printed sheet";
    // Two dots a pixel: the thinnest text cursor is two dots wide on the page.
    constexpr int dpi = 192;
    const QImage page = PdfPage(pdf, dpi), expected = PdfPage(unfocused, dpi);
    ASSERT_FALSE(page.isNull());
    ASSERT_EQ(page.size(), expected.size());
    for (QLineEdit* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(PrintedFromStart(words, box, sheet));
        const QRect printed(box->mapTo(sheet, QPoint(0, 0)) * dpi / 96, box->size() * dpi / 96);
        EXPECT_EQ(Looks::FirstDifference(page.copy(printed), expected.copy(printed)), "")
            << "the box printed otherwise than with no box focused: a text cursor";
    }

    // The next key the user types.
    ASSERT_TRUE(RealX::type(QStringLiteral("x")));
    EXPECT_EQ(cards(), given);
}
