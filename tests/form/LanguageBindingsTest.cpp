/*
 * Checks the list of language bindings that maps form controls to text keys against the built-in
 * English and Simplified Chinese tables. Every key and alternative key must stand as a key in both
 * tables. Only kinds that choose by state may carry an alternative key. Channel groups must expand
 * in channel order, with each page's band table closing its group and the three dynamics titles
 * last. Page titles and language menu tags are also checked.
 */
#include "form/LanguageBindings.h"

#include "lang/LanguageTables.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Converts the Latin-1 key constants; the size is passed explicitly, so the view needs no
// terminator.
QString Q(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A key exists when it stands as a key line; a lookup of a missing key would quietly give the
// table's first line instead.
bool HasKey(const QStringList& lines, const QString& key) {
    // An empty key is refused outright.
    return !key.isEmpty() && lines.contains(key) && LanguageTables::LookUp(lines, key) != lines.front();
}

TEST(LanguageBindings, EveryKeyStandsInBothTables) {
    const LanguageTables& tables = LanguageTables::Builtin();
    QStringList keys;
    // Band table bindings carry no key of their own, so only their alternative keys, if any, are
    // collected.
    for (const LanguageBinding& b : LanguageBindingList()) {
        if (b.kind != BindingKind::BandTable) {
            keys << b.key;
        }
        if (!b.altKey.isEmpty()) {
            keys << b.altKey;
        }
    }
    // The EQ type names and the bypass text are looked up outside the binding list, so they are
    // checked here too.
    for (std::string_view key : EqTypeKeys) {
        keys << Q(key);
    }
    keys << Q(EqBypassKey);
    for (const QString& key : keys) {
        EXPECT_TRUE(HasKey(tables.English(), key)) << key.toStdString();
        EXPECT_TRUE(HasKey(tables.Simplified(), key)) << key.toStdString();
    }
}

TEST(LanguageBindings, AlternativeKeysOnlyWhereTheKindChooses) {
    for (const LanguageBinding& b : LanguageBindingList()) {
        // Only these three kinds choose between key and alternative key by online or pressed
        // state; every other kind must leave the alternative key empty.
        const bool chooses = b.kind == BindingKind::MenuTextByOnline ||
                             b.kind == BindingKind::CaptionByOnline || b.kind == BindingKind::CaptionByDown;
        EXPECT_EQ(!b.altKey.isEmpty(), chooses) << b.name.toStdString();
        // A band table binding is the only kind with an empty key.
        EXPECT_EQ(b.key.isEmpty(), b.kind == BindingKind::BandTable) << b.name.toStdString();
    }
}

// Searches linearly from the given index and returns -1 when the name is absent. Passing the last
// match plus one finds the next occurrence.
qsizetype IndexOf(const std::vector<LanguageBinding>& list, const QString& name, qsizetype from = 0) {
    const auto it = std::find_if(list.begin() + from, list.end(),
                                 [&](const LanguageBinding& b) { return b.name == name; });
    return it == list.end() ? -1 : it - list.begin();
}

TEST(LanguageBindings, ExpandsChannelGroupsChannelByChannelInOrder) {
    const std::vector<LanguageBinding>& list = LanguageBindingList();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front().name, QStringLiteral("File"));
    EXPECT_EQ(list.front().kind, BindingKind::MenuText);

    // Gain page buttons for every channel, inputs first.
    const qsizetype muteInA = IndexOf(list, QStringLiteral("rzbMuteBackupInA"));
    const qsizetype phaseOut6 = IndexOf(list, QStringLiteral("rzbPhaseBackupOut6"));
    ASSERT_GE(muteInA, 0);
    ASSERT_GE(phaseOut6, 0);
    // A difference of 15 means the 16 bindings from rzbMuteBackupInA to rzbPhaseBackupOut6 stand
    // together.
    EXPECT_EQ(phaseOut6 - muteInA, 15);
    EXPECT_EQ(list[static_cast<std::size_t>(phaseOut6)].kind, BindingKind::CaptionByDown);
    // Channels are numbered in the order of the channel suffixes below, InA 0 to Out6 7.
    EXPECT_EQ(list[static_cast<std::size_t>(phaseOut6)].channel, 7);

    // A page's whole list, band table last, before the next channel's; lbFftParam twice.
    const char* const channels[] = {"InA", "InB", "Out1", "Out2", "Out3", "Out4", "Out5", "Out6"};
    // Each channel's first lbFftParam must come after the previous channel's band table, so the
    // groups do not interleave.
    qsizetype previousTable = -1;
    for (int ch = 0; ch < 8; ++ch) {
        const QString suffix = QString::fromLatin1(channels[ch]);
        const qsizetype first = IndexOf(list, QStringLiteral("lbFftParam") + suffix);
        const qsizetype second = IndexOf(list, QStringLiteral("lbFftParam") + suffix, first + 1);
        const qsizetype table = IndexOf(list, QStringLiteral("peqPeq") + suffix);
        ASSERT_GT(first, previousTable) << ch;
        ASSERT_GT(second, first) << ch;
        // The band table directly follows the second lbFftParam and closes the group.
        EXPECT_EQ(table, second + 1) << ch;
        EXPECT_EQ(list[static_cast<std::size_t>(table)].kind, BindingKind::BandTable);
        EXPECT_EQ(list[static_cast<std::size_t>(table)].channel, ch);
        previousTable = table;
    }
    // Gate controls only on input pages, compressor controls only on output pages.
    EXPECT_GE(IndexOf(list, QStringLiteral("lbGateHoldInB")), 0);
    EXPECT_EQ(IndexOf(list, QStringLiteral("lbGateHoldOut1")), -1);
    EXPECT_GE(IndexOf(list, QStringLiteral("lbCompKneeOut6")), 0);
    EXPECT_EQ(IndexOf(list, QStringLiteral("lbCompKneeInA")), -1);

    // The gate title comes between the input and the output pages and again at the end.
    const qsizetype gate = IndexOf(list, QStringLiteral("lbGateName"));
    // The gate title directly follows InB's band table, the last input group.
    EXPECT_EQ(gate, IndexOf(list, QStringLiteral("peqPeqInB")) + 1);
    ASSERT_GE(list.size(), 3u);
    const std::size_t n = list.size();
    // The list ends with the three dynamics titles, limiter last.
    EXPECT_EQ(list[n - 3].name, QStringLiteral("lbGateName"));
    EXPECT_EQ(list[n - 2].name, QStringLiteral("lbCompName"));
    EXPECT_EQ(list[n - 1].name, QStringLiteral("lbLimitName"));
    EXPECT_EQ(list[n - 1].kind, BindingKind::LimitTitle);
}

