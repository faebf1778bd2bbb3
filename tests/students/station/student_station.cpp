// A station with the student list open, as a process of its own, for the
// tests of two stations changing the students of one database file.
// Usage: student_station <database>
// It runs the windows offscreen, in a run without login (every right), and
// takes one command a line on its standard input:
//   delete <kode>       the student list selects the row of the student
//                       <kode> and presses "Hapus"; when the Yes/No question
//                       is shown it says "asked" and answers with the next
//                       line ("yes" or "no")
//   add <kode> <nama>   the student list's "Tambah" opens the input dialog;
//                       the code and the name are typed into it and "Simpan"
//                       is pressed
// Every other box it shows is said as "message <text>" (line ends as "|"),
// and each command ends with "done 1" when the row left the list or the
// student was stored, else "done 0" (support/StationProcess.h).
#include "families/RecordInputForm.h"
#include "platform/CandyButton.h"
#include "students/AaSiswa.h"
#include "support/StationProcess.h"

#include <QApplication>
#include <QLineEdit>

namespace {

bool deleteStudent(const QString& kode) {
    AaSiswa window;
    window.IsiLV1();
    return StationProcess::deleteShownRow(window.list(), kode, [&] { window.button(QStringLiteral("CmdHapus"))->click(); });
}

bool addStudent(const QString& kode, const QString& nama) {
    AaSiswa window;
    window.button(QStringLiteral("CmdTambah"))->click();
    RecordInputForm* dialog = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("AaSiswaInput") && w->isVisible())
            dialog = qobject_cast<RecordInputForm*>(w);
    if (!dialog) return false;
    bool stored = false;
    QObject::connect(dialog, &RecordInputForm::saved, [&stored] { stored = true; });
    dialog->findChild<QLineEdit*>(QStringLiteral("TxtKode"))->setText(kode);
    dialog->findChild<QLineEdit*>(QStringLiteral("TxtNama"))->setText(nama);
    dialog->findChild<CandyButton*>(QStringLiteral("CmdSimpan"))->click();
    return stored;
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = [](const QStringList& words) -> std::optional<bool> {
        RunWithoutLogin = true;
        if (words.size() == 2 && words[0] == QLatin1String("delete")) return deleteStudent(words[1]);
        if (words.size() == 3 && words[0] == QLatin1String("add")) return addStudent(words[1], words[2]);
        return std::nullopt;
    };
    return StationProcess::run(argc, argv, "student_station <database>", command);
}
