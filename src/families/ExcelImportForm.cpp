#include "families/ExcelImportForm.h"

#include "core/Connection.h"
#include "core/Files.h"
#include "core/Globals.h"
#include "core/MainHost.h"
#include "families/ListExport.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"

#include <sqlcipher/sqlite3.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

// ---------------------------------------------------------------------------
// The import service

namespace ExcelImport {

namespace {
// Rows written in one transaction before it is committed and the window gets
// a moment to repaint: each row stays whole or absent, and other stations
// wait at most this long for the file.
constexpr qint64 kBatchMillis = 100;

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

bool plainNames(const ExcelImportDescription& d) {
    if (!isPlainIdentifier(d.table) || d.columns.isEmpty()) return false;
    for (const QString& c : d.columns)
        if (!isPlainIdentifier(c)) return false;
    return d.keyColumnByCode >= 0 && d.keyColumnByCode < d.columns.size() && d.keyColumnByName >= 0 &&
           d.keyColumnByName < d.columns.size();
}

// One row: find the first stored row with the key, then change it or add a
// new one in one statement. True when the table took the row.
bool importRow(const Database& db, const ExcelImportDescription& d, int keyIndex, const QStringList& row) {
    QStringList cells;
    cells.reserve(d.columns.size());
    for (int c = 0; c < d.columns.size(); ++c) cells << (c < row.size() ? Vb::Trim(row[c]) : QString());

    QVariant rowid;
    const QString& key = cells[keyIndex];
    if (!key.isEmpty()) {
        const RecordSet rs = db.query(QStringLiteral("SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1")
                                          .arg(quoted(d.table), quoted(d.columns[keyIndex])),
                                      {key});
        if (!rs.ok) return false;
        if (!rs.empty()) rowid = rs.rows.front().front();
    }

    QStringList names;
    QVariantList values;
    for (int c = 0; c < cells.size(); ++c) {
        if (cells[c].isEmpty()) continue;  // an empty cell leaves its column as it is
        names << quoted(d.columns[c]);
        values << cells[c];
    }
    if (names.isEmpty()) return false;

    ExecResult r;
    if (rowid.isValid()) {
        r = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ?")
                        .arg(quoted(d.table), names.join(QStringLiteral(" = ?, "))),
                    values << rowid);
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
        r = db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoted(d.table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values);
    }
    return r.ok() && r.changes == 1;
}
}  // namespace

std::optional<Mode> ParseMode(const QString& text) {
    const QString m = Vb::Trim(text);
    if (m.compare(QLatin1String("NORMAL"), Qt::CaseInsensitive) == 0) return Mode::Normal;
    if (m.compare(QLatin1String("UPDATE COLOM 1 BASED"), Qt::CaseInsensitive) == 0) return Mode::UpdateColumn1;
    if (m.compare(QLatin1String("UPDATE COLOM 2 BASED"), Qt::CaseInsensitive) == 0) return Mode::UpdateColumn2;
    return std::nullopt;
}

bool PreviewRows(const ExcelImportDescription& d, const SheetReader::Sheet& sheet, std::vector<QStringList>* rows) {
    rows->clear();
    std::vector<int> index;
    bool any = false;
    for (const QString& c : d.columns) {
        index.push_back(sheet.column(c));
        any = any || index.back() >= 0;
    }
    if (!any) return false;
    rows->reserve(sheet.rows.size());
    for (const QStringList& r : sheet.rows) {
        QStringList cells;
        bool content = false;
        for (int i : index) {
            cells << (i >= 0 && i < r.size() ? r[i] : QString());
            content = content || !Vb::Trim(cells.back()).isEmpty();
        }
        if (content) rows->push_back(std::move(cells));
    }
    return true;
}

