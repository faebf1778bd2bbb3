/*
 * Deletes every row of one of MassDelete's tables after a confirmation, with one pink button per
 * table showing its row count. A one-shot timer fills the counts once the event loop runs. A click
 * runs HAPUSDATAMASSAL, which checks the settings right, asks, then lets MassDelete::DeleteAll
 * work while its progress callback writes the title and pumps events. While a pass runs, running_
 * keeps the buttons disabled and closeEvent refuses to close. The result picks one of four
 * messages, and the counts are refreshed only after a full deletion.
 */
#include "admin/FfDbHapus.h"

#include "admin/AdminKit.h"
#include "admin/MassDelete.h"
#include "core/RefusalText.h"
#include "core/WindowLook.h"
#include "platform/CandyButton.h"
#include "platform/EmptyTitle.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// An unknown count gives an empty text, so a caption then reads "( data)".
QString countText(const std::optional<long long>& n) { return n ? QString::number(*n) : QString(); }

// A pass that left rows: the outcome, then how many remain and why, as far
// as that is known.
QString unfinishedText(const QString& table, const MassDelete::Result& r) {
    const QString crLf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Proses hapus tabel ") + table + QStringLiteral(" belum selesai dilaksanakan!");
    // Each line appears only when it has something to say; with 12 rows left and 3 added, both
    // lines follow the outcome.
    if (r.remaining && *r.remaining > 0)
        text += crLf + QStringLiteral("Masih ada %1 record di tabel %2.").arg(*r.remaining).arg(table);
    if (r.added > 0)
        text += crLf + QStringLiteral("%1 record ditambahkan komputer lain selama proses berjalan.").arg(r.added);
    // A pass that could not mark the file never ran, so that reason replaces the stop reason. An
    // empty refusal text falls back to a general one.
    if (r.unmarked) {
        text += crLf + QStringLiteral("Proses tidak dijalankan karena file database tidak dapat ditandai sedang "
                                      "dipakai proses ini; komputer lain tidak akan mengetahuinya.");
    } else if (r.stoppedBy != Refusal::None) {
        const QString why = RefusalText(r.stoppedBy);
        text += crLf + QStringLiteral("Proses berhenti karena ") +
                (why.isEmpty() ? QStringLiteral("database tidak dapat ditulis") : why) + QLatin1Char('.');
    }
    return text;
}

// The line that follows the outcome when the table's indexes could not be
// laid again at the pass's end (another station held the file throughout,
// or it cannot be written).
QString indexesLine(const QString& table, const MassDelete::Result& r) {
    // The result is empty when the indexes were laid again, so the line can be appended to any
    // outcome without a test.
    if (r.indexesLaidAgain) return {};
    return QStringLiteral("\r\nIndeks tabel ") + table +
           QStringLiteral(" belum dapat dibuat kembali; indeks itu akan dibuat saat program dibuka lagi "
                          "atau dengan \"Repair Table\" di Pengaturan.");
}

}  // namespace

FfDbHapus::FfDbHapus()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FfDbHapus"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());
    KeepEmptyTitle(this);  // an empty title bar, not the program's name
    setFixedSize(Units::px(9310), Units::px(8940));
    SetBackColor(this, Qt::white);

    const char* const names[] = {"CmdSiswa", "CmdLibur", "CmdPresensi", "CmdPresensiBulan"};
    const QStringList& tables = MassDelete::Tables();
    // Button i takes names[i] and tables[i] in order, and each click captures its table name by
    // value.
    for (int i = 0; i < tables.size(); ++i) {
        auto* b = AdminKit::Button(this, QLatin1String(names[i]),
                                   QStringLiteral("HAPUS SELURUH DATA  ") + Vb::UCase(tables[i]), 240, 600 + 360 * i, 8775, 255);
        b->setButtonStyle(6);
        b->setColorButtonUp(QColor(255, 192, 192));
        const QString table = tables[i];
        connect(b, &CandyButton::clicked, this, [this, table] { HAPUSDATAMASSAL(table); });
        buttons_.push_back(b);
    }
    CmdClose = AdminKit::Button(this, QStringLiteral("CmdClose"), QStringLiteral("Close"), 4200, 8400, 1095, 375);
    CmdClose->setButtonStyle(6);
    connect(CmdClose, &CandyButton::clicked, this, &QWidget::close);

    TimerHitung = new QTimer(this);
    TimerHitung->setObjectName(QStringLiteral("TimerHitung"));
    TimerHitung->setInterval(500);
    // The timer stops itself, so counting happens once, half a second after construction; later
    // counts come only after a full deletion.
    connect(TimerHitung, &QTimer::timeout, this, [this] {
        TimerHitung->stop();
        HitungJumlah();
    });
    TimerHitung->start();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void FfDbHapus::HitungJumlah() {
    const QStringList& tables = MassDelete::Tables();
    // Captions are rebuilt from fresh counts, for example "Hapus Seluruh Data Siswa  (1200 data)".
    for (int i = 0; i < tables.size(); ++i)
        buttons_[static_cast<size_t>(i)]->setText(QStringLiteral("Hapus Seluruh Data ") + tables[i] + QStringLiteral("  (") +
                                                  countText(MassDelete::Count(tables[i])) + QStringLiteral(" data)"));
}

