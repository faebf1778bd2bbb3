/*
 * Checks that FileDialog turns a bar-separated filter text into Qt name filters, and that scripted
 * answers stand in for the real dialog. The second test queues answers in ScriptedFileDialogs,
 * calls showOpen once more than there are answers, and then reads back what each call asked for.
 */
#include <gtest/gtest.h>

#include "platform/FileDialog.h"

TEST(FileDialogTest, FilterTextBecomesQtNameFilters) {
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        {"Excel file|*.xls", {"Excel file (*.xls)"}},
        {"File Database Access 2000-2007  (*.mdb, * accdb)|*.mdb;*.accdb",
         {"File Database Access 2000-2007  (*.mdb, * accdb) (*.mdb *.accdb)"}},
        {"Pictures|*.jpg|All files|*.*", {"Pictures (*.jpg)", "All files (*.*)"}},
        {"*.jpg", {"*.jpg"}},
        {"", {}},
    };
    // As the cases expect, each "label|patterns" pair becomes "label (patterns)" with semicolons
    // turned into spaces. A text without a bar passes through unchanged, and an empty text gives
    // no filters.
    for (const auto& c : cases) EXPECT_EQ(FileDialog::nameFilters(QString::fromUtf8(c.filter)), c.expected) << c.filter;
}

TEST(FileDialogTest, CancelKeepsTheEarlierChoiceAndTheScriptSeesWhatWasAsked) {
    ScriptedFileDialogs script;
    script.cancel();
    script.choose("/data/a.accdb");
    script.cancel();
    FileDialog cd;
    cd.title = "Lokasi File Database";
    cd.initialDir = "/data";
    cd.filter = "Excel file|*.xls";
    // Answers are used in queue order: cancel, choose, cancel. The fourth call finds none left and
    // cancels, and a cancel leaves fileName as it was.
    EXPECT_FALSE(cd.showOpen());
    EXPECT_EQ(cd.fileName, "");
    EXPECT_TRUE(cd.showOpen());
    EXPECT_EQ(cd.fileName, "/data/a.accdb");
    EXPECT_FALSE(cd.showOpen());
    EXPECT_EQ(cd.fileName, "/data/a.accdb");
    EXPECT_FALSE(cd.showOpen());  // no answer left: cancelled
    ASSERT_EQ(script.asked().size(), 4u);
    EXPECT_EQ(script.asked()[0].title, "Lokasi File Database");
    EXPECT_EQ(script.asked()[0].initialDir, "/data");
    EXPECT_EQ(script.asked()[0].filter, "Excel file|*.xls");
}
