/*
 * A push button that paints itself: the face colour follows the button's state (disabled, pressed,
 * under the mouse), and unset hover or pressed colours are derived from the up colour. Each setter
 * stores its colour or style and calls update(), so the next paintEvent shows it. paintEvent draws
 * the rounded face (a gradient for style 6, flat otherwise), a darker border, the caption in
 * captionRect() with captionFont(), and a focus frame.
 */
#include "platform/CandyButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

namespace {
// The border's pixel and one pixel of air between it and the caption.
constexpr int kCaptionInset = 2;
}  // namespace

CandyButton::CandyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void CandyButton::setColorButtonUp(const QColor& c) {
    // An invalid colour is ignored here, while the hover and pressed setters store it as "unset".
    if (!c.isValid()) return;
    up_ = c;
    update();
}

void CandyButton::setColorButtonHover(const QColor& c) {
    hover_ = c;
    update();
}

void CandyButton::setColorButtonDown(const QColor& c) {
    down_ = c;
    update();
}

void CandyButton::setCaptionColor(const QColor& c) {
    if (!c.isValid()) return;
    caption_ = c;
    update();
}

void CandyButton::setCaptionHighLiteColor(const QColor& c) {
    captionHover_ = c;
    update();
}

void CandyButton::setButtonStyle(int style) {
    style_ = style;
    update();
}

QSize CandyButton::sizeHint() const {
    const QFontMetrics fm(font());
    // Room of 24 pixels across and 12 down around the caption's own width and line height.
    return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 12);
}

QRect CandyButton::captionRect() const {
    return rect().adjusted(kCaptionInset, 1, -kCaptionInset, -1);
}

QFont CandyButton::captionFont() const {
    QFont f = font();
    const int room = captionRect().width();
    const qreal wide = QFontMetricsF(f).horizontalAdvance(text());
    // The size shrinks in proportion to the room, down to 6 points at least: room 100, caption 150
    // wide at 12 pt gives 8 pt. A font sized in pixels has pointSizeF() of -1 and is left
    // unchanged.
    if (wide > room && wide > 0 && f.pointSizeF() > 0)
        f.setPointSizeF(qMax(6.0, f.pointSizeF() * room / wide));
    return f;
}

QColor CandyButton::faceColor() const {
    // Half of each channel plus 100 washes the face towards light grey: 240 becomes 220.
    if (!isEnabled()) return QColor(up_.red() / 2 + 100, up_.green() / 2 + 100, up_.blue() / 2 + 100);
    if (isDown()) return down_.isValid() ? down_ : up_.darker(115);
    if (underMouse()) return hover_.isValid() ? hover_ : up_.lighter(108);
    return up_;
}

QColor CandyButton::shownCaptionColor() const {
    if (!isEnabled()) return QColor(128, 128, 128);
    if (underMouse() && !isDown() && captionHover_.isValid()) return captionHover_;
    return caption_;
}

void CandyButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres, so it is drawn sharp.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor face = faceColor();

    QPainterPath path;
    const qreal radius = style_ == 6 ? 5.0 : 2.0;
    path.addRoundedRect(r, radius, radius);
    if (style_ == 6) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0.0, face.lighter(112));
        g.setColorAt(0.45, face);
        g.setColorAt(0.55, face.darker(104));
        g.setColorAt(1.0, face.darker(110));
        p.fillPath(path, g);
    } else {
        p.fillPath(path, face);
    }
    p.setPen(QPen(face.darker(isEnabled() ? 170 : 130), 1.0));
    p.drawPath(path);

    p.setPen(shownCaptionColor());
    // A pressed caption moves one pixel right and down, as if pushed in.
    const QRect textRect = captionRect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
    p.setFont(captionFont());
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}
