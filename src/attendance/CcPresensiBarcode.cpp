#include "attendance/CcPresensiBarcode.h"

#include "attendance/ScanBox.h"
#include "attendance/TodayListView.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/MainHost.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"
#include "platform/Vb.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <numeric>

namespace {
// Two texts as the engine compares them without a collation: byte by byte,
// then the shorter first.
int compareBytes(QByteArrayView a, QByteArrayView b) {
    const qsizetype n = std::min(a.size(), b.size());
    const int c = n > 0 ? std::memcmp(a.data(), b.data(), static_cast<size_t>(n)) : 0;
    if (c != 0) return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
}  // namespace

// Today's rows as the list shows them: column 0 is the running number, the
// others are the row's fields (Waktu as "dd-MM-yyyy  HH:mm:ss"). The rows are
// kept as read, compact, and the rows added since after them; the order of
// the shown rows is kept apart once a row was added, so that adding one
// costs the same whatever the length of the day.
class TodayListModel : public QAbstractTableModel {
public:
    struct Column {
        const char* caption;
        int widthTwips;  // 0: hidden
    };
    static constexpr std::array<Column, 12> kColumns{{{"No", 0},
                                                       {"Faktur", 0},
                                                       {"Tanggal", 0},
                                                       {"Waktu", 3200},
                                                       {"Tgl", 0},
                                                       {"Bln", 0},
                                                       {"Thn", 0},
                                                       {"Kode / NISN", 2200},
                                                       {"Nama", 4000},
                                                       {"Kelas", 2200},
                                                       {"Jurusan", 0},
                                                       {"TA", 0}}};
    static constexpr int kWaktu = 3;
    static constexpr int kFields = static_cast<int>(kColumns.size()) - 1;

    using QAbstractTableModel::QAbstractTableModel;

    void setRows(TextTable rows) {
        beginResetModel();
        rows_ = std::move(rows);
        order_.clear();
        endResetModel();
    }
    void clear() { setRows(TextTable{}); }

    // Puts the rows added to the table since the list was read (`rows` of
    // `table`, lowest rowid first, each with its eleven fields from column
    // `first` on) where a fresh read shows them: newest Waktu first, and
    // among rows of one Waktu the one added last first (the highest rowid).
    // Rows that land next to each other go in as one block. False, and
    // nothing added, when a row's Waktu is empty (such rows stand last, in
    // an order of Null and empty that the texts do not keep).
    bool insertAdded(const TextTable& table, const std::vector<int>& rows, int first) {
        const int waktu = first + kWaktu - 1;
        if (rows_.columns.size() != kFields) return false;
        for (int r : rows)
            if (table.utf8(r, waktu).isEmpty()) return false;
        // Each one's place: below the rows held with a later Waktu (the
        // engine compares the texts byte by byte: the column has no
        // collation of its own), and below the added ones that come first.
        std::vector<std::pair<int, int>> places;  // (place, row of `table`)
        for (size_t k = 0; k < rows.size(); ++k) {
            const QByteArrayView w = table.utf8(rows[k], waktu);
            int lo = 0, hi = rowCount();
            while (lo < hi) {
                const int mid = lo + (hi - lo) / 2;
                if (compareBytes(rows_.utf8(stored(mid), kWaktu - 1), w) > 0) lo = mid + 1;
                else hi = mid;
            }
            for (size_t j = 0; j < rows.size(); ++j) {
                const int c = compareBytes(table.utf8(rows[j], waktu), w);
                if (c > 0 || (c == 0 && j > k)) ++lo;
            }
            places.emplace_back(lo, rows[k]);
        }
        std::sort(places.begin(), places.end());
        if (order_.empty() && !places.empty()) {
            order_.resize(static_cast<size_t>(rows_.count()));
            std::iota(order_.begin(), order_.end(), 0u);
        }
        for (size_t b = 0; b < places.size();) {
            size_t e = b + 1;
            while (e < places.size() && places[e].first == places[e - 1].first + 1) ++e;
            beginInsertRows({}, places[b].first, places[e - 1].first);
            for (size_t k = b; k < e; ++k) {
                order_.insert(order_.begin() + places[k].first, static_cast<quint32>(rows_.count()));
                for (int f = 0; f < kFields; ++f) rows_.append(table.utf8(places[k].second, first + f));
            }
            endInsertRows();
            b = e;
        }
        return true;
    }

