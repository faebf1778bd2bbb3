// The monthly register's look under a real X server: its buttons' captions
// whole and in their colours (navy, the export buttons blue), their faces
// under the mouse, the input dialog's day boxes showing a whole mark, and
// its boxes showing a value wider than themselves from its first character.
#include "monthly/MonthlyFixture.h"
#include "core/Schema.h"
#include "platform/CandyButton.h"
#include "support/Looks.h"
#include "support/RealX.h"

#include <QImage>
#include <QLabel>

class MonthlyLooksRealX : public OnRealX<MonthlyListTest> {
protected:
    CandyButton* candy(QWidget* parent, const char* name) const {
        return parent->findChild<CandyButton*>(QString::fromLatin1(name));
    }
};

TEST_F(MonthlyLooksRealX, ButtonsShowTheirWholeCaptionsInTheirColoursAndTheirFacesUnderTheMouse) {
    addSheet("202405-S1", "S1");
    open();
    list->resize(1400, 600);
    ASSERT_TRUE(RealX::show(list));

    const QColor navy(0, 0, 128), blue(0, 0, 255);
    const std::pair<const char*, QColor> captions[] = {
        {"CmdTambah", navy},     {"CmdRubah", navy},      {"CmdHapus", navy},       {"CmdRefresh", navy},
        {"CmdKeluar", navy},     {"CmdEksportAll", blue}, {"CmdEksportLV1", blue}, {"CmdEksportHTML", blue}};
    for (const auto& [name, colour] : captions) {
        CandyButton* b = candy(list, name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(Looks::ShowsWhole(b));
        EXPECT_EQ(b->captionColor(), colour) << name;
    }
    // Drawn so: the strokes of a caption come out in its colour.
    for (const auto& [name, colour] : {std::pair{"CmdTambah", navy}, std::pair{"CmdEksportAll", blue}})
        EXPECT_LE(Looks::Nearest(RealX::grab(candy(list, name)), colour), 24) << name;
    for (const char* name : {"LblThn", "LblSiswaKode", "LblSiswaJurusan"})
        EXPECT_TRUE(Looks::ShowsWhole(list->findChild<QLabel*>(name)));

    // Under the mouse a button turns light blue, "Hapus" pink.
    const QColor lightBlue(144, 192, 255), pink(255, 192, 192);
    for (const auto& [name, colour] : {std::pair{"CmdTambah", lightBlue}, std::pair{"CmdHapus", pink},
                                       std::pair{"CmdEksportLV1", lightBlue}}) {
        CandyButton* b = candy(list, name);
        EXPECT_LT(Looks::Count(RealX::grab(b), colour, 4), 5) << name << " before the pointer came";
        ASSERT_TRUE(RealX::hover(b, QPoint(4, b->height() / 2)));
        EXPECT_GT(Looks::Count(RealX::grab(b), colour, 4), b->height()) << name << " under the pointer";
    }
}

// A scanned mark fills a day box whole: "H 20:55" shows its "H".
TEST_F(MonthlyLooksRealX, TheInputDialogsDayBoxesShowAWholeMark) {
    std::map<int, QString> marks;
    for (int day = 1; day <= 31; ++day) marks[day] = "H 20:55";
    addSheet("202405-S1", "S1", "05", "2024", "X-1", marks);
    open();
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(RealX::show(d));
    for (int day = 1; day <= 31; ++day) {
        const QString box = QStringLiteral("txtT%1").arg(day, 2, 10, QLatin1Char('0'));
        EXPECT_TRUE(Looks::ShowsWhole(d->field(box)));
        EXPECT_TRUE(Looks::ShowsWhole(d->findChild<QLabel*>("lblT" + box.mid(4))));
    }
    for (const char* label : {"lblSiswaKode", "lblSiswaJurusan", "lblThn"})
        EXPECT_TRUE(Looks::ShowsWhole(d->findChild<QLabel*>(label)));
    for (const char* button : {"CmdSimpanEdit", "CmdClose"}) EXPECT_TRUE(Looks::ShowsWhole(candy(d, button)));
}

// The day box of the 25th holding the holiday name the synchronisation wrote,
// "Hari Natal", wider than the box: the screen shows "Hari", the box as it
// stands scrolled to its start. A long name picked from its combo's list with
// the mouse shows its start as well.
TEST_F(MonthlyLooksRealX, ABoxShowsAValueWiderThanItselfFromItsFirstCharacter) {
    const QString picked = "Cut Nyak Dhien binti Teuku Nanta Setia Uleebalang VI Mukim";
    addSheet("202405-S1", "S1", "05", "2024", "X-1", {{25, "Hari Natal"}});
    AddTableColumn("PresensiBulanSiswaNama", "Kode");
    ASSERT_TRUE(db().exec("INSERT INTO PresensiBulanSiswaNama (Kode) VALUES (?)", {picked}).ok());
    open();
    DdPresensiBulanInput* d = ubah("202405-S1");
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(RealX::show(d));
    auto* t25 = qobject_cast<QLineEdit*>(d->field("txtT25"));
    ASSERT_EQ(t25->text(), "Hari Natal");
    ASSERT_TRUE(Looks::Overflows(t25));
    ASSERT_FALSE(t25->hasFocus());  // no cursor drawn in it
    EXPECT_TRUE(Looks::ShowsStart(t25));
    const QImage shown = RealX::grab(t25);
    t25->home(false);
    EXPECT_EQ(Looks::FirstDifference(RealX::grab(t25), shown), "") << "the screen shows \"Hari Natal\" scrolled";

    auto* name = qobject_cast<QComboBox*>(d->field("txtSiswaNama"));
    ASSERT_TRUE(RealX::pick(name, picked));
    EXPECT_EVENTUALLY_EQ(name->currentText(), picked);
    ASSERT_TRUE(Looks::Overflows(name));
    EXPECT_TRUE(Looks::ShowsStart(name));
}
