/*
 * Hands the database-location opener to the settings window and registers two factories.
 * "pengaturan" answers null unless the settings right holds at opening time, and "rubahpassword"
 * always builds its window.
 */
#include "admin/AdminWindows.h"

#include "admin/AdminKit.h"
#include "admin/FfPengaturan.h"
#include "admin/FfRubahPassword.h"
#include "core/MainHost.h"

void RegisterAdminWindows(std::function<void()> openDatabaseLocation) {
    FfPengaturan::setDatabaseLocationOpener(std::move(openDatabaseLocation));
    WindowRegistry::add(QStringLiteral("pengaturan"), [](QWidget*) -> QWidget* {
        if (!AdminKit::CheckSettingsRight()) return nullptr;
        return new FfPengaturan;
    });
    WindowRegistry::add(QStringLiteral("rubahpassword"), [](QWidget*) -> QWidget* { return new FfRubahPassword; });
}
