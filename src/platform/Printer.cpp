/*
 * Renders a widget onto a paint device and sends it to the default printer, or to a PDF file when
 * a test set one; a test may also make it act as if there were no printer. One static seam holds
 * that choice, and each setter overwrites it, so the last call wins. printWindow checks the
 * target, sets up the device and hands it to paint, which scales pixels to device dots and ends
 * the painter so the job is finished.
 */
#include "platform/Printer.h"

#include "platform/BoxFill.h"
#include "platform/Vb.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace Printer {
namespace {

enum class Target { Default, Pdf, None };
struct Seam {
    Target target = Target::Default;
    QString pdfPath;
};
Seam& seam() {
    static Seam s;
    return s;
}

// Paints the widget's client area onto the device at its size in twips, as
// the user sees it with every box left: a box's value from its first
// character, no text cursor.
bool paint(QWidget* window, QPaintDevice* device, int resolution) {
    // Lives until paint returns, so it spans the whole rendering.
    const BoxFill::ShownAsLeft left(window);
    QPainter painter;
    if (!painter.begin(device)) return false;
    // 1 px = 15 twips = 1/96 inch.
    const double scale = resolution * Units::twips(1) / 1440.0;
    painter.scale(scale, scale);
    window->render(&painter, QPoint(), QRegion(window->rect()),
                   QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // end() completes the output, and its result is what reports a failed write.
    return painter.end();
}

}  // namespace

Result printWindow(QWidget* window, QString* error) {
    // Sets *error only when the caller passed one; the result is returned either way.
    auto fail = [&](Result r, const QString& why) {
        if (error) *error = why;
        return r;
    };
    if (!window) return fail(Result::Failed, QStringLiteral("nothing to print"));
    const Seam& s = seam();
    if (s.target == Target::None) return fail(Result::NoPrinter, QStringLiteral("no default printer"));
    if (s.target == Target::Pdf) {
        QPdfWriter pdf(s.pdfPath);
        // A4 portrait with no margins, so the window starts at the page's corner.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        pdf.setResolution(1200);
        if (!paint(window, &pdf, pdf.resolution())) return fail(Result::Failed, QStringLiteral("cannot write ") + s.pdfPath);
        return Result::Printed;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A machine without a default printer gives a null info.
    if (info.isNull()) return fail(Result::NoPrinter, QStringLiteral("no default printer"));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(window->windowTitle());
    if (!printer.isValid() || !paint(window, &printer, printer.resolution()))
        return fail(Result::Failed, QStringLiteral("the printer %1 did not take the job").arg(info.printerName()));
    return Result::Printed;
}

void printToPdf(const QString& path) {
    seam().target = Target::Pdf;
    seam().pdfPath = path;
}

void withoutPrinter() {
    seam().target = Target::None;
    seam().pdfPath.clear();
}

void useDefaultPrinter() {
    seam().target = Target::Default;
    seam().pdfPath.clear();
}

}  // namespace Printer
