/*
 * Shows one table's records in a report list, with filter combos, an optional date range, a search
 * box and add, edit, delete, refresh and close buttons, laid out for master data or for another
 * list such as attendance. The constructor builds the controls in a fixed order, then fills the
 * list through IsiLV1. IsiLV1 builds a statement from the combos' texts and the date range, while
 * Pencarian builds one from the search text alone. Rows stay as the stored text, and each column
 * gets a formatter such as FormatStoredText that turns stored dates into shown ones. Add and edit
 * open a RecordInputForm from the description's factory, and the exports read the window's state
 * at the moment of their click.
 */
#include "families/RecordListForm.h"

#include "core/Connection.h"
#include "core/MainHost.h"
#include "core/RecordServices.h"
#include "core/Globals.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "families/RecordInputForm.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace {

// Heads every filter combo and is its first text unless the filter gives initialText. filterValues
// passes it to RecordStore unchanged.
const QString kSemua = QStringLiteral("SEMUA");
// The search box's placeholder. Focus-in clears it only when the text equals it exactly, and
// Form_Activate writes it back for master-data lists.
const QString kCari = QStringLiteral("Cari...");
// How long the status label stays up after the last showStatus, since each call restarts the
// single-shot timer.
constexpr int kStatusMs = 2000;
// Delay of the master-data list's first fill, which lets the constructor return before the query
// runs.
constexpr int kLoadTimerMs = 20;
// How long the blank row of an empty first attendance fill stays before it is removed.
constexpr int kPlaceholderMs = 10;
// How many blank rows WarnaKosong shows in an empty master-data list.
constexpr int kBlankRows = 10;

// A design position and size in the units PlaceTwips takes. Units::px converts them elsewhere.
struct DesignPlace {
    int left, top, width, height;
};
// LV1, CmdTambah, CmdRubah, CmdHapus, CmdRefresh, TxtCari, CmdKeluar.
constexpr DesignPlace kPlacesA[7] = {{120, 840, 7690, 500},   {240, 2000, 735, 375},  {1080, 2000, 735, 375},
                                     {1920, 2000, 735, 375},  {2160, 240, 975, 375},  {5880, 2000, 2415, 360},
                                     {9120, 2040, 1095, 375}};
// Same control order as kPlacesA, for the non-master-data layout. Both tables must match the
// controls array in buildCommon entry for entry.
constexpr DesignPlace kPlacesB[7] = {{120, 1800, 13580, 740}, {120, 120, 730, 380},   {960, 120, 740, 380},
                                     {1800, 120, 620, 380},   {3240, 120, 3730, 380}, {120, 2640, 3975, 360},
                                     {13320, 5160, 1095, 375}};

// Tries a full date and time first, then a bare date at midnight. Text matching neither pattern
// gives an invalid QDateTime, which callers use to mean "not a date".
QDateTime storedDateTime(const QVariant& v) {
    QString t = v.toString();
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}

}  // namespace

namespace {

// The old road, kept for every text that is not a stored date in its
// canonical form: read as a date and time, then written in the format.
QString formatParsed(const QString& text, CellFormat format) {
    // Text that storedDateTime cannot read is returned unchanged, so non-date cells pass through.
    const QDateTime dt = storedDateTime(text);
    if (!dt.isValid()) return text;
    switch (format) {
    case CellFormat::ShortDate:
        return dt.toString(QStringLiteral("M/d/yyyy"));
    case CellFormat::DayMonthYearTime:
        return dt.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
    case CellFormat::GeneralDate:
        // A value at exactly midnight shows only its date, so a bare stored date shows no time.
        if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("M/d/yyyy"));
        // "AP" writes AM or PM, with the hour on a 12-hour clock.
        return dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    case CellFormat::Text:
        break;
    }
    return text;
}

// A stored date "yyyy-MM-dd" or date and time "yyyy-MM-dd HH:mm:ss" that is
// a real day and time: the day's and the time's numbers.
struct StoredDate {
    // The time fields default to zero for a date-only value.
    int year, month, day, hour = 0, minute = 0, second = 0;
};
// Nothing is returned when ListExport::StoredDateTime gives an invalid value. FormatStoredText
// then falls back to formatParsed.
std::optional<StoredDate> canonicalDate(QStringView t) {
    const QDateTime dt = ListExport::StoredDateTime(t);
    if (!dt.isValid()) return std::nullopt;
    const QDate d = dt.date();
    const QTime h = dt.time();
    return StoredDate{d.year(), d.month(), d.day(), h.hour(), h.minute(), h.second()};
}

// M/d/yyyy
QString shortDateOf(QStringView t, const StoredDate& d) {
    // Month and day are written as numbers, which drops their leading zeros: month 03 and day 05
    // give "3/5/". The year is copied as the text's first four characters, so t must be the
    // canonical text that d came from.
    QString out;
    out.reserve(22);
    out.append(QString::number(d.month)).append(QLatin1Char('/')).append(QString::number(d.day));
    out.append(QLatin1Char('/')).append(t.first(4));
    return out;
}

