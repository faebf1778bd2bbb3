/*
 * Draws the shell's pictures in code: 32-pixel ribbon icons, the program icon at three sizes, the
 * two-square box picture beside the home title, and large gradient backdrops for the wallpaper,
 * scan window and card logo. Small icons start from a transparent blank square through the icon
 * helper, which sets antialiasing and no pen before the caller paints. The backdrops go through
 * the picture helper, which first fills an opaque gradient. Each function builds a fresh image on
 * every call and keeps no state.
 */
#include "shell/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
constexpr int kIcon = 32;

// A square of the given side, fully transparent, so only painted shapes show on the ribbon.
QPixmap blank(int size = kIcon) {
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

// A transparent icon drawn by `paint` with antialiasing and no pen.
template <typename Paint>
QPixmap icon(Paint paint) {
    // With no pen, shapes are filled without outlines; the holidays and monthly icons set a pen
    // themselves where they want lines.
    QPixmap pm = blank();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paint(p);
    return pm;
}

// A person: head and shoulders.
QPixmap students() {
    return icon([](QPainter& p) {
        p.setBrush(QColor(120, 150, 200));
        // The back figure is drawn first, so the front person overlaps it.
        p.drawEllipse(QRectF(17, 6, 10, 10));
        p.drawRoundedRect(QRectF(14, 17, 16, 12), 6, 6);
        p.setBrush(QColor(40, 90, 170));
        p.drawEllipse(QRectF(6, 4, 12, 12));
        p.drawRoundedRect(QRectF(2, 17, 20, 14), 7, 7);
    });
}

// A calendar leaf with a red ring day.
QPixmap holidays() {
    return icon([](QPainter& p) {
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(90, 90, 100), 1.2));
        p.drawRoundedRect(QRectF(3.5, 5.5, 25, 23), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        p.drawRect(QRectF(4, 6, 24, 6));
        p.setBrush(QColor(160, 160, 170));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c) p.drawRect(QRectF(7 + c * 5.5, 15 + r * 4.3, 3, 2.6));
        p.setPen(QPen(QColor(220, 30, 30), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(17.5, 18.5, 7, 6));
    });
}

// A sheet with a grid of day cells, some marked.
QPixmap monthly() {
    return icon([](QPainter& p) {
        p.setBrush(QColor(250, 250, 245));
        p.setPen(QPen(QColor(60, 110, 60), 1.2));
        p.drawRect(QRectF(3.5, 3.5, 25, 25));
        for (int i = 1; i < 5; ++i) {
            p.drawLine(QPointF(3.5 + i * 5, 3.5), QPointF(3.5 + i * 5, 28.5));
            p.drawLine(QPointF(3.5, 3.5 + i * 5), QPointF(28.5, 3.5 + i * 5));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 160, 60));
        // (i * 2) % 5 walks the columns 0, 2, 4, 1, 3, so each of the five rows gets one mark in a
        // different column.
        for (int i = 0; i < 5; ++i) p.drawRect(QRectF(4.5 + ((i * 2) % 5) * 5, 4.5 + i * 5, 3, 3));
    });
}

// A clipboard with a tick.
QPixmap daily() {
    return icon([](QPainter& p) {
        p.setBrush(QColor(170, 120, 60));
        p.drawRoundedRect(QRectF(5, 4, 22, 26), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 8, 16, 19));
        p.setBrush(QColor(110, 110, 120));
        p.drawRoundedRect(QRectF(11, 2, 10, 5), 2, 2);
        p.setPen(QPen(QColor(30, 150, 50), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(11, 17), QPointF(15, 22), QPointF(22, 12)}));
    });
}

// A gear.
QPixmap settings() {
    return icon([](QPainter& p) {
        // Drawn about the centre: eight teeth, each turned 45 degrees from the last to make a full
        // circle, then the body and a light hub over the teeth's inner ends.
        p.translate(16, 16);
        p.setBrush(QColor(100, 105, 115));
        for (int i = 0; i < 8; ++i) {
            p.drawRect(QRectF(-2.5, -14, 5, 6));
            p.rotate(45);
        }
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(QColor(230, 232, 236));
        p.drawEllipse(QPointF(0, 0), 4, 4);
    });
}

// A few vertical bars, as on a member card.
void drawBars(QPainter& p, const QRectF& r, const QColor& c) {
    const int widths[] = {2, 1, 1, 3, 1, 2, 1, 1, 2, 3, 1, 1, 2, 1, 3, 1, 2, 1};
    qreal x = r.left();
    // The widths add up to 29 units, and each step moves 1.3 times its width, about 37.7 of 46
    // units. For the 40-wide rectangle in ProgramIcon, unit is about 0.87, so the bars end near
    // 32.8 px in, inside the rectangle.
    const qreal unit = r.width() / 46.0;
    bool bar = true;
    for (int w : widths) {
        if (bar) p.fillRect(QRectF(x, r.top(), w * unit, r.height()), c);
        x += w * unit * 1.3;
        bar = !bar;
    }
}
}  // namespace

