// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf/FontSupport.h"

namespace kestrin {

void installFontSubstitutions() {
    // insertSubstitution ignores a substitute that is already listed.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(QStringLiteral("System"), QStringLiteral("IPAGothic"));
}

QFont fontOf(const FontSetting& setting) {
    static const bool substituted = (installFontSubstitutions(), true);
    (void)substituted;
    // A face name is tried first, then its own substitutes (a Windows face finds its IPA
    // stand-in); a face from another machine falls back to the fixed-width Japanese face,
    // not to the toolkit's proportional default, so that the columns of a catalogue still
    // line up.
    QStringList families{setting.name};
    families << QFont::substitutes(setting.name);
    families << QStringLiteral("IPAGothic");
    families.removeDuplicates();
    QFont f;
    f.setFamilies(families);
    if (setting.size > 0)
        f.setPointSizeF(setting.size);
    f.setBold(setting.bold);
    f.setItalic(setting.italic);
    f.setStrikeOut(setting.strikethru);
    f.setUnderline(setting.underline);
    return f;
}

QColor colourOf(int64_t number, const QColor& fallback) {
    if (number < 0)
        return fallback;
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

int64_t colourNumber(const QColor& colour) {
    return int64_t(colour.red()) | int64_t(colour.green()) << 8 | int64_t(colour.blue()) << 16;
}

} // namespace kestrin