// Each wrapper fixes one format, so a column can carry a plain function pointer that the list
// calls per shown cell.
QString shownAsShortDate(QStringView s) { return FormatStoredText(s, CellFormat::ShortDate); }
QString shownAsDayMonthYearTime(QStringView s) { return FormatStoredText(s, CellFormat::DayMonthYearTime); }
QString shownAsGeneralDate(QStringView s) { return FormatStoredText(s, CellFormat::GeneralDate); }

// Maps a result column and a format to the column's source. Text columns get no formatter.
ReportColumnSource sourceOf(int column, CellFormat format) {
    switch (format) {
    case CellFormat::ShortDate: return {column, &shownAsShortDate};
    case CellFormat::DayMonthYearTime: return {column, &shownAsDayMonthYearTime};
    case CellFormat::GeneralDate: return {column, &shownAsGeneralDate};
    case CellFormat::Text: break;
    }
    return {column, nullptr};
}

}  // namespace

// Canonical stored dates are rebuilt by slicing the text itself, with offsets 0–3 for the year,
// 5–6 for the month, 8–9 for the day and 11–18 for the time. Any other text takes the parsing path
// in formatParsed.
QString FormatStoredText(QStringView stored, CellFormat format) {
    if (format == CellFormat::Text) return stored.toString();
    const std::optional<StoredDate> d = canonicalDate(stored);
    if (!d) return formatParsed(stored.toString(), format);
    // 19 characters is the length of "yyyy-MM-dd HH:mm:ss". Anything shorter that canonicalDate
    // accepted is treated as a bare date.
    const bool withTime = stored.size() == 19;
    switch (format) {
    case CellFormat::ShortDate:
        return shortDateOf(stored, *d);
    case CellFormat::DayMonthYearTime:
    {
        // dd-MM-yyyy HH:mm:ss
        QString out;
        out.reserve(19);
        out.append(stored.sliced(8, 2)).append(QLatin1Char('-')).append(stored.sliced(5, 2));
        out.append(QLatin1Char('-')).append(stored.first(4)).append(QLatin1Char(' '));
        // A bare date gets a midnight time, which keeps the output 19 characters long.
        out.append(withTime ? stored.sliced(11, 8) : QStringView(u"00:00:00"));
        return out;
    }
    case CellFormat::GeneralDate: {
        // M/d/yyyy, then h:mm:ss AM/PM unless the time is midnight.
        if (d->hour == 0 && d->minute == 0 && d->second == 0) return shortDateOf(stored, *d);
        // Maps hour 0 to 12, hour 12 to 12 and hour 14 to 2. A stored 00:30:00 therefore shows as
        // 12:30:00 AM and 14:07:09 as 2:07:09 PM.
        const int h12 = d->hour % 12 == 0 ? 12 : d->hour % 12;
        QString out = shortDateOf(stored, *d);
        out.append(QLatin1Char(' ')).append(QString::number(h12)).append(QLatin1Char(':'));
        // Offsets 14–18 are "mm:ss", copied as stored. Only the hour is rewritten.
        out.append(stored.sliced(14, 5)).append(d->hour < 12 ? QLatin1String(" AM") : QLatin1String(" PM"));
        return out;
    }
    case CellFormat::Text:
        break;
    }
    return stored.toString();
}

// A null value shows as an empty cell instead of being formatted.
QString FormatCell(const QVariant& value, CellFormat format) {
    if (value.isNull()) return {};
    return FormatStoredText(value.toString(), format);
}

// Derives two control names from the field by prefixing "Txt" and "Lbl", and leaves the two
// trailing members empty.
ListFilter NamedFilter(const QString& field, const QString& caption, int left) {
    return {QStringLiteral("Txt") + field, QStringLiteral("Lbl") + field, caption, field, left, {}, {}};
}

// Three stacked buttons at tops 15, 285 and 555, each 270 below the last with height 255. Their
// WindowRight place makes layoutVariantB move them to the window width minus 2600 on every resize.
std::vector<ListButton> AttendanceExportButtons(const ControlLook& look) {
    return {{QStringLiteral("CmdEksportAll"), QStringLiteral("Eksport Semua"), 16000, 15, 2295, 255,
             ButtonPlace::WindowRight, &RecordListForm::EksportAll, look},
            {QStringLiteral("CmdEksportLV1"), QStringLiteral("Eksport Daftar"), 16000, 285, 2295, 255,
             ButtonPlace::WindowRight, &RecordListForm::EksportLV1, look},
            {QStringLiteral("CmdEksportHTML"), QStringLiteral("Cetak Daftar"), 16000, 555, 2295, 255,
             ButtonPlace::WindowRight, &RecordListForm::EksportHTML, look}};
}

