// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/ToolbarButtons.h"

namespace kestrin {

namespace {

// Answers for a button number with its name, hint and menu command, taken from one table indexed
// by that number. Numbers outside 0 to 38 get an empty text. The recent-file buttons 9 to 13 have
// no texts in the table, so the name and hint functions build them from the recent number instead,
// while the command still comes from the table. Names carry "&" mnemonic marks only where they are
// built that way, and withoutMnemonic takes them out for display.
struct ButtonText {
    const char16_t* name;
    const char16_t* hint;
    const char* command;
};

// Buttons 9 to 13 take their texts from the recent files; their entries here are unused.
constexpr ButtonText kButtons[kToolbarButtons] = {
    {u"開く", u"データファイルを開きます。", "mnuFileOpen"},
    {u"閉じる", u"データファイルを閉じます。", "mnuFileClose"},
    {u"すべて閉じる", u"データファイルをすべて閉じます。", "mnuFileCloseAll"},
    {u"上書き保存", u"データファイルを上書き保存します。", "mnuFileSave"},
    {u"名前を付けて保存", u"データファイルに名前を付けて保存します。", "mnuFileSaveAs"},
    {u"すべて保存", u"変更されているデータファイルをすべて保存します。", "mnuFileSaveAll"},
    {u"印刷", u"表示されているデータを印刷します。", "mnuPrint"},
    {u"プリンタの設定", u"プリンタを設定します(Windowsの他のｱﾌﾟﾘｹｰｼｮﾝにも影響します)。",
     "mnuPrintSet"},
    {u"印刷フォントの選択", u"印刷する時に使用するフォントを選択します。", "mnuPrintFont"},
    {nullptr, nullptr, "mnuFileOpen1"},
    {nullptr, nullptr, "mnuFileOpen2"},
    {nullptr, nullptr, "mnuFileOpen3"},
    {nullptr, nullptr, "mnuFileOpen4"},
    {nullptr, nullptr, "mnuFileOpen5"},
    {u"終了", u"作業を中断し、このプログラムを終了します。", "mnuExit"},
    {u"コピー", u"反転表示されている文字をｸﾘｯﾌﾟﾎﾞｰﾄﾞに送ります。", "mnuEditCopy"},
    {u"ＩＤ検索", u"登録者ＩＤで検索します。", "mnuSearchID"},
    {u"日付検索", u"登録日付で検索します。", "mnuSearchDate"},
    {u"サイズ検索", u"ファイルサイズで検索します。", "mnuSearchSize"},
    {u"参照数検索", u"ダウンロード回数で検索します。", "mnuSearchAbout"},
    {u"データ名検索", u"データの説明で検索します。", "mnuSearchData"},
    {u"ファイル名検索", u"登録ファイル名で検索します。", "mnuSearchFile"},
    {u"ツールバー", u"表示するツールバーのボタンを変更します。", "mnuSetTool"},
    {u"サウンド", u"各イベントで鳴らすサウンドを変更します。", "mnuSetWav"},
    {u"フォント", u"表示するフォントを変更します。", "mnuSetFont"},
    {u"その他の設定", u"上記以外の設定を変更します。", "mnuSetOther"},
    {u"使用ネット追加", u"使用ネットの追加と変更ができます。", "mnuSetNet"},
    {u"ライブラリ情報変更", u"このファイルの情報を変更します。", "mnuSetLib"},
    {u"データ追加＆更新", u"通信ログファイルからデータを追加＆更新＆消去します。", "mnuOptLog"},
    {u"ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ作成", u"AUTOMATEマクロでダウンロードできるようにします。", "mnuOptMacro"},
    {u"マーク変更", u"マークを変更できます。", "mnuOptMark"},
    {u"データ変更(ゆいNETの999)", u"ゆいNETの各ライブラリの999番のデータを使えるように変更します。",
     "mnuOptYui"},
    {u"データ変更(PACK13000)", u"PACK13000に入っているデータを使えるように変更します。",
     "mnuOptPack"},
    {u"重ねて表示", u"ウィンドウを重ねて表示します。", "mnuWinCas"},
    {u"上下に並べて表示", u"ウィンドウを上下に並べて表示します。", "mnuWinHor"},
    {u"左右に並べて表示", u"ウィンドウを左右に並べて表示します。", "mnuWinVer"},
    {u"アイコンの整列", u"アイコンを奇麗に整列させます。", "mnuWinArr"},
    {u"すべてアイコン化", u"ウィンドウをすべてアイコンにします。", "mnuWinIcon"},
    {u"ヘルプ", u"オンラインヘルプを表示します。", "mnuHelpTop"},
};

bool validButton(int button) {
    return button >= 0 && button < kToolbarButtons;
}

} // namespace

QString emptyRecentButtonName(int recent) {
    return u'&' + QString::number(recent) + QStringLiteral(" (ﾅｼ)");
}

QString toolbarButtonName(int button) {
    if (!validButton(button))
        return QString();
    // Rows 9 to 13 hold null texts, so they are answered before the table is read. Taking off 8
    // turns button 9 into recent file 1 and button 13 into 5.
    if (button >= 9 && button <= 13)
        return emptyRecentButtonName(button - 8);
    return QString::fromUtf16(kButtons[button].name);
}

QString toolbarButtonHint(int button) {
    if (!validButton(button))
        return QString();
    // The hint wraps the name with its mark still in it: button 10 gives "「&2 (ﾅｼ)」を開きます。".
    if (button >= 9 && button <= 13)
        return u'「' + emptyRecentButtonName(button - 8) + QStringLiteral("」を開きます。");
    return QString::fromUtf16(kButtons[button].hint);
}

// The recent-file buttons need no case of their own here, since their rows do hold a command. The
// result is never null.
const char* toolbarButtonCommand(int button) {
    return validButton(button) ? kButtons[button].command : "";
}

QString withoutMnemonic(const QString& name) {
    QString shown;
    shown.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Stepping past the mark lets the line below append the next character unexamined, so the
        // second "&" of "&&x" is not taken for another mark and the result is "&x". A single "&"
        // at the very end has nothing to mark and is kept.
        if (name[i] == u'&' && i + 1 < name.size())
            ++i; // "&x" shows x, "&&" shows "&"
        shown += name[i];
    }
    return shown;
}

} // namespace kestrin
