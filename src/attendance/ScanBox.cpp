#include "attendance/ScanBox.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>

namespace {

// The application's style, without the line edit's panel: the frame behind
// the box draws it.
class PanelDrawnBehind : public QProxyStyle {
public:
    PanelDrawnBehind() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_PanelLineEdit) return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QStyle* panelDrawnBehind() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new PanelDrawnBehind;
        style->setParent(qApp);  // goes with the application
    }
    return style;
}

}  // namespace

ScanBoxFrame::ScanBoxFrame(QLineEdit* box, QWidget* parent) : QWidget(parent), box_(box) {
    setObjectName(box->objectName() + QStringLiteral("Frame"));
    setCursor(Qt::IBeamCursor);
    box->setFrame(false);
    box->setStyle(panelDrawnBehind());
    box->installEventFilter(this);
    // Just below the box: what the box does not paint shows the frame.
    stackUnder(box);
}

void ScanBoxFrame::place(const QRect& geometry) {
    setGeometry(geometry);
    const int w = panelOption().lineWidth;
    box_->setGeometry(geometry.adjusted(w, w, -w, -w));
}

// The option a framed line edit at the frame's place paints its panel with.
QStyleOptionFrame ScanBoxFrame::panelOption() const {
    QStyleOptionFrame o;
    o.initFrom(box_);
    if (underMouse()) o.state |= QStyle::State_MouseOver;
    o.rect = rect();
    o.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, box_);
    o.midLineWidth = 0;
    o.state |= QStyle::State_Sunken;
    if (box_->isReadOnly()) o.state |= QStyle::State_ReadOnly;
    o.features = QStyleOptionFrame::None;
    return o;
}

// Draws the panel on a transparent ground and notes whether it is opaque
// all over the box's place, so that that part can be copied as it is.
void ScanBoxFrame::draw(const QStyleOptionFrame& o) {
    const qreal ratio = devicePixelRatioF();
    drawn_ = QImage((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    drawn_.setDevicePixelRatio(ratio);
    drawn_.fill(Qt::transparent);
    {
        QPainter p(&drawn_);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, box_);
    }
    const QRect inside = rect().adjusted(o.lineWidth, o.lineWidth, -o.lineWidth, -o.lineWidth);
    const QRect pixels(inside.topLeft() * ratio, inside.size() * ratio);
    opaque_ = inside;
    for (int y = pixels.top(); y <= pixels.bottom() && !opaque_.isNull(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn_.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x)
            if (qAlpha(line[x]) != 255) {
                opaque_ = QRect();
                break;
            }
    }
    look_ = Look{o.state, o.palette.cacheKey(), o.palette.currentColorGroup(), o.lineWidth, size(), ratio, style()};
}

void ScanBoxFrame::paintEvent(QPaintEvent* e) {
    const QStyleOptionFrame o = panelOption();
    const Look look{o.state, o.palette.cacheKey(), o.palette.currentColorGroup(), o.lineWidth, size(),
                    devicePixelRatioF(), style()};
    if (drawn_.isNull() || !(look == look_)) draw(o);
    QPainter p(this);
    const QRect r = e->rect();
    if (!opaque_.isNull() && opaque_.contains(r)) {
        const qreal ratio = drawn_.devicePixelRatio();
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(r, drawn_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
        return;
    }
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &o, &p, box_);
}

// A press on the border goes to the box, as on a line edit's own border.
void ScanBoxFrame::mousePressEvent(QMouseEvent* e) {
    box_->setFocus(Qt::MouseFocusReason);
    e->accept();
}

// The pointer over the border is over the line edit: its look may show it.
void ScanBoxFrame::enterEvent(QEnterEvent* e) {
    update();
    QWidget::enterEvent(e);
}

void ScanBoxFrame::leaveEvent(QEvent* e) {
    update();
    QWidget::leaveEvent(e);
}

bool ScanBoxFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched == box_) {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::ActivationChange:
        case QEvent::ReadOnlyChange:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::Show:
        case QEvent::Hide:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, e);
}
