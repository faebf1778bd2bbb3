#include "families/ExcelImportForm.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/ImportWorkbook.h"
#include "core/MainHost.h"
#include "core/RecordServices.h"
#include "core/RefusalText.h"
#include "core/Schema.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "families/ListExport.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
// The list's default column width.
constexpr int kDefaultColumnWidth = 1440;
// The refused rows the closing message names.
constexpr int kNamedRefusals = 10;

// A label of the design, sized to its text, in a colour of its own.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, const QFont& font,
              const char* colour) {
    QLabel* l = PlainLabel(text, parent, QLatin1String(name));
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(QLatin1String(colour)));
    l->move(Units::px(left), Units::px(top));
    l->adjustSize();
    return l;
}

CandyButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                    int height) {
    CandyButton* b = FormKit::Button(parent, QLatin1String(name), caption);
    b->setFont(DesignFont(QStringLiteral("Tahoma"), 9));
    PlaceTwips(b, left, top, width, height);
    return b;
}
}  // namespace

ExcelImportForm::ExcelImportForm(ExcelImportDescription description, QWidget* parent)
    : QWidget(parent), d_(std::move(description)) {
    setObjectName(QStringLiteral("ExcelImportForm"));
    setWindowTitle(d_.title);

    const char* blue = "rgb(0, 0, 255)";
    TxtJudul = label(this, "TxtJudul", QString(), 8640, 240, DesignFont(QStringLiteral("Arial Black"), 14.5, true),
                     "rgb(192, 0, 0)");
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: red;"));
        PlaceTwips(line, 8640, i == 0 ? 240 : 600, 2880, 15);
    }

    const QFont info = DesignFont(QStringLiteral("Verdana"), 8.5);
    const struct {
        const char* name;
        const char* text;
        int top;
    } steps[] = {
        {"Label4", "PROSES IMPORT DATA EXCEL:", 840},
        {"Label6", "1. Buat dan simpanlah template file Excel untuk di copy paste data anda dengan format *.xls", 1080},
        {"Label7", "2. Buka file excel anda yang sudah ada data yang akan diimport", 1320},
        {"Label8", "3. Pilih Sheet yang berisi data anda", 1560},
        {"Label9", "4. Pastikan semua data berada pada field atau urutan yang benar", 1800},
        {"Label10", "5. Klik Proses untuk memulai Import data.", 2040},
    };
    for (const auto& st : steps) label(this, st.name, QString::fromUtf8(st.text), 8640, st.top, info, blue);

    const QFont digit = DesignFont(QStringLiteral("Arial Black"), 22, true);
    const struct {
        const char* name;
        const char* text;
        int top;
    } digits[] = {{"Label5", "1", 195}, {"Label1", "2", 960}, {"Label2", "3", 1560}, {"Label3", "4", 2280}, {"Txt4", "5", 2880}};
    for (const auto& dg : digits) label(this, dg.name, QString::fromUtf8(dg.text), 240, dg.top, digit, blue);
    Txt4 = findChild<QLabel*>(QStringLiteral("Txt4"));

    CmdTemplate = button(this, "CmdTemplate", QStringLiteral("Buat Template"), 720, 360, 1575, 375);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    PlaceTwips(Frame1, 720, 960, 5205, 615);
    txtExcelFile = new QLineEdit(Frame1);
    txtExcelFile->setObjectName(QStringLiteral("txtExcelFile"));
    PlaceTwips(txtExcelFile, 120, 120, 2715, 405);
    CmdCari = button(Frame1, "CmdCari", QStringLiteral("Cari File Excel (*.xls)"), 2880, 120, 2175, 375);

    cmdNext = button(this, "cmdNext", QStringLiteral("Next >"), 4200, 1560, 645, 345);
    cmdNext->hide();

    cmbSheets = new QComboBox(this);
    cmbSheets->setObjectName(QStringLiteral("cmbSheets"));
    cmbSheets->setEditable(false);
    PlaceTwips(cmbSheets, 720, 1680, 5235, 480);

    LV1 = new ReportList(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    PlaceTwips(LV1, 720, 2325, 10095, 330);
    LV1->addColumn(QStringLiteral("NO"), kDefaultColumnWidth);

    CmdProses = button(this, "CmdProses", QStringLiteral("------ PROSES --->>"), 720, 3000, 2415, 375);

    TxtMode = FormKit::Combo(this, QStringLiteral("TxtMode"));
    BoxFill::Refill(TxtMode,
                         {QStringLiteral("NORMAL"), QStringLiteral("UPDATE COLOM 1 BASED"), QStringLiteral("UPDATE COLOM 2 BASED")},
                         QStringLiteral("normal"));
    PlaceTwips(TxtMode, 3720, 3000, 2655, 315);

    CmdKeluar = button(this, "CmdKeluar", QStringLiteral("Keluar"), 6000, 3360, 1095, 375);

    ProgressImport = new QProgressBar(this);
    ProgressImport->setObjectName(QStringLiteral("ProgressImport"));
    PlaceTwips(ProgressImport, 6495, 3000, 2400, 315);
    ProgressImport->hide();

    connect(CmdTemplate, &QPushButton::clicked, this, [this] { TEMPLATE(); });
    connect(CmdCari, &QPushButton::clicked, this, [this] { CmdCari_Click(); });
    connect(txtExcelFile, &QLineEdit::textEdited, this, [this] { txtExcelFile_Change(); });
    connect(txtExcelFile, &QLineEdit::returnPressed, this, [this] { txtExcelFile_Confirm(); });
    txtExcelFile->installEventFilter(this);
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmbSheets, &QComboBox::activated, this, [this] { ShowExcelFields(); });
    connect(CmdProses, &QPushButton::clicked, this, [this] { IMPORT(); });
    connect(CmdKeluar, &QPushButton::clicked, this, [this] { CmdKeluar_Click(); });

    Form_Load();
}

