/*
 * Registers the ribbon id "Presensi"; its factory ignores the given parent and returns a new
 * DePresensi.
 */
#include "attendance/DailyWindows.h"

#include "attendance/DePresensi.h"
#include "core/MainHost.h"

void RegisterDailyWindows() {
    WindowRegistry::add(QStringLiteral("Presensi"), [](QWidget*) -> QWidget* { return new DePresensi; });
}
