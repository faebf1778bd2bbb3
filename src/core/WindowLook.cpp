#include "core/WindowLook.h"

#include "core/Globals.h"
#include "platform/Vb.h"

#include <QLabel>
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
