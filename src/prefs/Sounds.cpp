/*
 * Ties each of the sixteen sound events to its dialog name, settings key and default file, and
 * plays the file the settings hold for an event. A stored name goes through soundFilePath(), where
 * an empty result means silence, before it reaches the platform. The limit notices take the same
 * route for their sound and then open a message box.
 */
#include "prefs/Sounds.h"

#include "app/Program.h"
#include "platform/Files.h"

namespace kestrin {

const SoundEventInfo& soundEventInfo(int event) {
    // Row n belongs to SoundEvent value n, so rows and enumerators must keep the same order. The
    // index is used unchecked and must be 0 to 15.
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
    return table[event];
}

QString soundFilePath(const QString& stored) {
    if (stored.isEmpty() || stored == u"not")
        return QString();
    if (stored.startsWith(u'/'))
        return stored;
    // No "/" is added here, so the data folder has to end in one.
    return files::installDataFolder() + QStringLiteral("sounds/") + stored;
}

void PlaySoundEvent(Program& p, int event) {
    // The range test must come before event is used as an index below.
    if (!p.settings.soundOn || event < 0 || event >= Settings::kSoundEvents)
        return;
    const QString path = soundFilePath(p.settings.soundFiles[size_t(event)]);
    if (path.isEmpty())
        return;
    p.platform.playSound(path);
}

void ShowLimitNotice(Program& p, LimitKind kind) {
    PlaySoundEvent(p, Over);
    QString text;
    switch (kind) {
    case DataWindowLimit:
        text = QStringLiteral("50個以上ウィンドウを表示できません。");
        break;
    case EntryLimit:
        text = QStringLiteral("10000行を超えましたこれ以上開けません。");
        break;
    case ResultWindowLimit:
        text = QStringLiteral("25個以上ウィンドウを表示できません。");
        break;
    }
    p.platform.messageBox({text, Icon::Critical, Buttons::Ok, 1, {}});
}

} // namespace kestrin
