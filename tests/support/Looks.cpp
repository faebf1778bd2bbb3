/*
 * Test helpers that judge how the program looks on screen: colour distances over the pixels of a
 * grab, whether a control shows its whole caption or text, where two pictures first differ, and
 * the day names a calendar shows. Nearest and Count share eachPixel, which clips the asked area to
 * the image, and both measure with Distance. ShowsWhole picks its check by the control's type, and
 * text boxes and editable combos reach lineShowsWhole through lineOf. Every check returns a gtest
 * AssertionResult whose failure message names the control by its object name.
 */
#include "support/Looks.h"

#include "platform/CandyButton.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>

#include <algorithm>
#include <cstdlib>

namespace Looks {

// Alpha is ignored and the result lies in 0..255. For example, (10,20,30) against (13,10,30) gives
// max(3,10,0) = 10.
int Distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

namespace {
template <class F>
void eachPixel(const QImage& image, const QRect& area, F f) {
    // The clip keeps pixelColor inside the image. An area wholly outside the image clips to an
    // empty rectangle, whose bottom lies above its top, so no pixel is visited.
    const QRect r = (area.isEmpty() ? image.rect() : area).intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) f(image.pixelColor(x, y));
}

// The widget must not be null. Callers check for null before they build a failure message with
// this.
std::string name(const QWidget* w) { return w->objectName().toStdString(); }
}  // namespace

int Nearest(const QImage& image, const QColor& colour, const QRect& area) {
    // 256 is one more than any Distance can return. It comes back only when no pixel was visited,
    // for an empty image or an area outside it, so "no pixels" can be told apart from any real
    // distance.
    int best = 256;
    eachPixel(image, area, [&](const QColor& c) { best = std::min(best, Distance(c, colour)); });
    return best;
}

int Count(const QImage& image, const QColor& colour, int tolerance, const QRect& area) {
    int n = 0;
    // The tolerance is inclusive: 0 counts exact matches only, and a negative tolerance counts
    // nothing.
    eachPixel(image, area, [&](const QColor& c) { n += Distance(c, colour) <= tolerance ? 1 : 0; });
    return n;
}

namespace {

::testing::AssertionResult lineShowsWhole(QLineEdit* e, const std::string& what) {
    // An empty text would measure 0 px wide and pass trivially, so it is refused first.
    if (e->text().isEmpty()) return ::testing::AssertionFailure() << what << " holds no text to show";
    // With the cursor at the start nothing is scrolled; at the end the box
    // scrolls the text left when it is wider than the box shows.
    const int keep = e->cursorPosition();
    e->home(false);
    // The box is repainted after each cursor move so that the cursor rectangle it reports matches
    // the scroll it chose for that position.
    e->repaint();
    const int start = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    e->end(false);
    e->repaint();
    const int end = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    e->setCursorPosition(keep);
    e->repaint();
    const qreal wide = QFontMetricsF(e->font()).horizontalAdvance(e->text());
    // The 1 px slack allows for rounding between the integer cursor centres and the fractional
    // text width. For example, with a 120.4 px text, a distance of 90 px between start and end is
    // below 119.4 and fails as scrolled.
    if (end - start < wide - 1)
        return ::testing::AssertionFailure() << what << " shows \"" << e->text().toStdString() << "\" ("
                                             << wide << " px) scrolled: its end is " << end - start
                                             << " px from its start";
    return ::testing::AssertionSuccess();
}

QLineEdit* lineOf(QWidget* w) {
    // For a combo that is not editable, lineEdit() gives null, so such a combo is reported as no
    // text box.
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
}

}  // namespace

