#pragma once
// The fixture of a register's RealX suite: `Base` (a ListWindowTest member's
// world with the list's input dialog as `dialog()`) on the real X server, and
// the steps a user takes there with the real pointer and keyboard.
#include "support/RealX.h"

#include "families/RecordInputForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

template <class Base>
class RegisterRealX : public OnRealX<Base> {
protected:
    // The list shown, then its add dialog opened with the mouse and given the X focus.
    RecordInputForm* openAddByMouse() {
        this->openList();
        EXPECT_TRUE(RealX::show(this->list));
        EXPECT_TRUE(RealX::click(this->button("CmdTambah")));
        (void)QTest::qWaitFor([this] { return this->dialog() != nullptr; });
        RecordInputForm* d = this->dialog();
        if (d) {
            EXPECT_TRUE(RealX::show(d));
        }
        return d;
    }
    // A click into the dialog's box `name` (a text box or a combo's text),
    // then `text` typed on the real keyboard.
    static ::testing::AssertionResult typeInto(RecordInputForm* d, const char* name, const QString& text) {
        QWidget* w = d->findChild<QWidget*>(QLatin1String(name));
        auto* combo = qobject_cast<QComboBox*>(w);
        QWidget* box = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(w);
        if (!box) return ::testing::AssertionFailure() << "the dialog has no box " << name;
        if (auto clicked = RealX::click(box); !clicked) return clicked;
        return RealX::type(text);
    }
};
