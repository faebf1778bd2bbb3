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
