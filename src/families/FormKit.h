#pragma once
// The small pieces every window of the families is built from: controls with
// the system's names placed in twips, text boxes that hold at most 250
// characters, labels that show text as text, and focus/key reactions.
#include <QString>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace FormKit {

// The longest text a register column holds.
constexpr int kTextLimit = 250;

// Places a control in twips (left, top, width x height); a width or height
// below 0 keeps the control's present size on that axis.
void Place(QWidget* w, int left, int top, int width = -1, int height = -1);

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
QLabel* Label(QWidget* parent, const QString& name, const QString& caption);
// An editable combo box: any typed text, its list only offers values.
QComboBox* Combo(QWidget* parent, const QString& name, const QString& text = QString());
QLineEdit* TextBox(QWidget* parent, const QString& name, const QString& text = QString());

// Calls `f` each time `w` takes the focus (GotFocus).
void OnFocusIn(QWidget* w, std::function<void()> f);
// Calls `f` on Enter or Return in `w` (KeyPress 13); the key goes no further.
void OnEnter(QWidget* w, std::function<void()> f);

// Replaces a combo's list and keeps (or sets) its text, without the
// signals of the refill.
void RefillCombo(QComboBox* combo, const QStringList& items, const QString& text);

}  // namespace FormKit
