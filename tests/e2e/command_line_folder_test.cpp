// Which folder the file lands in, for the ways a folder can be named on the command line: plain, with blanks,
// quoted, missing, too long, Japanese with the byte 5C as a trail byte, at the deepest folder Windows enters and one
// character past it, and in UTF-16 as Explorer passes it, whose ANSI copy may be a look-alike. The rows run once
// for each ANSI code page: 932 (Japanese), 1252 (a Western Windows) and 65001 (Windows' "Unicode UTF-8" option).
#include "steps.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

enum class Lands { Nowhere, InFolderNamed, InStartFolder };  // where "設定" puts pyxet.ini; Nowhere: the failure box
enum class Edge { None, Deepest, OneDeeper };

struct FolderRow {
    const char* name;
    const char* folderName = "";  // made below the test's folder; "" for none
    const char* tail = "";        // %s stands for the folder's full path
    Lands lands = Lands::Nowhere;
    size_t longName = 0;          // %s: a folder of this many letters below the test's, not made
    // Started as Explorer starts it, the whole command line in UTF-16: the folder's name, made below the test's
    // folder ("" for the folder itself), and a look-alike made beside it, the folder that the name's best-fit ANSI
    // spelling names.
    const wchar_t* wideName = nullptr;
    const char* lookAlike = nullptr;
    const char* spelling = nullptr;  // the name's ANSI spelling that the row rests on, asserted before the start
    // %s: the deepest folder of Japanese names that SetCurrentDirectoryA enters here, or one a character longer.
    Edge edge = Edge::None;
};

// A Japanese Windows (code page 932).
const FolderRow Japanese[] = {
    {.name = "no_tail", .lands = Lands::InStartFolder},
    {.name = "plain", .folderName = "plain", .tail = "%s", .lands = Lands::InFolderNamed},
    {.name = "blanks_unquoted", .folderName = "with blanks", .tail = "%s", .lands = Lands::InFolderNamed},
    {.name = "quoted", .folderName = "quoted blanks", .tail = "\"%s\"", .lands = Lands::InFolderNamed},
    {.name = "quoted_then_blanks", .folderName = "quoted then", .tail = "\"%s\"   ", .lands = Lands::InFolderNamed},
    {.name = "missing_folder", .tail = "%s\\does not exist"},
    {.name = "quoted_missing_folder", .tail = "\"%s\\does not exist\""},
    // Japanese names, with the byte 5C as a trail byte (表, ソ) and a blank: 表示 ソフト.
    {.name = "japanese", .folderName = "\x95\x5c\x8e\xa6 \x83\x5c\x83\x74\x83\x67", .tail = "%s",
     .lands = Lands::InFolderNamed},
    {.name = "japanese_quoted", .folderName = "\x95\x5c\x8e\xa6 \x83\x5c\x83\x74\x83\x67", .tail = "\"%s\"",
     .lands = Lands::InFolderNamed},
    // Longer than any working directory can be.
    {.name = "too_long_folder", .tail = "%s", .longName = 1200},
    // The deepest folder of Japanese names that Windows enters, and one a character deeper, in ANSI and in UTF-16.
    {.name = "deepest_japanese", .tail = "%s", .lands = Lands::InFolderNamed, .edge = Edge::Deepest},
    {.name = "utf16_deepest_japanese", .tail = "\"%s\"", .lands = Lands::InFolderNamed, .wideName = L"",
     .edge = Edge::Deepest},
    {.name = "one_deeper_japanese", .tail = "%s", .edge = Edge::OneDeeper},
    {.name = "utf16_one_deeper_japanese", .tail = "\"%s\"", .wideName = L"", .edge = Edge::OneDeeper},
    // The program reads the ANSI copy of a UTF-16 command line: a name that Shift_JIS cannot spell arrives as a
    // look-alike or as "?", and must reach neither the look-alike nor any other folder.
    {.name = "utf16_best_fit", .tail = "%s", .wideName = L"caf\u00e9", .lookAlike = "cafe", .spelling = "cafe"},
    {.name = "utf16_no_spelling", .tail = "\"%s\"", .wideName = L"\U00020BB7\u7530"},  // 𠮷田
    {.name = "utf16_japanese", .tail = "\"%s\"", .lands = Lands::InFolderNamed,
     .wideName = L"\u8868\u793a \u30bd\u30d5\u30c8"},  // 表示 ソフト
    // A UTF-16 name without a tail is the folder's bare name, made in the start folder. A no-break space alone has
    // no Shift_JIS spelling: its ANSI copy is "?" (Wine) or a blank, and then no tail at all; neither is the folder.
    {.name = "utf16_blank_look_alike", .wideName = L"\u00a0"},
};

