/*
 * Holds the language bindings as constant tables and expands them into the flat list ApplyLanguage
 * walks. Groups pairs each BindingEntry table with a ChannelScope. Expand runs the groups in order
 * and, for a scoped group, repeats the whole table per channel, adding the channel's suffix to
 * every stem. LanguageBindingList builds that list once and keeps it. The rest answers lookups:
 * PageTitleText formats the dynamics page titles, LanguageMenuItemForTag finds a language menu
 * item, and OwnTextList and OwnCaptionList give this editor's own texts in English and Simplified
 * Chinese.
 */
#include "form/LanguageBindings.h"

#include "lang/LanguageTables.h"
#include "model/Channels.h"

namespace {

using K = BindingKind;

// Scope None: stems are whole names, used as they are. Connected and rzbMenuLink each carry two
// keys, the first used while Online.
constexpr BindingEntry FileMenu[] = {
    {"File", K::MenuText, "SID_FILE", {}},
    {"Open", K::MenuText, "SID_OPEN", {}},
    {"Save", K::MenuText, "SID_SAVE", {}},
    {"Upload", K::MenuText, "SID_UPLOAD", {}},
    {"Download", K::MenuText, "SID_DOWNLOAD", {}},
    {"FactoryDefault", K::MenuText, "SID_RETRUN_FACTORY", {}},
    {"Exit", K::MenuText, "SID_EXIT", {}},
    {"BlockDiagram", K::MenuText, "SID_BLOCK", {}},
    {"Connected", K::MenuTextByOnline, "SID_DISCONNECT", "SID_CONNECT"},
    {"Connect", K::MenuText, "SID_CONNECT", {}},
    {"ConnectHelp", K::MenuText, "SID_CONNECT_HELP", {}},
    {"Lock", K::MenuText, "SID_LOCK", {}},
    {"LockSetup", K::MenuText, "SID_LOCK_SETUP", {}},
    {"SettingID", K::MenuText, "SID_SET_ID", {}},
    {"NetworkSetup", K::MenuText, "SID_SET_NETWORK", {}},
    {"TestTone", K::MenuText, "SID_TEST_TONE", {}},
    {"Link", K::MenuText, "SID_LINK", {}},
    {"Copy", K::MenuText, "SID_COPY", {}},
    {"ChNameList", K::MenuText, "SID_CH_NAME_LIST", {}},
    {"LanguageSel", K::MenuText, "SID_LANGUAGE", {}},
    {"ChineseSimplified", K::MenuText, "SID_CHINESE_SIMPLIFIED", {}},
    {"ChineseTraditional", K::MenuText, "SID_CHINESE_TRODITIONAL", {}},
    {"English", K::MenuText, "SID_ENGLISH", {}},
    {"Help", K::MenuText, "SID_HELP", {}},
    {"Rs232Code", K::MenuText, "SID_RS232_CODE", {}},
    {"About", K::MenuText, "SID_ABOUT", {}},
    {"rzbMenuLink", K::CaptionByOnline, "SID_ONLINE", "SID_OFFLINE"},
    {"lPreset", K::Caption, "SID_PRESET", {}},
    {"lAddress", K::Caption, "SID_ADDRESS", {}},
    {"bStore", K::Caption, "SID_BT_STORE", {}},
    {"bRecall", K::Caption, "SID_BT_RECALL", {}},
};

// Run for every channel, so each gain strip's mute and polarity buttons are found by their stem
// followed by that channel's suffix.
constexpr BindingEntry GainPageButtons[] = {
    {"rzbMuteBackup", K::Caption, "SID_MUTE", {}},
    {"rzbPhaseBackup", K::CaptionByDown, "SID_PHASE_ON", "SID_PHASE_OFF"},
};

constexpr BindingEntry OverviewLabels[] = {
    {"lbGainInput", K::Caption, "SID_IN", {}},          {"lbGainOutput", K::Caption, "SID_OUT", {}},
    {"lbDelayInput", K::Caption, "SID_IN", {}},         {"lbDelayOutput", K::Caption, "SID_OUT", {}},
    {"lbDelayUnit", K::Caption, "SID_DELAY_UNIT", {}},  {"lbFftDelayIn", K::Caption, "SID_IN_DELAY", {}},
    {"lbFftDelayOut", K::Caption, "SID_OUT_DELAY", {}}, {"rzbUnit0", K::Caption, "SID_UNIT_MS", {}},
    {"rzbUnit1", K::Caption, "SID_UNIT_M", {}},         {"rzbUnit2", K::Caption, "SID_UNIT_FT", {}},
    {"lbFftGainIn", K::Caption, "SID_IN", {}},          {"lbFftGainOut", K::Caption, "SID_OUT", {}},
};

// lbFftParam is listed first and again before peqPeq; the expansion keeps both, so each input's
// copy is written twice in one pass.
constexpr BindingEntry InputPage[] = {
    {"lbFftParam", K::Caption, "SID_PARAM_KEY", {}},
    {"lbGain", K::Caption, "SID_GAIN", {}},
    {"rzbMute", K::Caption, "SID_MUTE", {}},
    {"rzbPhase", K::CaptionByDown, "SID_PHASE_ON", "SID_PHASE_OFF"},
    {"lbEqParam", K::Caption, "SID_EQ_PARAM", {}},
    {"lbEqFreq", K::Caption, "SID_EQ_FREQ", {}},
    {"lbEqBw", K::Caption, "SID_EQ_BW", {}},
    {"lbEqGain", K::Caption, "SID_EQ_GAIN", {}},
    {"lbEq", K::Caption, "SID_EQ_PARAM_TITLE", {}},
    {"lbLowCutFreq", K::Caption, "SID_HPF", {}},
    {"lbLowCutSlop", K::Caption, "SID_HLP_SLOP", {}},
    {"rzbLowCutBypass", K::Caption, "SID_HLP_BYPASS", {}},
    {"lbHighCutFreq", K::Caption, "SID_LPF", {}},
    {"lbHighCutSlop", K::Caption, "SID_HLP_SLOP", {}},
    {"rzbHighCutBypass", K::Caption, "SID_HLP_BYPASS", {}},
    {"lbGateThreshold", K::Caption, "SID_COMP_THRESHOLD", {}},
    {"lbGateAttack", K::Caption, "SID_COMP_ATTACK", {}},
    {"lbGateRelease", K::Caption, "SID_COMP_RELEASE", {}},
    {"lbGateHold", K::Caption, "SID_GATE_HOLD", {}},
    {"vrbEqShowAll", K::Caption, "SID_SHOW_ALL_EQ", {}},
    {"vrbEqReset", K::Caption, "SID_RESET_EQ", {}},
    {"vrbEqBypass", K::Caption, "SID_BYPASS_EQ", {}},
    {"vrbEqResetGeq", K::Caption, "SID_RESET_EQ", {}},
    {"vrbEqBypassGeq", K::Caption, "SID_BYPASS_EQ", {}},
    {"lbFftParam", K::Caption, "SID_PARAM_KEY", {}},
    {"peqPeq", K::BandTable, {}, {}},
};

// A group of its own with scope None: the name gets no suffix, and the title's channel comes from
// GateChannel, not from the list.
constexpr BindingEntry GateTitle[] = {
    {"lbGateName", K::GateTitle, "SID_GATE", {}},
};

// Differs from the input run by the compressor and limiter captions in place of the gate ones, and
// by having no graphic-EQ buttons.
constexpr BindingEntry OutputPage[] = {
    {"lbFftParam", K::Caption, "SID_PARAM_KEY", {}},
    {"lbGain", K::Caption, "SID_GAIN", {}},
    {"rzbMute", K::Caption, "SID_MUTE", {}},
    {"rzbPhase", K::CaptionByDown, "SID_PHASE_ON", "SID_PHASE_OFF"},
    {"lbEqParam", K::Caption, "SID_EQ_PARAM", {}},
    {"lbEqFreq", K::Caption, "SID_EQ_FREQ", {}},
    {"lbEqBw", K::Caption, "SID_EQ_BW", {}},
    {"lbEqGain", K::Caption, "SID_EQ_GAIN", {}},
    {"lbEq", K::Caption, "SID_EQ_PARAM_TITLE", {}},
    {"lbLowCutFreq", K::Caption, "SID_HPF", {}},
    {"lbLowCutSlop", K::Caption, "SID_HLP_SLOP", {}},
    {"rzbLowCutBypass", K::Caption, "SID_HLP_BYPASS", {}},
    {"lbHighCutFreq", K::Caption, "SID_LPF", {}},
    {"lbHighCutSlop", K::Caption, "SID_HLP_SLOP", {}},
    {"rzbHighCutBypass", K::Caption, "SID_HLP_BYPASS", {}},
    {"vrbEqShowAll", K::Caption, "SID_SHOW_ALL_EQ", {}},
    {"vrbEqReset", K::Caption, "SID_RESET_EQ", {}},
    {"vrbEqBypass", K::Caption, "SID_BYPASS_EQ", {}},
    {"lbCompRatio", K::Caption, "SID_COMP_RATIO", {}},
    {"lbCompThreshold", K::Caption, "SID_COMP_THRESHOLD", {}},
    {"lbCompAttack", K::Caption, "SID_COMP_ATTACK", {}},
    {"lbCompRelease", K::Caption, "SID_COMP_RELEASE", {}},
    {"lbCompKnee", K::Caption, "SID_COMP_KNEE", {}},
    {"lbLimitThreshold", K::Caption, "SID_COMP_THRESHOLD", {}},
    {"lbLimitAttack", K::Caption, "SID_COMP_ATTACK", {}},
    {"lbLimitRelease", K::Caption, "SID_COMP_RELEASE", {}},
    {"lbLimitKnee", K::Caption, "SID_COMP_KNEE", {}},
    {"lbFftParam", K::Caption, "SID_PARAM_KEY", {}},
    {"peqPeq", K::BandTable, {}, {}},
};

// The gate title is written a second time before the other two titles.
constexpr BindingEntry DynamicsTitles[] = {
    {"lbGateName", K::GateTitle, "SID_GATE", {}},
    {"lbCompName", K::CompTitle, "SID_COMP", {}},
    {"lbLimitName", K::LimitTitle, "SID_LIMIT", {}},
};

// The order of application. Since a missing control ends the run, an earlier group's controls are
// reached even when a later group's are absent.
constexpr BindingGroup Groups[] = {
    {ChannelScope::None, FileMenu},       {ChannelScope::AllChannels, GainPageButtons},
    {ChannelScope::None, OverviewLabels}, {ChannelScope::Inputs, InputPage},
    {ChannelScope::None, GateTitle},      {ChannelScope::Outputs, OutputPage},
    {ChannelScope::None, DynamicsTitles},
};

// Latin-1 with an explicit length, since a string_view need not end in a null; every stem and key
// in these tables is plain ASCII.
QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Channel -1 leaves the stem whole; any other value must be a valid index into ChannelSuffix.
LanguageBinding MakeBinding(const BindingEntry& entry, int channel) {
    QString name = ToQString(entry.stem);
    if (channel >= 0) {
        name += ToQString(ChannelSuffix[static_cast<std::size_t>(channel)]);
    }
    return {name, entry.kind, ToQString(entry.key), ToQString(entry.altKey), channel};
}

std::vector<LanguageBinding> Expand() {
    std::vector<LanguageBinding> list;
    for (const BindingGroup& group : Groups) {
        int first = 0;
        int end = 0;
        // No default: each of the four scopes has a case. None appends its entries with channel -1
        // and continues to the next group, skipping the per-channel loop.
        switch (group.scope) {
        case ChannelScope::None:
            for (const BindingEntry& entry : group.entries) {
                list.push_back(MakeBinding(entry, -1));
            }
            continue;
        case ChannelScope::AllChannels:
            first = 0;
            end = kChannelCount;
            break;
        case ChannelScope::Inputs:
            first = 0;
            end = kInputCount;
            break;
        case ChannelScope::Outputs:
            first = kInputCount;
            end = kChannelCount;
            break;
        }
        // Channel outer, entry inner: Inputs expands all of InputPage for channel 0 before channel
        // 1. Each scoped group adds entries × channels bindings.
        for (int ch = first; ch < end; ++ch) {
            for (const BindingEntry& entry : group.entries) {
                list.push_back(MakeBinding(entry, ch));
            }
        }
    }
    return list;
}

} // namespace