RecordListForm::RecordListForm(RecordListDescription description, QWidget* parent)
    : QWidget(parent), d_(std::move(description)) {
    setObjectName(d_.name);
    setAttribute(Qt::WA_DeleteOnClose);
    // True for the master-data layout. Only it has the title, the status label and the deferred
    // first fill.
    const bool a = d_.variant == ListVariant::MasterData;

    // Load, in the order of the system's own load.
    buildCommon();
    // txtJudul_ exists only in this variant, since buildCommon creates it.
    if (a) txtJudul_->setText(d_.title);
    if (a) OpenConnection();
    // The build order matters. applyLook reads buttons_ and the date controls, HakAkses needs the
    // common buttons, and Header must add the columns before any fill maps them.
    buildFilters();
    buildDateRange();
    buildButtons();
    HakAkses();
    Header();
    applyLook();
    // The starting size in twips. resizeEvent places the controls from the window's size.
    resize(Units::px(15000), Units::px(7700));

    if (a) {
        // The first fill follows the load, from the start-up timer.
        QTimer::singleShot(kLoadTimerMs, this, [this] { IsiLV1(); });
    } else {
        IsiLV1();
        // An empty first list shows a blank row for a moment (SetWarnaLV1).
        if (list_->rowCount() == 0) {
            // One row of empty cells, as many as there are columns.
            list_->addRow(QStringList(list_->columnCount(), QString()));
            QTimer::singleShot(kPlaceholderMs, this, [this] {
                // Removes the row only if it is still the sole row and blank, so a fill that ran
                // in the meantime keeps its rows.
                if (list_->rowCount() == 1 && isFillerRow(0)) list_->clear();
            });
        }
    }
}

RecordListForm::~RecordListForm() {
    // Closes the input dialog last shown from this list, so it does not stay open after the list
    // is gone.
    if (dialog_) dialog_->close();
    // The controls go while the window is whole: their last focus changes
    // may still reach its handlers.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void RecordListForm::buildCommon() {
    const bool a = d_.variant == ListVariant::MasterData;
    list_ = new ReportList(this);
    list_->setObjectName(QStringLiteral("LV1"));
    // A double click edits only while Ubah is visible, which HakAkses ties to the edit right.
    connect(list_, &ReportList::doubleClicked, this, [this] {
        if (!cmdRubah_->isHidden()) CmdRubah_Click();
    });

    cmdTambah_ = FormKit::Button(this, QStringLiteral("CmdTambah"), QStringLiteral("Tambah"));
    cmdRubah_ = FormKit::Button(this, QStringLiteral("CmdRubah"), QStringLiteral("Ubah"));
    cmdHapus_ = FormKit::Button(this, QStringLiteral("CmdHapus"), QStringLiteral("Hapus"));
    cmdRefresh_ = FormKit::Button(this, QStringLiteral("CmdRefresh"), QStringLiteral("Refresh"));
    cmdKeluar_ = FormKit::Button(this, QStringLiteral("CmdKeluar"), QStringLiteral("Tutup"));
    connect(cmdTambah_, &CandyButton::clicked, this, &RecordListForm::CmdTambah_Click);
    connect(cmdRubah_, &CandyButton::clicked, this, &RecordListForm::CmdRubah_Click);
    connect(cmdHapus_, &CandyButton::clicked, this, &RecordListForm::CmdHapus_Click);
    // Refresh refills from the filters and date range, which drops the rows of any search.
    connect(cmdRefresh_, &CandyButton::clicked, this, &RecordListForm::IsiLV1);
    connect(cmdKeluar_, &CandyButton::clicked, this, &RecordListForm::CmdKeluar_Click);

    txtCari_ = FormKit::TextBox(this, QStringLiteral("TxtCari"), kCari);
    txtCari_->setToolTip(QStringLiteral("Pencarian, ketikkan kata yang dicari lalu ENTER di kotak ini"));
    // Clears only the placeholder, so a typed search survives a refocus.
    FormKit::OnFocusIn(txtCari_, [this] {
        if (txtCari_->text() == kCari) txtCari_->clear();
    });
    // Enter in the search box runs the search. Typing alone does not.
    FormKit::OnEnter(txtCari_, [this] { Pencarian(); });

    if (a) {
        // Master data only. In the other variant txtJudul_, txtInformasi_ and timerInformasi_ stay
        // null, which applyLook, showStatus and hideStatus check for.
        txtJudul_ = PlainLabel(QString(), this, QStringLiteral("TxtJudul"));
        PlaceTwips(txtJudul_, 120, 240, 1900, 360);
        // Two red rules at tops 240 and 600, framing the title.
        for (int i = 0; i < 2; ++i) {
            auto* line = new QFrame(this);
            line->setObjectName(QStringLiteral("Line%1").arg(i + 1));
            line->setFrameShape(QFrame::HLine);
            line->setStyleSheet(QStringLiteral("color: red;"));
            PlaceTwips(line, 120, i == 0 ? 240 : 600, 1920, 15);
        }
        txtInformasi_ = PlainLabel(QString(), this, QStringLiteral("TxtInformasi"));
        QPalette status = txtInformasi_->palette();
        status.setColor(QPalette::WindowText, QColor(255, 128, 0));
        status.setColor(QPalette::Window, QColor(255, 255, 192));
        txtInformasi_->setPalette(status);
        txtInformasi_->setAutoFillBackground(true);
        // The status label sits at 3360 twips from the left on the top edge and stays hidden until
        // showStatus.
        txtInformasi_->move(Units::px(3360), 0);
        txtInformasi_->hide();
        timerInformasi_ = new QTimer(this);
        timerInformasi_->setObjectName(QStringLiteral("TimerInformasi"));
        timerInformasi_->setSingleShot(true);
        timerInformasi_->setInterval(kStatusMs);
        connect(timerInformasi_, &QTimer::timeout, this, &RecordListForm::hideStatus);

    }
    // The design places of the controls both variants have.
    const DesignPlace(&places)[7] = a ? kPlacesA : kPlacesB;
    // Same order as the place tables' comment.
    QWidget* controls[7] = {list_, cmdTambah_, cmdRubah_, cmdHapus_, cmdRefresh_, txtCari_, cmdKeluar_};
    for (int i = 0; i < 7; ++i)
        PlaceTwips(controls[i], places[i].left, places[i].top, places[i].width, places[i].height);
}

