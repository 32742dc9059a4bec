// What may stand in a save's way: a folder named pyxet.ini, another program holding the file, a read-only file, a
// folder the user may not write to. A save that cannot write shows the failure box and the window stays; once the
// cause is gone a second save succeeds, or cancel quits with 0. Between the two saves the last group changes back,
// so the second save must read every button again, the last one too. A viewer holding the file open while sharing
// writes does not stop a save.
#include "steps.h"

namespace {

enum class InTheWay { Folder, Locked, Viewer, ReadOnly, WriteProtectedFolder };

struct InTheWayRow {
    const char* name;
    InTheWay what;
    bool retry;  // after the failure; else cancel
};

const InTheWayRow InTheWayRows[] = {
    {"folder_then_retry", InTheWay::Folder, true},
    {"folder_then_cancel", InTheWay::Folder, false},
    {"locked_then_retry", InTheWay::Locked, true},
    {"locked_then_cancel", InTheWay::Locked, false},
    {"viewer_open_saves", InTheWay::Viewer, false},
    {"read_only_then_retry", InTheWay::ReadOnly, true},
    {"write_protected_folder_then_cancel", InTheWay::WriteProtectedFolder, false},
};

class SaveInTheWay : public testing::TestWithParam<InTheWayRow> {};

TEST_P(SaveInTheWay, FailsUntilTheCauseIsGone)
{
    const InTheWayRow& row = GetParam();
    // Made by the build, not by this user: writing there is refused.
    const std::string folder = row.what == InTheWay::WriteProtectedFolder
                                   ? WindowsPath(PYXET_WRITE_PROTECTED_DIR)
                                   : EmptyFolder(std::string("in_the_way_") + row.name);
    const std::string file = folder + "\\pyxet.ini";
    const bool earlierFile = row.what != InTheWay::Folder && row.what != InTheWay::WriteProtectedFolder;
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(row.what != InTheWay::Folder || CreateDirectoryA(file.c_str(), nullptr));
    if (earlierFile) WriteBytes(file, "earlier\r\n");
    ASSERT_TRUE(row.what != InTheWay::ReadOnly || SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    if (row.what == InTheWay::Locked || row.what == InTheWay::Viewer) {
        // A viewer's plain fopen shares reading and writing.
        held = row.what == InTheWay::Locked
                   ? CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                   : CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, held);
    }
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    ClickRadio(program, 20);  // 常に開く。
    ClickRadio(program, 50);  // 作成する。
    if (row.what == InTheWay::Viewer) {
        SaveAndExpectBox(program, SavedBytes);
        EXPECT_EQ(0u, WaitForExit(program));
        EXPECT_EQ(FileWith("NW=first\r\nTitle=quick\r\nMovie=off\r\nPrintP=off",
                           "NW=all\r\nTitle=quick\r\nMovie=off\r\nPrintP=on"),
                  ReadBytes(file));
        CloseHandle(held);
        return;
    }
    SaveAndExpectBox(program, FailedBytes);
    EXPECT_TRUE(StillRunningAfter(program, 300)) << "the program quit after a failed save";
    EXPECT_TRUE(IsWindowVisible(program.window));
    CloseHandle(held);
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (earlierFile) {
        EXPECT_EQ("earlier\r\n", ReadBytes(file));
    } else {
        RemoveDirectoryA(file.c_str());
    }
    if (row.retry) {
        ClickRadio(program, 51);  // 作成しない。
        SaveAndExpectBox(program, SavedBytes);
        EXPECT_EQ(0u, WaitForExit(program));
        EXPECT_EQ(FileWith("NW=first", "NW=all"), ReadBytes(file));
    } else {
        PostCommand(program, 1);
        EXPECT_EQ(0u, WaitForExit(program));
        if (earlierFile) {
            EXPECT_EQ("earlier\r\n", ReadBytes(file));
        } else {
            EXPECT_FALSE(FileExists(file));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, SaveInTheWay, testing::ValuesIn(InTheWayRows), RowName<InTheWayRow>);

}  // namespace
