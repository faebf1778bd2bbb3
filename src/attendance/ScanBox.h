#pragma once
// The scan box drawn in two layers, so that emptying it after each scan
// repaints its inside only. The box (a line edit) has no frame and draws no
// panel of its own; it stands inside a ScanBoxFrame, which draws the whole
// panel of a framed line edit in the box's state (its focus, whether it is
// enabled or read-only, its palette, the pointer over it), exactly as the
// style draws it. When only the inside is to be painted (the box's text
// changed), the frame copies the inside from its last drawing, where the
// panel is opaque, pixel for pixel; it draws the panel afresh whenever its
// border is to be painted (shown, uncovered, the box's state changed). The
// border's antialiased corners were the costliest part of a scan's paint.
#include <QImage>
#include <QStyle>
#include <QWidget>

class QLineEdit;
class QStyleOptionFrame;

class ScanBoxFrame : public QWidget {
public:
    // Takes the box's frame and panel away and stands it inside the frame.
    ScanBoxFrame(QLineEdit* box, QWidget* parent);
    // The frame where a framed line edit would stand, the box inside it.
    void place(const QRect& geometry);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QStyleOptionFrame panelOption() const;
    void draw(const QStyleOptionFrame& o);

    QLineEdit* box_;
    QImage drawn_;   // the panel as last drawn, on a transparent ground
    QRect opaque_;   // the box's place, when the panel is opaque all over it there
    struct Look {
        QStyle::State state;
        qint64 palette = 0;
        int group = 0, lineWidth = 0;
        QSize size;
        qreal ratio = 0;
        const QStyle* style = nullptr;
        bool operator==(const Look&) const = default;
    } look_;
};
