#pragma once
// A printed page read back from its PDF: the words it carries, as a reader
// of the paper would read them (pdftotext -bbox), each with its place on the
// page; and its dots, as the paper shows them (pdftoppm).
#include <gtest/gtest.h>

#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

// A word of a page, with its place in points.
struct PdfWord {
    QString text;
    QRectF place;
};
// The words drawn on the first page of a PDF, in the order they were drawn;
// none when pdftotext cannot read it.
std::vector<PdfWord> PdfWords(const QString& pdf);
// The first page of a PDF rasterised at `dpi` dots to the inch (written
// beside it as a .png of the same name); a null picture when pdftoppm cannot
// read it.
QImage PdfPage(const QString& pdf, int dpi);

// The text box (or editable combo) `box` of `window`, printed as shown at its
// size in twips (1 px = 15 twips = 0.75 pt), carries its text from the first
// character: the page shows the text's first two words in the box, the first
// not cut at the box's left edge.
::testing::AssertionResult PrintedFromStart(const std::vector<PdfWord>& words, QWidget* box, QWidget* window);
