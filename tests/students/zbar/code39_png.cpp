// Writes the barcode boxes of the card sheet as pictures for zbarimg: one
// code a line in the list file, picture N.png (N from 1) for line N, drawn as
// on a card (60 pixels high, at most 353 wide) at three times the size, the
// way a printer draws it.
#include "students/DrawBar.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: code39_png <list of codes> <output folder>\n");
        return 2;
    }
    QFile list(QString::fromLocal8Bit(argv[1]));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return 2;
    QTextStream in(&list);
    in.setEncoding(QStringConverter::Utf8);
    int n = 0;
    while (!in.atEnd()) {
        const QString code = in.readLine();
        BarcodeBox box;
        box.resize(17, 60);
        DrawCode39Barcode(code, &box, 353);
        const double scale = 3;
        QImage img(qRound(box.width() * scale), qRound(box.height() * scale), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.scale(scale, scale);
        box.render(&p);
        p.end();
        if (!img.save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(++n))) return 1;
    }
    return 0;
}
