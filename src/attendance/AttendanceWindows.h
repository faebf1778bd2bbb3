#pragma once
// Puts the attendance windows into the main window's registry of windows:
// "PRESENSI" is the scan window CcPresensiBarcode, top-level and without
// owner, one instance. Its factory shows the window itself (maximised) or
// brings the open one forward, and returns it.
void RegisterAttendanceWindows();
