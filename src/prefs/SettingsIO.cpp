// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/SettingsIO.h"

#include "frame/Sounds.h"
#include "platform/SettingsStore.h"
#include "program/Program.h"
#include "text/Text.h"

#include <QStringList>

#include <cstdint>
#include <limits>
#include <optional>

namespace kestrin {
namespace {

// These section names, like the key names further down, are part of the stored format. With a
// different spelling, values saved earlier would read as never written.
const QString kPosition = QStringLiteral("Position");
const QString kSettei = QStringLiteral("Settei");
const QString kFont = QStringLiteral("Font");
const QString kDir = QStringLiteral("Dir");
const QString kFiles = QStringLiteral("Files");
const QString kSounds = QStringLiteral("Sounds");
const QString kUseNet = QStringLiteral("UseNet");
const QString kQuorlanTool = QStringLiteral("Quorlan Tool");

// Black as a font colour is stored with the bit above the 24 colour bits set, which every
// reader of a colour number masks off; a plain 0 is what older files hold for "no colour
// chosen" and still reads so.
constexpr int64_t kStoredBlack = 0x1000000;

// A number that would not fit the 16-bit target it is read into is not taken: the setting
// keeps its default and the keys after it are read as usual.
std::optional<int> int16Of(QStringView text) {
    // Rounded before the range check, so 32767.4 is still taken as 32767, while 40000 gives no
    // value.
    const int64_t r = roundHalfEven(NumericValue(text));
    if (r < std::numeric_limits<int16_t>::min() || r > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return int(r);
}

int twips(double v) {
    return int(roundHalfEven(v)); // callers bound v by the screen first
}

QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString withKey(const char* stem, int n) {
    return QString::fromLatin1(stem) + QString::number(n);
}

// Puts the program's own application name on each read and write. It only refers to the platform's
// store, so each function makes one for itself at no cost; raw() serves sync() and values kept
// under another application name.
class Store {
public:
    explicit Store(Program& p) : s_(p.platform.settings()) {}
    QString read(const QString& section, const QString& key) {
        return s_.read(settingsAppName(), section, key);
    }
    QString read(const QString& section, const char* key) {
        return read(section, QString::fromLatin1(key));
    }
    void write(const QString& section, const QString& key, const QString& value) {
        s_.write(settingsAppName(), section, key, value);
    }
    void write(const QString& section, const char* key, const QString& value) {
        write(section, QString::fromLatin1(key), value);
    }
    SettingsStore& raw() { return s_; }

private:
    SettingsStore& s_;
};

// Makes what was written reach the file at once; the error text, empty on success.
Result<> durable(Store& st) {
    // syncError() speaks of the last sync(), so the order matters. An error the store has already
    // told once may come back empty here, and the result is then a success.
    st.raw().sync();
    if (const QString error = st.raw().syncError(); !error.isEmpty())
        return Result<>::failure(error);
    return {};
}

// The order of the reads matters: width and height are limited by the room right of and below
// MainLeft and MainTop, and the search window's fallback place is worked out from all four.
void loadPositions(Program& p, Store& st) {
    Settings& s = p.settings;
    const double screenW = p.platform.screenWidthTwips();
    const double screenH = p.platform.screenHeightTwips();

    double v = NumericValue(st.read(kPosition, "MainTop"));
    // The bounds are checked on the double, before twips() narrows it to int. Zero, a negative
    // number or a place beyond the screen gives 0.
    s.MainTop = (v > 0 && v < screenH) ? twips(v) : 0;
    v = NumericValue(st.read(kPosition, "MainLeft"));
    s.MainLeft = (v > 0 && v < screenW) ? twips(v) : 0;

    QString t = st.read(kPosition, "MainWidth");
    // A missing value is told apart from a bad one: missing gives the fixed default, which is not
    // compared with the screen.
    if (trimBlanks(t).isEmpty()) {
        s.MainWidth = 9600;
    } else {
        v = NumericValue(t);
        const double room = screenW - s.MainLeft;
        // On a screen 15360 wide with MainLeft 1000 the room is 14360. A stored 9000 is kept,
        // while 500 and 20000 both become 14360.
        s.MainWidth = (v > 930 && v < room) ? twips(v) : twips(room);
    }
    t = st.read(kPosition, "MainHeight");
    if (trimBlanks(t).isEmpty()) {
        s.MainHeight = 6000;
    } else {
        v = NumericValue(t);
        const double room = screenH - s.MainTop;
        s.MainHeight = (v > 390 && v < room) ? twips(v) : twips(room);
    }

    v = NumericValue(st.read(kPosition, "MainWindowState"));
    // The comparison is exact, so any number other than these two states, a fraction included,
    // means Normal.
    s.MainWindowState = (v == int(WindowState::Minimised) || v == int(WindowState::Maximised))
                            ? int(v)
                            : int(WindowState::Normal);

    t = st.read(kPosition, "SelectTop");
    // -1 stands for a missing value and leads to the fallback below, while a stored 0 is a valid
    // place at the screen's edge.
    v = trimBlanks(t).isEmpty() ? -1 : NumericValue(t);
    // With MainTop 600 and MainHeight 6000 the fallback is 600 + 3000 - 1121 = 2479.
    s.SelectTop = (v < 0 || v > screenH) ? twips(s.MainTop + s.MainHeight / 2.0 - 1121) : twips(v);
    t = st.read(kPosition, "SelectLeft");
    v = trimBlanks(t).isEmpty() ? -1 : NumericValue(t);
    // With MainLeft 1000 and MainWidth 9600 the fallback is 1000 + 4800 - 2375 = 3425.
    s.SelectLeft = (v < 0 || v > screenW) ? twips(s.MainLeft + s.MainWidth / 2.0 - 2375) : twips(v);

    // The search window is normal or minimised, never maximised.
    s.SelectWindowState =
        NumericValue(st.read(kPosition, "SelectWindowState")) == int(WindowState::Minimised)
            ? int(WindowState::Minimised)
            : int(WindowState::Normal);

    // Until the main window reports its own geometry, dialogs place themselves by this.
    p.mainWindow.left = s.MainLeft;
    p.mainWindow.top = s.MainTop;
    // The inner size starts out equal to the outer one, as nothing has been measured yet.
    p.mainWindow.width = p.mainWindow.innerWidth = s.MainWidth;
    p.mainWindow.height = p.mainWindow.innerHeight = s.MainHeight;
}

void loadRecentFiles(Program& p, Store& st) {
    for (int n = 1; n <= Settings::kRecent; ++n) {
        QString v = st.read(kFiles, withKey("File", n));
        if (v.isEmpty())
            break; // the list ends at its first gap
        // Undoes the replacement SaveSettingsOnExit() makes; an entry may hold a NUL, which is
        // stored as a line feed.
        v.replace(u'\n', QChar(0));
        p.settings.recent[size_t(n - 1)] = v;
    }
}

// Only the exact text "0" switches something off. A missing or different value leaves the setting
// as it was, so these three rely on the defaults already in place.
void loadToggles(Program& p, Store& st) {
    if (st.read(kSettei, "ToolVis") == u"0")
        p.settings.toolbarVisible = false;
    if (st.read(kSettei, "StatasVis") == u"0")
        p.settings.statusBarVisible = false;
    if (st.read(kSettei, "SoundVis") == u"0")
        p.settings.soundOn = false;
}

void loadSounds(Program& p, Store& st) {
    for (int e = 0; e < Settings::kSoundEvents; ++e) {
        const QString v = st.read(kSounds, soundEventInfo(e).key);
        // A missing or empty entry keeps the sound file already set for the event.
        if (!v.isEmpty())
            p.settings.soundFiles[size_t(e)] = v; // a path keeps its case
    }
}

void loadOptions(Program& p, Store& st) {
    // "SecondStart" has been read first, by itself.
    for (const OptionFlagInfo& k : kOptionFlags)
        if (k.flag)
            p.settings.options.*k.flag = NumericValue(st.read(kSettei, k.key)) == 1;
}

// The prefix makes keys such as "ChildFontName". The colour key is passed whole because it has no
// "Font" in it.
void loadFont(Store& st, FontSetting& f, const QString& prefix, const char* colorKey) {
    auto read = [&](const char* suffix) { return st.read(kFont, prefix + QLatin1String(suffix)); };
    const QString name = trimBlanks(read("FontName"));
    if (!name.isEmpty())
        f.name = name;
    // A size the font dialog cannot offer (0, negative, thousands of points) keeps the default.
    if (auto size = int16Of(read("FontSize"));
        size && *size >= FontSetting::kMinSize && *size <= FontSetting::kMaxSize)
        f.size = *size;
    // Unlike the name and the size, the four styles do not keep their defaults: anything but 1
    // turns them off.
    f.bold = NumericValue(read("FontBold")) == 1;
    f.italic = NumericValue(read("FontItalic")) == 1;
    f.strikethru = NumericValue(read("FontStrikethru")) == 1;
    f.underline = NumericValue(read("FontUnderline")) == 1;
    // 0, like any number that is not a positive 32-bit colour, is not taken: the system
    // colour stays.
    const int64_t color = roundHalfEven(NumericValue(st.read(kFont, colorKey)));
    if (color == kStoredBlack)
        f.color = 0;
    else if (color > 0 && color <= std::numeric_limits<int32_t>::max())
        f.color = color;
}

void loadFolders(Program& p, Store& st) {
    Settings& s = p.settings;
    // Taken even when empty, while the other folders keep their defaults in that case.
    s.LastDirectory = trimBlanks(st.read(kDir, "DatDir"));
    const QString log = trimBlanks(st.read(kDir, "LogDir"));
    if (!log.isEmpty())
        s.LogDir = log;
    // Read from the shared application's section and not from "Dir", although SaveSettingsOnExit()
    // writes it to both.
    const QString macro = trimBlanks(
        st.raw().read(sharedSettingsAppName(), kQuorlanTool, QStringLiteral("MacroDir")));
    if (!macro.isEmpty())
        s.MacroDir = macro;
    // This folder and the name below are taken as stored, with blanks at the ends kept.
    const QString hedDir = st.read(kDir, "HedDir");
    if (!hedDir.isEmpty())
        s.HedDir = hedDir;
    const QString hedName = st.read(kDir, "HedName");
    if (!hedName.isEmpty())
        s.HedName = hedName;
}

void loadNets(Program& p, Store& st) {
    const auto& stems = NetTable::rangeKeyStems();
    for (int n = 1; n <= NetTable::kNets; ++n) {
        const QString name = trimBlanks(st.read(kUseNet, withKey("NetName", n)));
        // Without a name the net's caption and ranges are not read either, and its definition in
        // the table stays untouched.
        if (name.isEmpty())
            continue;
        NetDefinition& d = p.nets[n];
        d.name = name;
        d.columnCaption = st.read(kUseNet, withKey("NetCap", n));
        // The twelve stems come in pairs of start and length: 0 and 1 belong to fields[1], 10 and
        // 11 to fields[6]. netTexts() relies on the same order when writing.
        for (int i = 0; i < 12; ++i) {
            const auto v = int16Of(st.read(kUseNet, withKey(stems[size_t(i)], n)));
            if (!v)
                continue;
            FieldRange& r = d.fields[size_t(i / 2 + 1)];
            (i % 2 == 0 ? r.start : r.length) = *v;
        }
    }
}

void loadToolbarLayout(Program& p, Store& st) {
    QString text = st.read(kSettei, "ToolBar");
    if (text.isEmpty())
        text = QString::fromLatin1(Settings::defaultToolbarLayout());
    // Each piece keeps its position even when an earlier one is refused: "1,99999,3" leaves entry
    // 1 as it was and puts 3 into entry 2. Pieces beyond the table are ignored, and entries
    // without a piece keep their value.
    const QStringList pieces = text.split(u',');
    for (int i = 0; i < pieces.size() && i < Settings::kLayoutEntries; ++i)
        if (const auto v = int16Of(pieces[i]))
            p.settings.ToolbarLayout[size_t(i)] = int16_t(*v);
}

} // namespace

// Part of the address of each value the Store class handles; with another name the existing
// settings would no longer be found.
QString settingsAppName() {
    return QStringLiteral("Kestrin");
}
// Used here for "MacroDir" alone, which is kept under this name as well as our own.
QString sharedSettingsAppName() {
    return QStringLiteral("Quorlan");
}

QString ReadSetting(Program& p, const QString& application, const QString& section,
                    const QString& key) {
    return p.platform.settings().read(application, section, key);
}

// Does not sync, so the value is not sure to be in the file until a later sync().
void WriteSetting(Program& p, const QString& application, const QString& section,
                  const QString& key, const QString& value) {
    p.platform.settings().write(application, section, key, value);
}

// Expects p.settings to hold its defaults, because most loaders change only what they find a
// usable value for. SecondStart is not read here; ReadSecondStart() does that.
void LoadSettings(Program& p) {
    Store st(p);
    loadPositions(p, st);
    loadRecentFiles(p, st);
    loadToggles(p, st);
    loadSounds(p, st);
    loadOptions(p, st);
    loadFont(st, p.settings.ChildFont, QStringLiteral("Child"), "ChildColor");
    loadFont(st, p.settings.PrintFont, QStringLiteral("Print"), "PrintColor");
    loadFolders(p, st);
    loadNets(p, st);
    loadToolbarLayout(p, st);
}

int ReadSecondStart(Program& p) {
    Store st(p);
    // Kept as the number it is, not as a bool. A value outside 16 bits counts as 0.
    p.settings.options.SecondStart = int16Of(st.read(kSettei, "SecondStart")).value_or(0);
    return p.settings.options.SecondStart;
}

Result<> SaveSettingsOnExit(Program& p) {
    Store st(p);
    const Settings& s = p.settings;
    // With PosMemory set nothing is written to "Position", so the next start finds the places
    // stored before.
    if (!s.options.PosMemory) {
        // A maximised or minimised window leaves the stored geometry alone, so the last normal
        // place and size survive beside the new state.
        if (s.MainWindowState == int(WindowState::Normal)) {
            st.write(kPosition, "MainTop", QString::number(p.mainWindow.top));
            st.write(kPosition, "MainLeft", QString::number(p.mainWindow.left));
            st.write(kPosition, "MainWidth", QString::number(p.mainWindow.width));
            st.write(kPosition, "MainHeight", QString::number(p.mainWindow.height));
        }
        st.write(kPosition, "MainWindowState", QString::number(s.MainWindowState));
        st.write(kPosition, "SelectTop", QString::number(s.SelectTop));
        st.write(kPosition, "SelectLeft", QString::number(s.SelectLeft));
        st.write(kPosition, "SelectWindowState", QString::number(s.SelectWindowState));
    }
    // Every slot is written, the empty ones too, so entries of an earlier, longer list do not come
    // back.
    for (int n = 1; n <= Settings::kRecent; ++n) {
        QString v = s.recent[size_t(n - 1)];
        v.replace(QChar(0), u'\n'); // the store holds no NUL
        st.write(kFiles, withKey("File", n), v);
    }
    st.write(kSettei, "ToolVis", flagText(s.toolbarVisible));
    st.write(kSettei, "StatasVis", flagText(s.statusBarVisible));
    st.write(kSettei, "SoundVis", flagText(s.soundOn));
    st.write(kDir, "DatDir", trimBlanks(s.LastDirectory));
    st.write(kDir, "LogDir", trimBlanks(s.LogDir));
    const QString macro = trimBlanks(s.MacroDir);
    st.write(kDir, "MacroDir", macro);
    // LoadSettings() takes the folder from this copy; the one written above under our own name is
    // not read there.
    st.raw().write(sharedSettingsAppName(), kQuorlanTool, QStringLiteral("MacroDir"), macro);
    // One sync at the end covers all the writes above, both application names included.
    return durable(st);
}

// Writes the keys loadFont() reads, so the two must change together. The font in p.settings has to
// be up to date before the call.
Result<> WriteFontSettings(Program& p, bool print) {
    Store st(p);
    const FontSetting& f = print ? p.settings.PrintFont : p.settings.ChildFont;
    const QString prefix = print ? QStringLiteral("Print") : QStringLiteral("Child");
    auto key = [&](const char* suffix) { return prefix + QLatin1String(suffix); };
    st.write(kFont, key("FontName"), f.name);
    st.write(kFont, key("FontSize"), QString::number(f.size));
    st.write(kFont, key("FontBold"), flagText(f.bold));
    st.write(kFont, key("FontItalic"), flagText(f.italic));
    st.write(kFont, key("FontStrikethru"), flagText(f.strikethru));
    st.write(kFont, key("FontUnderline"), flagText(f.underline));
    // A plain 0 would read back as no colour chosen, so black goes out as 16777216.
    st.write(kFont, key("Color"), QString::number(f.color == 0 ? kStoredBlack : f.color));
    return durable(st);
}

// Writes only the keys asked for, with the values now in p.settings; a key that matches no flag is
// passed over.
Result<> WriteOptionFlags(Program& p, const QStringList& keys) {
    Store st(p);
    const OptionFlags& o = p.settings.options;
    for (const QString& key : keys) {
        // Stored as its number, because it has no bool member for the loop below to find.
        if (key == u"SecondStart") {
            st.write(kSettei, key, QString::number(o.SecondStart));
            continue;
        }
        for (const OptionFlagInfo& k : kOptionFlags)
            if (k.flag && key == QLatin1String(k.key))
                st.write(kSettei, key, flagText(o.*k.flag));
    }
    return durable(st);
}

namespace {

// The fourteen "UseNet" values of a net as they are stored: empty for a net without a name.
std::array<QString, 14> netTexts(const NetDefinition& d) {
    std::array<QString, 14> t;
    // The strings start out empty, so returning here gives fourteen empty values, which blank the
    // keys of a net whose name was cleared.
    if (d.name.isEmpty())
        return t;
    t[0] = d.name;
    t[1] = d.columnCaption;
    for (int i = 0; i < 12; ++i) {
        const FieldRange& r = d.fields[size_t(i / 2 + 1)];
        // Values 2 to 13 follow the order of the stems: t[2] is the start of fields[1] and t[13]
        // the length of fields[6].
        t[size_t(i + 2)] = QString::number(i % 2 == 0 ? r.start : r.length);
    }
    return t;
}

} // namespace

Result<> WriteNetDefinitions(Program& p, const NetTable& before) {
    Store st(p);
    const auto& stems = NetTable::rangeKeyStems();
    for (int n = 1; n <= NetTable::kNets; ++n) {
        const std::array<QString, 14> now = netTexts(p.nets[n]);
        // Compared as stored text, so a net nameless before and after counts as unchanged even if
        // its columns differ. An unchanged net is not written, which leaves another copy's edit of
        // it in place.
        if (now == netTexts(before[n]))
            continue;
        // A net's keys go together: a name written with another copy's columns would make a
        // net neither copy defined.
        st.write(kUseNet, withKey("NetName", n), now[0]);
        st.write(kUseNet, withKey("NetCap", n), now[1]);
        for (int i = 0; i < 12; ++i)
            st.write(kUseNet, withKey(stems[size_t(i)], n), now[size_t(i + 2)]);
    }
    return durable(st);
}

QString ToolbarLayoutText(const Program& p) {
    const auto& layout = p.settings.ToolbarLayout;
    QString text = QString::number(layout[0]);
    for (int i = 1; i < Settings::kLayoutEntries; ++i) {
        text += u',' + QString::number(layout[size_t(i)]);
        // 99 ends the layout and is itself written: 3, 5, 99 and whatever follows give "3,5,99".
        // loadToolbarLayout() then leaves the entries behind it as they are.
        if (layout[size_t(i)] == 99)
            break;
    }
    return text;
}

Result<> WriteToolbarLayout(Program& p) {
    Store st(p);
    st.write(kSettei, "ToolBar", ToolbarLayoutText(p));
    return durable(st);
}

// The caller passes the sound files and the switch as they were before the change. Only what
// differs is written, so the keys another copy changed meanwhile are not overwritten with our old
// values.
Result<> WriteSoundSettings(Program& p, const std::array<QString, Settings::kSoundEvents>& before,
                            bool soundWasOn) {
    Store st(p);
    for (int e = 0; e < Settings::kSoundEvents; ++e)
        if (p.settings.soundFiles[size_t(e)] != before[size_t(e)])
            st.write(kSounds, soundEventInfo(e).key, p.settings.soundFiles[size_t(e)]);
    if (p.settings.soundOn != soundWasOn)
        st.write(kSettei, "SoundVis", flagText(p.settings.soundOn));
    return durable(st);
}

} // namespace kestrin
