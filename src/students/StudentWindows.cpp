/*
 * Registers the id "Siswa" with a factory that builds an AaSiswa.
 */
#include "students/StudentWindows.h"

#include "core/MainHost.h"
#include "students/AaSiswa.h"

void RegisterStudentWindows() {
    WindowRegistry::add(QStringLiteral("Siswa"), [](QWidget*) -> QWidget* { return new AaSiswa; });
}
