#include "platform/BoxFill.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace BoxFill {
namespace {

// Where the user left a text box: its cursor, and its selection (start -1: none).
struct Place {
    int cursor = 0;
    int start = -1;
    int length = 0;
};

Place placeOf(const QLineEdit* e) { return {e->cursorPosition(), e->selectionStart(), e->selectionLength()}; }

void restore(QLineEdit* e, const Place& p) {
    if (p.start < 0 || p.length <= 0) {
        e->setCursorPosition(p.cursor);
        return;
    }
    // setSelection leaves the cursor at the far end of the selection it is
    // given: a selection made leftwards is given from its end.
    if (p.cursor == p.start) e->setSelection(p.start + p.length, -p.length);
    else e->setSelection(p.start, p.length);
}

// The box holds a new text: shown from its first character, or, in a box
// the user is in, with the cursor kept where it stood (`cursor`).
void showFromStart(QLineEdit* e, int cursor) {
    e->setCursorPosition(e->hasFocus() ? std::min(cursor, static_cast<int>(e->text().size())) : 0);
}

// Puts a new text into the box.
void put(QLineEdit* e, const QString& text, int cursor) {
    e->setText(text);
    showFromStart(e, cursor);
}

// A box that shows a value of its own. The box of a date or number picker
// is left out: its cursor stands for the part of the value the arrows change.
bool showsText(const QLineEdit* e) { return e && !qobject_cast<const QAbstractSpinBox*>(e->parentWidget()); }

// The box whose focus went: a text box, or an editable combo's box (the
// combo has the focus and hands its focus events to its box).
QLineEdit* boxOf(QObject* o) {
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->lineEdit();
    auto* e = qobject_cast<QLineEdit*>(o);
    return showsText(e) ? e : nullptr;
}

// Laid on the application: a box the user leaves shows its start.
class LeftBoxesShowTheirStart : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The window lost the screen's focus, or a popup opened (the combo's
        // list, a context menu) and its list took the focus: the box is not
        // left, and the focus comes back to it as it was.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
            QApplication::activePopupWidget())
            return false;
        if (QLineEdit* e = boxOf(watched)) e->home(false);
        return false;
    }
};

void layTheRuleOnTheApplication() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new LeftBoxesShowTheirStart(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(layTheRuleOnTheApplication)

void Fill(QLineEdit* box, const QString& text) {
    if (box && box->text() != text) put(box, text, box->cursorPosition());
}

void Fill(QComboBox* combo, const QString& text) {
    if (combo) Fill(combo->lineEdit(), text);
}

void Refill(QComboBox* combo, const QStringList& items, const QString& text) {
    if (!combo) return;
    const QSignalBlocker block(combo);
    QLineEdit* e = combo->lineEdit();
    const QString before = combo->currentText();
    const Place place = e ? placeOf(e) : Place{};
    // Clearing the list clears the box's text too.
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    if (!e) return;
    if (text != before) {
        put(e, text, place.cursor);
        return;
    }
    e->setText(text);
    restore(e, place);
}

void Select(QComboBox* combo, int index) {
    if (!combo) return;
    QLineEdit* e = combo->lineEdit();
    const QString before = combo->currentText();
    const Place place = e ? placeOf(e) : Place{};
    // The combo writes the entry's text into its box, with the cursor after it.
    combo->setCurrentIndex(index);
    if (!e) return;
    // The box the user is in, its text the same, keeps the user's place.
    if (e->hasFocus() && e->text() == before) restore(e, place);
    else showFromStart(e, place.cursor);
}

void PicksShowTheirStart(QComboBox* combo) {
    if (!combo) return;
    QObject::connect(combo, &QComboBox::activated, combo, [combo] {
        if (QLineEdit* e = combo->lineEdit()) e->home(false);
    });
}

struct ShownAsLeft::Kept {
    QPointer<QLineEdit> box;
    Place place;
};

ShownAsLeft::ShownAsLeft(QWidget* window) {
    if (!window) return;
    for (QLineEdit* e : window->findChildren<QLineEdit*>())
        if (showsText(e)) kept_.push_back({e, placeOf(e)});
    focus_ = window->focusWidget();
    if (focus_) focus_->clearFocus();
    for (const Kept& k : kept_) k.box->setCursorPosition(0);
}

ShownAsLeft::~ShownAsLeft() {
    if (focus_) focus_->setFocus(Qt::OtherFocusReason);
    for (const Kept& k : kept_)
        if (k.box) restore(k.box, k.place);
}

}  // namespace BoxFill