    // A plain list: no row has children.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override {
        return !parent.isValid() && row >= 0 && row < rows_.count() && column >= 0 && column < kFields + 1
                   ? createIndex(row, column)
                   : QModelIndex();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.count(); }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(kColumns.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || role != Qt::DisplayRole) return {};
        const int c = index.column();
        if (c == 0) return QString::number(index.row() + 1);
        const QString text = rows_.text(stored(index.row()), c - 1);
        return c == kWaktu ? ScanRecorder::StoredTimeText(text) : text;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount()) return {};
        return QString::fromLatin1(kColumns[static_cast<size_t>(section)].caption);
    }

private:
    int stored(int row) const { return order_.empty() ? row : static_cast<int>(order_[static_cast<size_t>(row)]); }

    TextTable rows_;
    std::vector<quint32> order_;  // the table's row of each shown row; empty: the table's order
};

namespace {

QPointer<CcPresensiBarcode>& instance() {
    static QPointer<CcPresensiBarcode> w;
    return w;
}

const QColor kGrey(128, 128, 128);

QFont fontOf(const char* family, int points, bool bold = false) {
    QFont f(QString::fromLatin1(family), points);
    f.setBold(bold);
    return f;
}

// A label of plain text without frame, margin, indent or wrapping, sized to
// its text with each value shown. Its size hint is the one QLabel gives such
// a label, computed once for a text: QLabel lays a new text out three times
// for its hints (at its own width, for one line and at the narrowest width),
// all three alike for one line of plain text. A left-to-right text is laid
// out once for both its size and its paints, where QLabel lays it out twice
// more at each paint; the pixels are QLabel's. A text with an ampersand (a
// possible mnemonic), a tab or a line break, and an empty one, are left to
// QLabel, and so is the paint of a right-to-left text or of a label that is
// disabled, aligned otherwise than left or selectable.
class SizedLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize sizeHint() const override {
        const QString t = text();
        if (!oneLine(t) || minimumWidth() > 0) return QLabel::sizeHint();
        if (!t.isRightToLeft() && (alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignLeft) {
            // The painter's bounds of the line laid out for the paints.
            const QTextLine line = shaped(t).lineAt(0);
            return QRectF(0, 0, line.naturalTextWidth(), line.ascent() + line.descent())
                .toAlignedRect()
                .size()
                .expandedTo(minimumSize());
        }
        if (hint_.isValid() && hintText_ == t && hintFont_ == font() && hintDpi_ == logicalDpiX()) return hint_;
        const Qt::Alignment align =
            QStyle::visualAlignment(t.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, alignment());
        const int flags = static_cast<int>(align & ~(Qt::AlignVCenter | Qt::AlignHCenter));
        hint_ = fontMetrics().boundingRect(0, 0, 2000, 2000, flags, t).size().expandedTo(minimumSize());
        hintText_ = t;
        hintFont_ = font();
        hintDpi_ = logicalDpiX();
        return hint_;
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        const QString t = text();
        if (!oneLine(t) || t.isRightToLeft() || layoutDirection() != Qt::LeftToRight || !isEnabled() ||
            alignment() != (Qt::AlignLeft | Qt::AlignVCenter) ||
            (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
            return QLabel::paintEvent(e);
        const QTextLine line = shaped(t).lineAt(0);
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        p.setPen(opt.palette.color(foregroundRole()));
        // Centred on the line's height as the painter centres it (its
        // ascent and descent, not rounded).
        const QRect cr = contentsRect();
        const qreal down = (cr.height() - (line.ascent() + line.descent())) / 2;
        line.draw(&p, QPointF(cr.left(), cr.top() + down));
    }

private:
    // Plain text on one line of printable characters without an ampersand,
    // laid out by the label as a bare line.
    bool oneLine(const QString& t) const {
        if (t.isEmpty() || textFormat() != Qt::PlainText || wordWrap() || margin() != 0 || indent() >= 0 ||
            frameWidth() != 0 || !pixmap().isNull() || contentsMargins() != QMargins())
            return false;
        for (const QChar c : t)
            if (c.unicode() < 0x20 || c == QLatin1Char('&') || c.category() == QChar::Separator_Line ||
                c.category() == QChar::Separator_Paragraph)
                return false;
        return true;
    }
    // A left-to-right text laid out on one line as the painter lays out a
    // text in a rectangle, its glyphs kept for the label's size and paints.
    const QTextLayout& shaped(const QString& t) const {
        if (!shaped_ || shaped_->text() != t || shapedFont_ != font() || shapedDpi_ != logicalDpiY()) {
            shapedFont_ = font();
            shapedDpi_ = logicalDpiY();
            shaped_ = std::make_unique<QTextLayout>(t, shapedFont_, const_cast<SizedLabel*>(this));
            shaped_->setCacheEnabled(true);
            QTextOption o;
            o.setTextDirection(Qt::LeftToRight);
            o.setAlignment(Qt::AlignLeft);
            shaped_->setTextOption(o);
            shaped_->beginLayout();
            QTextLine line = shaped_->createLine();
            line.setLineWidth(0x01000000);
            line.setPosition(QPointF(0, 0));
            shaped_->endLayout();
        }
        return *shaped_;
    }

    mutable QSize hint_;
    mutable QString hintText_;
    mutable QFont hintFont_;
    mutable int hintDpi_ = 0;
    mutable std::unique_ptr<QTextLayout> shaped_;
    mutable QFont shapedFont_;
    mutable int shapedDpi_ = 0;
};

QLabel* label(QWidget* parent, const char* name, const QString& text, int leftTw, int topTw, const QFont& f,
              bool grey) {
    auto* l = new SizedLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    if (grey) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, kGrey);
        l->setPalette(p);
    }
    l->move(Units::px(leftTw), Units::px(topTw));
    l->setText(text);
    l->adjustSize();
    // Blanks at the end draw nothing: the label ends where its last
    // character's ink does, so that it does not reach under the value shown
    // beside it (which would paint it again with every value shown there).
    qsizetype inked = text.size();
    while (inked > 0 && text.at(inked - 1) == QLatin1Char(' ')) --inked;
    if (inked > 0 && inked < text.size()) {
        const QFontMetrics fm(l->font());
        const QString ink = text.left(inked);
        const int width = std::max(fm.horizontalAdvance(ink), fm.boundingRect(ink).right() + 1) + 1;
        if (width < l->width()) l->resize(width, l->height());
    }
    return l;
}

// A shown label sizes itself to its text; a hidden one only holds its value.
void setLabel(QLabel* l, const QString& text) {
    l->setText(text);
    if (!l->isHidden()) l->adjustSize();
}

// Maximised and full screen, as a window manager understands it; a kiosk
// station without one would leave the window at its first size, so it also
// takes the screen's place and size itself.
void showOnWholeScreen(QWidget* w) {
    w->setGeometry(QGuiApplication::primaryScreen()->geometry());
    w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized | Qt::WindowFullScreen);
    w->show();
}

}  // namespace

