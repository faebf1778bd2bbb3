#pragma once
// A framed panel with a colour gradient (jcFrames): a rounded frame, a title
// box of a given height filled from the start to the end colour, a caption
// in it, and the back colour below. Children are placed on it freely.
#include <QColor>
#include <QFrame>

class FramePanel : public QFrame {
    Q_OBJECT
public:
    explicit FramePanel(QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setGradient(const QColor& start, const QColor& end);
    QColor gradientStart() const { return start_; }
    QColor gradientEnd() const { return end_; }
    void setBackColor(const QColor& c);
    QColor backColor() const { return back_; }
    // The title box's height in twips (as designed; 0: no title box).
    void setTitleBoxHeight(int twips);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QColor start_{240, 240, 240}, end_{240, 240, 240}, back_{240, 240, 240};
    int titleTwips_ = 0;
};