std::span<const BindingGroup> LanguageBindingGroups() {
    return Groups;
}

const std::vector<LanguageBinding>& LanguageBindingList() {
    // Built on the first call only; the static lives until the program ends, so the returned
    // reference stays valid.
    static const std::vector<LanguageBinding> list = Expand();
    return list;
}

// With text T: GateTitle and channel 1 give "In B  T", since 'A' + 1 is B. CompTitle or LimitTitle
// with channel 2 give "Out 1  T", since outputs start at index 2.
QString PageTitleText(BindingKind kind, int channel, const QString& text) {
    const QString blanks = QStringLiteral("  ");
    switch (kind) {
    case BindingKind::GateTitle:
        return QStringLiteral("In ") + QChar(u'A' + channel) + blanks + text;
    case BindingKind::CompTitle:
    case BindingKind::LimitTitle:
        return QStringLiteral("Out ") + QString::number(channel - 1) + blanks + text;
    default:
        return text;
    }
}

const LanguageMenuItem* LanguageMenuItemForTag(int tag) {
    // Linear search over the three items; a tag other than 0, 1 or 2 returns nullptr.
    for (const LanguageMenuItem& item : LanguageMenuItems) {
        if (item.tag == tag) {
            return &item;
        }
    }
    return nullptr;
}