void RecordListForm::buildFilters() {
    const bool a = d_.variant == ListVariant::MasterData;
    // Filter i owns combos_[i]. filterValues, Tampilkan, filterStates and filterCombo all rely on
    // this pairing.
    for (size_t i = 0; i < d_.filters.size(); ++i) {
        const ListFilter& f = d_.filters[i];
        QLabel* label = PlainLabel(f.caption, this, f.label);
        label->setStyleSheet(QStringLiteral("color: blue; background: transparent;"));
        // The filter's own initial text, if it gives one, replaces "SEMUA".
        QComboBox* combo = FormKit::Combo(this, f.combo, f.initialText ? f.initialText() : kSemua);
        if (a) {
            PlaceTwips(label, f.left, 120, 1335, 240);
            PlaceTwips(combo, f.left, 360, 1335, 360);
        } else {
            PlaceTwips(label, f.left, 1080, 1700, 260);
            PlaceTwips(combo, f.left, 1320, 1575, 330);
        }
        const int index = static_cast<int>(i);
        // Focusing a combo reloads its items from the table's distinct values for that filter's
        // column.
        FormKit::OnFocusIn(combo, [this, index] { Tampilkan(index); });
        // Only a user's pick (activated) refills the list. Setting items in code does not.
        connect(combo, &QComboBox::activated, this, [this] { IsiLV1(); });
        combos_.push_back(combo);
    }
}

void RecordListForm::buildDateRange() {
    // Without a date column, no date controls exist. dateRange then gives no range, and rangeFrom
    // and rangeTo give invalid dates.
    if (d_.dateRangeColumn.isEmpty()) return;
    opsiFilterTanggal_ = DesignCheckBox(QStringLiteral("Filter Tanggal"), this, QStringLiteral("OpsiFilterTanggal"));
    // Checked from the start, so the first fill is limited to the range.
    opsiFilterTanggal_->setChecked(true);
    PlaceTwips(opsiFilterTanggal_, 120, 780, 1455, 255);
    connect(opsiFilterTanggal_, &QCheckBox::clicked, this, [this] { IsiLV1(); });

    const QDate today = Clock::today();
    auto picker = [this](const QString& name, const QDate& date, int top) {
        QDateEdit* p = FormKit::DatePicker(this, name, QStringLiteral("dd-MMM-yyyy"));
        p->setDate(date);
        PlaceTwips(p, 120, top, 1820, 320);
        connect(p, &QDateEdit::dateChanged, this, [this] { IsiLV1(); });
        return p;
    };
    // The range starts as the last 30 days up to today.
    txtTanggal1_ = picker(QStringLiteral("TxtTanggal1"), today.addDays(-30), 1030);
    txtTanggal2_ = picker(QStringLiteral("TxtTanggal2"), today, 1380);
    // The info boxes share the pickers' positions and echo their dates.
    infoTanggal1_ = FormKit::TextBox(this, QStringLiteral("InfoTanggal1"));
    infoTanggal2_ = FormKit::TextBox(this, QStringLiteral("InfoTanggal2"));
    PlaceTwips(infoTanggal1_, 120, 1030, 1500, 315);
    PlaceTwips(infoTanggal2_, 120, 1380, 1500, 315);
    // Every 20 ms the info boxes are rewritten from the pickers.
    auto* echo = new QTimer(this);
    echo->setObjectName(QStringLiteral("TimerTanggal"));
    connect(echo, &QTimer::timeout, this, &RecordListForm::echoDates);
    echo->start(20);
    // One immediate echo, so the boxes are not blank before the first tick.
    echoDates();
}

void RecordListForm::echoDates() {
    // A fixed English locale, so "MMM" gives English month abbreviations whatever the system
    // locale.
    static const QLocale us(QLocale::English, QLocale::UnitedStates);
    BoxFill::Fill(infoTanggal1_, us.toString(txtTanggal1_->date(), QStringLiteral("dd-MMM-yyyy")));
    BoxFill::Fill(infoTanggal2_, us.toString(txtTanggal2_->date(), QStringLiteral("dd-MMM-yyyy")));
}

void RecordListForm::buildButtons() {
    // buttons_[i] is made from d_.buttons[i]. Both layout functions read the two lists by the same
    // index.
    for (const ListButton& b : d_.buttons) {
        CandyButton* button = FormKit::Button(this, b.name, b.caption);
        PlaceTwips(button, b.left, b.top, b.width, b.height);
        FormKit::ApplyLook(button, b.look);
        const auto action = b.action;
        // The action is captured by value. A null action makes the click do nothing.
        connect(button, &CandyButton::clicked, this, [this, action] {
            if (action) action(*this);
        });
        buttons_.push_back(button);
    }
}

