/*
 * Forwards window requests to the Host the main window registers, with fallbacks for when there is
 * no host. Also keeps a table of window factories by dispatch id.
 */
#include "core/MainHost.h"

#include "platform/FocusReturn.h"

#include <QHash>
#include <QWidget>

namespace MainHost {
namespace {
// A function-local static, so the pointer starts out null without any setup.
Host*& current() {
    static Host* h = nullptr;
    return h;
}

}  // namespace

void setHost(Host* host) { current() = host; }
QWidget* window() { return current() ? current()->window() : nullptr; }
void showHome() {
    if (current()) current()->showHome();
}
void showChild(QWidget* child) {
    // With no main window the child opens as a window of its own, so it is still shown.
    if (current()) current()->showChild(child);
    else if (child) child->show();
}
void showDialog(QWidget* dialog, bool modal) {
    if (QWidget* owner = window()) {
        // The Qt::Dialog flag is passed with the new parent so the dialog stays a separate window;
        // without it, setParent would embed it inside the owner.
        if (dialog->parentWidget() != owner) dialog->setParent(owner, dialog->windowFlags() | Qt::Dialog);
        if (modal) dialog->setWindowModality(Qt::WindowModal);
        // With no main window the dialog is shown without an owner, and `modal` has no effect.
        ReturnFocusToOwner(dialog);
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
// insert replaces any earlier factory under the same id, so the last one registered wins.
void add(const QString& id, Factory factory) { table().insert(id, std::move(factory)); }
Factory find(const QString& id) { return table().value(id); }
bool has(const QString& id) { return table().contains(id); }
void remove(const QString& id) { table().remove(id); }
}  // namespace WindowRegistry
