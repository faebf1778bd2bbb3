/*
 * Checks the keys and codes built from a moment: a day key and a month key joined to a code, a
 * presence mark with a 24-hour time, a two-digit day column name, and a manual record code. It
 * then checks a month key built from a typed month and year. These give empty text unless the
 * month is plain digits from 1 to 12, spaces around it allowed, and the year has four digits.
 */
#include <gtest/gtest.h>

#include "core/RecordKeys.h"

namespace {

const QDateTime kMoment(QDate(2024, 5, 27), QTime(14, 35, 59));

TEST(Keys, RecordKeysCodesAndMarks) {
    EXPECT_EQ(DailyRecordKey(kMoment, "12345"), "20240527-12345");
    EXPECT_EQ(MonthlyRecordKey(kMoment, "12345"), "202405-12345");
    EXPECT_EQ(PresenceMark(kMoment), "H 14:35");
    EXPECT_EQ(PresenceMark(QDateTime(QDate(2024, 1, 2), QTime(9, 5))), "H 09:05");
    EXPECT_EQ(DayCellColumn(1), "T01");
    EXPECT_EQ(DayCellColumn(31), "T31");
    // The counter is padded to four digits and longer counters keep only their last four: 10000
    // gives 0000 and 123456 gives 3456, so every code stays 21 characters.
    for (auto [counter, code] : {std::pair{"7", "PRE-202405271435-0007"}, {"9999", "PRE-202405271435-9999"},
                                 {"10000", "PRE-202405271435-0000"}, {"123456", "PRE-202405271435-3456"}}) {
        EXPECT_EQ(ManualRecordCode(kMoment, QString::fromLatin1(counter)), QString::fromLatin1(code)) << counter;
        EXPECT_EQ(QString::fromLatin1(code).size(), 21);
    }
    // Past midnight the hour is 00, not 12.
    EXPECT_EQ(ManualRecordCode(QDateTime(QDate(2024, 5, 28), QTime(0, 5)), "1"), "PRE-202405280005-0001");
}

TEST(Keys, MonthlyKeyFromATypedMonthAndYear) {
    const struct {
        const char* month;
        const char* year;
        const char* key;
    } cases[] = {
        {"5", "2024", "202405-S1"}, {"05", "2024", "202405-S1"}, {" 12 ", "2023", "202312-S1"},
        {"13", "2024", ""},         {"0", "2024", ""},          {"5", "24", ""},
        {"Mei", "2024", ""},        {"5", "2024x", ""},         {"", "", ""},
        {"+5", "2024", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MonthlyRecordKey(QString::fromLatin1(c.month), QString::fromLatin1(c.year), "S1"), QString::fromLatin1(c.key))
            << c.month << "/" << c.year;
}

}  // namespace