CcPresensiBarcode* CcPresensiBarcode::Open() {
    QPointer<CcPresensiBarcode>& w = instance();
    if (!w || w->isMinimized() || !w->isVisible()) {
        if (!w) w = new CcPresensiBarcode;
        showOnWholeScreen(w);
    }
    w->raise();
    w->activateWindow();
    return w;
}

QString CcPresensiBarcode::UnreachableText() { return QStringLiteral("Database tidak dapat diakses"); }

CcPresensiBarcode::CcPresensiBarcode(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("CcPresensiBarcode"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Without an owner it keeps the program running after the main window closed.
    setAttribute(Qt::WA_QuitOnClose, true);
    setWindowState(Qt::WindowMaximized);
    setWindowTitle(ProductTitle);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);

    const QFont captionFont = fontOf("MS Sans Serif", 12);
    const QString colon = QStringLiteral("     :     ");
    CmdClose = label(this, "CmdClose", QStringLiteral(" [X]"), 0, 0, QApplication::font(), false);
    CmdClose->setCursor(Qt::PointingHandCursor);
    Label2 = label(this, "Label2", QStringLiteral("Scan"), 1080, 240, captionFont, true);

    TxtCari = new QLineEdit(this);
    TxtCari->setObjectName(QStringLiteral("TxtCari"));
    TxtCari->setFont(fontOf("MS Sans Serif", 16, true));
    // Emptied after each scan: its frame is drawn behind it and stays.
    (new ScanBoxFrame(TxtCari, this))
        ->place(QRect(Units::px(1080), Units::px(500), Units::px(3610), Units::px(470)));

    label(this, "lblSiswaKode", QStringLiteral("Kode / NISN"), 1080, 1250, captionFont, true);
    label(this, "Label3", colon, 2280, 1200, captionFont, true);
    TxtSiswaKode = label(this, "TxtSiswaKode", QString(), 2880, 1200, fontOf("Verdana", 18, true), false);
    label(this, "lblSiswaNama", QStringLiteral("Nama"), 1080, 1800, captionFont, true);
    label(this, "Label4", colon, 2280, 1800, captionFont, true);
    TxtSiswaNama = label(this, "TxtSiswaNama", QString(), 2880, 1680, fontOf("Verdana", 24, true), false);
    label(this, "lblSiswaKelas", QStringLiteral("Kelas"), 1080, 2280, captionFont, true);
    label(this, "Label5", colon, 2280, 2280, captionFont, true);
    TxtSiswaKelas = label(this, "TxtSiswaKelas", QString(), 2880, 2280, fontOf("Verdana", 16, true), false);
    label(this, "Label10", QStringLiteral("Waktu"), 1080, 2760, captionFont, true);
    label(this, "Label8", colon, 2280, 2760, captionFont, true);
    TxtWaktu = label(this, "TxtWaktu", QString(), 2880, 2640, fontOf("Verdana", 16), false);
    // The student's other three values, held but never shown.
    TxtSiswaJurusan = label(this, "TxtSiswaJurusan", QString(), 0, 0, QFont(), false);
    TxtSiswaTA = label(this, "TxtSiswaTA", QString(), 0, 0, QFont(), false);
    TxtSiswaNoAbsen = label(this, "TxtSiswaNoAbsen", QString(), 0, 0, QFont(), false);
    for (QLabel* hidden : {TxtSiswaJurusan, TxtSiswaTA, TxtSiswaNoAbsen}) hidden->hide();

    model_ = new TodayListModel(this);
    LV1 = new TodayListView(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setFont(fontOf("Arial", 14));
    LV1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV1->horizontalHeader()->setStretchLastSection(false);
    LV1->setModel(model_);
    LV1->setItemDelegate(new ReportCellDelegate(LV1));
    LV1->move(Units::px(1080), Units::px(3360));

    setTabOrder(TxtCari, LV1);
    TxtCari->setFocus();
    Image1->lower();

    TxtCari->installEventFilter(this);
    LV1->installEventFilter(this);
    CmdClose->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &CcPresensiBarcode::Timer1_Timer);

    Form_Load();
}

