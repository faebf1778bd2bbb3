#pragma once
// Reading Code 39 back with ZXing, the independent oracle of the barcode tests.
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>

// The Code 39 symbol ZXing finds in the picture, as text; none when it finds none.
inline QStringList DecodeCode39(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    hints.setTryHarder(true);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(gray.bytesPerLine()));
    QStringList found;
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    if (r.isValid()) found << QString::fromStdString(r.text());
    return found;
}

// The widget painted at `scale` times its size on white, as a printer would
// draw it (vector shapes drawn at the larger size, not a bitmap enlarged),
// with a white margin of `margin` pixels.
inline QImage PaintWidget(QWidget* w, double scale, int margin = 0) {
    QImage img(QSize(qRound(w->width() * scale) + 2 * margin, qRound(w->height() * scale) + 2 * margin),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.translate(margin, margin);
    p.scale(scale, scale);
    w->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    p.end();
    return img;
}
