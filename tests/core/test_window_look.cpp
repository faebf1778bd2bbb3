// The design's fonts and controls on a machine without the original's faces.
#include "core/Globals.h"
#include "core/WindowLook.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

// A face the machine lacks is drawn in a face of the same widths
// (fonts-liberation), never in the desktop's wider sans-serif face: a caption
// that fitted its control on the original fits here too.
TEST(DesignFont, AMissingFaceIsDrawnInAFaceOfItsWidths) {
    const struct {
        const char* design;
        const char* drawnIn;
    } cases[] = {
        {"Arial", "Liberation Sans"},         {"MS Sans Serif", "Liberation Sans"},
        {"Tahoma", "Liberation Sans"},        {"Verdana", "Liberation Sans"},
        {"Arial Black", "Liberation Sans"},   {"Arial Narrow", "Liberation Sans Narrow"},
        {"Times New Roman", "Liberation Serif"},
    };
    for (const auto& c : cases) {
        const QString design = QString::fromLatin1(c.design);
        const QFont f = DesignFont(design, 10);
        EXPECT_EQ(f.families().value(0), design) << c.design;  // the design's name is kept
        EXPECT_EQ(f.pointSizeF(), 10);
        const QString drawn = QFontInfo(f).family();
        if (QFontDatabase::hasFamily(design)) EXPECT_EQ(drawn, design) << c.design;
        else EXPECT_EQ(drawn, QString::fromLatin1(c.drawnIn)) << c.design;
    }
}

// The window font of every control the design gives none: the form's
// default, MS Sans Serif 8, in its stand-in, from the start-up on.
TEST(DesignFont, ControlsWithoutADesignFontTakeTheFormsDefault) {
    InitGlobals();
    QCheckBox box("Filter Tanggal");
    EXPECT_EQ(box.font().families().value(0), "MS Sans Serif");
    EXPECT_EQ(QFontInfo(box.font()).pixelSize(), 11);
    EXPECT_EQ(QFontInfo(box.font()).family(), QFontDatabase::hasFamily("MS Sans Serif") ? "MS Sans Serif" : "Liberation Sans");
    ResetGlobals();
}

// A check box of the design leaves its caption the room the original's did:
// a 13-pixel box and 3 pixels of air.
TEST(DesignCheckBox, ItsCaptionStartsWhereTheOriginalsDid) {
    QWidget parent;
    QCheckBox* box = DesignCheckBox("Filter Tanggal", &parent, "OpsiFilterTanggal");
    EXPECT_EQ(box->objectName(), "OpsiFilterTanggal");
    box->setGeometry(0, 0, 97, 17);
    QStyleOptionButton opt;
    opt.initFrom(box);
    opt.text = box->text();
    const QRect caption = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, box);
    EXPECT_LE(caption.left(), 16);
    EXPECT_GE(caption.width(), 97 - 16);
    EXPECT_EQ(box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).width(), 13);
}
