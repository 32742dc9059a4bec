// What the end-to-end tests expect to see, written here from the window's design as Shift_JIS bytes (the text
// beside each), never taken from the program's own tables: a fault there must not move the expectation with it.
#pragma once

#include <windows.h>

#include <string>

const std::string TitleBytes = "Pyxet.exe"
    "\x82\xcc\x90\xdd\x92\xe8\x82\xf0\x8d\x73\x82\xa2\x82\xdc\x82\xb7\x81\x42";  // の設定を行います。
const std::string SavedBytes =
    "\x90\xdd\x92\xe8\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // 設定を保存しました。
const std::string FailedBytes =
    "\x90\xdd\x92\xe8\x82\xcc\x95\xdb\x91\xb6\x82\xc9\x8e\xb8\x94\x73\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81\x42";  // 設定の保存に失敗しました。

const LONG_PTR FirstRadio = 0x50020009;   // WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON
const LONG_PTR OtherRadio = 0x50000009;   // WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON
const LONG_PTR PushButton = 0x50000001;   // WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON

const DWORD BackgroundGrey = 0xC8C8C8;  // RGB(200, 200, 200), painted over the client area

struct Place { int x, y, width, height; };  // in the window's client area

struct ControlRow {
    int id;
    int group;  // 1 to 5, top to bottom; 0 for the push buttons
    LONG_PTR style;
    Place at;
    bool checkedAtStart = false;
    const char* caption;
};

// The window's thirteen controls, in the order they are made.
const ControlRow Controls[] = {
    {.id = 10, .group = 1, .style = FirstRadio, .at = {0, 18, 120, 30},
     .caption = "\x83\x52\x83\x73\x81\x5b\x82\xb7\x82\xe9\x81\x42"},  // コピーする。
    {.id = 11, .group = 1, .style = OtherRadio, .at = {120, 18, 120, 30}, .checkedAtStart = true,
     .caption = "\x83\x52\x83\x73\x81\x5b\x82\xb5\x82\xc8\x82\xa2\x81\x42"},  // コピーしない。
    {.id = 20, .group = 2, .style = FirstRadio, .at = {0, 78, 120, 30},
     .caption = "\x8f\xed\x82\xc9\x8a\x4a\x82\xad\x81\x42"},  // 常に開く。
    {.id = 21, .group = 2, .style = OtherRadio, .at = {120, 78, 120, 30},
     .caption = "\x8a\x4a\x82\xa9\x82\xc8\x82\xa2\x81\x42"},  // 開かない。
    {.id = 22, .group = 2, .style = OtherRadio, .at = {240, 78, 120, 30}, .checkedAtStart = true,
     .caption = "\x8d\xc5\x8f\x89\x82\xbe\x82\xaf\x8a\x4a\x82\xad\x81\x42"},  // 最初だけ開く。
    {.id = 30, .group = 3, .style = FirstRadio, .at = {0, 138, 120, 30},
     .caption = "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x81\x42"},  // 表示する。
    {.id = 31, .group = 3, .style = OtherRadio, .at = {120, 138, 250, 30}, .checkedAtStart = true,
     .caption = "\x83\x4e\x83\x43\x83\x62\x83\x4e\x83\x82\x81\x5b\x83\x68\x82\xc5\x82\xcc\x82\xdd"
                "\x95\x5c\x8e\xa6\x82\xb7\x82\xe9\x81\x42"},  // クイックモードでのみ表示する。
    {.id = 40, .group = 4, .style = FirstRadio, .at = {0, 198, 120, 30},
     .caption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xde\x81\x42"},  // 読み込む。
    {.id = 41, .group = 4, .style = OtherRadio, .at = {120, 198, 250, 30}, .checkedAtStart = true,
     .caption = "\x93\xc7\x82\xdd\x8d\x9e\x82\xdc\x82\xc8\x82\xa2\x81\x42"},  // 読み込まない。
    {.id = 50, .group = 5, .style = FirstRadio, .at = {0, 258, 120, 30},
     .caption = "\x8d\xec\x90\xac\x82\xb7\x82\xe9\x81\x42"},  // 作成する。
    {.id = 51, .group = 5, .style = OtherRadio, .at = {120, 258, 250, 30}, .checkedAtStart = true,
     .caption = "\x8d\xec\x90\xac\x82\xb5\x82\xc8\x82\xa2\x81\x42"},  // 作成しない。
    {.id = 0, .group = 0, .style = PushButton, .at = {50, 300, 100, 30}, .caption = "\x90\xdd\x92\xe8"},  // 設定
    {.id = 1, .group = 0, .style = PushButton, .at = {200, 300, 100, 30},
     .caption = "\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b"},  // キャンセル
};

const ControlRow* RowOfId(int id);

// The file the defaults give (tests/data), and the same with `from` turned into `to`: the value lines are the only
// ones that change.
std::string GoldenFile();
std::string FileWith(const std::string& from, const std::string& to);
