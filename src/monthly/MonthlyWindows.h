#pragma once
// The monthly register's windows in the ribbon's registry: "PresensiBulan"
// opens the list DdPresensiBulan.
void RegisterMonthlyWindows();