// A Western Windows (code page 1252): the file is the same, U+3000 and U+2002 best-fit to a blank, U+FF02 to a
// double quote, and Japanese has no spelling at all.
const FolderRow Western[] = {
    {.name = "no_tail", .lands = Lands::InStartFolder},
    {.name = "plain", .folderName = "plain", .tail = "%s", .lands = Lands::InFolderNamed},
    {.name = "utf16_ideographic_space", .wideName = L"\u3000", .spelling = " "},
    {.name = "utf16_en_space", .wideName = L"\u2002", .spelling = " "},
    {.name = "utf16_fullwidth_quotes", .wideName = L"\uff02data\uff02", .lookAlike = "data", .spelling = "\"data\""},
    {.name = "utf16_japanese", .tail = "\"%s\"", .wideName = L"\u8868\u793a \u30bd\u30d5\u30c8"},  // 表示 ソフト
};

// Windows' "Unicode UTF-8" option (code page 65001): every name is spelt, a Japanese character in three bytes.
const FolderRow Utf8[] = {
    {.name = "no_tail", .lands = Lands::InStartFolder},
    {.name = "japanese", .folderName = "\xe8\xa1\xa8\xe7\xa4\xba \xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88", .tail = "%s",
     .lands = Lands::InFolderNamed},  // 表示 ソフト
    {.name = "utf16_exact_spelling", .tail = "%s", .lands = Lands::InFolderNamed, .wideName = L"caf\u00e9",
     .lookAlike = "cafe", .spelling = "caf\xc3\xa9"},
    {.name = "deepest_japanese", .tail = "%s", .lands = Lands::InFolderNamed, .edge = Edge::Deepest},
    {.name = "utf16_deepest_japanese", .tail = "\"%s\"", .lands = Lands::InFolderNamed, .wideName = L"",
     .edge = Edge::Deepest},
    {.name = "one_deeper_japanese", .tail = "%s", .edge = Edge::OneDeeper},
    {.name = "utf16_one_deeper_japanese", .tail = "\"%s\"", .wideName = L"", .edge = Edge::OneDeeper},
};

// The names of deep folders: 表示設定フォルダ, whose 表 is 95 5C in Shift_JIS, a trail byte that reads as a backslash.
const wchar_t DeepName[] = L"\u8868\u793a\u8a2d\u5b9a\u30d5\u30a9\u30eb\u30c0";

// The deepest folder below `base` that SetCurrentDirectoryA enters in this code page, as the program calls it, found a
// character at a time; with `deeper`, the one a character longer that it refuses. Nested folders of up to eight
// letters of DeepName, made through "\\?\" (deeper than Windows enters); "" if one cannot be made or there is no edge.
std::wstring EdgeFolder(const std::wstring& base, bool deeper)
{
    wchar_t saved[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, saved);
    std::wstring entered, path;
    for (size_t length = base.size() + 2; length < 3 * MAX_PATH && path.size() == entered.size(); ++length) {
        for (path = base; path.size() + 1 < length;) {
            const size_t left = length - path.size() - 1;  // a last letter never stands alone after a "\"
            path += L"\\" + std::wstring(DeepName, left == 9 ? 7 : std::min<size_t>(8, left));
            const bool made = CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
            if (!made && GetLastError() != ERROR_ALREADY_EXISTS) return L"";
        }
        if (SetCurrentDirectoryA(Ansi(path).c_str())) entered = path;
    }
    SetCurrentDirectoryW(saved);
    return path.size() != entered.size() + 1 || entered.empty() ? L"" : deeper ? path : entered;
}

// The code page a row is for: its instantiation's name, CodePageN. CTest runs each with PYXET_CODE_PAGE=N, which
// scripts/lib.sh turns into the locale that gives Wine that ANSI code page.
UINT CodePageOfThisRow()
{
    const std::string suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
    return UINT(std::strtoul(suite.c_str() + suite.find("CodePage") + 8, nullptr, 10));
}

class FolderOnTheCommandLine : public testing::TestWithParam<FolderRow> {};

