// The executable: registers the windows the ribbon opens, then starts.
#include "admin/AdminWindows.h"
#include "attendance/AttendanceWindows.h"
#include "attendance/DailyWindows.h"
#include "holidays/HolidayWindows.h"
#include "monthly/MonthlyWindows.h"
#include "platform/NoCoreFile.h"
#include "shell/FrmLokasiDatabase.h"
#include "shell/Pictures.h"
#include "shell/Startup.h"
#include "students/StudentWindows.h"

#include <QApplication>

int main(int argc, char** argv) {
    TurnOffCoreFiles();  // the school's key is read into memory
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tandara"));
    QApplication::setWindowIcon(ProgramIcon());

    // The registers' windows, by ribbon id (one line each).
    RegisterAttendanceWindows();
    RegisterDailyWindows();
    RegisterStudentWindows();
    RegisterMonthlyWindows();
    RegisterAdminWindows(&ShowDatabaseLocationWindow);
    RegisterHolidayWindows();

    StartApplication();
    return app.exec();
}
