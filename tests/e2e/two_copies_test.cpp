// Two copies of the program open on one folder with other choices, "設定" pressed in both at once. Each save either
// writes its whole file or shows the failure box, and the file is always the whole file of a copy that said it
// saved. Round after round until two saves collide (one fails), at most 30 rounds or 90 s; the copy that failed then
// saves alone and succeeds.
#include "steps.h"

#include <iostream>

namespace {

TEST(TwoCopies, SavingAtOnceLeaveOneWholeFile)
{
    const std::string folder = EmptyFolder("two_copies");
    const std::string file = folder + "\\pyxet.ini";
    const std::string wanted[2] = {
        GoldenFile(), FileWith("QC=off\r\nNW=first\r\nTitle=quick\r\nMovie=off\r\nPrintP=off",
                               "QC=on\r\nNW=all\r\nTitle=all\r\nMovie=on\r\nPrintP=on")};
    const ULONGLONG end = GetTickCount64() + 90000;
    int round = 0;
    bool collided = false;
    while (!collided && round < 30 && GetTickCount64() < end && !HasFailure()) {
        SCOPED_TRACE("round " + std::to_string(++round));
        DeleteFileA(file.c_str());
        Program copies[2];
        for (Program& copy : copies) LAUNCH(copy, CommandLineWithTail(folder), folder);
        for (int id : {10, 20, 30, 40, 50}) ClickRadio(copies[1], id);
        // Both presses posted at the same moment, while neither copy runs: each then wakes with its press waiting,
        // side by side on two cores.
        for (const Program& copy : copies) SuspendThread(copy.process.hThread);
        for (const Program& copy : copies) PostCommand(copy, 0);
        for (const Program& copy : copies) ResumeThread(copy.process.hThread);
        MessageBoxSeen seen[2];
        std::string why;
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(WaitForMessageBox(copies[i], seen[i], why)) << "copy " << i << ": " << why;
        }
        const std::string written = ReadBytes(file);
        const bool saved[2] = {seen[0].text == SavedBytes, seen[1].text == SavedBytes};
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(saved[i] || seen[i].text == FailedBytes) << "copy " << i << "'s box says " << seen[i].text;
        }
        EXPECT_TRUE(saved[0] || saved[1]) << "neither copy saved";
        EXPECT_TRUE((saved[0] && written == wanted[0]) || (saved[1] && written == wanted[1]))
            << "copies 0 and 1 said " << (saved[0] ? "saved" : "failed") << " and " << (saved[1] ? "saved" : "failed")
            << ", but pyxet.ini is " << written.size() << " bytes that are neither's whole file (" << wanted[0].size()
            << " and " << wanted[1].size() << " bytes); it ends in "
            << testing::PrintToString(written.substr(written.size() < 12 ? 0 : written.size() - 12));
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(DismissMessageBox(seen[i].box, why)) << why;
            if (saved[i]) continue;
            collided = true;
            SaveAndExpectBox(copies[i], SavedBytes);
            EXPECT_EQ(wanted[i], ReadBytes(file)) << "copy " << i << " saved again";
        }
        for (const Program& copy : copies) EXPECT_EQ(0u, WaitForExit(copy));
    }
    std::cout << (collided ? "one save failed while the other wrote, in round " : "no save failed in ") << round
              << (collided ? "\n" : " rounds\n");
}

}  // namespace
