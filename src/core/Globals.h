#pragma once
// The process-wide values every window reads. One instance each, touched on
// the UI thread only.
#include <QString>
#include <memory>

class Database;
namespace SheetReader { class Workbook; }

extern short RibbonTheme;              // 2
extern QString BaseFormColor;          // "15790320": RGB(240, 240, 240) as decimal text
extern QString ProductTitle;           // "Tandara (KV509)"
extern QString WindowTitle;            // the main window's title
extern QString CurrentUserName;        // the logged-in user's Nama; empty on a run without login
// The Kode of the account resolved at login: the row every right of the run
// is read from. Empty on a run without login.
extern QString CurrentUserKode;
// True when the run started without a login because no user exists: every right is held.
// Decided once, at login, for the whole run.
extern bool RunWithoutLogin;
extern QString ReportHeader1, ReportHeader2, ReportHeader3, ReportHeader4, ReportHeader5;
extern QString ReportFooter1, ReportFooter2, ReportFooter3, ReportFooter4, ReportFooter5;
// The attendance lists' two row-stripe colours as decimal colour numbers.
// Nothing assigns them: they stay empty, and the lists show no stripes.
extern QString ListStripeColor1, ListStripeColor2;
extern std::shared_ptr<Database> MainConnection;  // null while no database is open
extern QString DatabasePath;
extern QString SqlText;                // the last statement handed to the database, for diagnosis only: never read to run it
extern QString ExcelFilePath;          // the workbook being imported
extern std::shared_ptr<SheetReader::Workbook> ExcelConnection;

// Sets RibbonTheme, BaseFormColor and ProductTitle, then LoadReportHeader.
void InitGlobals();
// Back to the start values of a new process (tests).
void ResetGlobals();
