#pragma once
// The program's message boxes (VB MsgBox). A box without a title of its own
// shows the product title. Tests install a handler that answers in place of a
// person and records what was shown.

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace MessageBox {

enum class Icon { None, Information, Warning, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Shown {
    QString text;
    QString title;  // as shown (the product title when none was given)
    Icon icon;
    Buttons buttons;
    Answer defaultAnswer;
};

// Shows a modal box and returns the answer. `defaultAnswer` is the button
// that Enter presses (No for the delete questions).
Answer show(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = QString(), Answer defaultAnswer = Answer::Ok, QWidget* parent = nullptr);

inline void info(const QString& text, const QString& title = QString()) {
    show(text, Buttons::Ok, Icon::Information, title);
}

// The width a box needs so that a window frame shows `title` whole.
int TitleRoom(const QString& title);

// The title shown when a box has none: set once at start-up.
void setDefaultTitle(const QString& title);

// Test seam: while a handler is installed, no window opens; the handler
// answers. Without one, boxes are real modal dialogs.
using Handler = std::function<Answer(const Shown&)>;
void setHandler(Handler h);
void clearHandler();

}  // namespace MessageBox
