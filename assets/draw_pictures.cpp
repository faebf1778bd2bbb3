// Lays the default pictures in a program folder: wallpaper.jpg (home
// screen), presensi.jpg (scan window) and logokartu.jpg (member cards).
// A picture that is there already is left as it is.
#include "shell/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // The pictures are drawn on images and saved, never shown: no screen is
    // needed, whatever platform the caller's shell names (an ssh shell of a
    // desktop user may name xcb or wayland with no display to reach).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tandara-pictures <program folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "%s: no such folder\n", argv[1]);
        return 1;
    }
    const struct {
        const char* name;
        QImage (*draw)();
    } pictures[] = {{"wallpaper.jpg", DefaultWallpaper}, {"presensi.jpg", DefaultScanPicture}, {"logokartu.jpg", DefaultCardLogo}};
    int failed = 0;
    for (const auto& p : pictures) {
        const QString path = folder.filePath(QString::fromLatin1(p.name));
        if (QFileInfo::exists(path)) continue;
        if (!p.draw().save(path, "JPG", 90)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