ExcelImportForm::~ExcelImportForm() = default;

void ExcelImportForm::Form_Load() {
    TxtJudul->setText(Vb::UCase(d_.title));
    TxtJudul->adjustSize();

    // The look of the main window's ribbon: its colour, and its picture drawn
    // by paintEvent.
    const QColor back = MainHost::ribbonBackColor();
    if (back.isValid()) SetBackColor(this, back);

    OpenConnection();
    Header();

    for (CandyButton* b : {CmdTemplate, CmdCari, CmdProses, CmdKeluar}) b->setColorButtonUp(BaseColor());
}

void ExcelImportForm::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    const QPixmap picture = MainHost::ribbonBackground();
    if (!picture.isNull()) QPainter(this).drawPixmap(0, 0, picture);
}

void ExcelImportForm::Header() {
    for (const QString& c : d_.columns) LV1->addColumn(c, kDefaultColumnWidth);
}

void ExcelImportForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int W = Units::twips(frameGeometry().width());
    const int H = Units::twips(frameGeometry().height());
    // Each rule by itself; a value that comes out negative is not applied.
    if (H - 3500 >= 0) LV1->resize(LV1->width(), Units::px(H - 3500));
    if (W - 1100 >= 0) LV1->resize(Units::px(W - 1100), LV1->height());
    if (H - 1000 >= 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{CmdKeluar, CmdProses, TxtMode, ProgressImport})
            FormKit::MoveTop(w, H - 1000);
    }
    if (W - 1600 >= 0) FormKit::MoveLeft(CmdKeluar, W - 1600);
    if (H - 1100 >= 0) FormKit::MoveTop(Txt4, H - 1100);
}

void ExcelImportForm::closeEvent(QCloseEvent* e) {
    if (busy_) {
        e->ignore();  // a read or a run ends first; an import's rows are committed as it goes
        return;
    }
    QWidget::closeEvent(e);
}

void ExcelImportForm::TEMPLATE() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListExport::Workbook wb;
    wb.name = QStringLiteral("Template") + d_.table;
    wb.captions = d_.columns;
    ListExport::ExportWorkbook(wb);
    QApplication::restoreOverrideCursor();
}

void ExcelImportForm::CmdCari_Click() {
    cdialog.title.clear();
    cdialog.initialDir.clear();
    cdialog.filter = QStringLiteral("Excel file|*.xls;*.xlsx");
    if (!cdialog.showOpen(this)) {
        // A cancel keeps the chosen workbook, its sheets and the preview; a
        // path typed before the choice is opened as it stands.
        if (Vb::Trim(txtExcelFile->text()).isEmpty())
            MessageBox::show(QStringLiteral("Please specify Excel source file"), MessageBox::Buttons::Ok,
                             MessageBox::Icon::None, QStringLiteral("Error occured"));
        else if (pathEdited_)
            cmdNext_Click();
        return;
    }
    BoxFill::Fill(txtExcelFile, cdialog.fileName);
    cmdNext_Click();
}

