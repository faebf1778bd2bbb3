#pragma once
// The holiday calendar's road into the monthly sheets, apart from any window:
// each holiday's name goes into its day cell of every monthly sheet
// (PresensiBulan row) of its year and month where that cell is still empty.
//
// One run is one transaction: per holiday one conditional UPDATE that writes
// only cells holding no value or only blanks, so a mark another station
// writes meanwhile is never overwritten, the first holiday in the register's
// row order wins a cell, and a second run changes nothing. It never makes a
// sheet and never clears or changes a filled cell.
#include <QString>
#include <QStringList>
#include <memory>

class Database;

namespace HolidaySync {

// The day cell a holiday's Tgl selects: read as Val reads a number, and only
// a whole number 1 to 31 selects a cell (day 5 gives 5); 0 for none.
int DayNumber(const QString& tgl);
// "T05" for day 5; empty for a day outside 1 to 31.
QString DayColumn(int day);

// The code of a holiday: year, month and day, the month and the day padded to
// two places ("2024", "8", "5" give "20240805"), so 1/11 and 11/1 differ; an
// empty part adds nothing, so three empty boxes give an empty code.
QString HolidayCode(const QString& year, const QString& month, const QString& day);

struct Result {
    bool ok = false;       // the run reached the file (or had nothing to write)
    QString error;         // the engine's message of a failure
    int filled = 0;        // day cells written
    QStringList noSheet;   // holidays whose year and month have no sheet
    // Holidays whose month matches no sheet only because it is written
    // otherwise ("8" while the year's sheets hold "08"), each with the
    // sheets' way of writing it.
    QStringList monthWrittenOtherwise;
    QStringList noDay;     // holidays whose Tgl selects no day 1 to 31
};

// Runs the synchronisation on `db` (null: a failure, nothing written).
Result Run(const std::shared_ptr<Database>& db);

// The closing message of a run, as the holiday list shows it.
QString Message(const Result& r);

}  // namespace HolidaySync
