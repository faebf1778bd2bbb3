#pragma once
// The start of a run and its ends.
#include <QString>
#include <functional>

// InitGlobals, then ConnectAtStartup.
void StartApplication();
// Reads database.ini and opens the connection; shows the login window when
// it opened, else the database-location window (no message).
void ConnectAtStartup();

// Ends the run at once: no window's closing runs (so the main window does
// not start the backup programs). Tests install a hook that runs in its
// place; the caller then returns as if the run had ended.
void EndProgramAtOnce();
void SetEndProgramHook(std::function<void()> hook);  // empty: end the process

// Starts the backup programs Dupliva<letter>.exe, one per letter in order,
// from the current directory: only a program file that exists and may be
// run is started, without a shell and without waiting. Nothing is reported.
void StartBackupPrograms(const QString& letters);