void ExcelImportForm::cmdNext_Click() {
    pathEdited_ = false;
    if (Vb::Trim(txtExcelFile->text()).isEmpty()) {
        MessageBox::show(QStringLiteral("Please specify Excel source file"), MessageBox::Buttons::Ok,
                         MessageBox::Icon::None, QStringLiteral("Error occured"));
        return;
    }
    ExcelFilePath = txtExcelFile->text();
    // The earlier workbook goes with its sheets and the preview of its rows:
    // what PROSES imports always comes from the file and sheet on screen.
    letGoOfWorkbook();
    // The workbook is opened aside (an .xls by its reader process, an .xlsx
    // with its shared strings), then becomes ExcelConnection here.
    std::unique_ptr<SheetReader::Workbook> book;
    QString why;
    const QString path = ExcelFilePath;
    if (!runAside([&](const SheetReader::ReadRequest&) { book = SheetReader::open(path, &why); })) return;
    book_ = std::move(book);
    if (book_) ExcelConnection = book_;
    ListExcelSheets(why);
}

void ExcelImportForm::txtExcelFile_Change() {
    // What the box shows is what is read: the workbook chosen before goes
    // with its sheets and the preview of its rows at the first key, so that
    // PROSES can no longer import them.
    pathEdited_ = true;
    if (book_ || cmbSheets->count() > 0 || LV1->rowCount() > 0) letGoOfWorkbook();
}

void ExcelImportForm::txtExcelFile_Confirm() {
    if (busy_) {
        confirmAfterWork_ = true;  // once the read or the run has ended
        return;
    }
    if (!pathEdited_ && book_) return;  // the path shown is open already
    cmdNext_Click();
}

void ExcelImportForm::confirmLater() {
    // After the focus has moved or the work has ended, not inside either.
    QMetaObject::invokeMethod(
        this, [this] { if (isVisible() && pathEdited_) txtExcelFile_Confirm(); }, Qt::QueuedConnection);
}

bool ExcelImportForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == txtExcelFile && e->type() == QEvent::FocusOut && pathEdited_) {
        // Leaving the box confirms what was typed. A popup or another window
        // taking the focus for a while does not, nor does a click on "Cari
        // File Excel" (its choice takes the place of the typed path) or on
        // "Keluar".
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        const QWidget* next = QApplication::focusWidget();
        const bool clickedAway = why == Qt::MouseFocusReason && (next == CmdCari || next == CmdKeluar);
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason && !clickedAway) confirmLater();
    }
    return QWidget::eventFilter(watched, e);
}

void ExcelImportForm::letGoOfWorkbook() {
    if (book_ && ExcelConnection == book_) ExcelConnection.reset();
    book_.reset();
    cmbSheets->clear();
    LV1->clear();
    headerRow_ = 1;
}

