// The monthly register's look under a real X server: its buttons' captions
// whole and in their colours (navy, the export buttons blue), their faces
// under the mouse, and the input dialog's day boxes showing a whole mark.
#include "monthly/MonthlyFixture.h"
#include "platform/CandyButton.h"
#include "support/Looks.h"
#include "support/RealX.h"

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
