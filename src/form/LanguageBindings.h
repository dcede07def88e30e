#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include <QString>

// Which texts ApplyLanguage puts on which controls of the main window, as data, so that
// ApplyLanguage itself is one loop over LanguageBindingList():
//
//   for (const LanguageBinding& b : LanguageBindingList()) {
//       find the control or menu item named b.name; when there is none, stop here (the controls
//       after it keep their texts);
//       MenuText / Caption:       text of b.key
//       MenuTextByOnline /
//       CaptionByOnline:          text of b.key while Online is 1, else of b.altKey
//       CaptionByDown:            text of b.key while that button is down, else of b.altKey
//       BandTable:                ApplyBandTableTexts: SetEqTypeString with the texts of
//                                 EqTypeKeys (type 0 to 8), SetBypassString with the text of
//                                 EqBypassKey, then ChangeLanguage
//       GateTitle / CompTitle /
//       LimitTitle:               PageTitleText(kind, GateChannel / CompChannel / LimitChannel,
//                                 text of b.key)
//   }
//
// The state-dependent texts (the Connected item and the link button by Online, polarity buttons by
// their state, the three dynamics page titles by the channel shown) are only chosen here; the code
// that later changes that state writes the matching text itself.
//
// The language menu (ChineseSimplifiedClick and EnglishClick share one handler): take the item's
// Tag, look it up with LanguageMenuItemForTag, set Language to its language; when that item is
// already checked stop there; otherwise check it, uncheck the other two, ApplyLanguage, and
// repaint the band table peqPeqInA.

enum class BindingKind {
    MenuText,         // a main-menu item's text
    Caption,          // a label's or button's caption
    MenuTextByOnline, // menu item: key while Online, else altKey
    CaptionByOnline,  // caption: key while Online, else altKey
    CaptionByDown,    // polarity button: key while down, else altKey
    BandTable,        // parametric band table: type and bypass texts
    GateTitle,        // gate page title from GateChannel
    CompTitle,        // compressor page title from CompChannel
    LimitTitle,       // limiter page title from LimitChannel
};

// Which channels a group of entries is repeated for; the whole group runs per channel, channel by
// channel (the order matters, since a control that is missing ends the run).
enum class ChannelScope { None, AllChannels, Inputs, Outputs };

struct BindingEntry {
    std::string_view stem; // the whole name when the group has no channel scope
    BindingKind kind;
    std::string_view key;
    std::string_view altKey; // only for the kinds that choose between two keys
};

struct BindingGroup {
    ChannelScope scope;
    std::span<const BindingEntry> entries;
};

struct LanguageBinding {
    QString name; // control or menu-item name, with its ChannelSuffix for per-channel controls
    BindingKind kind;
    QString key;
    QString altKey;
    int channel; // ChannelIndex of a per-channel control, else -1
};

// The groups in the order ApplyLanguage runs them.
std::span<const BindingGroup> LanguageBindingGroups();
// The groups expanded over their channels: every control in order, with its full name.
const std::vector<LanguageBinding>& LanguageBindingList();

// Dynamics page titles as the pages' curves write them: "In " and the input's letter (GateChannel
// 0 is A), or "Out " and CompChannel / LimitChannel - 1 (the ChannelIndex of Out1 is 2), then two
// blanks and `text`. Other kinds return `text`.
QString PageTitleText(BindingKind kind, int channel, const QString& text);

// Type texts 0 to 8 of a band table, in PeqType order, and its bypass text.
inline constexpr std::array<std::string_view, 9> EqTypeKeys = {
    "SID_EQ_TYPE0", "SID_EQ_TYPE1", "SID_EQ_TYPE2", "SID_EQ_TYPE3", "SID_EQ_TYPE4",
    "SID_EQ_TYPE5", "SID_EQ_TYPE6", "SID_EQ_TYPE7", "SID_EQ_TYPE8"};
inline constexpr std::string_view EqBypassKey = "SID_EQ_BYPASS";

// What a BandTable binding does to its table: type texts 0 to 8 and the bypass text in the current
// language (textOf(key) gives a key's text), then the table refills its lists, keeping selections.
template <class Table, class TextOf> void ApplyBandTableTexts(Table& table, TextOf textOf) {
    for (std::size_t i = 0; i < EqTypeKeys.size(); ++i) {
        table.SetEqTypeString(textOf(EqTypeKeys[i]), static_cast<int>(i));
    }
    table.SetBypassString(textOf(EqBypassKey));
    table.ChangeLanguage();
}

// The items of the language menu, by Tag.
struct LanguageMenuItem {
    int tag;
    std::string_view itemName;
    std::string_view language;
};
inline constexpr std::array<LanguageMenuItem, 3> LanguageMenuItems = {{
    {0, "ChineseSimplified", "ChineseGB"},
    {1, "ChineseTraditional", "ChineseBIG5"},
    {2, "English", "English"},
}};
// The item with that Tag, or nullptr.
const LanguageMenuItem* LanguageMenuItemForTag(int tag);

// Labels of this editor that the language tables hold no key for, each with its text per language
// (English, and Simplified Chinese for "ChineseGB"). ApplyLanguage puts them on first; a label that
// is not there is passed over.
struct OwnText {
    QString name;
    QString english;
    QString chinese;

    QString TextIn(QStringView language) const;
};
const std::vector<OwnText>& OwnTextList();

// Captions of this editor's own that many controls share (a meter's scale on every page, the
// signal-flow blocks of every channel): a control whose name starts with `namePrefix` and that
// shows the text in one language shows it in the other after a switch. Names, values and channel
// names never match, so they are left as they are.
struct OwnCaption {
    QString namePrefix;
    QString english;
    QString chinese;
};
const std::vector<OwnCaption>& OwnCaptionList();
