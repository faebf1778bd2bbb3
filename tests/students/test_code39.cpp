// Code 39 as drawn on the member cards: the pattern table, the module width,
// the box geometry, and every character read back by ZXing.
#include <gtest/gtest.h>

#include "barcode_decode.h"
#include "students/Code39.h"
#include "students/DrawBar.h"

#include <QFontMetricsF>

namespace {

// The 43 characters a code may hold.
const QString kAllCharacters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%");

// A barcode box as the card sheet makes it: 900 twips high, 60 pixels.
struct Box {
    BarcodeBox box;
    Box() { box.resize(17, 60); }
    QStringList drawAndRead(const QString& code, int maxWidth = 0, double scale = 3) {
        DrawCode39Barcode(code, &box, maxWidth);
        return DecodeCode39(PaintWidget(&box, scale));
    }
};

}  // namespace

TEST(Code39, PatternsAreThePublishedTableInTheDrawingsNotation) {
    const struct { int code; const char* pattern; } cases[] = {
        {'*', "1 1221"}, {1, "1 1221"}, {2, "1 1221"}, {'0', "11 221"}, {'A', "211 12"},
        {' ', "1 2121"}, {'$', "1 1 1 11"}, {0, ""}, {35, ""}, {64, ""}, {'a', ""}, {200, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Code39::Pattern(c.code), QString::fromLatin1(c.pattern)) << c.code;

    // Every character of the symbology: 13 modules, a leading gap, nine elements of which three are wide.
    for (QChar ch : kAllCharacters) {
        const QString p = Code39::Pattern(ch.unicode());
        int modules = 0;
        for (QChar s : p) modules += s == QLatin1Char(' ') ? 1 : s == QLatin1Char('1') ? 2 : 3;
        EXPECT_EQ(modules, 13) << qPrintable(QString(ch));
        EXPECT_EQ(p.count(QLatin1Char('1')) + p.count(QLatin1Char('2')), 5) << qPrintable(QString(ch));
        EXPECT_EQ(p.count(QLatin1Char(' ')) + p.count(QLatin1Char('2')), 3) << qPrintable(QString(ch));
        EXPECT_TRUE(Code39::Encodable(ch));
    }
}

TEST(Code39, ModuleWidthRoundsHalvesToEven) {
    const struct { double height; int width; } cases[] = {
        {20, 1}, {39, 1}, {60, 2}, {75, 2}, {100, 2}, {140, 4}, {0, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(Code39::ModuleWidth(c.height), c.width) << c.height;
}

TEST(Code39, WorkedExampleGeometry) {
    // 123 in a 60-pixel box: module 2, five framed characters, the symbol
    // (13 x 5 + 2) x 2 = 134 pixels, and ten white modules on each side.
    const std::vector<bool> m = Code39::Modules(QStringLiteral("123"));
    ASSERT_EQ(m.size(), 67u);
    EXPECT_FALSE(m.front());
    EXPECT_FALSE(m[m.size() - 1]);
    EXPECT_FALSE(m[m.size() - 2]);
    EXPECT_TRUE(m[m.size() - 3]);  // the stop character's last bar
    const Code39::Layout l = Code39::Plan(QStringLiteral("123"), 60);
    ASSERT_TRUE(l.drawable);
    EXPECT_EQ(l.moduleWidth, 2);
    EXPECT_EQ(static_cast<int>(l.modules.size()) * l.moduleWidth, 134);
    EXPECT_EQ(l.width, 134 + 2 * 10 * 2);
    const auto bars = l.bars();
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.front().first, (10 + 1) * 2);                    // 11 white modules in front
    EXPECT_EQ(l.width - (bars.back().first + bars.back().second), (10 + 2) * 2);  // 12 behind

    Box b;
    DrawCode39Barcode(QStringLiteral("123"), &b.box);
    EXPECT_EQ(b.box.width(), 174);
    EXPECT_EQ(b.box.height(), 60);
    const QFontMetricsF fm(b.box.font());
    const auto& d = b.box.drawing();
    EXPECT_DOUBLE_EQ(d.textRect.left(), (174 - fm.horizontalAdvance(QStringLiteral("123"))) / 2);
    EXPECT_DOUBLE_EQ(d.barBottom, 60 - 1.5 * fm.height());
    EXPECT_DOUBLE_EQ(d.textRect.top(), d.barBottom + 0.25 * fm.height());

    // Drawing again gives the same box.
    DrawCode39Barcode(QStringLiteral("123"), &b.box);
    EXPECT_EQ(b.box.width(), 174);
}

TEST(Code39, NarrowerModuleWhenTheCardIsTooNarrow) {
    // The card leaves 353 pixels right of the barcode box's left edge.
    const struct { int length; int module; int width; } cases[] = {
        {7, 2, (13 * 9 + 22) * 2},    // a prefix and four counter digits
        {9, 2, (13 * 11 + 22) * 2},   // 330: the longest at module 2
        {10, 1, 13 * 12 + 22},        // 356 would not fit: module 1
        {20, 1, 13 * 22 + 22},
        {25, 0, 0},                   // 373 even at module 1: the marker
    };
    for (const auto& c : cases) {
        const Code39::Layout l = Code39::Plan(QString(c.length, QLatin1Char('7')), 60, 353);
        EXPECT_EQ(l.drawable, c.module > 0) << c.length;
        EXPECT_EQ(l.moduleWidth, c.module) << c.length;
        EXPECT_EQ(l.width, c.width) << c.length;
    }
}

TEST(Code39, EveryCharacterReadsBack) {
    Box b;
    for (QChar ch : kAllCharacters) {
        // Between other characters, and alone (a blank alone is left to the mixed codes).
        const QString inner = QStringLiteral("A") + ch + QStringLiteral("9");
        EXPECT_EQ(b.drawAndRead(inner), QStringList{inner}) << qPrintable(inner);
        if (ch != QLatin1Char(' ')) {
            EXPECT_EQ(b.drawAndRead(QString(ch)), QStringList{QString(ch)}) << qPrintable(QString(ch));
        }
    }
}

TEST(Code39, MixedCodesReadBackUpperCased) {
    Box b;
    const struct { const char* code; const char* read; } cases[] = {
        {"SIS0001", "SIS0001"}, {"ab12", "AB12"}, {"x-y.z $/+%", "X-Y.Z $/+%"},
        {"0123456789", "0123456789"}, {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromLatin1(c.code);
        EXPECT_EQ(b.drawAndRead(code, 353), QStringList{QString::fromLatin1(c.read)}) << c.code;
        EXPECT_EQ(b.box.drawing().text, QString::fromLatin1(c.read));
        EXPECT_LE(b.box.width(), 353);
    }
    // As the screen shows it, one pixel per pixel, a short code still reads.
    EXPECT_EQ(b.drawAndRead(QStringLiteral("SIS0001"), 353, 1), QStringList{QStringLiteral("SIS0001")});
}

TEST(Code39, CodesItCannotCarryShowTheMarkerAndNoBars) {
    Box b;
    const QString cases[] = {
        QStringLiteral("AB*C"), QStringLiteral("*"), QStringLiteral("SIS_01"), QStringLiteral("JOSÉ"),
        QStringLiteral("ıD"),  // dotless i: its capital is an ASCII I, but the stored code is not
        QString(QChar(1)) + QStringLiteral("12"), QStringLiteral("12\t3"),
        QString(30, QLatin1Char('A')),  // too long for the card even at module 1
    };
    for (const QString& code : cases) {
        EXPECT_TRUE(b.drawAndRead(code, 353).isEmpty()) << qPrintable(code);
        const auto& d = b.box.drawing();
        EXPECT_FALSE(d.empty);
        EXPECT_TRUE(d.marker) << qPrintable(code);
        EXPECT_TRUE(d.layout.bars().empty());
        EXPECT_LE(b.box.width(), 353);
        // The marker is visible: dark pixels in the bar area.
        const QImage img = PaintWidget(&b.box, 1);
        int dark = 0;
        for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, img.height() / 4)) < 128;
        EXPECT_GT(dark, 0) << qPrintable(code);
    }
}

TEST(Code39, EmptyTextClearsTheDrawingAndKeepsTheWidth) {
    Box b;
    DrawCode39Barcode(QStringLiteral("123"), &b.box);
    DrawCode39Barcode(QString(), &b.box);
    EXPECT_TRUE(b.box.drawing().empty);
    EXPECT_EQ(b.box.width(), 174);
    const QImage img = PaintWidget(&b.box, 1);
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(qGray(img.pixel(x, 10)), 255);
}
