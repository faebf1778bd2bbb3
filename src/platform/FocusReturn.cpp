#include "platform/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {
// The window itself when shown, else the nearest shown window that owns it.
QWidget* shownOwner(QWidget* window) {
    for (QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w->isVisible()) return w;
    return nullptr;
}

// Deactivated by its own hiding, with no other window taking the focus, the
// owned window activates its owner.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget* owned) : QObject(owned) {
        setObjectName(QStringLiteral("FocusReturn"));
        owned->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowDeactivate || watched != parent()) return false;
        auto* owned = static_cast<QWidget*>(watched);
        if (owned->isHidden() && !QApplication::activeWindow() && owned->parentWidget())
            ActivateAfterModal(owned->parentWidget()->window());
        return false;
    }
};
}  // namespace

void ReturnFocusToOwner(QWidget* owned) {
    if (owned && !owned->findChild<FocusReturn*>(QStringLiteral("FocusReturn"), Qt::FindDirectChildrenOnly))
        new FocusReturn(owned);
}

void ActivateAfterModal(QWidget* window) {
    if (!window) return;
    QTimer::singleShot(0, window, [w = QPointer<QWidget>(window)] {
        if (!w || QApplication::activeWindow()) return;
        if (QWidget* owner = shownOwner(w)) owner->activateWindow();
    });
}