Result ImportRows(const ExcelImportDescription& d, Mode mode, const std::vector<QStringList>& rows,
                  const Progress& progress) {
    Result result;
    const int total = static_cast<int>(rows.size());
    const std::shared_ptr<Database> keep = MainConnection;
    if (!keep || !plainNames(d)) {
        result.refused = total;
        return result;
    }
    const Database& db = *keep;
    const int keyIndex = mode == Mode::UpdateColumn2 ? d.keyColumnByName : d.keyColumnByCode;

    std::optional<Transaction> tx;
    int pending = 0;  // rows written in the open transaction
    QElapsedTimer batch;
    for (int i = 0; i < total; ++i) {
        if (!tx) {
            tx.emplace(db);
            batch.start();
        }
        const bool ok = importRow(db, d, keyIndex, rows[static_cast<size_t>(i)]);
        if (!ok) {
            ++result.refused;
        } else if (tx->begun()) {
            ++pending;
        } else {
            ++result.stored;  // no transaction could be had: the row was committed by itself
        }
        if (tx->begun() && sqlite3_get_autocommit(db.handle())) {
            // The engine ended the transaction on a hard error: its rows are gone.
            result.refused += pending;
            pending = 0;
            tx.reset();
        }
        if (tx && (batch.elapsed() >= kBatchMillis || i == total - 1)) {
            if (!tx->begun() || tx->commit()) result.stored += pending;
            else result.refused += pending;
            pending = 0;
            tx.reset();
            if (progress) progress(i + 1, total);
        }
    }
    if (tx) {  // the last row ended a lost transaction
        if (tx->begun() && tx->commit()) result.stored += pending;
        else result.refused += pending;
    }
    return result;
}

}  // namespace ExcelImport

// ---------------------------------------------------------------------------
// The window

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QColor kBlue(0, 0, 255);
// The list's default column width.
constexpr int kDefaultColumnWidth = 1440;

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, const QFont& font,
              const QColor& colour) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->move(Units::px(left), Units::px(top));
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(QFont(QStringLiteral("Tahoma"), 9));
    b->setGeometry(Units::px(left), Units::px(top), Units::px(width), Units::px(height));
    return b;
}

QFrame* redLine(QWidget* parent, const char* name, int left, int top, int right) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    f->setPalette(p);
    f->setGeometry(Units::px(left), Units::px(top), Units::px(right - left), 1);
    return f;
}

void setButtonColour(QPushButton* b, const QColor& c) {
    QPalette p = b->palette();
    p.setColor(QPalette::Button, c);
    b->setPalette(p);
}
}  // namespace

