#pragma once
// The real main window driven on a real X server: its ribbon clicked as a
// user clicks it, the child window it shows in front, and what the window
// manager is told of it.
#include "platform/Ribbon.h"
#include "shell/FrmUtama.h"
#include "support/RealX.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace MainWindowX {

// The main window asks for nothing of its own: every box, sizable.
inline const QStringList kFrame{"NORMAL", "minimise", "maximise", "close", "sizable"};

// Clicks a ribbon button as a user does: first the tab that holds it.
inline ::testing::AssertionResult clickRibbon(FrmUtama* main, const QString& id) {
    QAbstractButton* button = main->ribbon()->button(id);
    if (!button) return ::testing::AssertionFailure() << "the ribbon offers no " << id.toStdString();
    auto* tabs = main->ribbon()->findChild<QTabBar*>("RibbonTabs");
    for (int i = 0; tabs && !button->isVisible() && i < tabs->count(); ++i) {
        if (auto clicked = RealX::click(tabs, tabs->tabRect(i).center()); !clicked) return clicked;
        (void)QTest::qWaitFor([&] { return tabs->currentIndex() == i; }, 2000);
    }
    if (!button->isVisible()) return ::testing::AssertionFailure() << "no tab shows " << id.toStdString();
    return RealX::click(button);
}

// The child window in front inside the main window, or null.
inline QWidget* activeChild(FrmUtama* main) {
    QMdiSubWindow* sub = main->mdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

}  // namespace MainWindowX
