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
// dialog saved, else "done 0".
#include "admin/AaUserInput.h"
#include "admin/FfPengaturan.h"
#include "core/Connection.h"
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "platform/ProgramFolder.h"
#include "platform/ReportList.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void say(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

QString nextLine() {
    std::string line;
    if (!std::getline(std::cin, line)) return QStringLiteral("quit");
    return QString::fromStdString(line).trimmed();
}

void logIn(const QString& login) {
    RunWithoutLogin = false;
    CurrentUserName = login;
    CurrentUserKode = login;
}

bool deleteAccount(const QString& kode) {
    FfPengaturan window;
    ReportList* list = window.list();
    for (int r = 0; r < list->rowCount(); ++r) {
        if (list->text(r, 1) != kode) continue;
        list->selectRow(r);
        const int before = list->rowCount();
        window.CmdUserHapus_Click();
        return list->rowCount() < before;
    }
    say(QStringLiteral("message no row %1").arg(kode));
    return false;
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_station <database>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ResetGlobals();
    DatabasePath = QString::fromLocal8Bit(argv[1]);
    ProgramFolder::set(QFileInfo(DatabasePath).absolutePath());
    InitGlobals();
    QString error;
    if (!OpenConnection(&error)) {
        std::fprintf(stderr, "open: %s\n", qPrintable(error));
        return 2;
    }
    MessageBox::setHandler([](const MessageBox::Shown& s) {
        if (s.buttons == MessageBox::Buttons::YesNo) {
            say(QStringLiteral("asked"));
            return nextLine() == QLatin1String("yes") ? MessageBox::Answer::Yes : MessageBox::Answer::No;
        }
        say(QStringLiteral("message ") + QString(s.text).replace(QLatin1String("\r\n"), QLatin1String("|")));
        return MessageBox::Answer::Ok;
    });
    for (;;) {
        const QStringList words = nextLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() != 3) break;
        logIn(words[1]);
        bool done = false;
        if (words[0] == QLatin1String("delete")) done = deleteAccount(words[2]);
        else if (words[0] == QLatin1String("untick")) done = untickSettingsRight(words[2]);
        say(QStringLiteral("done %1").arg(done ? 1 : 0));
    }
    return 0;
}
