// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace kestrin {

// The eleven option flags of the other-settings dialog.
struct OptionFlags {
    int SecondStart = 0; // non-zero: several copies may run at once
    bool TitleLogo = false;
    bool BotanVis = false;
    bool ChildWindow = false;
    bool OpenFileMemory = false;
    bool SaveFileMemory = false;
    bool BackFile = false;
    bool SaveChange = false;
    bool WavPro = false;
    bool PosMemory = false;
    bool EndFileOpen = false;
};

// One option flag: its key in the settings store's section "Settei", the caption of its box
// in その他の設定 and its member of OptionFlags. "SecondStart" is a number of its own, read
// before everything else at start-up: it has no member here and its box shows whether it is
// non-zero. Every flag is off until the store says otherwise.
struct OptionFlagInfo {
    const char* key;
    const char16_t* caption;
    bool OptionFlags::*flag;
};

// Every option flag, in the order of the dialog's boxes. The dialog, the settings reader and
// writer and the batch verb `set` all take the flags from here: a new flag is a member above
// and a row here.
inline constexpr std::array<OptionFlagInfo, 11> kOptionFlags = {{
    {"SecondStart", u"複数起動するようにする。(&A)", nullptr},
    {"TitleLogo", u"タイトルロゴを表示しない。(&B)", &OptionFlags::TitleLogo},
    {"BotanVis", u"ボタンの名前を表示しない。(&C)", &OptionFlags::BotanVis},
    {"ChildWindow", u"子ウィンドウを標準の大きさで表示する。(&D)", &OptionFlags::ChildWindow},
    {"OpenFileMemory", u"開いたファイルをメニューに記憶しない。(&E)", &OptionFlags::OpenFileMemory},
    {"SaveFileMemory", u"保存したファイルをメニューに記憶しない。(&F)",
     &OptionFlags::SaveFileMemory},
    {"BackFile", u"バックファイルを残す。(&G)", &OptionFlags::BackFile},
    {"SaveChange", u"ファイル保存後、マークを変更(赤->青)する。(&H)", &OptionFlags::SaveChange},
    {"WavPro", u"Windows3.1ﾗｲｸなサウンド設定を使用する。(&I)", &OptionFlags::WavPro},
    {"PosMemory", u"終了時の表示位置を記憶しない。(&J)", &OptionFlags::PosMemory},
    {"EndFileOpen", u"終了時に開いていたファイルを起動時に開く(&K)", &OptionFlags::EndFileOpen},
}};

} // namespace kestrin
