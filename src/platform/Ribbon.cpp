/*
 * Builds a tabbed bar of buttons. addTab, addCat and addButton only record tabs, categories and
 * buttons in three lists. refresh() deletes every page and tab it built before and builds them
 * again, matching categories to tabs and buttons to categories by id. Each tab gets one page in a
 * stacked widget that the tab bar switches, and each button's click comes out again as buttonClick
 * with its id and caption. applyTheme sets the colours and the tile that paintEvent draws behind
 * the tabs and under a rounded panel around the pages. button() and buttonIds() search the built
 * pages, so they find nothing until refresh() has run.
 */
#include "platform/Ribbon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// One category: its buttons in a row, its caption under them, a line on its right.
class Category : public QWidget {
public:
    // The button row takes all spare height (stretch 1), which keeps the caption at the bottom.
    // The caption is plain text in a fixed grey, at 85% of the label's font size.
    Category(const QString& caption, const QColor& edge, QWidget* parent) : QWidget(parent), edge_(edge) {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(4, 2, 6, 0);
        v->setSpacing(0);
        row_ = new QHBoxLayout;
        row_->setSpacing(2);
        v->addLayout(row_, 1);
        auto* label = new QLabel(caption, this);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        QFont f = label->font();
        f.setPointSizeF(f.pointSizeF() * 0.85);
        label->setFont(f);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(70, 70, 80));
        label->setPalette(pal);
        v->addWidget(label);
    }
    QHBoxLayout* row() const { return row_; }

protected:
    // Draws the separator 4 pixels short of each end, in the colour copied at construction. A
    // later theme change reaches only the categories that the next refresh() makes.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(edge_);
        p.drawLine(width() - 1, 4, width() - 1, height() - 4);
    }

private:
    QHBoxLayout* row_;
    QColor edge_;
};
}  // namespace

Ribbon::Ribbon(QWidget* parent) : QWidget(parent) {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(0);
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("RibbonTabs"));
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    pages_ = new QStackedWidget(this);
    v->addWidget(tabBar_);
    v->addWidget(pages_, 1);
    // The tab bar's index is the page index: refresh() adds one page and one tab per recorded tab,
    // in the same order, so the two stay aligned.
    connect(tabBar_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    setAutoFillBackground(false);
    applyTheme();
}

void Ribbon::setTheme(int theme) {
    theme_ = theme;
    applyTheme();
}

// The same silver colours are set whatever theme_ holds.
void Ribbon::applyTheme() {
    // Silver.
    backColor_ = QColor(226, 229, 234);
    panelTop_ = QColor(250, 251, 252);
    panelBottom_ = QColor(221, 225, 231);
    edge_ = QColor(176, 182, 192);
    // A seamless tile: the back colour with fine brushed diagonals.
    QPixmap tile(64, 64);
    tile.fill(backColor_);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws lines of slope -1 every 8 pixels: a light one and, 4 pixels further on, a dark one.
    // The start at x = -64 lets lines that begin left of the tile still cross it. Because 64 is a
    // multiple of 8, the pattern meets itself at the tile's edges.
    for (int i = -64; i < 64; i += 8) {
        p.setPen(QPen(backColor_.lighter(103), 1.0));
        p.drawLine(i, 64, i + 64, 0);
        p.setPen(QPen(backColor_.darker(102), 1.0));
        p.drawLine(i + 4, 64, i + 68, 0);
    }
    p.end();
    background_ = tile;
    // Repaints the ribbon itself; categories already built keep the separator colour they were
    // given.
    update();
}

// Pictures and centring are read only by refresh(), so setting them later changes nothing until
// the next refresh().
void Ribbon::setImageList(const QList<QPixmap>& pictures) { pictures_ = pictures; }
void Ribbon::setButtonCenter(bool center) { center_ = center; }

void Ribbon::addTab(const QString& id, const QString& caption) { tabs_.push_back({id, caption}); }
// Only records the category; nothing is built until refresh().
void Ribbon::addCat(const QString& id, const QString& tab, const QString& caption, bool) {
    cats_.push_back({id, tab, caption});
}
void Ribbon::addButton(const QString& id, const QString& category, const QString& caption, int picture) {
    buttons_.push_back({id, category, caption, picture});
}

