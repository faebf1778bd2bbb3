// The printer piece: a window printed at its size in twips, as vector shapes,
// through the PDF seam; a machine without a printer says so.
#include <gtest/gtest.h>

#include "platform/Printer.h"

#include <QFile>
#include <QImage>
#include <QPalette>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class PrinterTest : public ::testing::Test {
protected:
    void TearDown() override { Printer::useDefaultPrinter(); }
    QTemporaryDir dir;

    // A 300 x 150 pixel window, white, with a black block at (60, 30), 90 x 45.
    struct Sheet {
        QWidget window;
        QWidget block{&window};
        Sheet() {
            window.resize(300, 150);
            QPalette p;
            p.setColor(QPalette::Window, Qt::white);
            window.setPalette(p);
            window.setAutoFillBackground(true);
            block.setGeometry(60, 30, 90, 45);
            p.setColor(QPalette::Window, Qt::black);
            block.setPalette(p);
            block.setAutoFillBackground(true);
        }
    };

    // The first page rasterised by pdftoppm.
    QImage rasterise(const QString& pdf, int dpi) {
        const QString base = dir.filePath(QStringLiteral("page"));
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), pdf, base});
        EXPECT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
        return QImage(base + QStringLiteral(".png"));
    }
};

}  // namespace

TEST_F(PrinterTest, PrintsTheClientAreaAtItsSizeInTwips) {
    Sheet s;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    Printer::printToPdf(pdf);
    QString error;
    ASSERT_EQ(Printer::printWindow(&s.window, &error), Printer::Result::Printed) << qPrintable(error);

    // 96 pixels to the inch: at 288 dpi one pixel is three dots.
    const QImage page = rasterise(pdf, 288);
    ASSERT_FALSE(page.isNull());
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(60 * 3 + 1, 30 * 3 + 1));
    EXPECT_TRUE(dark(150 * 3 - 2, 75 * 3 - 2));
    EXPECT_FALSE(dark(60 * 3 - 2, 40 * 3));
    EXPECT_FALSE(dark(150 * 3 + 1, 40 * 3));
    EXPECT_FALSE(dark(100 * 3, 75 * 3 + 1));

    // Shapes stay shapes: the page holds no picture.
    QProcess images;
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 2) << qPrintable(lines.join(QLatin1Char('\n')));  // the list's two header lines only
}

TEST_F(PrinterTest, NoPrinterOrAnUnwritableTargetIsReported) {
    Sheet s;
    Printer::withoutPrinter();
    EXPECT_EQ(Printer::printWindow(&s.window), Printer::Result::NoPrinter);

    Printer::printToPdf(dir.filePath(QStringLiteral("missing-folder/sheet.pdf")));
    QString error;
    EXPECT_EQ(Printer::printWindow(&s.window, &error), Printer::Result::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing-folder/sheet.pdf"))));
}
