/*
 * Any request for PresensiBulan builds a new DdPresensiBulan list, and the offered parent widget
 * goes unused.
 */
#include "monthly/MonthlyWindows.h"

#include "core/MainHost.h"
#include "monthly/DdPresensiBulan.h"

void RegisterMonthlyWindows() {
    WindowRegistry::add(QStringLiteral("PresensiBulan"), [](QWidget*) -> QWidget* { return new DdPresensiBulan; });
}