QString OwnText::TextIn(QStringView language) const {
    // Only LanguageChineseGB selects the Chinese text; every other language, Traditional Chinese
    // included, gets the English one.
    return language == LanguageChineseGB ? chinese : english;
}

const std::vector<OwnCaption>& OwnCaptionList() {
    // Several entries share the prefix lbMatrix and differ only in their texts, so a control is
    // matched by prefix together with the text it shows, not by name alone.
    static const std::vector<OwnCaption> list = {
        // the page buttons of the overview pages
        {QStringLiteral("rzbMenuGain"), QStringLiteral("Gain"), QStringLiteral("增益")},
        {QStringLiteral("rzbMenuGate"), QStringLiteral("Gate"), QStringLiteral("噪声门")},
        {QStringLiteral("rzbMenuComp"), QStringLiteral("Comp"), QStringLiteral("压缩")},
        {QStringLiteral("rzbMenuLimit"), QStringLiteral("Limit"), QStringLiteral("限幅")},
        {QStringLiteral("rzbMenuDelay"), QStringLiteral("Delay"), QStringLiteral("延时")},
        {QStringLiteral("rzbMenuMatrix"), QStringLiteral("Matrix"), QStringLiteral("矩阵")},
        // the graphic equaliser page
        {QStringLiteral("lbFftGeqTitle"), QStringLiteral("Graphic EQ"), QStringLiteral("图示均衡")},
        {QStringLiteral("lbGeqSelect"), QStringLiteral("Input"), QStringLiteral("输入")},
        // a channel's curve: magnitude or phase
        {QStringLiteral("rbShowGain"), QStringLiteral("Mag"), QStringLiteral("幅度")},
        {QStringLiteral("rbShowPhase"), QStringLiteral("Phase"), QStringLiteral("相位")},
        // the level meters' scales
        {QStringLiteral("lbClip"), QStringLiteral("CLIP"), QStringLiteral("削波")},
        {QStringLiteral("lbLimit"), QStringLiteral("LIMIT"), QStringLiteral("限幅")},
        // the signal-flow blocks of the routing page
        {QStringLiteral("lbMatrix"), QStringLiteral("GAIN"), QStringLiteral("增益")},
        {QStringLiteral("lbMatrix"), QStringLiteral("GATE"), QStringLiteral("噪声门")},
        {QStringLiteral("lbMatrix"), QStringLiteral("HP/LP"), QStringLiteral("高通/低通")},
        {QStringLiteral("lbMatrix"), QStringLiteral("DELAY"), QStringLiteral("延时")},
        {QStringLiteral("lbMatrix"), QStringLiteral("COMP"), QStringLiteral("压缩")},
        {QStringLiteral("lbMatrix"), QStringLiteral("LIMIT"), QStringLiteral("限幅")},
        {QStringLiteral("lbMatrix"), QStringLiteral("MUTE"), QStringLiteral("静音")},
        {QStringLiteral("lbMatrix"), QStringLiteral("XOVER"), QStringLiteral("分频")},
    };
    return list;
}

const std::vector<OwnText>& OwnTextList() {
    static const std::vector<OwnText> list = [] {
        std::vector<OwnText> texts;
        // The caption over each mix-level box of the routing page, per input and output.
        for (int n = 1; n <= kOutputCount; ++n) {
            for (const char* input : {"A", "B"}) {
                texts.push_back({QStringLiteral("lbMix") + QLatin1StringView(input) + QStringLiteral("Out") +
                                     QString::number(n),
                                 QStringLiteral("Mix level"), QStringLiteral("混音电平")});
            }
        }
        return texts;
    }();
    return list;
}
