/*
 * Any request for the id Libur builds a new BbLibur, and the offered parent widget goes unused.
 */
#include "holidays/HolidayWindows.h"

#include "core/MainHost.h"
#include "holidays/BbLibur.h"

void RegisterHolidayWindows() {
    WindowRegistry::add(QStringLiteral("Libur"), [](QWidget*) -> QWidget* { return new BbLibur; });
}
