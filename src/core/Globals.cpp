/*
 * Holds the storage for the process-wide values. InitGlobals sets the start values and loads the
 * report header at startup. ResetGlobals returns every value to empty or zero for tests.
 */
#include "core/Globals.h"

#include "core/RecordServices.h"
#include "core/WindowLook.h"
#include "platform/Database.h"
#include "platform/MessageBox.h"
#include "platform/SheetReader.h"

short RibbonTheme = 0;
QString BaseFormColor;
QString ProductTitle;
QString WindowTitle;
QString CurrentUserName;
QString CurrentUserKode;
bool RunWithoutLogin = false;
QString ReportHeader1, ReportHeader2, ReportHeader3, ReportHeader4, ReportHeader5;
QString ReportFooter1, ReportFooter2, ReportFooter3, ReportFooter4, ReportFooter5;
std::shared_ptr<Database> MainConnection;
QString DatabasePath;
QString SqlText;
QString ListStripeColor1, ListStripeColor2;
QString ExcelFilePath;
std::shared_ptr<SheetReader::Workbook> ExcelConnection;

void InitGlobals() {
    RibbonTheme = 2;
    // Puts 240 in each colour byte: 240 + 61440 + 15728640 = 15790320.
    BaseFormColor = QString::number(240 + 256 * 240 + 65536 * 240);
    ProductTitle = QStringLiteral("Tandara (KV509)");
    // Sets the default caption of message boxes before LoadReportHeader runs, so any box shown
    // from then on already carries it.
    MessageBox::setDefaultTitle(ProductTitle);
    UseDesignDefaultFont();
    LoadReportHeader();
}

void ResetGlobals() {
    RibbonTheme = 0;
    BaseFormColor.clear();
    ProductTitle.clear();
    WindowTitle.clear();
    CurrentUserName.clear();
    CurrentUserKode.clear();
    RunWithoutLogin = false;
    for (QString* s : {&ReportHeader1, &ReportHeader2, &ReportHeader3, &ReportHeader4, &ReportHeader5,
                       &ReportFooter1, &ReportFooter2, &ReportFooter3, &ReportFooter4, &ReportFooter5,
                       &ListStripeColor1, &ListStripeColor2})
        s->clear();
    // Only this reference is released. The database object lives on for as long as some other
    // shared_ptr still holds it.
    MainConnection.reset();
    DatabasePath.clear();
    SqlText.clear();
    ExcelFilePath.clear();
    ExcelConnection.reset();
}
