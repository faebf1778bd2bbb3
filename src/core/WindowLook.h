#pragma once
// Small helpers for building the program's windows as they were designed:
// places in twips, fonts by their design names, and the base colour.
#include <QColor>
#include <QFont>
#include <QString>

class QCheckBox;
class QWidget;
class QLabel;

// A font of the design: the named family where the machine has it, else a
// face of its widths (Liberation Sans for Arial, MS Sans Serif, Tahoma and
// Verdana), else the desktop's sans-serif face, at the given size in points.
QFont DesignFont(const QString& family, qreal points, bool bold = false);
// The face that stands in for a design's face the machine lacks.
QString DesignFontStandIn(const QString& family);
// Makes the design's default font, MS Sans Serif 8 (the form's font), the
// font of every control whose design names none.
void UseDesignDefaultFont();
// Places a widget at a design place given in twips.
void PlaceTwips(QWidget* w, int left, int top, int width, int height);
// BaseFormColor as a colour (RGB 240, 240, 240 unless it holds another number).
QColor BaseColor();
// Sets a widget's background to a colour (filled, inherited by its children).
void SetBackColor(QWidget* w, const QColor& c);
// A label of the design: plain text (data never becomes markup).
QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& objectName = QString());
// A check box of the design: its box and the gap before its caption as the
// original's were (a 13-pixel box, 3 pixels of air), so that a caption that
// fitted its design width fits here too.
QCheckBox* DesignCheckBox(const QString& caption, QWidget* parent, const QString& objectName = QString());
