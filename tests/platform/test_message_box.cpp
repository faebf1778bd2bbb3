// The program's message boxes shown for real (offscreen): each is at least
// as wide as its title needs in a window frame, whatever its icon, its
// buttons and its text.
#include "support/Fixture.h"

#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

// Runs 30 cases (5 icons, 3 button sets, 2 texts) and checks that each real box is at least as
// wide as MessageBox::TitleRoom says its title needs.
TEST(MessageBoxWidth, EveryBoxIsAtLeastAsWideAsItsTitleNeeds) {
    ScriptedMessages messages;
    const QString title = QStringLiteral("Tandara (KV509)");
    const struct {
        const char* name;
        MessageBox::Icon icon;
    } icons[] = {{"none", MessageBox::Icon::None},
                 {"information", MessageBox::Icon::Information},
                 {"warning", MessageBox::Icon::Warning},
                 {"question", MessageBox::Icon::Question},
                 {"critical", MessageBox::Icon::Critical}};
    const MessageBox::Buttons buttons[] = {MessageBox::Buttons::Ok, MessageBox::Buttons::YesNo,
                                           MessageBox::Buttons::YesNoCancel};
    for (const auto& icon : icons) {
        for (const MessageBox::Buttons b : buttons) {
            // The one-character text leaves the title as the only thing that can make the box
            // wide.
            for (const QString text : {"x", "Hapus X-1  ?"}) {
                SCOPED_TRACE(std::string(icon.name) + " " + text.toStdString() + " buttons " +
                             std::to_string(static_cast<int>(b)));
                int width = 0;
                QString shownTitle;
                // withRealBox runs the show call and passes the live QMessageBox to the second
                // lambda. The box's done(0) ends the modal show so the loops go on.
                messages.withRealBox([&] { MessageBox::show(text, b, icon.icon, title); },
                                     [&](QMessageBox* box) {
                                         // Processing pending events first lets the box settle its
                                         // size before its width is read.
                                         QCoreApplication::processEvents();
                                         width = box->width();
                                         shownTitle = box->windowTitle();
                                         box->done(0);
                                     });
                EXPECT_EQ(shownTitle, title);
                EXPECT_GE(width, MessageBox::TitleRoom(title));
            }
        }
    }
}
