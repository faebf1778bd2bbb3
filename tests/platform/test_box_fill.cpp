// A box the user leaves shows its value from its first character again, in
// every window: Tab into a box selects its text and scrolls it to its end,
// End and the arrows scroll it, and a box keeps its scroll when it loses the
// focus. A box whose window loses the screen's focus, or whose own list pops
// up, is not left: it keeps the user's place. A window printed as shown
// carries every box from its start, the one the user is in too, and the
// user goes on where they were.
#include <gtest/gtest.h>

#include "platform/BoxFill.h"
#include "platform/Printer.h"
#include "support/Looks.h"
#include "support/PdfWords.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace {

const QString kName = QStringLiteral("Raden Mas Muhammad Jayakusuma Hadiningrat Sastrowardoyo");
const QString kClass = QStringLiteral("XII IPA 3 Unggulan Internasional Angkatan Dua");

// A window of four boxes, in this tab order: a code, a long name, an
// editable combo holding a long class, and a last box.
struct Window {
    QWidget window;
    QLineEdit* code = new QLineEdit(&window);
    QLineEdit* name = new QLineEdit(&window);
    QComboBox* kelas = new QComboBox(&window);
    QLineEdit* last = new QLineEdit(&window);
    Window() {
        window.resize(400, 160);
        code->setObjectName(QStringLiteral("code"));
        name->setObjectName(QStringLiteral("name"));
        kelas->setObjectName(QStringLiteral("kelas"));
        code->setGeometry(10, 10, 120, 24);
        name->setGeometry(10, 40, 160, 24);
        kelas->setGeometry(10, 70, 160, 24);
        kelas->setEditable(true);
        kelas->addItem(kClass);
        last->setGeometry(10, 100, 120, 24);
        BoxFill::Fill(code, QStringLiteral("3001"));
        BoxFill::Fill(name, kName);
        BoxFill::Fill(kelas, kClass);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClick(focus, key, modifiers);
}

void clickInto(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(4, w->height() / 2)); }

}  // namespace

TEST(BoxesLeft, ABoxTheUserLeavesShowsItsStartAgain) {
    struct Road {
        const char* name;
        std::function<void(Window&)> walk;  // from the code box, which has the focus
        std::function<QWidget*(Window&)> left;
    };
    const std::vector<Road> roads{
        {"Tab through the name", [](Window&) { press(Qt::Key_Tab), press(Qt::Key_Tab); },
         [](Window& w) { return w.name; }},
        {"Tab into the name, End, Shift+Tab back",
         [](Window&) { press(Qt::Key_Tab), press(Qt::Key_End), press(Qt::Key_Tab, Qt::ShiftModifier); },
         [](Window& w) { return w.name; }},
        {"a click into the name, Right 30 times, a click into the last box",
         [](Window& w) {
             clickInto(w.name);
             for (int i = 0; i < 30; ++i) press(Qt::Key_Right);
             clickInto(w.last);
         },
         [](Window& w) { return w.name; }},
        {"Tab through the combo", [](Window&) { press(Qt::Key_Tab), press(Qt::Key_Tab), press(Qt::Key_Tab); },
         [](Window& w) { return w.kelas; }},
        {"a click into the combo, End, a click into the code",
         [](Window& w) {
             clickInto(w.kelas);
             press(Qt::Key_End);
             clickInto(w.code);
         },
         [](Window& w) { return w.kelas; }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Window w;
        w.code->setFocus();
        road.walk(w);
        QWidget* left = road.left(w);
        ASSERT_FALSE(left->hasFocus());
        ASSERT_TRUE(Looks::Overflows(left));
        EXPECT_TRUE(Looks::ShowsStart(left));
    }
}

// The window loses the screen's focus to another window, and comes back;
// the combo's list pops up and closes: the user is still in the box, and
// finds the cursor and the selection where they left them.
TEST(BoxesLeft, ABoxWhoseWindowOrListTakesTheFocusForAMomentKeepsTheUsersPlace) {
    Window w;
    QWidget other;
    other.resize(100, 50);
    {
        SCOPED_TRACE("another window");
        clickInto(w.name);
        press(Qt::Key_End);
        press(Qt::Key_Left, Qt::ShiftModifier);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        EXPECT_EQ(w.name->cursorPosition(), kName.size() - 1);
        EXPECT_EQ(w.name->selectedText(), QStringLiteral("o"));
        w.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        EXPECT_TRUE(w.name->hasFocus());
        EXPECT_EQ(w.name->cursorPosition(), kName.size() - 1);
        EXPECT_EQ(w.name->selectedText(), QStringLiteral("o"));
    }
    {
        SCOPED_TRACE("the combo's list");
        clickInto(w.kelas);
        press(Qt::Key_End);
        w.kelas->showPopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.kelas->view()->isVisible(); }));
        w.kelas->hidePopup();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.kelas->view()->isVisible(); }));
        EXPECT_TRUE(w.kelas->hasFocus());
        EXPECT_EQ(w.kelas->lineEdit()->cursorPosition(), kClass.size());
    }
}

// Printed as shown: the box the user was left scrolled by the program and the
// box the user is in, at its end with a selection, are printed from their
// first character; afterwards the user is in the box, its cursor and its
// selection as they were.
TEST(BoxesLeft, AWindowPrintedAsShownCarriesEveryBoxFromItsStart) {
    QTemporaryDir dir;
    Window w;
    w.name->setCursorPosition(kName.size());  // scrolled to its end by the program, not by the user
    clickInto(w.kelas);
    press(Qt::Key_End);
    press(Qt::Key_Left, Qt::ShiftModifier);
    press(Qt::Key_Left, Qt::ShiftModifier);
    const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
    Printer::printToPdf(pdf);
    ASSERT_EQ(Printer::printWindow(&w.window), Printer::Result::Printed);
    Printer::useDefaultPrinter();

    const std::vector<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.empty()) << "pdftotext reads no words from the page";
    EXPECT_TRUE(PrintedFromStart(words, w.name, &w.window));
    EXPECT_TRUE(PrintedFromStart(words, w.kelas, &w.window));
    EXPECT_TRUE(w.kelas->hasFocus());
    EXPECT_EQ(w.kelas->lineEdit()->cursorPosition(), kClass.size() - 2);
    EXPECT_EQ(w.kelas->lineEdit()->selectedText(), QStringLiteral("ua"));
    EXPECT_EQ(w.name->cursorPosition(), kName.size());
}
