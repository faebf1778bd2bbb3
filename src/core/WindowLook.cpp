#include "core/WindowLook.h"

#include "core/Globals.h"
#include "platform/Vb.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QWidget>

namespace {

// The desktop's style, with the original's check box metrics.
class CheckBoxMetrics : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_CheckBoxLabelSpacing:
            return 3;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

QStyle* checkBoxStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new CheckBoxMetrics;
        style->setParent(qApp);  // goes with the application
    }
    return style;
}

}  // namespace

QString DesignFontStandIn(const QString& family) {
    // Faces of the same widths as the design's (fonts-liberation): a caption
    // that fitted its control on the original fits here too. The sans-serif
    // faces of the design without such a twin take Arial's.
    static const struct {
        const char* design;
        const char* standIn;
    } kStandIns[] = {
        {"Arial", "Liberation Sans"},          {"Arial Black", "Liberation Sans"},
        {"MS Sans Serif", "Liberation Sans"},  {"Microsoft Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},         {"Verdana", "Liberation Sans"},
        {"Arial Narrow", "Liberation Sans Narrow"}, {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    for (const auto& s : kStandIns)
        if (family.compare(QLatin1String(s.design), Qt::CaseInsensitive) == 0) return QLatin1String(s.standIn);
    return QStringLiteral("Liberation Sans");
}

QFont DesignFont(const QString& family, qreal points, bool bold) {
    QFont f;
    // The design's face where the machine has it, else its stand-in: a list
    // of faces is matched name by name, without the desktop's aliases, so the
    // stand-in is named here rather than left to the desktop's font rules.
    f.setFamilies({family, DesignFontStandIn(family), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

void UseDesignDefaultFont() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8.25));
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

QCheckBox* DesignCheckBox(const QString& caption, QWidget* parent, const QString& objectName) {
    auto* box = new QCheckBox(caption, parent);
    box->setStyle(checkBoxStyle());
    if (!objectName.isEmpty()) box->setObjectName(objectName);
    return box;
}