void ExcelImportForm::ListExcelSheets(const QString& why) {
    // The chosen workbook's sheets replace those of an earlier choice.
    cmbSheets->clear();
    if (!book_) {
        QString text = QStringLiteral("File ini tidak dapat dibuka sebagai workbook Excel:") + kCrLf + ExcelFilePath;
        if (!why.isEmpty()) text += kCrLf + why;
        MessageBox::show(text, MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    setCursor(Qt::WaitCursor);
    const QStringList names = book_->sheetNames();
    cmbSheets->addItems(names);
    cmbSheets->setCurrentIndex(-1);
    unsetCursor();
    if (names.isEmpty())
        MessageBox::show(QStringLiteral("Workbook ini tidak berisi sheet:") + kCrLf + ExcelFilePath,
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
}

void ExcelImportForm::ShowExcelFields() {
    if (busy_) return;
    const QString name = cmbSheets->currentText();
    TextTable preview;
    bool read = false;
    bool headed = false;
    int headerRow = 1;
    QString error;
    const ExcelImportDescription d = d_;  // the reading thread's own copy
    const std::shared_ptr<SheetReader::Workbook> book = book_;  // the workbook whose sheets are listed
    // Only the import's columns are kept; the sheet is read aside while the
    // window paints and the bar moves, and its rows go into the preview's
    // compact table one by one.
    const bool finished = runAside([&](const SheetReader::ReadRequest& progress) {
        SheetReader::ReadRequest request = progress;
        request.columns = d.columns;
        std::vector<QStringList> rows;
        {
            SheetReader::Sheet sheet;
            read = OpenExcelRecordset(book, name, &sheet, &error, request);
            if (read) headed = ExcelImport::PreviewRows(d, sheet, &rows);
            if (sheet.headerRow > 0) headerRow = sheet.headerRow;
        }  // the rows now hold their cells alone
        preview.columns = d.columns;
        for (QStringList& r : rows) {
            for (int c = 0; c < d.columns.size(); ++c) preview.append(c < r.size() ? QStringView(r[c]) : QStringView());
            r = QStringList();
        }
    });
    if (!finished) return;
    if (!read) {
        LV1->clear();
        MessageBox::show(QStringLiteral("Sheet \"%1\" tidak dapat dibaca.").arg(name) + kCrLf + error,
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    if (!headed) {
        LV1->clear();
        MessageBox::show(QStringLiteral("Sheet \"%1\" tidak memiliki baris judul kolom.").arg(name) + kCrLf +
                             QStringLiteral("Baris pertama harus berisi nama kolom: ") + d_.columns.join(QStringLiteral(", ")),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    // The running number, then the cells.
    std::vector<ReportColumnSource> sources{ReportColumnSource::RunningNumber()};
    for (int c = 0; c < d_.columns.size(); ++c) sources.push_back({c, nullptr, false});
    LV1->setRows(std::move(preview), std::move(sources));
    headerRow_ = headerRow;
}

bool ExcelImportForm::runAside(const std::function<void(const SheetReader::ReadRequest&)>& work) {
    if (busy_) return false;
    busy_ = true;
    ProgressImport->setRange(0, 1000);
    ProgressImport->setValue(0);
    setWorking(true);
    std::atomic<int> permille{0};
    SheetReader::ReadRequest progress;
    progress.progress = [&permille](int p) { permille.store(p, std::memory_order_relaxed); };
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    connect(&tick, &QTimer::timeout, ProgressImport, [this, &permille] { ProgressImport->setValue(permille.load()); });
    tick.start();
    std::thread worker([&] {
        try {
            work(progress);
        } catch (...) {
            // the readers report their own failures; nothing may leave the thread
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QPointer<ExcelImportForm> self(this);
    loop.exec();
    worker.join();
    if (!self) return false;
    setWorking(false);
    busy_ = false;
    return true;
}

void ExcelImportForm::setWorking(bool on) {
    // A disabled control hands its focus on; the control that started the
    // work (the sheet box after a pick, the button pressed) takes it back
    // when the work ends, as if it had never been disabled.
    if (on) {
        QWidget* focused = QApplication::focusWidget();
        focusBeforeWork_ = focused && isAncestorOf(focused) ? focused : nullptr;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{CmdTemplate, CmdCari, txtExcelFile, cmbSheets, CmdProses, TxtMode, CmdKeluar})
        w->setEnabled(!on);
    ProgressImport->setVisible(on);
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
    if (!on && focusBeforeWork_) {
        focusBeforeWork_->setFocus(Qt::OtherFocusReason);
        focusBeforeWork_ = nullptr;
    }
    if (!on && confirmAfterWork_) {
        confirmAfterWork_ = false;
        confirmLater();
    }
}

void ExcelImportForm::IMPORT() {
    if (busy_) return;
    const std::optional<ExcelImport::Mode> mode = ExcelImport::ParseMode(TxtMode->currentText());
    if (!mode) {
        MessageBox::show(QStringLiteral("Mode import \"%1\" tidak dikenal, tidak ada data yang diimport.").arg(TxtMode->currentText()) +
                             kCrLf + QStringLiteral("Pilih NORMAL, UPDATE COLOM 1 BASED atau UPDATE COLOM 2 BASED."),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Status Import"));
        return;
    }
    if (MessageBox::show(QStringLiteral("Apakah anda yakin akan melakukan proses import data ?  "), MessageBox::Buttons::YesNo,
                         MessageBox::Icon::Question, QStringLiteral("Konfirmasi"), MessageBox::Answer::No,
                         this) != MessageBox::Answer::Yes)
        return;

    busy_ = true;
    std::vector<QStringList> rows;  // the preview as it stands now, without its running number
    std::vector<int> sheetRows;     // the number of each row in its sheet
    int emptyRows = 0;
    const int shown = LV1->rowCount();
    rows.reserve(static_cast<size_t>(shown));
    sheetRows.reserve(static_cast<size_t>(shown));
    for (int r = 0; r < shown; ++r) {
        QStringList cells;
        cells.reserve(d_.columns.size());
        bool content = false;
        for (int c = 1; c <= d_.columns.size(); ++c) {
            cells << LV1->text(r, c);
            content = content || !Vb::Trim(cells.back()).isEmpty();
        }
        // An empty sheet row has nothing to store: passed over, not refused.
        if (!content) {
            ++emptyRows;
            continue;
        }
        rows.push_back(std::move(cells));
        sheetRows.push_back(headerRow_ + 1 + r);
    }
    ProgressImport->setRange(0, static_cast<int>(rows.size()));
    ProgressImport->setValue(0);
    setWorking(true);
    QPointer<ExcelImportForm> self(this);
    const ExcelImport::Result r = ExcelImport::ImportRows(d_, *mode, rows, [self](int done, int) {
        if (!self) return;
        self->ProgressImport->setValue(done);
        // Repaint and take input; the controls that start work are disabled
        // and `busy_` keeps the import from starting again.
        QCoreApplication::processEvents();
    });
    if (!self) return;
    setWorking(false);
    busy_ = false;
    if (r.notRun) {
        MessageBox::show(QStringLiteral("Import tidak dijalankan: proses lain sedang menulis ke database.") + kCrLf +
                             QStringLiteral("Tidak ada data yang diimport. Coba lagi setelah proses itu selesai."),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Status Import"));
        return;
    }
    MessageBox::show(closingText(r, rows, sheetRows, emptyRows), MessageBox::Buttons::Ok,
                     r.stoppedBy != Refusal::None ? MessageBox::Icon::Warning : MessageBox::Icon::Information,
                     QStringLiteral("Status Import"));
}

QString ExcelImportForm::closingText(const ExcelImport::Result& r, const std::vector<QStringList>& rows,
                                     const std::vector<int>& sheetRows, int emptyRows) const {
    const QString& key = d_.columns.value(d_.keyColumnByCode);
    const auto sheetRow = [&](int index) {
        return index >= 0 && index < static_cast<int>(sheetRows.size()) ? sheetRows[static_cast<size_t>(index)] : 0;
    };
    // Why a row was refused, in the words the person who mends the sheet needs.
    const auto reason = [&](const ExcelImport::RefusedRow& refused) -> QString {
        switch (refused.why) {
        case Refusal::DuplicateKey: {
            const QString value = Vb::Trim(rows[static_cast<size_t>(refused.index)].value(d_.keyColumnByCode));
            const QString shown = value.size() > 40 ? value.left(40) + QStringLiteral("...") : value;
            return QStringLiteral("%1 \"%2\" sudah dipakai data lain").arg(key, shown);
        }
        case Refusal::TooLong: {
            QString text = RefusalText(Refusal::TooLong);
            if (!refused.tooLong.isEmpty())
                text += QStringLiteral(": %1 lebih dari %2 karakter")
                            .arg(refused.tooLong.join(QStringLiteral(", ")))
                            .arg(kTextColumnChars);
            return text;
        }
        case Refusal::MissingValue: return QStringLiteral("%1 kosong: data baru memerlukan %1").arg(key);
        case Refusal::NotAllowed:
            return refused.change ? QStringLiteral("anda tidak berhak mengubah data yang sudah ada")
                                  : QStringLiteral("anda tidak berhak menambah data baru");
        default: return QStringLiteral("data tidak dapat disimpan");
        }
    };

    // Each row counted once: stored, refused, left unwritten by a stop, or empty.
    const int refusedRows = static_cast<int>(r.refusedRows.size());
    QString counts = QStringLiteral("%1 baris tersimpan, %2 baris ditolak").arg(r.stored).arg(refusedRows);
    if (r.unwritten > 0) counts += QStringLiteral(", %1 baris tidak tersimpan karena import berhenti").arg(r.unwritten);
    if (emptyRows > 0) counts += QStringLiteral(", %1 baris kosong dilewati").arg(emptyRows);
    QString text = QStringLiteral("Import sudah dilakukan    ") + kCrLf + counts + QLatin1Char('.');
    if (r.stoppedBy != Refusal::None) {
        QString why = RefusalText(r.stoppedBy);
        if (why.isEmpty()) why = QStringLiteral("database tidak dapat ditulis");
        text += kCrLf + (r.unwritten > 0
                             ? QStringLiteral("Import berhenti di baris %1: %2.").arg(sheetRow(r.firstUnwritten)).arg(why)
                             : QStringLiteral("Import berhenti: %1.").arg(why));
    }
    if (refusedRows > 0) {
        text += kCrLf + QStringLiteral("Baris yang ditolak (nomor baris di sheet):");
        for (int i = 0; i < refusedRows && i < kNamedRefusals; ++i) {
            const ExcelImport::RefusedRow& refused = r.refusedRows[static_cast<size_t>(i)];
            text += kCrLf + QStringLiteral("baris %1: %2").arg(sheetRow(refused.index)).arg(reason(refused));
        }
        if (refusedRows > kNamedRefusals)
            text += kCrLf + QStringLiteral("... dan %1 baris lain yang ditolak.").arg(refusedRows - kNamedRefusals);
    }
    return text;
}

void ExcelImportForm::CmdKeluar_Click() {
    if (busy_) return;
    MainHost::showHome();
    close();
    deleteLater();
}
