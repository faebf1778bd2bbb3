#pragma once
// The program's push button (CandyButton): a caption, a face colour
// (ColorButtonUp), a caption colour and a style number; Click is clicked().
#include <QColor>
#include <QPushButton>

class CandyButton : public QPushButton {
    Q_OBJECT
public:
    explicit CandyButton(const QString& caption = QString(), QWidget* parent = nullptr);

    QColor colorButtonUp() const { return up_; }
    void setColorButtonUp(const QColor& c);
    QColor captionColor() const { return caption_; }
    void setCaptionColor(const QColor& c);
    // The look of the face. 6, the style the program uses, is a rounded face
    // with a soft gloss; every other number draws the same face flat.
    int buttonStyle() const { return style_; }
    void setButtonStyle(int style);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor up_{240, 240, 240};
    QColor caption_{Qt::black};
    int style_ = 6;
};
