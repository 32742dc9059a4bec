// The readme.txt the release zip ships, which Notepad must show as it is under any system locale: UTF-8 with a
// byte-order mark, CR LF after every line, the opening in ASCII. Facts are pinned as a user relies on them, not as
// they are wrapped: Japanese breaks a line anywhere without a blank, so all whitespace is dropped from the readme and
// from each phrase before searching. A rewrapped paragraph passes; a missing step or fact fails by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Squeezed(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }), text.end());
    return text;
}

const std::string Bom = "\xef\xbb\xbf";
const std::string Readme = ReadBytes(PYXET_README);
// Whatever Notepad makes of the rest, the paragraphs before the first byte that is not ASCII say what this is.
const auto OpeningStart = Readme.begin() + std::min(Bom.size(), Readme.size());
const std::string Opening(OpeningStart, std::find_if(OpeningStart, Readme.end(), [](char c) { return c & 0x80; }));

TEST(Readme, IsUtf8WithByteOrderMarkAndCrLfThroughout)
{
    ASSERT_FALSE(Readme.empty()) << PYXET_README " is missing or empty";
    for (size_t i = 0; i < Readme.size(); ++i) {
        const bool crLf = Readme[i] == '\r' && i + 1 < Readme.size() && Readme[i + 1] == '\n';
        ASSERT_TRUE((Readme[i] != '\r' || crLf) && (Readme[i] != '\n' || (i > 0 && Readme[i - 1] == '\r')))
            << "a line end that is not CR LF at byte " << i;
    }
    EXPECT_EQ("\r\n", Readme.substr(Readme.size() - 2)) << "the last line does not end in CR LF";
    EXPECT_EQ(0u, Readme.rfind(Bom + "SettingPyxet " PYXET_VERSION "\r\n", 0))
        << "does not start with a byte-order mark and SettingPyxet " PYXET_VERSION;
    EXPECT_TRUE(Opening.size() > 4 && Opening.compare(Opening.size() - 4, 4, "\r\n\r\n") == 0)
        << "the ASCII opening does not end at a blank line";

    // Nothing lost or changed on the way: without the mark and CRs, it is the source again.
    std::string source = ReadBytes(PYXET_README_SOURCE);
    for (size_t at; (at = source.find("@PROJECT_VERSION@")) != std::string::npos;) {
        source.replace(at, 17, PYXET_VERSION);  // every one: the zip's name holds it too
    }
    std::string text = Readme.substr(Bom.size());
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    EXPECT_EQ(source, text) << "is not " PYXET_README_SOURCE " with a byte-order mark and CR LF";
}

// Where a fact is: anywhere; in the ASCII opening; as a command typed as shown, alone on its line; or as a step of the
// way from the download to a saved file that keeps the values in use, first mentioned after the step above it, so no
// step sends the reader ahead (under Program Files, in Windows' own order).
enum In { Text, Ascii, Line, Step };
struct Fact {
    In in;
    const char* text;
};