// A missing name fails the current test but still returns entry 0, so the caller does not index
// outside the list.
const LanguageBinding& Find(const QString& name) {
    const std::vector<LanguageBinding>& list = LanguageBindingList();
    const qsizetype i = IndexOf(list, name);
    EXPECT_GE(i, 0) << name.toStdString();
    return list[static_cast<std::size_t>(std::max<qsizetype>(i, 0))];
}

TEST(LanguageBindings, OfflineTextsInSimplifiedChinese) {
    const LanguageTables& tables = LanguageTables::Builtin();
    // Offline, the state-dependent items take their alternative key.
    EXPECT_EQ(tables.GetLangText(Find(QStringLiteral("rzbMenuLink")).altKey, LanguageChineseGB),
              QStringLiteral("未连机"));
    // The Connected item's alternative key gives the offline text, and its main key gives the
    // English online text.
    EXPECT_EQ(tables.GetLangText(Find(QStringLiteral("Connected")).altKey, LanguageChineseGB),
              QStringLiteral("连接机器"));
    EXPECT_EQ(tables.GetLangText(Find(QStringLiteral("Connected")).key, LanguageEnglish),
              QStringLiteral("Disconnect"));
    // The language menu entry reads "Language" even in Chinese.
    EXPECT_EQ(tables.GetLangText(Find(QStringLiteral("LanguageSel")).key, LanguageChineseGB),
              QStringLiteral("Language"));
}