void RecordListForm::applyLook() {
    FormKit::ApplyLook(cmdRefresh_, d_.refreshLook);
    // Hapus takes the common look first, then deleteLook on top of it.
    for (CandyButton* b : {cmdTambah_, cmdRubah_, cmdHapus_, cmdKeluar_}) FormKit::ApplyLook(b, d_.buttonLook);
    FormKit::ApplyLook(cmdHapus_, d_.deleteLook);
    // The title and the status label are created together, so one check covers both.
    if (txtJudul_) {
        FormKit::ApplyLook(txtJudul_, d_.titleLook);
        FormKit::ApplyLook(txtInformasi_, d_.statusLook);
    }
    for (const ListFilter& f : d_.filters) {
        // Finds each filter's controls by the names buildFilters gave them.
        FormKit::ApplyLook(findChild<QLabel*>(f.label), d_.filterLook);
        FormKit::ApplyLook(findChild<QComboBox*>(f.combo), d_.filterLook);
    }
    FormKit::ApplyLook(txtCari_, d_.searchLook);
    FormKit::ApplyLook(list_, d_.listLook);
    // The window takes the ribbon's colour; the common buttons (all buttons in
    // variant B), the filter combos and the date range's controls take the
    // window's colour.
    const QColor back = MainHost::ribbonBackColor();
    // Without a valid ribbon colour the looks above stay as they are.
    if (!back.isValid()) return;
    SetBackColor(this, back);
    std::vector<CandyButton*> faces{cmdTambah_, cmdRubah_, cmdHapus_, cmdKeluar_, cmdRefresh_};
    // Only in the attendance variant do the extra buttons take the window's colour. In master data
    // they keep their own look.
    if (d_.variant == ListVariant::Attendance) faces.insert(faces.end(), buttons_.begin(), buttons_.end());
    for (CandyButton* b : faces) b->setColorButtonUp(back);
    std::vector<QWidget*> boxes(combos_.begin(), combos_.end());
    if (opsiFilterTanggal_) boxes.insert(boxes.end(), {opsiFilterTanggal_, infoTanggal1_, infoTanggal2_});
    for (QWidget* box : boxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Window, back);
        box->setPalette(p);
    }
}

void RecordListForm::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    // Draws the ribbon picture unscaled at the top-left, over the normal background.
    const QPixmap picture = MainHost::ribbonBackground();
    if (!picture.isNull()) QPainter(this).drawPixmap(0, 0, picture);
}

void RecordListForm::HakAkses() {
    // Each right that is missing hides its button. A hidden Ubah also turns off editing by double
    // click.
    const AreaRights r = ReadAreaRights(d_.rightsArea);
    cmdTambah_->setHidden(!r.add);
    cmdRubah_->setHidden(!r.edit);
    cmdHapus_->setHidden(!r.remove);
}

void RecordListForm::Header() {
    // Columns are added in d_.columns order, the same order fill uses for the column sources.
    for (const ListColumn& c : d_.columns) list_->addColumn(c.header, c.width);
}

std::vector<RecordStore::Filter> RecordListForm::filterValues() const {
    std::vector<RecordStore::Filter> out;
    // Each filter column gets its combo's current text, "SEMUA" included as is. combos_ must hold
    // one combo per filter.
    for (size_t i = 0; i < d_.filters.size(); ++i) out.push_back({d_.filters[i].column, combos_[i]->currentText()});
    return out;
}

std::optional<RecordStore::DateRange> RecordListForm::dateRange() const {
    // No range when the form has no date controls or "Filter Tanggal" is unchecked.
    if (!opsiFilterTanggal_ || !opsiFilterTanggal_->isChecked()) return std::nullopt;
    return RecordStore::DateRange{d_.dateRangeColumn, txtTanggal1_->date(), txtTanggal2_->date()};
}

QDate RecordListForm::rangeFrom() const { return txtTanggal1_ ? txtTanggal1_->date() : QDate(); }
QDate RecordListForm::rangeTo() const { return txtTanggal2_ ? txtTanggal2_->date() : QDate(); }

RecordSet RecordListForm::queryFiltered() const {
    return RecordStore::Filtered(d_.table, d_.keyColumn, filterValues(), dateRange());
}

RecordStore::Statement RecordListForm::filteredStatement() const {
    return RecordStore::FilteredStatement(d_.table, d_.keyColumn, filterValues(), dateRange());
}

RecordStore::Statement RecordListForm::searchStatement() const {
    return RecordStore::SearchStatement(d_.table, d_.keyColumn, d_.searchColumns, txtCari_->text());
}

