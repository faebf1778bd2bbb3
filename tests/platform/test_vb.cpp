/*
 * Pins down the Vb helpers case by case: Val reads a leading number, the Trim family drops spaces
 * only, CLng rounds halves to the even neighbour, the text helpers clip and change case, and Units
 * converts colour integers and twips.
 */
#include <gtest/gtest.h>

#include "platform/Vb.h"

namespace {

TEST(Vb, ValReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},          {"12", 12},        {" 12", 12},       {"12abc", 12},   {"7abc", 7},
        {"1 2", 12},      {"\t4\n2\r", 42},  {"-3.5", -3.5},    {"+7", 7},       {"- 7", -7},
        {"1e3", 1000},    {"1.5E-2", 0.015}, {"2e", 2},         {"2e+", 2},      {"3.14.15", 3.14},
        {".5", 0.5},      {"5.", 5},         {".", 0},          {"-", 0},        {"abc", 0},
        {"1,000", 1},     {"0012", 12},      {"12 apples", 12}, {"x12", 0},      {"1e2e3", 100},
    };
    // Blanks, tabs and line breaks are skipped even inside the number, so "1 2" gives 12; a comma
    // or a second dot ends it, so "1,000" gives 1 and "3.14.15" gives 3.14.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Vb::Val(QString::fromUtf8(c.text)), c.value) << '"' << c.text << '"';
}

TEST(Vb, TrimRemovesBlanksOnly) {
    EXPECT_EQ(Vb::Trim("  a b  "), "a b");
    EXPECT_EQ(Vb::Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Vb::Trim(" \r\nx\r\n "), "\r\nx\r\n");
    EXPECT_EQ(Vb::LTrim("  a  "), "a  ");
    EXPECT_EQ(Vb::RTrim("  a  "), "  a");
    EXPECT_EQ(Vb::Trim("    "), "");
    EXPECT_EQ(Vb::Trim(QString()), "");
}

TEST(Vb, RoundingIsBankers) {
    const struct {
        double in;
        long long out;
    } cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},     {-0.5, 0},  {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {0.0, 0},   {1e10, 10000000000LL}};
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.5001 gives 3.
    for (const auto& c : cases) EXPECT_EQ(Vb::CLng(c.in), c.out) << c.in;
}

TEST(Vb, TextHelpers) {
    EXPECT_EQ(Vb::UCase(QString::fromUtf8("straße ñ")), QString::fromUtf8("STRAßE Ñ"));
    EXPECT_EQ(Vb::LCase(QString::fromUtf8("ÀBC")), QString::fromUtf8("àbc"));
    EXPECT_EQ(Vb::Left("abc", 2), "ab");
    EXPECT_EQ(Vb::Left("abc", 9), "abc");
    EXPECT_EQ(Vb::Left("abc", -1), "");
    EXPECT_EQ(Vb::Right("abc", 2), "bc");
    EXPECT_EQ(Vb::Right("abc", 0), "");
    // The expected text is the last four digits, zero-padded, so "12345" gives "2345" and "7"
    // gives "0007".
    for (auto [n, four] : {std::pair{"7", "0007"}, {"123", "0123"}, {"9999", "9999"}, {"10000", "0000"}, {"12345", "2345"}})
        EXPECT_EQ(Vb::Last4Digits(QString::fromLatin1(n)), QString::fromLatin1(four)) << n;
}

TEST(Units, ColoursAndTwips) {
    // Red sits in the low byte: 255 is pure red and 8388608 (0x800000) is blue 128; 1440 twips
    // make 96 pixels, 15 to a pixel.
    EXPECT_EQ(Units::bgr(15790320), QColor(240, 240, 240));
    EXPECT_EQ(Units::bgr(8388608), QColor(0, 0, 128));
    EXPECT_EQ(Units::bgr(255), QColor(255, 0, 0));
    EXPECT_EQ(Units::bgr(QStringLiteral("15790320")), QColor(240, 240, 240));
    EXPECT_FALSE(Units::bgr(QStringLiteral("grey")).isValid());
    EXPECT_EQ(Units::toBgr(QColor(240, 240, 240)), 15790320);
    EXPECT_EQ(Units::px(1440), 96);
    EXPECT_EQ(Units::px(15), 1);
    EXPECT_EQ(Units::twips(96), 1440);
}

}  // namespace
