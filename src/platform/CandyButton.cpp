#include "platform/CandyButton.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>

CandyButton::CandyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
}

void CandyButton::setColorButtonUp(const QColor& c) {
    if (!c.isValid()) return;
    up_ = c;
    update();
}

void CandyButton::setCaptionColor(const QColor& c) {
    if (!c.isValid()) return;
    caption_ = c;
    update();
}

void CandyButton::setButtonStyle(int style) {
    style_ = style;
    update();
}

QSize CandyButton::sizeHint() const {
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 24, fm.height() + 12);
}

void CandyButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor face = up_;
    if (!isEnabled()) face = QColor(up_.red() / 2 + 100, up_.green() / 2 + 100, up_.blue() / 2 + 100);
    else if (isDown()) face = up_.darker(115);
    else if (underMouse()) face = up_.lighter(108);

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

    p.setPen(isEnabled() ? caption_ : QColor(128, 128, 128));
    const QRect textRect = rect().adjusted(3, 1, -3, -1).translated(isDown() ? 1 : 0, isDown() ? 1 : 0);
    // A caption wider than the face (the design's fonts are narrower than
    // the machine's) is drawn in a smaller size so that it stays whole.
    QFont f = font();
    const int wide = QFontMetrics(f).horizontalAdvance(text());
    if (wide > textRect.width() && wide > 0 && f.pointSizeF() > 0)
        f.setPointSizeF(qMax(6.0, f.pointSizeF() * textRect.width() / wide));
    p.setFont(f);
    p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        opt.rect = rect().adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}
