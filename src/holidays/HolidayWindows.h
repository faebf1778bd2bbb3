#pragma once
// Registers the holiday calendar's windows with the main window's ribbon:
// the id "Libur" opens the holiday list BbLibur.
void RegisterHolidayWindows();
