// The holiday list's look under a real X server: the title "LIBUR" in
// RGB(192, 0, 0), the small buttons' captions red on their blue face, the
// common buttons' captions navy (white under the mouse), every caption whole
// and in its button's own font.
#include "holiday_windows.h"
#include "platform/CandyButton.h"
#include "support/Looks.h"
#include "support/RealX.h"

#include <QLabel>

class HolidayLooksRealX : public OnRealX<HolidayWindows> {
protected:
    CandyButton* candy(const char* name) const { return list->findChild<CandyButton*>(QString::fromLatin1(name)); }
};

TEST_F(HolidayLooksRealX, TitleAndButtonsShowTheDesignsColoursAndWholeCaptions) {
    openList();
    list->resize(1200, 500);
    ASSERT_TRUE(RealX::show(list));

    // The title's strokes are RGB(192, 0, 0), none of them the darker red.
    auto* title = list->findChild<QLabel*>("TxtJudul");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(Looks::ShowsWhole(title));
    const QImage judul = RealX::grab(title);
    EXPECT_GT(Looks::Count(judul, QColor(192, 0, 0), 16), 40);
    EXPECT_EQ(Looks::Count(judul, QColor(128, 0, 0), 16), 0);

    const QColor red(192, 0, 0), navy(0, 0, 128), face(80, 153, 233);
    for (const char* name : {"CmdEksport", "CmdImport", "CmdEksportHTML"}) {
        CandyButton* b = candy(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(Looks::ShowsWhole(b));
        EXPECT_EQ(b->font().families().value(0) + " " + QString::number(b->font().pointSizeF()), "Arial 8.5") << name;
        const QImage seen = RealX::grab(b);
        EXPECT_LE(Looks::Nearest(seen, red), 24) << name;
        EXPECT_GT(Looks::Count(seen, face, 2), b->width() * b->height() / 3) << name;
    }
    for (const char* name : {"CmdTambah", "CmdRubah", "CmdHapus", "CmdKeluar"}) {
        CandyButton* b = candy(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(Looks::ShowsWhole(b));  // "Tambah" in the same size as "Ubah" and "Hapus"
        EXPECT_EQ(b->font().families().value(0) + " " + QString::number(b->font().pointSizeF()), "Arial 8.5") << name;
        EXPECT_EQ(b->captionColor(), navy) << name;
    }
    for (const char* name : {"CmdTambah", "CmdKeluar"}) EXPECT_LE(Looks::Nearest(RealX::grab(candy(name)), navy), 24) << name;
    for (const char* name : {"CmdRefresh", "CmdSinkronisasi"}) {
        CandyButton* b = candy(name);
        if (b && b->isVisible()) {
            EXPECT_TRUE(Looks::ShowsWhole(b));
        }
    }
    for (const char* name : {"LblNama", "LblTgl", "LblTA"})
        EXPECT_TRUE(Looks::ShowsWhole(list->findChild<QLabel*>(name)));

    // Under the mouse "Tambah" turns light blue with a white caption.
    CandyButton* tambah = candy("CmdTambah");
    EXPECT_GT(Looks::Nearest(RealX::grab(tambah), Qt::white), 24);
    ASSERT_TRUE(RealX::hover(tambah, QPoint(3, tambah->height() / 2)));
    const QImage hovered = RealX::grab(tambah);
    EXPECT_GT(Looks::Count(hovered, QColor(144, 192, 255), 4), tambah->height());
    EXPECT_LE(Looks::Nearest(hovered, Qt::white), 24);
}
