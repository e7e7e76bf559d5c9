// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/Sounds.h"

#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"

namespace kestrin {

// Resolves the stored sound setting of an event to a path and plays it, and announces reached
// limits with a sound and a message. An empty path means silence throughout.
QString bundledSoundFolder() {
    return files::installDataFolder() + QStringLiteral("sounds/");
}

bool soundPathPlayable(const QString& path) {
    // Only a whole ".." component is refused; a name such as "a..b.wav" passes.
    return !path.isEmpty() && !path.split(u'/').contains(QStringLiteral(".."));
}

QString soundFilePath(const QString& stored) {
    if (stored.isEmpty() || stored == u"not")
        return QString();
    // A path starting with "/" is taken as it stands, while "ding.wav" is looked up in the bundled
    // folder.
    const QString path = stored.startsWith(u'/') ? stored : bundledSoundFolder() + stored;
    return soundPathPlayable(path) ? path : QString();
}

bool PlaySoundEvent(Program& p, int event) {
    if (!p.settings.soundOn || event < 0 || event >= Settings::kSoundEvents)
        return false;
    const QString path = soundFilePath(p.settings.soundFiles[size_t(event)]);
    if (path.isEmpty())
        return false;
    return p.platform.playSound(path);
}

void ShowLimitNotice(Program& p, LimitKind kind) {
    // The result is ignored, so the message appears even with sounds off.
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
    critical(p.platform, text);
}

} // namespace kestrin
