#pragma once
// Puts the daily register into the main window's registry of windows: the
// ribbon id "Presensi" opens the daily list DePresensi (one instance, a child
// window of the main window).
void RegisterDailyWindows();