QList<QPixmap> RibbonPictures() {
    QList<QPixmap> list;
    // Twenty slots, empty except 0 to 3 and 19, so any picture number from 1 to 20 lands on an
    // existing entry.
    for (int i = 1; i <= 20; ++i) list << QPixmap();
    list[0] = students();
    list[1] = holidays();
    list[2] = monthly();
    list[3] = daily();
    list[19] = settings();
    return list;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 64}) {
        QPixmap pm = blank(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn once in 64-unit coordinates and scaled, so the 16 and 32 pixel versions keep the
        // same shape.
        p.scale(size / 64.0, size / 64.0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(24, 70, 140));
        p.drawRoundedRect(QRectF(2, 10, 60, 44), 7, 7);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8, 16, 48, 32), 3, 3);
        drawBars(p, QRectF(12, 20, 40, 24), QColor(20, 20, 20));
        // Painting ends before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap KotakPicture(const QSize& size) {
    // An invalid or empty size falls back to 169 by 161.
    QPixmap pm(size.isValid() && !size.isEmpty() ? size : QSize(169, 161));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // For 169 by 161: side 80.5 and shift 24.15, so the pair spans 104.65. The origin is then
    // (32.2, 28.2), which centres both squares together.
    const qreal side = qMin(pm.width(), pm.height()) * 0.5;
    const qreal shift = side * 0.3;
    const QPointF origin((pm.width() - side - shift) / 2.0, (pm.height() - side - shift) / 2.0);
    p.setBrush(QColor(255, 245, 0));
    p.drawRect(QRectF(origin, QSizeF(side, side)));
    p.setBrush(QColor(231, 120, 23));
    // The orange square is drawn after the yellow one, so it lies on top where they overlap.
    p.drawRect(QRectF(origin + QPointF(shift, shift), QSizeF(side, side)));
    return pm;
}

namespace {
// A picture filled with a gradient from `top` to `bottom` along `direction`
// (a vector in the picture's own size), then drawn on by `paint` with
// antialiasing and no pen.
template <typename Paint>
QImage picture(const QSize& size, const QPointF& direction, const QColor& top, const QColor& bottom, Paint paint) {
    // RGB32 has no alpha, and the gradient fills the whole rectangle before any other drawing, so
    // every pixel is opaque.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(QPointF(0, 0), direction);
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    paint(p);
    return img;
}
}  // namespace

QImage DefaultWallpaper() {
    const QSize size(1920, 1080);
    return picture(size, QPointF(0, 1080), QColor(18, 52, 104), QColor(90, 150, 205), [size](QPainter& p) {
        // Soft waves across the lower half, and a glow above them.
        for (int i = 0; i < 5; ++i) {
            QPainterPath wave;
            // Wave bases run from 620 to 980, in the lower part of the 1080-high image. Alpha
            // rises from 14 to 38, and the fills stack, so the image brightens toward the bottom.
            const qreal base = 620 + i * 90;
            wave.moveTo(0, base);
            for (int x = 0; x <= size.width(); x += 240)
                wave.quadTo(x + 120, base + ((x / 240) % 2 ? -50 : 50) - i * 6, x + 240, base);
            wave.lineTo(size.width(), size.height());
            wave.lineTo(0, size.height());
            wave.closeSubpath();
            p.fillPath(wave, QColor(255, 255, 255, 14 + i * 6));
        }
        QRadialGradient glow(QPointF(1500, 260), 520);
        glow.setColorAt(0.0, QColor(255, 255, 255, 60));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(QRect(QPoint(0, 0), size), glow);
    });
}

QImage DefaultScanPicture() {
    return picture(QSize(1280, 800), QPointF(1280, 800), QColor(16, 60, 46), QColor(40, 130, 96), [](QPainter& p) {
        p.setBrush(QColor(255, 255, 255, 10));
        // Twelve faint circles, with radius shrinking from 300 to 102 while the centre moves 40 px
        // left and 25 px down each time.
        for (int i = 0; i < 12; ++i) p.drawEllipse(QPointF(1100 - i * 40, 150 + i * 25), 300 - i * 18, 300 - i * 18);
    });
}

QImage DefaultCardLogo() {
    return picture(QSize(800, 500), QPointF(0, 500), QColor(236, 242, 250), QColor(214, 226, 242), [](QPainter& p) {
        p.setBrush(QColor(24, 70, 140));
        // A solid band 70 px high across the top, with a faint circle near the lower right.
        p.drawRect(QRectF(0, 0, 800, 70));
        p.setBrush(QColor(24, 70, 140, 28));
        p.drawEllipse(QPointF(660, 380), 180, 180);
    });
}
