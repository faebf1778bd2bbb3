// The real X server the window tests run on: a display of this process's own,
// the X focus on the window shown, real keys into the focused box and a real
// dropdown pick by mouse.
#include "support/RealX.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

class RealXServer : public OnRealX<::testing::Test> {
protected:
    void SetUp() override {
        OnRealX::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        window = std::make_unique<QWidget>();
        window->setObjectName("Window");
        auto* layout = new QVBoxLayout(window.get());
        first = new QLineEdit(window.get());
        second = new QLineEdit(window.get());
        combo = new QComboBox(window.get());
        combo->addItems({"Satu", "Dua", "Tiga"});
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(combo)})
            layout->addWidget(w);
        window->resize(400, 200);
        window->move(100, 100);
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
    QComboBox* combo = nullptr;
};

TEST_F(RealXServer, ProcessRunsOnAnXvfbOfItsOwn) {
    EXPECT_EQ(QGuiApplication::platformName(), "xcb");
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
    EXPECT_FALSE(qgetenv("XAUTHORITY").isEmpty());
}

TEST_F(RealXServer, KeysGoWhereTheFocusIsAndClicksMoveIt) {
    ASSERT_TRUE(RealX::show(window.get()));
    EXPECT_EQ(RealX::focusWindow(), window.get());
    EXPECT_EQ(RealX::geometry(window.get()), QRect(100, 100, 400, 200));
    first->setFocus();
    ASSERT_TRUE(RealX::type("Ab1 -x"));
    EXPECT_EVENTUALLY_EQ(first->text(), "Ab1 -x");
    ASSERT_TRUE(RealX::click(second));
    ASSERT_TRUE(RealX::type("S0001"));
    ASSERT_TRUE(RealX::key("Return"));
    EXPECT_EVENTUALLY_EQ(second->text(), "S0001");
    EXPECT_EQ(first->text(), "Ab1 -x");
}

TEST_F(RealXServer, PickFromADropdownByMouse) {
    ASSERT_TRUE(RealX::show(window.get()));
    QSignalSpy activated(combo, &QComboBox::activated);
    ASSERT_TRUE(RealX::pick(combo, "Tiga"));
    EXPECT_EVENTUALLY_EQ(combo->currentText(), "Tiga");
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0][0].toInt(), 2);
    EXPECT_FALSE(RealX::pick(combo, "Empat"));  // says what it offers instead
    ASSERT_TRUE(RealX::key("Escape"));
    EXPECT_EQ(combo->currentText(), "Tiga");
}

// A message box answered with the real keyboard hands the focus back to the
// window it was shown over: the keys typed next reach that window, also with
// no window manager to give the focus back.
TEST_F(RealXServer, AfterAMessageBoxTheKeysReachItsWindowAgain) {
    ASSERT_TRUE(RealX::show(window.get()));
    first->setFocus();
    bool answered = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EVENTUALLY_TRUE(qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr);
        answered = RealX::key("Return");
    });
    const MessageBox::Answer a = MessageBox::show("Data sudah disimpan", MessageBox::Buttons::Ok,
                                                  MessageBox::Icon::Information, "Informasi", MessageBox::Answer::Ok,
                                                  window.get());
    EXPECT_TRUE(answered);
    EXPECT_EQ(a, MessageBox::Answer::Ok);
    EXPECT_EVENTUALLY_TRUE(window->isActiveWindow() && RealX::focusWindow() == window.get());
    ASSERT_TRUE(RealX::type("lanjut"));
    EXPECT_EVENTUALLY_EQ(first->text(), "lanjut");
}

// The same after the file dialog: a file chosen by typing its name and Enter,
// then the keys typed reach the window the dialog was over.
TEST_F(RealXServer, AfterTheFileDialogTheKeysReachItsWindowAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("siswa.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(RealX::show(window.get()));
    first->setFocus();
    bool typed = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EVENTUALLY_TRUE(qobject_cast<QFileDialog*>(QApplication::activeWindow()) != nullptr);
        typed = RealX::type("siswa.xlsx") && RealX::key("Return");
    });
    FileDialog dialog;
    dialog.initialDir = dir.path();
    dialog.filter = "Excel file|*.xls;*.xlsx";
    EXPECT_TRUE(dialog.showOpen(window.get()));
    EXPECT_TRUE(typed);
    EXPECT_EQ(QFileInfo(dialog.fileName), QFileInfo(file.fileName()));
    EXPECT_EVENTUALLY_TRUE(window->isActiveWindow() && RealX::focusWindow() == window.get());
    ASSERT_TRUE(RealX::type("lanjut"));
    EXPECT_EVENTUALLY_EQ(first->text(), "lanjut");
}

// A box with a short text is still as wide as its title needs in a window
// frame: the title in a bold title font with the frame's icon and close box
// beside it, so that no frame cuts it to "Ta… 9)".
TEST_F(RealXServer, AShortMessageKeepsItsWholeTitleInTheFrame) {
    ASSERT_TRUE(RealX::show(window.get()));
    const QString title = "Tandara (KV509)";
    int width = 0;
    QTimer::singleShot(0, [&] {
        EXPECT_EVENTUALLY_TRUE(qobject_cast<QMessageBox*>(QApplication::activeWindow()) != nullptr);
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeWindow())) {
            (void)QTest::qWaitForWindowExposed(box);
            width = RealX::geometry(box).width();
        }
        RealX::key("Return");
    });
    MessageBox::show("Isikan T14", MessageBox::Buttons::Ok, MessageBox::Icon::None, title, MessageBox::Answer::Ok,
                     window.get());
    QFont frameFont = QApplication::font();
    frameFont.setBold(true);
    frameFont.setPointSizeF(11);
    const int closeAndIcon = 3 * 24;
    EXPECT_GE(width, QFontMetrics(frameFont).horizontalAdvance(title) + closeAndIcon);
}