CcPresensiBarcode::~CcPresensiBarcode() = default;

void CcPresensiBarcode::Form_Load() {
    picture_ = MainHost::ribbonBackground();
    backColor_ = MainHost::ribbonBackColor();
    if (backColor_.isValid()) {
        QPalette p = LV1->palette();
        p.setColor(QPalette::Base, backColor_);
        LV1->setPalette(p);
    }
    AturBackground();
    Header();
    IsiLV1();
    Timer1->start();
}

void CcPresensiBarcode::AturBackground() {
    QPixmap pm;
    if (pm.load(ProgramFolder::file(QStringLiteral("presensi.jpg")))) Image1->setPixmap(pm);
    else Image1->clear();
}

void CcPresensiBarcode::Header() {
    for (int c = 0; c < static_cast<int>(TodayListModel::kColumns.size()); ++c) {
        const int w = TodayListModel::kColumns[static_cast<size_t>(c)].widthTwips;
        LV1->setColumnHidden(c, w == 0);
        if (w > 0) LV1->setColumnWidth(c, Units::px(w));
    }
}

void CcPresensiBarcode::IsiLV1() { fillList(Clock::today()); }

void CcPresensiBarcode::fillList(const QDate& day) {
    const std::shared_ptr<Database> db = MainConnection;
    list_ = ListState{};
    list_.day = day;
    list_.connection = db;
    // Read before the rows: a change committed meanwhile is noticed at the
    // next scan. A row added meanwhile would be read twice: the list is then
    // read whole at the next scan.
    if (db) {
        list_.changeStamp = db->changeStamp();
        list_.presensiChanges = db->rowChanges(QStringLiteral("Presensi"));
        list_.lastRowid = ScanRecorder::LastRowid(db.get());
    }
    TextTable rows = ScanRecorder::TodayList(db.get(), day);
    list_.current = db && rows.ok && list_.changeStamp >= 0 && list_.lastRowid >= 0 &&
                    ScanRecorder::LastRowid(db.get()) == list_.lastRowid;
    model_->setRows(std::move(rows));
}

// Whether the list can follow a scan on `db` without being read again: it
// was read whole on this connection, for the scan's day, and no daily row was
// changed or removed through the connection since.
bool CcPresensiBarcode::readsIncrementally(const Database* db) const {
    return db && list_.current && list_.day == moment_.date() && list_.connection.lock().get() == db &&
           db->rowChanges(QStringLiteral("Presensi")) == list_.presensiChanges;
}

