// tandara-pictures, which lays the default pictures in a program folder.
#include "support/Fixture.h"

#include "shell/Pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// The bytes the tool writes for a picture drawn here.
QByteArray jpeg(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    return bytes;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class DefaultPictures : public TandaraTest {};

TEST_F(DefaultPictures, AreDrawnWithoutAScreenWhateverPlatformTheShellNames) {
    // As in an ssh shell of a desktop user: a platform named, no display to reach.
    for (const char* platform : {"xcb", "wayland", "wayland-egl:nohidpi"}) {
        SCOPED_TRACE(platform);
        const QString dir = file(QString::fromLatin1(platform).section(':', 0, 0));
        ASSERT_TRUE(QDir().mkpath(dir));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(TANDARA_PICTURES), {dir});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit) << tool.readAllStandardError().toStdString();
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        // The pictures the program draws, to the byte.
        EXPECT_EQ(contents(dir + "/wallpaper.jpg"), jpeg(DefaultWallpaper()));
        EXPECT_EQ(contents(dir + "/presensi.jpg"), jpeg(DefaultScanPicture()));
        EXPECT_EQ(contents(dir + "/logokartu.jpg"), jpeg(DefaultCardLogo()));
    }
}