TEST(Readme, PinsWhatAUserReliesOn)
{
    const Fact facts[] = {
        // For English Windows: the file is right, the window's layout, the labels; the commands, values and limits.
        {Ascii, "pyxet.ini is written correctly"}, {Ascii, "the left push button at the bottom saves"},
        {Ascii, "QC on, off; NW all, non, first; Title all, quick; Movie on, off; PrintP on, off"},
        {Ascii, "Change system locale"}, {Ascii, "restart Windows"}, {Ascii, "every program that does not use Unicode"},
        {Ascii, "Unblock"}, {Ascii, "Extract All"}, {Ascii, "Open file location"}, {Ascii, "More info > Run anyway"},
        {Ascii, "c. Run as administrator"}, {Line, "type SHA256SUMS"}, {Line, "attrib -r -s -h pyxet.ini"},
        {Line, "certutil -hashfile SettingPyxet.exe SHA256"}, {Line, "cd /d \"C:\\Program Files (x86)\\Pyxet\""},
        {Line, "%LOCALAPPDATA%\\VirtualStore\\Program Files (x86)\\Pyxet"},
        {Line, "%LOCALAPPDATA%\\VirtualStore\\Program Files\\Pyxet"},
        {Line, "certutil -hashfile SettingPyxet-" PYXET_VERSION ".zip SHA256"}, {Text, u8"QC=on"}, {Text, u8"NW=all"},
        {Text, u8"QC=off（既定値）"}, {Text, u8"NW=non"}, {Text, u8"NW=first（既定値）"}, {Text, u8"Title=all"},
        {Text, u8"Title=quick（既定値）"}, {Text, u8"Movie=on"}, {Text, u8"Movie=off（既定値）"}, {Text, u8"PrintP=on"},
        {Text, u8"PrintP=off（既定値）"}, {Text, u8"intl.cpl と入力"},
        {Text, u8"「アプリをコントロールされたフォルダー アクセスで許可する」"}, {Text, u8"設定の保存に失敗しました。"},
        {Text, u8"260 文字より 2 文字少ない数です。Wine では 260"}, {Text, u8"（×）では、何も書き込まずに終了"},
        {Text, u8"「管理」タブの「システム ロケールの変更」"}, {Text, u8"258 文字は、プログラムが使うフォルダーの"},
        {Text, u8"化けていても pyxet.ini は正しく"}, {Text, u8"がオンなら、どの文字も使えます"},
        // Removing it and what stays; where it was tried; what the zip holds; the licence; this version's history.
        {Text, u8"Wine 8.0（Debian 12）と 10.0（Debian 13）"}, {Text, u8"レジストリには何も書き込んでいません"},
        {Text, u8"実際の Windows では確認していません"}, {Text, u8"1.0.0（2026/12/07）・最初の公開版"},
        {Text, u8"■ 履歴 " PYXET_VERSION u8"（20"}, {Text, u8"Pyxet.exe は含まれていません"},
        {Text, u8"MIT License（LICENSE.txt）"}, {Text, u8"■ アンインストール"}, {Text, u8"削除せずに残します"},
        {Step, u8"1. ダウンロードした zip ファイル「SettingPyxet-" PYXET_VERSION u8"」"}, {Step, u8"「許可する」"},
        {Step, u8"2. zip ファイルを右クリックして「すべて展開」"}, {Step, u8"同じ名前のフォルダーが「展開した"},
        {Step, u8"中からも起動しないでください"}, {Step, u8"3. ファイルが壊れていないか"},
        {Step, u8"初めと終わりの 8 文字ずつ"}, {Step, u8"ファスナーの絵のないフォルダー"},
        {Step, u8"4. 「Pyxet」のフォルダー"}, {Step, u8"「すべてのアプリ」"}, {Step, u8"下へスクロールした「すべて」"},
        {Step, u8"「プロパティ」の「ファイルの場所を開く」"}, {Step, u8"「Program Files (x86)」も同じ"},
        {Step, u8"にあるとき」へ進みます"}, {Step, u8"キーで貼り付けます"}, {Step, u8"今の値を見ます："},
        {Step, u8"するとメモ帳で開きます"}, {Step, u8"「構成設定」"}, {Step, u8"と見比べて控え"},
        {Step, u8"「保存しない」"}, {Step, u8"「pyxet」がなければ（初めてのとき）"},
        {Step, u8"5. コピーした「SettingPyxet」を"}, {Step, u8"6. 「Windows によって PC が保護"},
        {Step, u8"「詳細情報」をクリック"}, {Step, u8"7. 五つの項目すべてで"}, {Step, u8"手順 4 で控えた値"},
        {Step, u8"8. Pyxet を起動していれば閉じてから"}, {Step, u8"9. 「設定を保存しました。」と出たら「OK」"},
        {Step, u8"「更新日時」が今か確かめます"}, {Step, u8"Pyxet は次の起動から新しい設定"},
        {Step, u8"管理者に頼みます（b と c で"}, {Step, u8"a. 今の値を見ます"}, {Step, u8"VirtualStore の「pyxet」を"},
        {Step, u8"b. 手順 4 のとおり「SettingPyxet」を"}, {Step, u8"右クリックして「管理者として実行」を選び"},
        {Step, u8"先にそれに答え、次の「ユーザー アカウント制御」で「はい」"}, {Step, u8"保存のあとでそれを削除"},
    };
    const char* lacks[] = {"", "in its ASCII opening ", "the line ", "this step, or has it before the one above: "};
    size_t previous = 0;  // where the step above is
    for (const Fact& fact : facts) {
        const size_t at = Squeezed(fact.in == Ascii ? Opening : Readme).find(Squeezed(fact.text));
        bool found = fact.in != Line && at != std::string::npos && (fact.in != Step || at >= previous);
        const std::string line = fact.text + std::string("\r\n");
        for (size_t l = 0; fact.in == Line && (l = Readme.find(line, l + 1)) != std::string::npos;) {
            found = found || Readme[Readme.find_last_not_of(' ', l - 1)] == '\n';  // only blanks before it
        }
        if (fact.in == Step && at != std::string::npos) previous = at;
        EXPECT_TRUE(found) << "readme.txt lacks " << lacks[fact.in] << fact.text;
    }
}

}  // namespace
