// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/SoundEvents.h"

namespace kestrin {

// Finds a sound event's dialog name, settings key and default file by using the event number as a
// row index.
const SoundEventInfo& soundEventInfo(int event) {
    // Rows match the enum by position alone: SearchStop is 4, so the fifth row serves it. A row
    // and its enumerator have to move together.
    static const SoundEventInfo table[16] = {
        {u"プログラムの起動", "ProgStart", "not"},
        {u"プログラムの終了", "ProgEnd", "not"},
        {u"印刷中止", "PrintStop", "media/chord.wav"},
        {u"印刷終了", "PrintEnd", "not"},
        {u"検索中止", "SearchStop", "media/chord.wav"},
        {u"検索終了", "SearchEnd", "media/tada.wav"},
        {u"ファイルが不正", "FileInjustice", "media/chord.wav"},
        {u"規定数オーバー", "Over", "media/chord.wav"},
        {u"データ追加＆更新 終了", "DatAdd", "media/tada.wav"},
        {u"データ追加＆更新 新規", "DatAddMsg", "media/chord.wav"},
        {u"ﾀﾞｳﾝﾛｰﾄﾞﾘｽﾄ作成", "DownList", "not"},
        {u"マーク変更", "MarkChange", "not"},
        {u"データ変更(ゆいNET)", "DatYui", "media/tada.wav"},
        {u"データ変更(PACK13000)", "DatPack", "media/tada.wav"},
        {u"ヘッダファイル作成", "HedMake", "media/tada.wav"},
        {u"マックフォーマット変更", "MacChange", "media/tada.wav"},
    };
    // event must be 0 to 15, as nothing checks it here. The reference stays valid because the
    // table is static.
    return table[event];
}

} // namespace kestrin
