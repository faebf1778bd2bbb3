#pragma once
// Registers the settings windows with the main window's ribbon: "pengaturan"
// opens the settings window (only with the settings right, read afresh) and
// "rubahpassword" the change of password. `openDatabaseLocation` opens the
// shell's database-location window from the settings window.
#include <functional>

void RegisterAdminWindows(std::function<void()> openDatabaseLocation);
