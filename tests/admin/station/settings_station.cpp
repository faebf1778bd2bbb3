// A station with the settings window open, as a process of its own, for the
// test of two stations changing the accounts of one database file.
// Usage: settings_station <database>
// It runs the windows offscreen and takes one command a line on its
// standard input:
//   delete <login> <kode>  the settings window of <login>'s session deletes
//                          the account <kode> with "Hapus"; when the Yes/No
//                          question is shown it says "asked" and answers
//                          with the next line ("yes" or "no")
//   untick <login> <kode>  the user dialog of <login>'s session opens the
//                          account <kode> and unticks its settings right,
//                          says "ready" and saves on the next line
// Every other box it shows is said as "message <text>" (line ends as "|"),
// and each command ends with "done 1" when the row left the list or the
// dialog saved, else "done 0" (support/StationProcess.h).
#include "admin/AaUserInput.h"
#include "admin/FfPengaturan.h"
#include "platform/ReportList.h"
#include "support/StationProcess.h"

#include <QCheckBox>

namespace {

using StationProcess::nextLine;
using StationProcess::say;

void logIn(const QString& login) {
    RunWithoutLogin = false;
    CurrentUserName = login;
    CurrentUserKode = login;
}

bool deleteAccount(const QString& kode) {
    FfPengaturan window;
    return StationProcess::deleteShownRow(window.list(), kode, [&] { window.CmdUserHapus_Click(); });
}

bool untickSettingsRight(const QString& kode) {
    auto* dialog = new AaUserInput;
    bool saved = false;
    QObject::connect(dialog, &AaUserInput::saved, [&saved] { saved = true; });
    dialog->setEditMode();
    dialog->IsiUser(kode);
    dialog->findChild<QCheckBox*>(QStringLiteral("Pengaturan"))->setChecked(false);
    say(QStringLiteral("ready"));
    nextLine();
    dialog->CmdSimpanEdit_Click();
    delete dialog;
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = [](const QStringList& words) -> std::optional<bool> {
        if (words.size() != 3) return std::nullopt;
        logIn(words[1]);
        if (words[0] == QLatin1String("delete")) return deleteAccount(words[2]);
        if (words[0] == QLatin1String("untick")) return untickSettingsRight(words[2]);
        return false;
    };
    return StationProcess::run(argc, argv, "settings_station <database>", command);
}
