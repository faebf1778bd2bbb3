/*
 * Shows one Code 39 barcode with its text underneath, inside a white widget. DrawCode39Barcode
 * works out a Drawing from the text, the box's height and font, and Code39::Plan. It resizes the
 * box to fit and hands the Drawing over. paintEvent only paints what that Drawing holds, either
 * bars or a crossed frame when the code cannot be drawn.
 */
#include "students/DrawBar.h"

#include "platform/Vb.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>

BarcodeBox::BarcodeBox(QWidget* parent) : QWidget(parent) {
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The white background is filled even when the drawing is empty, so the gaps between bars are
    // white.
    setAutoFillBackground(true);
}

void BarcodeBox::setDrawing(const Drawing& d) {
    drawing_ = d;
    update();
}

void BarcodeBox::clearDrawing() {
    drawing_ = Drawing();
    update();
}

void BarcodeBox::paintEvent(QPaintEvent*) {
    // An empty drawing leaves only the white background.
    if (drawing_.empty) return;
    QPainter p(this);
    const double top = drawing_.barTop;
    const double height = drawing_.barBottom - top;
    if (height > 0) {
        if (drawing_.marker) {
            // A crossed frame: plainly no barcode, and nothing a scanner reads.
            const QRectF frame(1, top + 1, std::max(0, width() - 2), height - 2);
            p.setPen(QPen(Qt::black, 1));
            p.drawRect(frame);
            p.drawLine(frame.topLeft(), frame.bottomRight());
            p.drawLine(frame.bottomLeft(), frame.topRight());
        } else {
            // Only the planned layout width is painted. The box has already been resized to that
            // width.
            p.fillRect(QRectF(0, top, drawing_.layout.width, height), Qt::white);
            for (const auto& [x, w] : drawing_.layout.bars()) p.fillRect(QRectF(x, top, w, height), Qt::black);
        }
    }
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(drawing_.textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
               drawing_.text);
}

void DrawCode39Barcode(const QString& text, BarcodeBox* box, int maxWidth) {
    if (!box) return;
    if (text.isEmpty()) {
        box->clearDrawing();
        return;
    }
    BarcodeBox::Drawing d;
    d.empty = false;
    // The text shown is upper-cased, as the modules are. The plan is given the original text
    // because Modules() upper-cases it itself.
    d.text = Vb::UCase(text);
    const int innerHeight = box->height();
    const QFontMetricsF fm(box->font());
    const double th = fm.height();
    const double tw = fm.horizontalAdvance(d.text);
    d.barTop = 0;
    // The bars leave 1.5 text heights free at the bottom. For a height of 60 and a text height of
    // 16, the bars end at 36 and the text runs from 40 to 56.
    d.barBottom = innerHeight - 1.5 * th;
    // The module width comes from the whole box height, not only from the bar area.
    d.layout = Code39::Plan(text, innerHeight, maxWidth);
    d.marker = !d.layout.drawable;
    int width = d.layout.width;
    if (d.marker) {
        // The marker box is at least square and at least as wide as the text plus 8 pixels, but
        // never wider than maxWidth.
        width = std::max(innerHeight, static_cast<int>(std::ceil(tw)) + 8);
        if (maxWidth > 0) width = std::min(width, maxWidth);
    }
    box->resize(width, innerHeight);
    // The text is centred on the box. If the text is wider than the box, its left edge goes
    // negative, and TextDontClip still draws it.
    d.textRect = QRectF((width - tw) / 2, d.barBottom + 0.25 * th, tw, th);
    box->setDrawing(d);
}