ExcelImportForm::ExcelImportForm(ExcelImportDescription description, QWidget* parent)
    : QWidget(parent), d_(std::move(description)) {
    setObjectName(QStringLiteral("ExcelImportForm"));
    setWindowTitle(d_.title);

    QFont title(QStringLiteral("Arial Black"));
    title.setPointSizeF(14.5);
    title.setBold(true);
    TxtJudul = label(this, "TxtJudul", QString(), 8640, 240, title, QColor(192, 0, 0));
    Line1 = redLine(this, "Line1", 8640, 240, 11520);
    Line2 = redLine(this, "Line2", 8640, 600, 11520);

    QFont info(QStringLiteral("Verdana"));
    info.setPointSizeF(8.5);
    label(this, "Label4", QStringLiteral("PROSES IMPORT DATA EXCEL:"), 8640, 840, info, kBlue);
    label(this, "Label6",
          QStringLiteral("1. Buat dan simpanlah template file Excel untuk di copy paste data anda dengan format *.xls"),
          8640, 1080, info, kBlue);
    label(this, "Label7", QStringLiteral("2. Buka file excel anda yang sudah ada data yang akan diimport"), 8640, 1320,
          info, kBlue);
    label(this, "Label8", QStringLiteral("3. Pilih Sheet yang berisi data anda"), 8640, 1560, info, kBlue);
    label(this, "Label9", QStringLiteral("4. Pastikan semua data berada pada field atau urutan yang benar"), 8640, 1800,
          info, kBlue);
    label(this, "Label10", QStringLiteral("5. Klik Proses untuk memulai Import data."), 8640, 2040, info, kBlue);

    QFont digit(QStringLiteral("Arial Black"), 22);
    digit.setBold(true);
    label(this, "Label5", QStringLiteral("1"), 240, 195, digit, kBlue);
    label(this, "Label1", QStringLiteral("2"), 240, 960, digit, kBlue);
    label(this, "Label2", QStringLiteral("3"), 240, 1560, digit, kBlue);
    label(this, "Label3", QStringLiteral("4"), 240, 2280, digit, kBlue);
    Txt4 = label(this, "Txt4", QStringLiteral("5"), 240, 2880, digit, kBlue);

    CmdTemplate = button(this, "CmdTemplate", QStringLiteral("Buat Template"), 720, 360, 1575, 375);

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(Units::px(720), Units::px(960), Units::px(5205), Units::px(615));
    txtExcelFile = new QLineEdit(Frame1);
    txtExcelFile->setObjectName(QStringLiteral("txtExcelFile"));
    txtExcelFile->setGeometry(Units::px(120), Units::px(120), Units::px(2715), Units::px(405));
    CmdCari = button(Frame1, "CmdCari", QStringLiteral("Cari File Excel (*.xls)"), 2880, 120, 2175, 375);

    cmdNext = button(this, "cmdNext", QStringLiteral("Next >"), 4200, 1560, 645, 345);
    cmdNext->hide();

    cmbSheets = new QComboBox(this);
    cmbSheets->setObjectName(QStringLiteral("cmbSheets"));
    cmbSheets->setEditable(false);
    cmbSheets->setGeometry(Units::px(720), Units::px(1680), Units::px(5235), Units::px(480));

    LV1 = new ReportList(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setGeometry(Units::px(720), Units::px(2325), Units::px(10095), Units::px(330));
    LV1->addColumn(QStringLiteral("NO"), kDefaultColumnWidth);

    CmdProses = button(this, "CmdProses", QStringLiteral("------ PROSES --->>"), 720, 3000, 2415, 375);

    TxtMode = new QComboBox(this);
    TxtMode->setObjectName(QStringLiteral("TxtMode"));
    TxtMode->setEditable(true);
    TxtMode->addItems({QStringLiteral("NORMAL"), QStringLiteral("UPDATE COLOM 1 BASED"), QStringLiteral("UPDATE COLOM 2 BASED")});
    TxtMode->setEditText(QStringLiteral("normal"));
    TxtMode->setGeometry(Units::px(3720), Units::px(3000), Units::px(2655), Units::px(315));

    CmdKeluar = button(this, "CmdKeluar", QStringLiteral("Keluar"), 6000, 3360, 1095, 375);

    ProgressImport = new QProgressBar(this);
    ProgressImport->setObjectName(QStringLiteral("ProgressImport"));
    ProgressImport->setGeometry(Units::px(6495), Units::px(3000), Units::px(2400), Units::px(315));
    ProgressImport->hide();

    connect(CmdTemplate, &QPushButton::clicked, this, [this] { TEMPLATE(); });
    connect(CmdCari, &QPushButton::clicked, this, [this] { CmdCari_Click(); });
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

    const QPixmap picture = MainHost::ribbonBackground();
    const QColor back = MainHost::ribbonBackColor();
    QPalette p = palette();
    if (back.isValid()) p.setColor(QPalette::Window, back);
    if (!picture.isNull()) p.setBrush(QPalette::Window, QBrush(picture));
    setPalette(p);
    setAutoFillBackground(true);

    OpenConnection();
    Header();

    const QColor face = Units::bgr(BaseFormColor);
    if (face.isValid())
        for (QPushButton* b : {CmdTemplate, CmdCari, CmdProses, CmdKeluar}) setButtonColour(b, face);
}

void ExcelImportForm::Header() {
    for (const QString& c : d_.columns) LV1->addColumn(c, kDefaultColumnWidth);
}

void ExcelImportForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int W = Units::twips(frameGeometry().width());
    const int H = Units::twips(frameGeometry().height());
    // A value that comes out negative is not applied.
    if (H - 3500 >= 0) LV1->resize(LV1->width(), Units::px(H - 3500));
    if (W - 1100 >= 0) LV1->resize(Units::px(W - 1100), LV1->height());
    if (H - 1000 >= 0) {
        CmdKeluar->move(CmdKeluar->x(), Units::px(H - 1000));
        CmdProses->move(CmdProses->x(), Units::px(H - 1000));
        TxtMode->move(TxtMode->x(), CmdKeluar->y());
        ProgressImport->move(ProgressImport->x(), CmdKeluar->y());
    }
    if (W - 1600 >= 0) CmdKeluar->move(Units::px(W - 1600), CmdKeluar->y());
    if (H - 1100 >= 0) Txt4->move(Txt4->x(), Units::px(H - 1100));
}

