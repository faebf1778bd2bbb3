#pragma once
// The printer: prints a window as shown, its client area at its size in
// twips (1 px = 15 twips), on the default printer without a dialog, and ends
// the job so the page goes out. The page shows the window as the user sees it
// once its boxes are left (BoxFill::ShownAsLeft): every text box from its
// first character, none with a text cursor, also when the user is still in
// one. Tests send the page to a PDF file instead.
#include <QString>

class QWidget;

namespace Printer {

enum class Result {
    Printed,    // the job went to the printer (or the test's PDF)
    NoPrinter,  // there is no default printer: nothing was printed
    Failed,     // the printer could not take the job
};

Result printWindow(QWidget* window, QString* error = nullptr);

// Test seams: while a PDF path is set, the page is written there instead of
// going to a printer; withoutPrinter() acts as a machine without a default
// printer; useDefaultPrinter() returns to the real one.
void printToPdf(const QString& path);
void withoutPrinter();
void useDefaultPrinter();

}  // namespace Printer
