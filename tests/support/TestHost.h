#pragma once
// A stand-in main window for window tests: it owns the dialogs (so that
// window-modal dialogs have their main window), shows child windows, and
// counts how often the home screen was brought forward.
#include "core/MainHost.h"
#include "support/Fixture.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class TestHost : public MainHost::Host {
public:
    TestHost();   // registers itself as the main window
    ~TestHost() override;  // and goes

    QWidget* window() override { return main_; }
    void showHome() override { ++homeShown; }
    void showChild(QWidget* child) override;
    QPixmap ribbonBackground() override { return {}; }
    QColor ribbonBackColor() override { return QColor(200, 220, 240); }

    int homeShown = 0;
    std::vector<QPointer<QWidget>> children;

    // The top-level window named `name` (a dialog owned by the main window,
    // or any other window), null when there is none.
    template <typename T>
    T* find(const QString& name) const {
        for (QWidget* w : topLevels())
            if (auto* t = qobject_cast<T*>(w); t && w->objectName() == name) return t;
        return main_->findChild<T*>(name);
    }

private:
    static std::vector<QWidget*> topLevels();
    QWidget* main_;
};

// A window test's world: a database with its tables, a run without login
// (every right), and the stand-in main window, which takes the windows it
// showed with it when the test ends.
class HostedWindowTest : public TandaraTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<TestHost> host;
};
