#pragma once
// The program's own pictures, drawn in code: the ribbon's button pictures,
// the window icon, the box beside the home screen's title, and the default
// pictures that an installation lays beside the program.
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPixmap>

// The image list of the main window's ribbon, numbered from 1 (index 0 is
// picture 1): 1 students, 2 holidays, 3 monthly register, 4 daily register,
// 20 settings; the others are empty.
QList<QPixmap> RibbonPictures();
QIcon ProgramIcon();
// A yellow square and, shifted down and right by three tenths of its side,
// an orange one of the same size, on a transparent ground.
QPixmap KotakPicture(const QSize& size);

// Default pictures (wallpaper.jpg, presensi.jpg, logokartu.jpg).
QImage DefaultWallpaper();
QImage DefaultScanPicture();
QImage DefaultCardLogo();
