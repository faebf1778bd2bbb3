#include "core/MainHost.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QTimer>
#include <QWidget>

namespace MainHost {
namespace {
Host*& current() {
    static Host* h = nullptr;
    return h;
}

// Hands the focus back to the owner of a dialog that loses it by being hidden.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget* dialog) : QObject(dialog) {
        setObjectName(QStringLiteral("FocusReturn"));
        dialog->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowDeactivate || watched != parent()) return false;
        auto* dialog = static_cast<QWidget*>(watched);
        QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
        // Deactivated by its own hiding, with no other window taking the focus.
        if (owner && dialog->isHidden() && !QApplication::activeWindow())
            QTimer::singleShot(0, owner, [owner] {
                if (owner->isVisible() && !QApplication::activeWindow()) owner->activateWindow();
            });
        return false;
    }
};
}  // namespace

void setHost(Host* host) { current() = host; }
QWidget* window() { return current() ? current()->window() : nullptr; }
void showHome() {
    if (current()) current()->showHome();
}
void showChild(QWidget* child) {
    if (current()) current()->showChild(child);
    else if (child) child->show();
}
void showDialog(QWidget* dialog, bool modal) {
    if (QWidget* owner = window()) {
        if (dialog->parentWidget() != owner) dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        if (modal) dialog->setWindowModality(Qt::WindowModal);
        if (!dialog->findChild<FocusReturn*>(QStringLiteral("FocusReturn"), Qt::FindDirectChildrenOnly))
            new FocusReturn(dialog);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}
QPixmap ribbonBackground() { return current() ? current()->ribbonBackground() : QPixmap(); }
QColor ribbonBackColor() { return current() ? current()->ribbonBackColor() : QColor(); }
}  // namespace MainHost

namespace WindowRegistry {
namespace {
QHash<QString, Factory>& table() {
    static QHash<QString, Factory> t;
    return t;
}
}  // namespace
void add(const QString& id, Factory factory) { table().insert(id, std::move(factory)); }
Factory find(const QString& id) { return table().value(id); }
bool has(const QString& id) { return table().contains(id); }
void remove(const QString& id) { table().remove(id); }
}  // namespace WindowRegistry