// The list after a recorded scan, without reading it again: the rows added to
// Presensi since it was read (the scan's own, another station's, a row added
// by hand), read in the scan's unit of work, are put where a fresh read shows
// them. False when a fresh read could show something else and the list must
// be read whole: the read failed, or a daily row was changed or removed
// since at another station (the change stamp moved).
bool CcPresensiBarcode::addRowsAddedSince(const ScanRecorder::ReadBack& back) {
    const TextTable& added = back.added;
    if (!back.read || back.changeStamp != list_.changeStamp) return false;
    std::vector<int> today;
    for (int r = 0; r < added.count(); ++r) {
        if (added.utf8(r, 1) == QByteArrayView("1")) today.push_back(r);
        list_.lastRowid = std::max(list_.lastRowid, added.text(r, 0).toLongLong());
    }
    return model_->insertAdded(added, today, 2);
}

void CcPresensiBarcode::showStudent(const ScanRecorder::Student& s, const QString& time) {
    setLabel(TxtSiswaKode, s.kode);
    setLabel(TxtSiswaNama, s.nama);
    setLabel(TxtSiswaKelas, s.kelas);
    setLabel(TxtSiswaJurusan, s.jurusan);
    setLabel(TxtSiswaTA, s.ta);
    setLabel(TxtSiswaNoAbsen, s.noAbsen);
    setLabel(TxtWaktu, time);
}

void CcPresensiBarcode::showUnreachable() {
    showStudent({}, QString());
    setLabel(TxtSiswaNama, UnreachableText());
}

void CcPresensiBarcode::TampilkanDataSiswa() {
    moment_ = Clock::now();
    // Without a connection (the file was gone at the last scan, or could not
    // be opened), try again: a file put back is used from this scan on.
    if (!MainConnection) OpenConnection();
    const ScanRecorder::Lookup look = ScanRecorder::FindStudent(MainConnection.get(), TxtCari->text());
    shown_ = look.student;
    switch (look.found) {
    case ScanRecorder::Found::Unknown:
        showStudent({}, QString());
        TxtCari->clear();
        return;
    case ScanRecorder::Found::Unreachable:
        showUnreachable();
        TxtCari->clear();
        list_.current = false;  // the next recorded scan reads the list whole
        return;
    case ScanRecorder::Found::Student:
        showStudent(shown_, ScanRecorder::ScanTimeText(moment_));
        MasukDatabase();
        return;
    }
}

void CcPresensiBarcode::MasukDatabase() {
    const std::shared_ptr<Database> db = MainConnection;
    ScanRecorder::ReadBack back;
    const bool incremental = readsIncrementally(db.get());
    back.day = list_.day;
    back.afterRowid = list_.lastRowid;
    const ScanRecorder::Recording r = ScanRecorder::Record(db, shown_, moment_, incremental ? &back : nullptr);
    if (!r.stored) {
        showUnreachable();
        // The file was deleted or replaced: open afresh what stands at the
        // path now (nothing, while it is missing), and show its list.
        if (r.write.refusal == Refusal::FileGone) OpenConnection();
    }
    if (!r.stored || !incremental || !addRowsAddedSince(back)) fillList(moment_.date());
    TxtCari->clear();
}

void CcPresensiBarcode::Timer1_Timer() { TxtCari->setFocus(); }

void CcPresensiBarcode::CmdClose_Click() { close(); }

void CcPresensiBarcode::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Image1->setGeometry(rect());
    const int wTw = Units::twips(width()), hTw = Units::twips(height());
    QRect g = LV1->geometry();
    // Too small a window leaves the list as it was.
    if (hTw - 4000 >= 0) g.setHeight(Units::px(hTw - 4000));
    if (wTw - 1600 >= 0) g.setWidth(Units::px(std::min(wTw - 1600, 13000)));
    LV1->setGeometry(g);
}

void CcPresensiBarcode::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), backColor_.isValid() ? backColor_ : palette().color(QPalette::Window));
    if (!picture_.isNull()) p.drawPixmap(0, 0, picture_);
}

bool CcPresensiBarcode::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (watched == TxtCari && enter) {
            TampilkanDataSiswa();
            return true;
        }
        // A scan never goes to the list: what the scanner types while the
        // list has the focus goes on in the scan box.
        if (watched == LV1 && (enter || (!k->text().isEmpty() && k->text().at(0).isPrint()))) {
            TxtCari->setFocus();
            QCoreApplication::sendEvent(TxtCari, e);
            return true;
        }
    } else if (watched == CmdClose && e->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(e);
        if (m->button() == Qt::LeftButton && CmdClose->rect().contains(m->position().toPoint())) {
            CmdClose_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}