// refill runs the statement for a TextTable, then asks the builder for one source per list column.
// A column with no field gets the running number, and any other column is looked up by field name
// in the result. A search uses the column's searchFormat when set, otherwise its normal format.
void RecordListForm::fill(const RecordStore::Statement& statement, bool search) {
    // The old rows go before the query runs: a long list is never held
    // twice. The rows stay as the query gave them; a cell is formatted when
    // shown.
    list_->refill([&statement] { return RecordStore::Texts(statement); },
                  [this, search](const TextTable& rows) {
                      std::vector<ReportColumnSource> sources;
                      sources.reserve(d_.columns.size());
                      for (const ListColumn& c : d_.columns) {
                          if (c.field.isEmpty()) sources.push_back(ReportColumnSource::RunningNumber());
                          else
                              sources.push_back(sourceOf(rows.columnIndex(c.field),
                                                         search ? c.searchFormat.value_or(c.format) : c.format));
                      }
                      return sources;
                  });
}

void RecordListForm::IsiLV1() {
    fill(filteredStatement(), false);
    // An empty master-data result shows blank rows instead of an empty list.
    if (d_.variant == ListVariant::MasterData && list_->rowCount() == 0) WarnaKosong();
    // The stripe colours are set again after every fill of the attendance list.
    if (d_.variant == ListVariant::Attendance) PaintListStripes();
}

void RecordListForm::PaintListStripes() {
    // Two colour numbers, or no stripes: the colours are never set.
    const QColor c1 = Units::bgr(ListStripeColor1), c2 = Units::bgr(ListStripeColor2);
    if (!c1.isValid() || !c2.isValid()) return;
    QPalette p = list_->palette();
    p.setColor(QPalette::Base, c1);
    p.setColor(QPalette::AlternateBase, c2);
    list_->setPalette(p);
    list_->setAlternatingRowColors(true);
}

void RecordListForm::WarnaKosong() {
    // Only an empty list gets the blank rows.
    if (list_->rowCount() > 0) return;
    std::vector<QStringList> blank(kBlankRows, QStringList(list_->columnCount(), QString()));
    list_->setRows(std::move(blank));
}

bool RecordListForm::isFillerRow(int row) const {
    // A record's row has at least its running number.
    const QStringList texts = list_->reportModel()->rowTexts(row);
    // True when every cell is empty, or when the row has no cells.
    return std::all_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.isEmpty(); });
}

void RecordListForm::Pencarian() {
    // The search uses only the search text. The filters and the date range do not apply.
    fill(searchStatement(), true);
}

void RecordListForm::Tampilkan(int filter) {
    // An out-of-range index does nothing.
    if (filter < 0 || filter >= static_cast<int>(combos_.size())) return;
    QStringList items{kSemua};
    // The combo's items become "SEMUA" followed by the column's distinct stored values.
    items << RecordStore::Distinct(d_.table, d_.filters[static_cast<size_t>(filter)].column);
    BoxFill::Refill(combos_[static_cast<size_t>(filter)], items, kSemua);
}

QString RecordListForm::selectedKey() const {
    const int row = list_->selectedRow();
    // Column 1 holds the key, since column 0 is the running number. No selection gives an empty
    // key.
    return row < 0 ? QString() : list_->text(row, 1);
}

void RecordListForm::showDialog(RecordInputForm* dialog) {
    // Kept so the destructor can close the dialog.
    dialog_ = dialog;
    // A master-data list reports a stored save and shows it; an attendance
    // list is not refilled by its dialog.
    if (d_.variant == ListVariant::MasterData) {
        // The saved signal's flag picks the message, then the list is refilled so the saved record
        // shows.
        connect(dialog, &RecordInputForm::saved, this, [this](bool edit) {
            showStatus(edit ? QStringLiteral("Sukses update data") : QStringLiteral("Sukses tambah data"));
            IsiLV1();
        });
        // Activating the dialog hides any status still on screen.
        connect(dialog, &RecordInputForm::activated, this, &RecordListForm::hideStatus);
    }
    MainHost::showDialog(dialog, true);
}

void RecordListForm::CmdTambah_Click() {
    // Needs an input-dialog factory, and checks the add right again at click time, since HakAkses
    // ran only at load.
    if (!d_.inputDialog || !FormKit::StillGranted(d_.rightsArea, FormKit::Act::Add, this)) return;
    RecordInputForm* dialog = d_.inputDialog();
    dialog->setAddMode();
    dialog->setRightsArea(d_.rightsArea);
    showDialog(dialog);
    // The description's preparation runs after the dialog is shown.
    if (d_.prepareAdd) d_.prepareAdd(*dialog);
}

void RecordListForm::CmdRubah_Click() {
    // Blank filler rows count here. FormIndukEdit stops on them because their key is empty.
    if (list_->rowCount() > 0) FormIndukEdit();
}

void RecordListForm::FormIndukEdit() {
    if (list_->rowCount() == 0 || list_->selectedRow() < 0 || !d_.inputDialog) return;
    const QString key = selectedKey();
    if (Vb::Trim(key).isEmpty() || !FormKit::StillGranted(d_.rightsArea, FormKit::Act::Edit, this)) return;
    // The record is read again by its key, and the dialog is filled before it is put into edit
    // mode.
    const RecordSet row = RecordStore::ReadOne(d_.table, d_.keyColumn, key);
    RecordInputForm* dialog = d_.inputDialog();
    dialog->fillFrom(row);
    dialog->setEditMode(key);
    dialog->setRightsArea(d_.rightsArea);
    showDialog(dialog);
}

