#pragma once
// How a run ends: at once (no window's closing runs), anew after a failed
// database choice, and the backup programs started on the way out.
#include <QString>
#include <functional>

// Ends the run at once: no window's closing runs (so the main window does
// not start the backup programs). Tests install a hook that runs in its
// place; the caller then returns as if the run had ended.
void EndProgramAtOnce();
void SetEndProgramHook(std::function<void()> hook);  // empty: end the process

// Shows "Lokasi database yang anda pilih tidak bisa diakses, koneksi gagal !"
// and starts the program anew, then ends this process at once
// (EndProgramAtOnce). Tests install a restart hook in place of the new
// process, and an end hook (SetEndProgramHook) in place of the end.
void ReportConnectionFailedAndRestart();
void SetRestartHook(void (*restart)());  // null: start the program's own file

// Starts the backup programs Dupliva<letter>.exe, one per letter in order,
// from the current directory: only a program file that exists and may be
// run is started, without a shell and without waiting. Nothing is reported.
void StartBackupPrograms(const QString& letters);
