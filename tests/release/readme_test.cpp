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
        {Ascii, "Run as administrator"}, {Line, "type SHA256SUMS"}, {Line, "attrib -r -s -h pyxet.ini"},
        {Line, "certutil -hashfile SettingPyxet.exe SHA256"}, {Line, "cd /d \"C:\\Program Files (x86)\\Pyxet\""},
        {Line, "%LOCALAPPDATA%\\VirtualStore\\Program Files (x86)\\Pyxet"},
        {Line, "%LOCALAPPDATA%\\VirtualStore\\Program Files\\Pyxet"},
        {Line, "certutil -hashfile SettingPyxet-" PYXET_VERSION ".zip SHA256"}, {Text, u8"QC=on"}, {Text, u8"NW=all"},
        {Text, u8"QC=off（既定値）"}, {Text, u8"NW=non"}, {Text, u8"NW=first（既定値）"}, {Text, u8"Title=all"},
        {Text, u8"Title=quick（既定値）"}, {Text, u8"Movie=on"}, {Text, u8"Movie=off（既定値）"}, {Text, u8"PrintP=on"},
        {Text, u8"PrintP=off（既定値）"}, {Text, u8"設定の保存に失敗しました。"}, {Text, u8"intl.cpl と入力"},
        {Text, u8"「キャンセル」や閉じるボタン（×）では、何も書き込まずに終了"},
        {Text, u8"Windows の上限の 258 文字より長い"}, {Text, u8"MAX_PATH − 2 の 258 文字まで。Wine では 260 文字まで"},
        {Text, u8"「Unicode UTF-8 を使用」がオンなら、どの文字も使えます"},
        {Text, u8"「管理」タブの「システム ロケールの変更」"}, {Text, u8"化けていても pyxet.ini は正しく書かれます"},
        {Text, u8"「Windows セキュリティ」→「ウイルスと脅威の防止」→「ランサムウェア防止の管理」→"
               u8"「アプリをコントロールされたフォルダー アクセスで許可する」→「許可されたアプリを追加する」"},
        // Removing it and what stays; where it was tried; what the zip holds; the licence; this version's history.
        {Text, u8"■ アンインストール"}, {Text, u8"レジストリには何も書き込んでいません"},
        {Text, u8"「pyxet」は Pyxet.exe の設定ファイルなので、削除せずに残します"},
        {Text, u8"Wine 8.0（Debian 12）と 10.0（Debian 13）"}, {Text, u8"実際の Windows では確認していません"},
        {Text, u8"Pyxet.exe は含まれていません"}, {Text, u8"MIT License（LICENSE.txt）"},
        {Text, u8"■ 履歴 " PYXET_VERSION u8"（20"}, {Text, u8"1.0.0（2026/12/07）・最初の公開版"},
        {Step, u8"1. ダウンロードした zip ファイル「SettingPyxet-" PYXET_VERSION u8"」"}, {Step, u8"「許可する」"},
        {Step, u8"2. zip ファイルを右クリックして「すべて展開」"}, {Step, u8"同じ名前のフォルダーが「展開した"},
        {Step, u8"3. ファイルが壊れていないか確かめます"}, {Step, u8"同じ名前でファスナーの絵のないフォルダー"},
        {Step, u8"4. 「Pyxet」のフォルダーを開き"}, {Step, u8"「すべてのアプリ」"}, {Step, u8"ファイルの場所を開く"},
        {Step, u8"「プロパティ」の「ファイルの場所を開く」"}, {Step, u8"Program Files の中にあるとき」へ進みます"},
        {Step, u8"Ctrl キー＋V キーで貼り付けます"}, {Step, u8"5. コピーした「SettingPyxet」をダブルクリック"},
        {Step, u8"6. 「Windows によって PC が保護されました」"}, {Step, u8"「詳細情報」をクリックし、表示される"},
        {Step, u8"7. 五つの項目すべてで、使いたいほうを"}, {Step, "notepad pyxet.ini"}, {Step, u8"と見比べて"},
        {Step, u8"「保存しない」"}, {Step, u8"「pyxet」がなければ"}, {Step, u8"8. 「設定」を押します"},
        {Step, u8"9. 「設定を保存しました。」と表示されたら「OK」"}, {Step, u8"a. 手順 1～3 のあと"},
        {Step, u8"b. そのフォルダーの「SettingPyxet」を右クリックして「管理者として実行」"},
        {Step, u8"手順 6 の青いウィンドウが出たら先にそれに答え、次の「ユーザー アカウント制御」で「はい」"},
        {Step, u8"管理者でないユーザーには、管理者のパスワード"}, {Step, u8"「pyxet」の更新日時が今の時刻か"},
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