void FfDbHapus::setButtonsEnabled(bool on) {
    for (CandyButton* b : buttons_) b->setEnabled(on);
    CmdClose->setEnabled(on);
}

void FfDbHapus::closeEvent(QCloseEvent* event) {
    // A pass that has started runs to its end.
    if (running_) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void FfDbHapus::HAPUSDATAMASSAL(const QString& table) {
    // Guards against a second pass started while events are pumped, a table name outside the list,
    // and a session without the settings right, which shows its own warning.
    if (running_ || !MassDelete::Tables().contains(table) || !AdminKit::CheckSettingsRight()) return;
    const QString cr4 = QStringLiteral("\r\r\r\r");
    const QString n = countText(MassDelete::Count(table));
    const QString question = QStringLiteral("HAPUS DATA ") + Vb::UCase(table) + cr4 +
                             QStringLiteral("Apakah Anda Yakin Akan Menghapus Seluruh Isi Tabel Berikut: ") + table +
                             QStringLiteral(" sebanyak ") + n + QStringLiteral(" record ?") + cr4 +
                             QStringLiteral("Klik Yes jika ingin menghapus, klik No jika ingin membatalkan !");
    // The default answer is No, so only an explicit Yes deletes.
    if (MessageBox::show(question, MessageBox::Buttons::YesNo, MessageBox::Icon::Warning, QStringLiteral("HAPUS DATA"),
                         MessageBox::Answer::No) != MessageBox::Answer::Yes)
        return;

    // running_ and the disabled buttons are set before the first processEvents, so clicks or a
    // close handled during the pass cannot start another pass or close the window.
    running_ = true;
    setButtonsEnabled(false);
    // self turns null if the window is destroyed while events are pumped, and the callback and the
    // code after DeleteAll then stop touching it.
    const QPointer<FfDbHapus> self(this);
    QCoreApplication::processEvents();
    setWindowTitle(QStringLiteral("Prosessing.... "));
    // Progress goes into the title; for example, 500 of 2000 done in Siswa gives "Prosessing....
    // 500 dari seluruhnya 2000, tabel Siswa". Events are then pumped so the title repaints.
    const MassDelete::Result result = MassDelete::DeleteAll(table, [self, table](long long done, long long total) {
        if (!self) return;
        self->setWindowTitle(QStringLiteral("Prosessing.... %1 dari seluruhnya %2, tabel %3").arg(done).arg(total).arg(table));
        QCoreApplication::processEvents();
    });
    if (!self) return;
    // Outcomes are tested in order: another writer means nothing was deleted, then an unreadable
    // table, then a full deletion, and anything else is a pass that left rows.
    if (result.otherRun) {
        MessageBox::show(QStringLiteral("Proses hapus tabel ") + table +
                             QStringLiteral(" tidak dijalankan: proses lain sedang menulis ke database. "
                                            "Tidak ada data yang dihapus, coba lagi setelah proses itu selesai."),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Info"));
    } else if (!result.read) {
        MessageBox::show(QStringLiteral("Tabel ") + table + QStringLiteral(" tidak dapat dibaca, tidak ada data yang dihapus!"),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Warning, QStringLiteral("Info"));
    } else if (result.emptied()) {
        MessageBox::show(QStringLiteral("Proses hapus tabel ") + table + QStringLiteral(" sebanyak ") +
                             QString::number(result.total) + QStringLiteral(" record telah berhasil dilaksanakan!") +
                             indexesLine(table, result),
                         MessageBox::Buttons::Ok, MessageBox::Icon::Information, QStringLiteral("Info"));
        // Counts are refreshed only here, so after an unfinished pass the captions keep their
        // earlier numbers.
        HitungJumlah();
    } else {
        MessageBox::show(unfinishedText(table, result) + indexesLine(table, result), MessageBox::Buttons::Ok,
                         MessageBox::Icon::Warning, QStringLiteral("Info"));
    }
    // Every outcome branch ends here: the title is cleared, running_ is dropped and the buttons
    // are enabled again.
    setWindowTitle(QString());
    running_ = false;
    setButtonsEnabled(true);
}
