#pragma once
// The one way the program puts a value into a text box or into an editable
// combo's text, in every window: the box shows the value from its first
// character, its cursor before it, however wide the value, until the user
// moves in it. QLineEdit::setText leaves the cursor after the value, and a
// box scrolls so that its cursor is seen: a value wider than the box would
// show its end ("ayakusuma Hadiningrat" of a long name on a member card).
//
// A box that holds the value already is left as it stands, and a box the
// user is in keeps the place of its cursor and selection: the program never
// moves the user's typing under them.
//
// A box the user leaves shows its value from the first character again:
// entering a box with Tab selects its text and scrolls it to its end, End
// or the arrows scroll it too, and a box keeps its scroll when it loses the
// focus. This holds for every text box and editable combo of every window
// in each program that fills boxes here (the rule is laid on the
// application when it is made). A box whose window loses the screen's focus,
// or that opens a popup of its own (its list, a context menu), has not been
// left: it keeps the user's place.
#include <QPointer>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;

namespace BoxFill {

// Puts the value into the box (a record loaded into a dialog, a student
// found for a card, a path chosen in a file dialog, a hook's rewrite).
void Fill(QLineEdit* box, const QString& text);
// The same into an editable combo's text; a combo without a text box is left.
void Fill(QComboBox* combo, const QString& text);

// Replaces a combo's list and sets its text, without the signals of the
// refill; the text is put as Fill puts it, so a refill that keeps the text
// (the value list read at the focus) leaves the cursor and the selection
// where the user had them.
void Refill(QComboBox* combo, const QStringList& items, const QString& text);

// Makes the item `index` the combo's current one, as the program picks an
// entry of the list (the login's last account): its text is put as Fill puts it.
void Select(QComboBox* combo, int index);

// An entry the user picks from the combo's list shows from its first
// character too (a pick puts the picked value into the box with the cursor
// after it). Set once when the combo is made.
void PicksShowTheirStart(QComboBox* combo);

// While it lives, the window shows what the user sees once every box of it
// is left: no box has the focus (no text cursor is drawn), and every text
// box shows its value from its first character. Then the focus goes back
// where it was, and each box gets back its cursor and selection, so that a
// user who was typing in a box goes on where they were. For a window that
// is printed as shown: a printed name begins with its first character
// whatever the user did in its box.
class ShownAsLeft {
public:
    explicit ShownAsLeft(QWidget* window);
    ~ShownAsLeft();
    ShownAsLeft(const ShownAsLeft&) = delete;
    ShownAsLeft& operator=(const ShownAsLeft&) = delete;

private:
    struct Kept;
    QPointer<QWidget> focus_;
    std::vector<Kept> kept_;
};

}  // namespace BoxFill
