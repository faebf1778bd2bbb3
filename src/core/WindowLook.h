#pragma once
// Small helpers for building the program's windows as they were designed:
// places in twips, fonts by their design names, and the base colour.
#include <QColor>
#include <QFont>
#include <QString>

class QWidget;
class QLabel;

// A font of the design: the named family where the machine has it, else the
// desktop's sans-serif face, at the given size in points.
QFont DesignFont(const QString& family, qreal points, bool bold = false);
// Places a widget at a design place given in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// BaseFormColor as a colour (RGB 240, 240, 240 unless it holds another number).
QColor BaseColor();
// Sets a widget's background to a colour (filled, inherited by its children).
void SetBackColor(QWidget* w, const QColor& c);
// A label of the design: plain text (data never becomes markup).
QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& objectName = QString());
// An owned window (a dialog, an editor, a picker) that is hidden while it has
// the focus hands the focus back to the window that owns it, as a window
// manager would: without one nobody else does, and the keys typed next reach
// no window. Set once on the owned window; setting it again changes nothing.
void ReturnFocusToOwner(QWidget* owned);
