// The scan box is drawn in two layers (its frame behind it, so that emptying
// it repaints its inside only). On the screen it must look exactly as a line
// edit with a frame of its own at its place: with the focus and without,
// holding a code, emptied, and emptied by a scan.
#include "ScanFixture.h"

#include "support/Looks.h"
#include "support/RealX.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "platform/Vb.h"

class ScanBoxLook : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);  // the text cursor shown steadily, not blinking
    }
    void TearDown() override {
        QApplication::setCursorFlashTime(flashTime_);
        ScanTest::TearDown();
    }

    // The window's pixels around the box's place, as the screen shows them
    // (offscreen: as the window's backing store holds them).
    QImage shown() const {
        const QRect r = place().adjusted(-3, -3, 3, 3);
        return window->screen()->grabWindow(window->winId(), r.x(), r.y(), r.width(), r.height()).toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    static QRect place() { return QRect(Units::px(1080), Units::px(500), Units::px(3610), Units::px(470)); }

    // The same steps on `edit`, the pixels after each.
    QList<QImage> stepsOn(QLineEdit* edit, bool scanBox) {
        QList<QImage> images;
        edit->setFocus();
        settle();
        images << shown();
        QTest::keyClicks(edit, "S0001");
        settle();
        images << shown();
        if (scanBox) {
            QTest::keyClick(edit, Qt::Key_Return);  // a scan: the window empties the box
        } else {
            edit->clear();
        }
        settle();
        images << shown();
        QTest::keyClicks(edit, "S0002");
        list()->setFocus();
        settle();
        images << shown();
        edit->clear();
        settle();
        images << shown();
        edit->setFocus();
        settle();
        images << shown();
        return images;
    }

    void looksAsAFramedLineEdit() {
        addStudent("S0001", "Ani", "X-1");
        addStudent("S0002", "Budi", "X-2");
        open();
        if (RealX::active()) {
            ASSERT_TRUE(RealX::show(window));
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QWidget* frame = window->findChild<QWidget*>(QStringLiteral("TxtCariFrame"));
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->geometry(), place());
        EXPECT_TRUE(frame->geometry().contains(box()->geometry()));

        // A framed line edit at the box's place, in the box's font, the box hidden.
        auto* framed = new QLineEdit(window);
        framed->setFont(box()->font());
        framed->setGeometry(place());
        frame->hide();
        box()->hide();
        framed->show();
        const QList<QImage> expected = stepsOn(framed, false);
        delete framed;
        frame->show();
        box()->show();
        const QList<QImage> got = stepsOn(box(), true);
        ASSERT_EQ(got.size(), expected.size());
        for (qsizetype i = 0; i < got.size(); ++i) EXPECT_EQ(Looks::FirstDifference(got[i], expected[i]), "") << "step " << i;
        EXPECT_EQ(label("TxtSiswaNama"), "Ani");  // the scan among the steps was one
    }

private:
    int flashTime_ = 0;
};

TEST_F(ScanBoxLook, LooksAsALineEditWithItsOwnFrame) { looksAsAFramedLineEdit(); }

class ScanBoxLookRealX : public OnRealX<ScanBoxLook> {};
TEST_F(ScanBoxLookRealX, LooksAsALineEditWithItsOwnFrame) { looksAsAFramedLineEdit(); }