void RecordListForm::CmdHapus_Click() {
    const int row = list_->selectedRow();
    if (row < 0) return;
    // A blank filler row holds no record: nothing to ask about. A record's
    // row is asked about by its key as the list read it: the stored bytes,
    // whatever the cell shows of them.
    if (isFillerRow(row) || !FormKit::StillGranted(d_.rightsArea, FormKit::Act::Delete, this)) return;
    // The key is the stored bytes of column 1, not its shown text.
    const QByteArray key = list_->storedUtf8(row, 1);
    // When the confirmation is refused or the delete does not go through, the row stays.
    if (!ConfirmAndDeleteRecord(d_.table, key, d_.deleteFieldCount, d_.deleteKeyColumn)) return;
    if (d_.variant == ListVariant::MasterData) showStatus(QStringLiteral("Data telah dihapus"));
    // Only the deleted row leaves the list. There is no refill.
    list_->removeRowAt(row);
}

void RecordListForm::CmdKeluar_Click() {
    // The home view comes first. The MDI sub-window is closed if this form sits in one, then the
    // form closes, which deletes it through WA_DeleteOnClose.
    MainHost::showHome();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
    close();
}

void RecordListForm::showStatus(const QString& text) {
    if (!txtInformasi_) return;
    // Restarting the timer gives every message its full two seconds.
    timerInformasi_->start();
    txtInformasi_->setText(text);
    // Sizes the label to the new text before showing it on top.
    txtInformasi_->adjustSize();
    txtInformasi_->show();
    txtInformasi_->raise();
}

void RecordListForm::hideStatus() {
    if (!txtInformasi_) return;
    timerInformasi_->stop();
    txtInformasi_->hide();
}

void RecordListForm::Form_Activate() {
    // On activation, master-data lists put the placeholder back into the search box.
    if (d_.variant == ListVariant::MasterData) BoxFill::Fill(txtCari_, kCari);
}

bool RecordListForm::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::WindowActivate:
        // Only as a top-level window. Inside an MDI area, the sub-window's state connection below
        // does this.
        if (isWindow()) Form_Activate();
        break;
    case QEvent::ParentChange:
        // Inside the main window's MDI area the sub-window's activation is ours.
        disconnect(subWindowState_);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
            subWindowState_ = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                                      [this](Qt::WindowStates before, Qt::WindowStates now) {
                                          // Reacts only to the change into the active state, not
                                          // to every state change.
                                          if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                                              Form_Activate();
                                      });
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

void RecordListForm::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Both layouts work in twips.
    const int w = Units::twips(width());
    const int h = Units::twips(height());
    if (d_.variant == ListVariant::MasterData) layoutVariantA(w, h);
    else layoutVariantB(w, h);
}

namespace {
// Converts pixels to twips for the layout arithmetic.
int tw(int px) { return Units::twips(px); }
}  // namespace

void RecordListForm::layoutVariantA(int w, int h) {
    // These controls sit 1000 twips above the bottom edge.
    for (QWidget* c : {static_cast<QWidget*>(cmdTambah_), static_cast<QWidget*>(cmdRubah_),
                       static_cast<QWidget*>(cmdHapus_), static_cast<QWidget*>(cmdKeluar_),
                       static_cast<QWidget*>(txtCari_)})
        FormKit::MoveTop(c, h - 1000);
    FormKit::MoveLeft(cmdKeluar_, w - 1600);
    // A window too short or too narrow leaves that dimension of the list as it was, instead of
    // giving a negative size.
    if (h - 2000 >= 0) list_->resize(list_->width(), Units::px(h - 2000));
    if (w - 500 >= 0) list_->resize(Units::px(w - 500), list_->height());
    // A third of the width less 1000. At a width of 15000 the box is 4000 wide and is centred at
    // (15000 − 4000) / 2 = 5500.
    const int cariWidth = w / 3 - 1000;
    if (cariWidth >= 0) txtCari_->resize(Units::px(cariWidth), txtCari_->height());
    FormKit::MoveLeft(txtCari_, (w - tw(txtCari_->width())) / 2);
    // ListRight buttons end at the list's right edge.
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (d_.buttons[i].place == ButtonPlace::ListRight)
            FormKit::MoveLeft(buttons_[i], tw(list_->x()) + tw(list_->width()) - d_.buttons[i].width);
}

void RecordListForm::layoutVariantB(int w, int h) {
    FormKit::MoveTop(cmdKeluar_, h - 1000);
    FormKit::MoveLeft(cmdKeluar_, w - 1600);
    // The list leaves 3000 twips of height and 600 of width for the controls around it.
    if (h - 3000 >= 0) list_->resize(list_->width(), Units::px(h - 3000));
    if (w - 600 >= 0) list_->resize(Units::px(w - 600), list_->height());
    // The search box follows 100 twips below the list's bottom edge.
    txtCari_->move(txtCari_->x(), list_->y() + list_->height() + Units::px(100));
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (d_.buttons[i].place == ButtonPlace::WindowRight) FormKit::MoveLeft(buttons_[i], w - 2600);
}