void ExcelImportForm::closeEvent(QCloseEvent* e) {
    if (importing_) {
        e->ignore();  // the run ends first; its rows are committed as it goes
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
        // A cancel keeps the chosen workbook, its sheets and the preview.
        if (Vb::Trim(txtExcelFile->text()).isEmpty())
            MessageBox::show(QStringLiteral("Please specify Excel source file"), MessageBox::Buttons::Ok,
                             MessageBox::Icon::None, QStringLiteral("Error occured"));
        return;
    }
    txtExcelFile->setText(cdialog.fileName);
    cmdNext_Click();
}

void ExcelImportForm::cmdNext_Click() {
    if (Vb::Trim(txtExcelFile->text()).isEmpty()) {
        MessageBox::show(QStringLiteral("Please specify Excel source file"), MessageBox::Buttons::Ok,
                         MessageBox::Icon::None, QStringLiteral("Error occured"));
        return;
    }
    ExcelFilePath = txtExcelFile->text();
    OpenExcelConnection(ExcelFilePath);
    ListExcelSheets();
}

void ExcelImportForm::ListExcelSheets() {
    // The chosen workbook's sheets replace those of an earlier choice.
    cmbSheets->clear();
    if (!ExcelConnection) {
        MessageBox::show(QStringLiteral("File ini tidak dapat dibuka sebagai workbook Excel:") + kCrLf + ExcelFilePath,
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    setCursor(Qt::WaitCursor);
    const QStringList names = ExcelConnection->sheetNames();
    cmbSheets->addItems(names);
    cmbSheets->setCurrentIndex(-1);
    unsetCursor();
    if (names.isEmpty())
        MessageBox::show(QStringLiteral("Workbook ini tidak berisi sheet:") + kCrLf + ExcelFilePath,
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
}

void ExcelImportForm::ShowExcelFields() {
    const QString name = cmbSheets->currentText();
    SheetReader::Sheet sheet;
    QString error;
    std::vector<QStringList> rows;
    if (!OpenExcelRecordset(name, &sheet, &error)) {
        LV1->clear();
        MessageBox::show(QStringLiteral("Sheet \"%1\" tidak dapat dibaca.").arg(name) + kCrLf + error,
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    if (!ExcelImport::PreviewRows(d_, sheet, &rows)) {
        LV1->clear();
        MessageBox::show(QStringLiteral("Sheet \"%1\" tidak memiliki baris judul kolom.").arg(name) + kCrLf +
                             QStringLiteral("Baris pertama harus berisi nama kolom: ") + d_.columns.join(QStringLiteral(", ")),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Error occured"));
        return;
    }
    // The running number, then the cells.
    int n = 0;
    for (QStringList& r : rows) r.prepend(QString::number(++n));
    LV1->setRows(std::move(rows));
}

void ExcelImportForm::setWorking(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{CmdTemplate, CmdCari, txtExcelFile, cmbSheets, CmdProses, TxtMode, CmdKeluar})
        w->setEnabled(!on);
    ProgressImport->setVisible(on);
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void ExcelImportForm::IMPORT() {
    if (importing_) return;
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

    importing_ = true;
    std::vector<QStringList> rows;  // the preview as it stands now, without its running number
    rows.reserve(LV1->rows().size());
    for (const QStringList& r : LV1->rows()) rows.push_back(r.mid(1));
    ProgressImport->setRange(0, static_cast<int>(rows.size()));
    ProgressImport->setValue(0);
    setWorking(true);
    QPointer<ExcelImportForm> self(this);
    const ExcelImport::Result r = ExcelImport::ImportRows(d_, *mode, rows, [self](int done, int) {
        if (!self) return;
        self->ProgressImport->setValue(done);
        // Repaint and take input; the controls that start work are disabled
        // and `importing_` keeps the import from starting again.
        QCoreApplication::processEvents();
    });
    if (!self) return;
    setWorking(false);
    importing_ = false;
    MessageBox::show(QStringLiteral("Import sudah dilakukan    ") + kCrLf +
                         QStringLiteral("%1 baris tersimpan, %2 baris ditolak.").arg(r.stored).arg(r.refused),
                     MessageBox::Buttons::Ok, MessageBox::Icon::Information, QStringLiteral("Status Import"));
}

void ExcelImportForm::CmdKeluar_Click() {
    if (importing_) return;
    MainHost::showHome();
    close();
    deleteLater();
}
