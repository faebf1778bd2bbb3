/*
 * Reads a printed PDF back through the command-line tools pdftotext and pdftoppm: the first page's
 * words with their boxes in points, and the page rasterised to a picture. PrintedFromStart turns a
 * text box's place in its window from pixels into points, and lets ShownIn gather the words on
 * that line within the box. It then compares the first two words with the start of the box's text
 * and checks that the first word is not cut at the box's left edge.
 */
#include "support/PdfWords.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace {

// What a box of a printed window shows: the words drawn on its line that
// reach into it, left to right, and whether the first of them begins inside
// it (none cut off at its left edge). `box` is in points on the page.
struct Shown {
    // The words in the box, in order of their left edges.
    QStringList words;
    // This is false when no word was found.
    bool firstWhole = false;
};

Shown ShownIn(const std::vector<PdfWord>& words, const QRectF& box) {
    std::vector<PdfWord> in;
    for (const PdfWord& w : words)
        if (w.place.center().y() > box.top() && w.place.center().y() < box.bottom() && w.place.right() > box.left() &&
            w.place.left() < box.right())
            in.push_back(w);
    // Words are sorted by left edge, so the order is the visual one, whatever the order in which
    // they were drawn.
    std::sort(in.begin(), in.end(), [](const PdfWord& a, const PdfWord& b) { return a.place.left() < b.place.left(); });
    Shown shown;
    for (const PdfWord& w : in) shown.words << w.text;
    // The glyphs' boxes may reach a little before the box's text room.
    shown.firstWhole = !in.empty() && in.front().place.left() >= box.left() - 0.5;
    return shown;
}

}  // namespace

std::vector<PdfWord> PdfWords(const QString& pdf) {
    QProcess pdftotext;
    // -bbox writes an HTML listing with a box for each word, -f 1 -l 1 limits it to the first
    // page, and "-" sends it to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                  QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // The tool gets 60 s. A timeout or a nonzero exit yields no words rather than a partial list.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The regex is static, so it is compiled once. Its groups are xMin, yMin, xMax and yMax, then
    // the word's text.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The top-left corner is made from the minimum coordinates and the bottom-right from the
        // maximum ones.
        words.push_back({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                               QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QImage PdfPage(const QString& pdf, int dpi) {
    QString base = pdf;
    // "out.pdf" becomes "out", and -singlefile below then writes "out.png" without a page-number
    // suffix.
    if (base.endsWith(QStringLiteral(".pdf"))) base.chop(4);
    // The old picture is removed first, so a failed run cannot return a picture from an earlier
    // run.
    QFile::remove(base + QStringLiteral(".png"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), pdf, base});
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) return {};
    // The conversion to RGB32 gives the same format as RealX::grab, so pictures from both can be
    // compared with FirstDifference.
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

::testing::AssertionResult PrintedFromStart(const std::vector<PdfWord>& words, QWidget* box, QWidget* window) {
    auto* combo = qobject_cast<QComboBox*>(box);
    auto* e = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(box);
    if (!e || !window) return ::testing::AssertionFailure() << "no text box";
    // The box's window offset and size are scaled by 0.75 pt per pixel, with the window's top-left
    // as the page origin. For example, a box at (100,40) measuring 200x24 px becomes (75,30)
    // measuring 150x18 pt.
    const QRectF place(QPointF(box->mapTo(window, QPoint(0, 0))) * 0.75, QSizeF(box->size()) * 0.75);
    const Shown shown = ShownIn(words, place);
    // Only the first two space-separated words are compared. A one-word text compares one word,
    // and an empty text compares a single empty string.
    const QStringList start = e->text().split(QLatin1Char(' ')).mid(0, 2);
    if (shown.words.mid(0, 2) != start || !shown.firstWhole)
        return ::testing::AssertionFailure()
               << box->objectName().toStdString() << " printed \"" << shown.words.join(QLatin1Char(' ')).toStdString()
               << "\"" << (shown.firstWhole ? "" : ", its first word cut at the box's left edge") << "; its text begins \""
               << start.join(QLatin1Char(' ')).toStdString() << "\"";
    return ::testing::AssertionSuccess();
}
