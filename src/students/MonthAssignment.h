#pragma once
// The month assignment: every student gets a monthly attendance sheet (a
// PresensiBulan row) for one month, under the same key a scan in that month
// uses (MonthlyRecordKey), so the scan marks the assigned sheet. A sheet that
// exists under that key is left as it is. The whole run is one transaction.
#include <QString>

struct MonthAssignmentResult {
    enum class Status {
        Done,            // every student has a sheet (or was refused, see below)
        BadMonthOrYear,  // the month is not 1..12 or the year not four digits: nothing written
        Failed,          // the database could not be read or written: nothing written
    };
    Status status = Status::Failed;
    int students = 0;  // students read
    int added = 0;     // sheets made
    int refused = 0;   // students whose sheet the table refused (a code too long for the key)
};

// `month` as typed ("5" or "05"), `year` as typed ("2024").
MonthAssignmentResult AssignStudentsToMonth(const QString& month, const QString& year);
// The message a result shows; empty when there is nothing to say.
QString MonthAssignmentMessage(const MonthAssignmentResult& result);