void Ribbon::refresh() {
    // The current index is kept so that a rebuild with enough tabs shows the same tab again.
    // Removing the tabs below moves the bar's index while it runs.
    const int current = tabBar_->currentIndex();
    while (tabBar_->count() > 0) tabBar_->removeTab(0);
    // Old pages are deleted along with their categories and buttons, so a pointer from button() is
    // not valid across a refresh().
    while (pages_->count() > 0) {
        QWidget* w = pages_->widget(0);
        pages_->removeWidget(w);
        delete w;
    }
    for (const Tab& tab : tabs_) {
        auto* page = new QWidget(pages_);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(0);
        // Categories and buttons keep the order they were added in. One whose tab or category id
        // matches nothing is never shown.
        for (const Cat& cat : cats_) {
            if (cat.tab != tab.id) continue;
            auto* group = new Category(cat.caption, edge_, page);
            group->setObjectName(QStringLiteral("RibbonCategory_") + cat.id);
            // With centring, this stretch and the one added after the buttons share the spare
            // width equally.
            if (center_) group->row()->addStretch();
            for (const Button& b : buttons_) {
                if (b.cat != cat.id) continue;
                auto* button = new QToolButton(group);
                button->setObjectName(b.id);
                button->setText(b.caption);
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
                button->setAutoRaise(true);
                button->setIconSize(QSize(32, 32));
                button->setMinimumWidth(56);
                // Picture numbers count from 1: with 3 pictures, numbers 1 to 3 pick pictures_[0]
                // to pictures_[2]. A 0 or a 4 leaves the button without an icon.
                if (b.picture >= 1 && b.picture <= pictures_.size()) button->setIcon(QIcon(pictures_[b.picture - 1]));
                // The id and caption are copied into the lambda, so a click reports them without
                // touching buttons_, which later adds may grow.
                const QString id = b.id, caption = b.caption;
                connect(button, &QToolButton::clicked, this, [this, id, caption] { emit buttonClick(id, caption); });
                group->row()->addWidget(button);
            }
            group->row()->addStretch();
            row->addWidget(group);
        }
        // The last stretch keeps the categories packed to the left of the page.
        row->addStretch(1);
        pages_->addWidget(page);
        tabBar_->addTab(tab.caption);
    }
    // When fewer tabs were rebuilt than the old index needs, the bar keeps the tab it chose itself
    // while the tabs were added.
    if (current >= 0 && current < tabBar_->count()) tabBar_->setCurrentIndex(current);
    update();
}

// A recorded button whose category or tab was never built has no widget and is left out. A
// repeated id is listed once for each record.
QStringList Ribbon::buttonIds() const {
    QStringList ids;
    for (const Button& b : buttons_)
        if (button(b.id)) ids << b.id;
    return ids;
}

// findChild searches every page, nested widgets included, and gives the first tool button with
// that object name.
QAbstractButton* Ribbon::button(const QString& id) const { return pages_->findChild<QToolButton*>(id); }

QStringList Ribbon::tabCaptions() const {
    QStringList out;
    for (int i = 0; i < tabBar_->count(); ++i) out << tabBar_->tabText(i);
    return out;
}

QStringList Ribbon::buttonsOfCategory(const QString& category) const {
    QStringList out;
    for (const Button& b : buttons_)
        if (b.cat == category && button(b.id)) out << b.caption;
    return out;
}

// Tabs were built in tabs_ order, so a tab's place in tabs_ is its index in the bar. With repeated
// ids the last match wins.
void Ribbon::setCurrentTab(const QString& id) {
    for (size_t i = 0; i < tabs_.size(); ++i)
        if (tabs_[i].id == id && static_cast<int>(i) < tabBar_->count()) tabBar_->setCurrentIndex(static_cast<int>(i));
}

QSize Ribbon::sizeHint() const { return QSize(800, 116); }

// Fills the whole widget with the background tile, repeated.
void Ribbon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QBrush(backColor_, background_));
    // The panel lies exactly behind the stacked pages, widened one pixel to the left. The
    // half-pixel inset puts the 1-pixel antialiased outline on whole pixels.
    const QRect panel = pages_->geometry().adjusted(-1, 0, 0, 0);
    QLinearGradient g(panel.topLeft(), panel.bottomLeft());
    g.setColorAt(0.0, panelTop_);
    g.setColorAt(1.0, panelBottom_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(edge_);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}
