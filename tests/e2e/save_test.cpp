// "設定" writes the buttons checked: every value reaches its line. (With none clicked, the defaults: the folder rows.)
#include "steps.h"

#include <vector>

namespace {

struct SaveRow {
    const char* name;
    std::vector<int> clicks;  // radio buttons, by id
    const char *from, *to;    // the file written: the default one with `from` turned into `to`
};

const SaveRow SaveRows[] = {
    {"always_open_and_show", {20, 30}, "NW=first\r\nTitle=quick\r\n", "NW=all\r\nTitle=all\r\n"},
    {"every_other_choice", {10, 21, 40, 50}, "QC=off\r\nNW=first\r\nTitle=quick\r\nMovie=off\r\nPrintP=off\r\n",
     "QC=on\r\nNW=non\r\nTitle=quick\r\nMovie=on\r\nPrintP=on\r\n"},
};

class Save : public testing::TestWithParam<SaveRow> {};

TEST_P(Save, WritesTheCheckedChoices)
{
    const SaveRow& row = GetParam();
    const std::string folder = EmptyFolder(std::string("save_") + row.name);
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    for (int id : row.clicks) ClickRadio(program, id);
    SaveAndExpectBox(program, SavedBytes);
    EXPECT_EQ(0u, WaitForExit(program));
    EXPECT_EQ(FileWith(row.from, row.to), ReadBytes(folder + "\\pyxet.ini"));
}

INSTANTIATE_TEST_SUITE_P(, Save, testing::ValuesIn(SaveRows), RowName<SaveRow>);

}  // namespace
