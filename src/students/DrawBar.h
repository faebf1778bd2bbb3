#pragma once
// DrawBar: draws a code as a Code 39 barcode into a barcode box, with the
// code in plain characters under the bars, and fits the box's width to it.
// The bars are kept as filled rectangles and painted as such on the screen
// and on paper, never as a bitmap.
#include <QRectF>
#include <QString>
#include <QWidget>

#include "students/Code39.h"

// A white, borderless box that keeps its drawing between repaints.
class BarcodeBox : public QWidget {
    Q_OBJECT
public:
    explicit BarcodeBox(QWidget* parent = nullptr);

    // What the box shows: nothing, bars with their text line, or the marker
    // (a crossed frame) with the text line when the code cannot be drawn.
    struct Drawing {
        bool empty = true;
        bool marker = false;
        Code39::Layout layout;
        double barTop = 0, barBottom = 0;  // vertical extent of bars and marker
        QString text;                      // the text line
        QRectF textRect;
    };
    const Drawing& drawing() const { return drawing_; }
    void setDrawing(const Drawing& d);
    void clearDrawing();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Drawing drawing_;
};

// Draws `text` (upper-cased) into `box`: the bars fill the box's height less
// one and a half text lines, the module width is the box height / 40, white
// quiet zones stand on both sides of the bars, and the box's width becomes
// the barcode's. A code that holds a character Code 39 cannot carry, or that
// is wider than `maxWidth` pixels (0: no limit) even with a narrower module,
// gets no bars but the marker. An empty text clears the drawing only.
void DrawCode39Barcode(const QString& text, BarcodeBox* box, int maxWidth = 0);
