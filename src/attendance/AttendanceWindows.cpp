#include "attendance/AttendanceWindows.h"

#include "attendance/CcPresensiBarcode.h"
#include "core/MainHost.h"

void RegisterAttendanceWindows() {
    // The scan window has no owner: the main window is not its parent.
    WindowRegistry::add(QStringLiteral("PRESENSI"), [](QWidget*) -> QWidget* { return CcPresensiBarcode::Open(); });
}
