#pragma once
// Registers the student register's windows with the main window's ribbon:
// the id "Siswa" opens the student list AaSiswa.
void RegisterStudentWindows();
