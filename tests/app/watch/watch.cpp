// A window watch for the test of the assembled program: a Qt input plugin
// ("generic" plugin) that the test loads into the program it starts
// (QT_PLUGIN_PATH, QT_QPA_GENERIC_PLUGINS=tandarawatch). It changes nothing;
// it only says on the standard error, one line each, which windows are shown:
//   tandara-watch shown <class> <object name> window      (a window of its own)
//   tandara-watch shown <class> <object name> in <class>  (a child window
//                                                           of the main window)
// Tooltips and dropdowns are left out. The program itself prints nothing.
#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMdiSubWindow>
#include <QWidget>
#include <cstdio>

namespace {

class Watch : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        QByteArray where;
        if (w->isWindow()) {
            if (w->windowType() == Qt::ToolTip || w->windowType() == Qt::Popup) return false;
            where = "window";
        } else if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            where = QByteArray("in ") + w->window()->metaObject()->className();
        } else {
            return false;
        }
        const QByteArray name = w->objectName().isEmpty() ? QByteArray("-") : w->objectName().toUtf8();
        std::fprintf(stderr, "tandara-watch shown %s %s %s\n", w->metaObject()->className(), name.constData(),
                     where.constData());
        std::fflush(stderr);
        return false;
    }
};

}  // namespace

class WatchPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "watch.json")
public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("tandarawatch"), Qt::CaseInsensitive) != 0 || !QCoreApplication::instance())
            return nullptr;
        auto* watch = new Watch;
        QCoreApplication::instance()->installEventFilter(watch);
        return watch;
    }
};

#include "watch.moc"