TEST_P(FolderOnTheCommandLine, SavesThereOrNowhere)
{
    const FolderRow& row = GetParam();
    const UINT codePage = CodePageOfThisRow();
    ASSERT_EQ(codePage, GetACP()) << "Wine's ANSI code page is not the one this row is for: run it with "
                                  << "PYXET_CODE_PAGE=" << codePage << ", as CTest does";
    // The boxes' Shift_JIS texts as this code page shows and reads them back (65001: replacement characters).
    const std::string saved = Ansi(Wide(SavedBytes)), failed = Ansi(Wide(FailedBytes));
    ASSERT_NE(saved, failed) << "in code page " << codePage << " the two boxes read alike";
    const std::string base = EmptyFolder("cmd" + std::to_string(codePage) + "_" + row.name);
    const std::string start = base + "\\start";
    CreateDirectoryA(start.c_str(), nullptr);
    std::string target = base;
    if (*row.folderName != '\0') {
        target += std::string("\\") + row.folderName;
        ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr))
            << "could not make " << target << ", error " << GetLastError();
    }
    if (row.longName != 0) target = base + "\\" + std::string(row.longName, 'x');
    if (row.edge != Edge::None) {
        const std::wstring folder = EdgeFolder(Wide(base), row.edge == Edge::OneDeeper);
        ASSERT_NE(L"", folder) << "no edge of the folders that SetCurrentDirectoryA enters below " << base;
        target = Ansi(folder);
        std::cout << row.name << ": " << folder.size() << " characters, " << target.size() << " bytes\n";
    }
    const bool bareName = row.wideName != nullptr && *row.tail == '\0';
    std::wstring wideTarget = Wide(bareName ? start : target);
    if (row.wideName != nullptr && *row.wideName != L'\0') {
        wideTarget += L"\\" + std::wstring(row.wideName);
        ASSERT_TRUE(CreateDirectoryW(wideTarget.c_str(), nullptr))
            << "could not make " << wideTarget << ", error " << GetLastError();
    }
    ASSERT_TRUE(!row.spelling || row.spelling == Ansi(row.wideName))
        << "the row rests on its name's ANSI spelling being \"" << (row.spelling ? row.spelling : "")
        << "\", but it is " << testing::PrintToString(Ansi(row.wideName));
    // The look-alike beside the folder named; a bare name is named in the start folder.
    const std::string lookAlike = (bareName ? start : base) + "\\" + (row.lookAlike ? row.lookAlike : "");
    ASSERT_TRUE(!row.lookAlike || CreateDirectoryA(lookAlike.c_str(), nullptr));
    Program program;
    if (row.wideName != nullptr) {
        std::wstring tail = bareName ? row.wideName : Wide(row.tail);
        if (!bareName) tail.replace(tail.find(L"%s"), 2, wideTarget);
        LAUNCH(program, L"\"" + Wide(WindowsPath(PYXET_PROGRAM)) + L"\" " + tail, start);
    } else {
        std::string tail = row.tail;
        if (tail.find("%s") != std::string::npos) tail.replace(tail.find("%s"), 2, target);
        const std::string commandLine = *row.tail == '\0' ? "\"" + WindowsPath(PYXET_PROGRAM) + "\""
                                                           : CommandLineWithTail(tail);
        LAUNCH(program, commandLine, start);
    }
    std::vector<std::wstring> expectedFiles;
    if (row.lands != Lands::Nowhere) {
        SaveAndExpectBox(program, saved);
        EXPECT_EQ(0u, WaitForExit(program));
        expectedFiles = {(row.lands == Lands::InFolderNamed ? wideTarget : Wide(start)) + L"\\pyxet.ini"};
        EXPECT_EQ(GoldenFile(), ReadBytes(L"\\\\?\\" + expectedFiles[0]));
    } else {
        SaveAndExpectBox(program, failed);
        EXPECT_TRUE(StillRunningAfter(program, 300));
        PostCommand(program, 1);
        EXPECT_EQ(0u, WaitForExit(program));
    }
    // Nowhere else: not in the start folder, a look-alike, or a folder around the one named.
    EXPECT_EQ(expectedFiles, FilesBelow(Wide(base)));
}

INSTANTIATE_TEST_SUITE_P(CodePage932, FolderOnTheCommandLine, testing::ValuesIn(Japanese), RowName<FolderRow>);
INSTANTIATE_TEST_SUITE_P(CodePage1252, FolderOnTheCommandLine, testing::ValuesIn(Western), RowName<FolderRow>);
INSTANTIATE_TEST_SUITE_P(CodePage65001, FolderOnTheCommandLine, testing::ValuesIn(Utf8), RowName<FolderRow>);

}  // namespace
