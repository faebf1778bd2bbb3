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
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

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

}  // namespace BoxFill
