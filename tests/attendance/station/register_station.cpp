// A station with the daily register's list open, as a process of its own,
// for the tests of two stations changing the daily rows of one database file.
// Usage: register_station <database>
// It runs the windows offscreen, in a run without login (every right), and
// takes one command a line on its standard input:
//   delete <faktur>  the daily register window, its date filter switched off
//                    so that every record is listed, selects the row of the
//                    record <faktur> and presses "Hapus"; when the Yes/No
//                    question is shown it says "asked" and answers with the
//                    next line ("yes" or "no")
// Every other box it shows is said as "message <text>" (line ends as "|"),
// and each command ends with "done 1" when the row left the list, else
// "done 0" (support/StationProcess.h).
#include "attendance/DePresensi.h"
#include "platform/CandyButton.h"
#include "platform/ReportList.h"
#include "support/StationProcess.h"

#include <QCheckBox>

namespace {

bool deleteRecord(const QString& faktur) {
    DePresensi window;
    window.findChild<QCheckBox*>(QStringLiteral("OpsiFilterTanggal"))->click();
    return StationProcess::deleteShownRow(window.list(), faktur,
                                          [&] { window.button(QStringLiteral("CmdHapus"))->click(); });
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = [](const QStringList& words) -> std::optional<bool> {
        if (words.size() != 2 || words[0] != QLatin1String("delete")) return std::nullopt;
        RunWithoutLogin = true;
        return deleteRecord(words[1]);
    };
    return StationProcess::run(argc, argv, "register_station <database>", command);
}
