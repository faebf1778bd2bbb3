#pragma once
// The program's push button (CandyButton): a caption, a face colour
// (ColorButtonUp), the faces under the mouse (ColorButtonHover) and pressed
// (ColorButtonDown), a caption colour and the caption's colour under the
// mouse (CaptionHighLiteColor), and a style number; Click is clicked().
#include <QColor>
#include <QPushButton>

class CandyButton : public QPushButton {
    Q_OBJECT
public:
    explicit CandyButton(const QString& caption = QString(), QWidget* parent = nullptr);

    QColor colorButtonUp() const { return up_; }
    void setColorButtonUp(const QColor& c);
    // Unset (invalid): a lighter, and a darker, shade of the up face.
    QColor colorButtonHover() const { return hover_; }
    void setColorButtonHover(const QColor& c);
    QColor colorButtonDown() const { return down_; }
    void setColorButtonDown(const QColor& c);
    QColor captionColor() const { return caption_; }
    void setCaptionColor(const QColor& c);
    // Unset (invalid): the caption keeps its colour under the mouse.
    QColor captionHighLiteColor() const { return captionHover_; }
    void setCaptionHighLiteColor(const QColor& c);
    // The look of the face. 6, the style the program uses, is a rounded face
    // with a soft gloss; every other number draws the same face flat.
    int buttonStyle() const { return style_; }
    void setButtonStyle(int style);

    // Where the caption is drawn: inside the border, one pixel of air on
    // each side, as the original's buttons left it.
    QRect captionRect() const;
    // The font the caption is drawn in: the button's own, unless the caption
    // is wider than captionRect(); then a smaller size, so that it stays whole.
    QFont captionFont() const;
    // The faces and the caption colour drawn now (enabled, pressed, under the mouse).
    QColor faceColor() const;
    QColor shownCaptionColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor up_{240, 240, 240};
    QColor hover_;
    QColor down_;
    QColor caption_{Qt::black};
    QColor captionHover_;
    int style_ = 6;
};
