/*
 * Paints a rounded panel: the back colour fills the frame, a left-to-right gradient band across
 * the top holds the caption, and a darker outline is drawn last. Each setter stores its value and
 * schedules a repaint; invalid colours passed to setGradient or setBackColor are ignored.
 */
#include "platform/FramePanel.h"

#include "platform/Vb.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

FramePanel::FramePanel(QWidget* parent) : QFrame(parent) {}

void FramePanel::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void FramePanel::setGradient(const QColor& start, const QColor& end) {
    if (start.isValid()) start_ = start;
    if (end.isValid()) end_ = end;
    update();
}

void FramePanel::setBackColor(const QColor& c) {
    if (!c.isValid()) return;
    back_ = c;
    update();
}

void FramePanel::setTitleBoxHeight(int twips) {
    titleTwips_ = twips;
    update();
}

void FramePanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on whole pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 6, 6);
    p.fillPath(frame, back_);

    // The band is the taller of the designed height and the caption's line plus 6 px; with no
    // caption and 0 twips, no band is drawn.
    const int titleHeight = qMax(Units::px(titleTwips_), caption_.isEmpty() ? 0 : fontMetrics().height() + 6);
    if (titleHeight > 0) {
        p.save();
        // Clipping to the rounded path keeps the band's corners inside the frame.
        p.setClipPath(frame);
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0.0, start_);
        g.setColorAt(1.0, end_);
        p.fillRect(QRectF(r.left(), r.top(), r.width(), titleHeight), g);
        p.restore();
        if (!caption_.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(QRect(8, 0, width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft, caption_);
        }
    }
    p.setPen(QPen(back_.darker(140), 1.0));
    p.drawPath(frame);
}
