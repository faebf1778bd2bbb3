#include "platform/MessageBox.h"

#include "platform/FocusReturn.h"

#include <QApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace MessageBox {
namespace {
QString& defaultTitle() {
    static QString t;
    return t;
}
Handler& handler() {
    static Handler h;
    return h;
}

// A box at least as wide as its title needs in a window frame (a bold title
// font, the frame's icon and its close box), as the original's boxes were: a
// short text never cuts the title. QMessageBox sizes itself to its text when
// it is shown and again after its layout, style or font changed, and lays
// itself out anew when its icon is set or its style changes (a style sheet
// of the window it is shown over): a spacer in its layout does not last. The
// width is checked after each of its events instead.
class TitledBox : public QMessageBox {
public:
    TitledBox(QWidget* parent, const QString& title) : QMessageBox(parent), room_(TitleRoom(title)) {
        setWindowTitle(title);
    }

protected:
    bool event(QEvent* e) override {
        const bool handled = QMessageBox::event(e);
        if (isVisible() && width() < room()) widen();
        return handled;
    }

private:
    // The title's room, at most the screen's width.
    int room() const {
        const QScreen* s = screen();
        return s ? std::min(room_, s->availableGeometry().width()) : room_;
    }
    void widen() {
        const int w = room();
        QLayout* l = layout();
        int h = height();
        if (l) h = l->hasHeightForWidth() ? l->totalHeightForWidth(w) : l->totalMinimumSize().height();
        setFixedSize(w, std::max(h, 1));
    }
    int room_;
};
}  // namespace

void setDefaultTitle(const QString& title) { defaultTitle() = title; }

int TitleRoom(const QString& title) {
    QFont f = QApplication::font("QMdiSubWindowTitleBar");
    f.setBold(true);
    if (f.pointSizeF() > 0 && f.pointSizeF() < 11) f.setPointSizeF(11);
    // The frame's icon and buttons, and the air around the title.
    constexpr int kFrame = 150;
    return QFontMetrics(f).horizontalAdvance(title) + kFrame;
}
void setHandler(Handler h) { handler() = std::move(h); }
void clearHandler() { handler() = nullptr; }

Answer show(const QString& text, Buttons buttons, Icon icon, const QString& title, Answer defaultAnswer,
            QWidget* parent) {
    Shown s{text, title.isEmpty() ? defaultTitle() : title, icon, buttons, defaultAnswer};
    if (handler()) return handler()(s);

    QWidget* over = parent ? parent : QApplication::activeWindow();
    TitledBox box(over, s.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons std;
    switch (buttons) {
    case Buttons::Ok: std = QMessageBox::Ok; break;
    case Buttons::OkCancel: std = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: std = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: std = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    box.setStandardButtons(std);
    switch (defaultAnswer) {
    case Answer::Ok: if (std & QMessageBox::Ok) box.setDefaultButton(QMessageBox::Ok); break;
    case Answer::Cancel: if (std & QMessageBox::Cancel) box.setDefaultButton(QMessageBox::Cancel); break;
    case Answer::Yes: if (std & QMessageBox::Yes) box.setDefaultButton(QMessageBox::Yes); break;
    case Answer::No: if (std & QMessageBox::No) box.setDefaultButton(QMessageBox::No); break;
    }
    const int answer = box.exec();
    ActivateAfterModal(over);  // the keys typed next reach the window the box was over
    switch (answer) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Ok: return Answer::Ok;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

}  // namespace MessageBox
