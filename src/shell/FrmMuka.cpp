/*
 * Lays out the home screen inside the main window: a full-size wallpaper label, the composed
 * window title with the box picture centred on its left edge, and a clock label pinned to the top
 * right. The constructor builds the widgets and then runs Form_Load. Form_Load paints the ribbon
 * background, sets the title (which also renames the main window), loads the wallpaper and starts
 * the half-second clock timer. layOut reruns on every resize, and close requests are refused until
 * allowClose is called.
 */
#include "shell/FrmMuka.h"

#include "core/Globals.h"
#include "core/IndonesianDate.h"
#include "core/MainHost.h"
#include "core/WindowLook.h"
#include "platform/Clock.h"
#include "platform/ProgramFolder.h"
#include "platform/Vb.h"
#include "shell/FrmUtama.h"
#include "shell/Pictures.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

FrmMuka::FrmMuka(QWidget* mainWindow) : QWidget(mainWindow) {
    setObjectName(QStringLiteral("FrmMuka"));
    setWindowFlags(Qt::Widget);
    setMinimumSize(200, 150);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);

    TxtJudul = PlainLabel(QStringLiteral("SOFTWARE"), this, QStringLiteral("TxtJudul"));
    TxtJudul->setFont(DesignFont(QStringLiteral("Arial"), 14.5, true));
    TxtJudul->hide();

    imgKotak = new QLabel(this);
    imgKotak->setObjectName(QStringLiteral("imgKotak"));
    imgKotak->setScaledContents(true);
    imgKotak->resize(Units::px(2535), Units::px(2415));
    imgKotak->setPixmap(KotakPicture(imgKotak->size()));
    imgKotak->setAttribute(Qt::WA_TranslucentBackground);
    imgKotak->hide();

    LblLihatSekarang = PlainLabel(QString(), this, QStringLiteral("LblLihatSekarang"));
    LblLihatSekarang->setFont(DesignFont(QStringLiteral("MS Sans Serif"), 13));
    LblLihatSekarang->resize(Units::px(3615), Units::px(375));
    LblLihatSekarang->hide();

    // White text with no painted background, so the wallpaper shows behind the title and the
    // clock.
    for (QLabel* l : {TxtJudul, LblLihatSekarang}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        l->setPalette(pal);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    // The title is drawn over the box where they overlap.
    Image1->lower();
    TxtJudul->raise();
    LblLihatSekarang->raise();

    TimerJam = new QTimer(this);
    TimerJam->setObjectName(QStringLiteral("TimerJam"));
    TimerJam->setInterval(500);
    connect(TimerJam, &QTimer::timeout, this, &FrmMuka::AturPenampilanJam);

    // Runs from the constructor, so the title, wallpaper and timer are set up before the window is
    // first shown.
    Form_Load();
}

void FrmMuka::Form_Load() {
    QPalette pal = palette();
    pal.setBrush(QPalette::Window, QBrush(MainHost::ribbonBackColor(), MainHost::ribbonBackground()));
    setPalette(pal);
    setAutoFillBackground(true);
    MenampilkanTitleBar();
    AturBackground();
    TimerJam->start();
}

void FrmMuka::MenampilkanTitleBar() { BacaJudulIni(); }

void FrmMuka::BacaJudulIni() {
    WindowTitle = ComposeWindowTitle();
    TxtJudul->setText(WindowTitle);
    TxtJudul->adjustSize();
    if (QWidget* main = MainHost::window()) main->setWindowTitle(WindowTitle);
    layOut();
}

void FrmMuka::AturBackground() {
    const QPixmap wallpaper(ProgramFolder::file(QStringLiteral("wallpaper.jpg")));
    Image1->setPixmap(wallpaper);
    // A missing or unreadable wallpaper.jpg gives a null pixmap. The label is then hidden so the
    // ribbon background shows through.
    Image1->setVisible(!wallpaper.isNull());
}

void FrmMuka::AturPenampilanJam() {
    LblLihatSekarang->setText(FormatIndonesianDateTime(Clock::now()));
    // The label keeps its design width unless the text needs more.
    const int needed = LblLihatSekarang->fontMetrics().horizontalAdvance(LblLihatSekarang->text()) + 8;
    if (needed > LblLihatSekarang->width()) LblLihatSekarang->resize(needed, LblLihatSekarang->height());
    LblLihatSekarang->move(width() - LblLihatSekarang->width(), Units::px(240));
    LblLihatSekarang->show();
}

void FrmMuka::layOut() {
    const int W = width(), H = height();
    LblLihatSekarang->move(W - LblLihatSekarang->width(), Units::px(240));
    imgKotak->hide();
    TxtJudul->hide();
    Image1->setGeometry(0, 0, W, H);
    // Centres the title and a sixth of the width as one block. For example, with W 1200 and a 300
    // px title: (1200 - (200 + 300)) / 2 = 350. The box is then centred on x 350, so half of it
    // lies left of the title.
    const int titleLeft = (W - (W / 6 + TxtJudul->width())) / 2;
    TxtJudul->move(titleLeft, (H - TxtJudul->height()) / 2);
    imgKotak->move(titleLeft - imgKotak->width() / 2, (H - imgKotak->height()) / 2);
    imgKotak->show();
    TxtJudul->show();
}

void FrmMuka::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void FrmMuka::closeEvent(QCloseEvent* event) {
    // Refuses the close until the main window calls allowClose, so the home screen cannot be
    // closed on its own.
    if (closable_) event->accept();
    else event->ignore();
}