::testing::AssertionResult Overflows(QWidget* w) {
    QLineEdit* e = lineOf(w);
    if (!e) return ::testing::AssertionFailure() << (w ? name(w) : std::string("a control")) << " is no text box";
    const qreal wide = QFontMetricsF(e->font()).horizontalAdvance(e->text());
    // The text is compared with the whole widget width, frame included. For example, a 150 px text
    // in a 140 px box succeeds, and 130 px in the same box fails.
    if (wide <= e->width())
        return ::testing::AssertionFailure() << name(w) << ": \"" << e->text().toStdString() << "\" (" << wide
                                             << " px) fits the box (" << e->width() << " px)";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsStart(QWidget* w) {
    QLineEdit* e = lineOf(w);
    if (!e) return ::testing::AssertionFailure() << (w ? name(w) : std::string("a control")) << " is no text box";
    if (e->text().isEmpty()) return ::testing::AssertionFailure() << name(w) << " holds no text to show";
    // A box scrolls its text so that the cursor is seen.
    if (e->cursorPosition() != 0)
        return ::testing::AssertionFailure() << name(w) << " shows \"" << e->text().toStdString()
                                             << "\" scrolled to its cursor, after character "
                                             << e->cursorPosition() << " of " << e->text().size();
    // Painted, the cursor before the first character stands at the left of
    // the text room (the box's frame and margin, a few pixels).
    (void)e->grab();
    const int x = e->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    // The accepted range is 0..8 px inclusive, measured from the box's own left edge.
    if (x < 0 || x > 8)
        return ::testing::AssertionFailure() << name(w) << " paints the start of \"" << e->text().toStdString()
                                             << "\" at x " << x << ", not at its left";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsWhole(QWidget* w) {
    if (!w) return ::testing::AssertionFailure() << "no such control";
    // A CandyButton is checked first because it draws its caption in its own room and font, not
    // through the label or check box paths.
    if (auto* b = qobject_cast<CandyButton*>(w)) {
        const qreal wide = QFontMetricsF(b->font()).horizontalAdvance(b->text());
        // A caption font that differs from the button's font counts as a failure even when the
        // caption then fits.
        if (b->captionFont() != b->font())
            return ::testing::AssertionFailure() << name(w) << " draws \"" << b->text().toStdString()
                                                 << "\" in a smaller font (" << b->captionFont().pointSizeF()
                                                 << " pt instead of " << b->font().pointSizeF() << " pt)";
        // Both the width against the caption room and the line height against the whole button
        // height must fit.
        if (wide > b->captionRect().width() || QFontMetricsF(b->font()).height() > b->height())
            return ::testing::AssertionFailure() << name(w) << ": \"" << b->text().toStdString() << "\" (" << wide
                                                 << " px) does not fit its room of " << b->captionRect().width()
                                                 << " px";
        return ::testing::AssertionSuccess();
    }
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // The option is filled from the check box as it would be for painting, so the style
        // reports the same contents room the box draws its caption in.
        QStyleOptionButton opt;
        opt.initFrom(c);
        opt.text = c->text();
        const QRect room = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, c);
        const qreal wide = QFontMetricsF(c->font()).horizontalAdvance(c->text());
        if (wide > room.width())
            return ::testing::AssertionFailure() << name(w) << ": \"" << c->text().toStdString() << "\" (" << wide
                                                 << " px) does not fit the " << room.width()
                                                 << " px beside its box";
        return ::testing::AssertionSuccess();
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const qreal wide = QFontMetricsF(l->font()).horizontalAdvance(l->text());
        // The text is measured as one line against the label's contents rectangle, which excludes
        // its frame and margins.
        if (wide > l->contentsRect().width())
            return ::testing::AssertionFailure() << name(w) << ": \"" << l->text().toStdString() << "\" (" << wide
                                                 << " px) is wider than the label (" << l->contentsRect().width()
                                                 << " px)";
        return ::testing::AssertionSuccess();
    }
    // A combo without a line edit falls through both branches and ends in the "no control with a
    // caption" failure.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        return lineShowsWhole(combo->lineEdit(), name(w));
    if (auto* e = qobject_cast<QLineEdit*>(w)) return lineShowsWhole(e, name(w));
    return ::testing::AssertionFailure() << name(w) << " is no control with a caption";
}

// Pixels are compared as QRgb values row by row, so the first difference found is the top-most,
// then left-most. A null picture or a size mismatch is reported before any pixel is read.
std::string FirstDifference(const QImage& a, const QImage& b) {
    if (a.isNull() || b.isNull()) return "no picture";
    if (a.size() != b.size()) return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("first differing pixel at %1,%2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16)
                    .arg(b.pixel(x, y), 8, 16)
                    .toStdString();
    // An empty string means the two pictures are equal, pixel for pixel.
    return {};
}

QStringList CalendarHead(QCalendarWidget* calendar) {
    QStringList head;
    // The day table is found by the object name the calendar gives its internal view. A null
    // calendar or a missing view yields an empty list.
    auto* days = calendar ? calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview")) : nullptr;
    if (!days) return head;
    // Column 0 is the week numbers' column, empty in the head row.
    for (int c = 0; c < days->model()->columnCount(); ++c)
        if (const QString day = days->model()->index(0, c).data().toString(); !day.isEmpty()) head << day;
    return head;
}

}  // namespace Looks