QStringList RecordListForm::headersAsShown(bool withNumber) const {
    QStringList h = list_->headers();
    // The first header is the running number's and is dropped unless asked for.
    if (!withNumber && !h.isEmpty()) h.removeFirst();
    return h;
}

std::vector<QStringList> RecordListForm::rowsAsShown(bool withNumber) const {
    std::vector<QStringList> rows = list_->rows();
    // Drops each row's first cell, the running number, unless asked to keep it.
    if (!withNumber)
        for (QStringList& r : rows)
            if (!r.isEmpty()) r.removeFirst();
    return rows;
}

std::vector<ListExport::Filter> RecordListForm::filterStates() const {
    std::vector<ListExport::Filter> out;
    // Each filter's report label paired with its combo's current text, in filter order.
    for (size_t i = 0; i < d_.filters.size(); ++i) out.push_back({reportLabel(i), combos_[i]->currentText()});
    return out;
}

QString RecordListForm::reportLabel(size_t filter) const {
    const ListFilter& f = d_.filters[filter];
    // Without a report label, the filter's column name is used.
    return f.reportLabel.isEmpty() ? f.column : f.reportLabel;
}

// Finds a button by its object name, such as a name from ListButton.
CandyButton* RecordListForm::button(const QString& name) const { return findChild<CandyButton*>(name); }

QComboBox* RecordListForm::filterCombo(int filter) const {
    // An index out of range gives nullptr.
    return filter >= 0 && filter < static_cast<int>(combos_.size()) ? combos_[static_cast<size_t>(filter)] : nullptr;
}

// ---- The exports ------------------------------------------------------------
// Each reads the window at the moment of its click: the rows the list shows
// (after a search, the search's rows), the filter combos' texts and the date
// range's controls as they stand. The search box is never a filter of theirs.

std::vector<QStringList> RecordListForm::rowsCapped(int cap) const {
    // A cap above zero cuts each longer row to that many cells: a cap of 5 keeps 5 of 8 cells.
    // Zero or below keeps whole rows.
    std::vector<QStringList> rows = rowsAsShown();
    if (cap > 0)
        for (QStringList& r : rows)
            if (r.size() > cap) r = r.mid(0, cap);
    return rows;
}

void RecordListForm::Eksport() {
    const ListExports& x = d_.exports;
    // The selection of the filter combos as they stand, the search not applied.
    ListExport::ExportSelection(x.name, x.columns, queryFiltered(), x.columns);
}

void RecordListForm::EksportHTML() {
    const ListExports& x = d_.exports;
    // The master-data print takes the shown rows and the filter states, with no date line.
    if (d_.variant == ListVariant::MasterData) {
        ListExport::ExportShownRows(x.name, x.title, filterStates(), rowsCapped(x.printColumnCap));
        return;
    }
    ListExport::HtmlReport report;
    report.name = x.name;
    report.title = x.title;
    // The range while "Filter Tanggal" is checked, from the two pickers.
    QString range;
    // Only while "Filter Tanggal" is checked, in the form "from s/d to" with dd-MM-yyyy dates.
    if (const auto r = dateRange())
        range = r->from.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" s/d ") +
                r->to.toString(QStringLiteral("dd-MM-yyyy"));
    report.info = ListExport::AttendanceStamp(range, filterStates());
    report.emptyPreBlock = true;
    report.rows = rowsCapped(x.printColumnCap);
    ListExport::ExportHtml(report);
}

void RecordListForm::EksportLV1() {
    const ListExports& x = d_.exports;
    ListExport::Workbook wb;
    wb.name = x.name;
    QString range;
    // The range line is written whenever the form has date controls, whether the box is checked or
    // not. Without them it stays empty.
    if (!d_.dateRangeColumn.isEmpty())
        range = QStringLiteral("Mulai Tgl:") + rangeFrom().toString(QStringLiteral("M/d/yyyy")) +
                QStringLiteral("  Sampai Tgl:") + rangeTo().toString(QStringLiteral("M/d/yyyy"));
    // Six lead rows: the three report headers, a spacer, the range line and another spacer.
    wb.leadRows = {ReportHeader1, ReportHeader2, ReportHeader3, QStringLiteral("  "), range, QStringLiteral("  ")};
    wb.captions = x.listCaptions;
    // Each shown row goes into the workbook as text values.
    for (QStringList& r : rowsCapped(x.listColumnCap)) wb.rows.push_back(QVariantList(r.begin(), r.end()));
    wb.fitColumns = false;
    ListExport::ExportWorkbook(wb);
}

void RecordListForm::EksportAll() {
    const ListExports& x = d_.exports;
    // Every stored row with a key, read in pages along the key, so a
    // register of a million rows costs the memory of one page. The columns
    // the list shows as dates go into the workbook as date cells.
    ListExport::TableWorkbook wb;
    wb.name = x.name;
    wb.table = d_.table;
    wb.keyColumn = d_.keyColumn;
    wb.columns = x.columns;
    for (const ListColumn& c : d_.columns)
        if (!c.field.isEmpty() && c.format != CellFormat::Text) wb.dateColumns << c.field;
    ListExport::ExportTable(wb);
}