TEST(LanguageBindings, TheFrameBarsCaptionsInBothLanguages) {
    struct Case {
        const char* name;
        const char* english;
        const char* simplified;
    };
    const Case cases[] = {
        {"lPreset", "Preset", "预设"},
        {"lAddress", "Address", "位址"},
        {"bStore", "Store", "保存到机器"},
        {"bRecall", "Recall", "从机器调出"},
    };
    const LanguageTables& tables = LanguageTables::Builtin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LanguageBinding& b = Find(QString::fromLatin1(c.name));
        ASSERT_EQ(b.name, QString::fromLatin1(c.name));
        EXPECT_EQ(b.kind, BindingKind::Caption);
        EXPECT_EQ(tables.GetLangText(b.key, LanguageEnglish), QString::fromUtf8(c.english));
        EXPECT_EQ(tables.GetLangText(b.key, LanguageChineseGB), QString::fromUtf8(c.simplified));
    }
}

// PageTitleText puts the channel's display name before the table text, with two blanks between:
// channel 0 gives "In A", 2 gives "Out 1" and 7 gives "Out 6".
TEST(LanguageBindings, PageTitlesNameTheChannelShown) {
    struct Case {
        BindingKind kind;
        int channel;
        const char* english;
        const char* simplified;
    };
    const Case cases[] = {
        // The same texts as the pages' curves write when they change channel.
        {BindingKind::GateTitle, 0, "In A  Gate", "In A  噪声门"},
        {BindingKind::GateTitle, 1, "In B  Gate", "In B  噪声门"},
        {BindingKind::CompTitle, 2, "Out 1  RMS Compressor", "Out 1  均值压缩器"},
        {BindingKind::CompTitle, 7, "Out 6  RMS Compressor", "Out 6  均值压缩器"},
        {BindingKind::LimitTitle, 4, "Out 3  Peak Limit", "Out 3  峰值限幅器"},
    };
    const LanguageTables& tables = LanguageTables::Builtin();
    const QString titleName[] = {QStringLiteral("lbGateName"), QStringLiteral("lbCompName"),
                                 QStringLiteral("lbLimitName")};
    for (const Case& c : cases) {
        // Chooses which title binding supplies the key for this kind.
        const int which = c.kind == BindingKind::GateTitle ? 0 : c.kind == BindingKind::CompTitle ? 1 : 2;
        const QString key = Find(titleName[which]).key;
        EXPECT_EQ(PageTitleText(c.kind, c.channel, tables.GetLangText(key, LanguageEnglish)),
                  QString::fromUtf8(c.english));
        EXPECT_EQ(PageTitleText(c.kind, c.channel, tables.GetLangText(key, LanguageChineseGB)),
                  QString::fromUtf8(c.simplified));
    }
    // A kind that is not a page title returns the text unchanged.
    EXPECT_EQ(PageTitleText(BindingKind::Caption, 3, QStringLiteral("Gain")), QStringLiteral("Gain"));
}

TEST(LanguageBindings, LanguageMenuTags) {
    struct Case {
        int tag;
        const char* item;
        QStringView language;
    };
    // Tags run from 0 to 2; any other tag, including 3 and -1, finds no item.
    const Case cases[] = {
        {0, "ChineseSimplified", LanguageChineseGB},
        {1, "ChineseTraditional", LanguageChineseBig5},
        {2, "English", LanguageEnglish},
    };
    for (const Case& c : cases) {
        const LanguageMenuItem* item = LanguageMenuItemForTag(c.tag);
        ASSERT_NE(item, nullptr) << c.tag;
        EXPECT_EQ(item->itemName, c.item);
        EXPECT_EQ(Q(item->language), c.language.toString());
    }
    EXPECT_EQ(LanguageMenuItemForTag(3), nullptr);
    EXPECT_EQ(LanguageMenuItemForTag(-1), nullptr);
}

} // namespace
