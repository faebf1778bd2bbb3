#include "core/WindowLook.h"

#include "core/Globals.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWidget>

QFont DesignFont(const QString& family, qreal points, bool bold) {
    QFont f;
    f.setFamilies({family, QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Units::px(left), Units::px(top), Units::px(width), Units::px(height));
}

QColor BaseColor() {
    const QColor c = Units::bgr(BaseFormColor);
    return c.isValid() ? c : QColor(240, 240, 240);
}

void SetBackColor(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QLabel* PlainLabel(const QString& text, QWidget* parent, const QString& objectName) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    if (!objectName.isEmpty()) l->setObjectName(objectName);
    return l;
}

namespace {
// Watches an owned window: deactivated by its own hiding, with no other
// window taking the focus, it activates its owner.
class FocusReturn : public QObject {
public:
    explicit FocusReturn(QWidget* owned) : QObject(owned) {
        setObjectName(QStringLiteral("FocusReturn"));
        owned->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::WindowDeactivate || watched != parent()) return false;
        auto* owned = static_cast<QWidget*>(watched);
        QWidget* owner = owned->parentWidget() ? owned->parentWidget()->window() : nullptr;
        if (owner && owned->isHidden() && !QApplication::activeWindow())
            QTimer::singleShot(0, owner, [owner] {
                if (owner->isVisible() && !QApplication::activeWindow()) owner->activateWindow();
            });
        return false;
    }
};
}  // namespace

void ReturnFocusToOwner(QWidget* owned) {
    if (owned && !owned->findChild<FocusReturn*>(QStringLiteral("FocusReturn"), Qt::FindDirectChildrenOnly))
        new FocusReturn(owned);
}
