// Every page's controls exist with their names, kinds, Tags, ranges and start states.

#include "BuiltForm.h"
#include "controls/Controls.h"
#include "form/FormLayout.h"
#include "form/FormNames.h"
#include "form/LanguageBindings.h"
#include "form/PageButton.h"
#include "form/PaintBox.h"
#include "form/Picture.h"
#include "form/Shape.h"
#include "model/Channels.h"
#include "model/LevelMeters.h"
#include "plot/widgets/BandBypassButton.h"
#include "plot/widgets/LMyFFTDrawHpLp6dB.h"
#include "plot/widgets/LProgressBar.h"
#include "plot/widgets/TMyPEQType8.h"

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <QColor>

#include <gtest/gtest.h>

namespace {

// One expected control: the object name it must be found under and the value its Tag must hold.
struct Named {
    QString name;
    int tag;
};

using Generator = std::function<std::vector<Named>()>;

// Expected minimum, maximum and start position. Only sliders and up-downs are checked against it;
// a range on any other kind is reported as a failure.
struct Range {
    int min;
    int max;
    int position;
};

// One family of controls: how its names are made, what kind its members are, and the range and
// start position of its sliders or up-downs.
struct Family {
    // Called anew for every pass of the test and returns the full list of expected names and Tags
    // for the family.
    Generator names;
    // Filled by the KIND macro with IsA<T>, and kindName with the stringified type name, which is
    // printed when the kind check fails.
    bool (*isKind)(QObject*);
    const char* kindName;
    // Empty means the family has no range to check.
    std::optional<Range> range;
};

// qobject_cast gives null when the object is neither T nor a subclass of T, so a subclass of the
// expected kind also passes.
template <class T> bool IsA(QObject* object) {
    return qobject_cast<T*>(object) != nullptr;
}

// Every name built here is plain ASCII text, so a Latin-1 conversion is enough.
QString S(const char* text) {
    return QString::fromLatin1(text);
}

// stem + ChannelSuffix for the channels first..last; tagged with the channel or with `fixedTag`.
Generator PerChannel(const char* stem, int first, int last, std::optional<int> fixedTag = std::nullopt) {
    // Captures stem, first, last and fixedTag by value, so the closure can be called again after
    // PerChannel returns; stem must point at text that outlives the closure, which holds for the
    // literals passed here. ChannelName builds each name. For example, PerChannel("isGain", 0, 7)
    // yields eight names tagged 0 to 7, and with fixedTag 0 the same eight names are all tagged 0.
    return [=] {
        std::vector<Named> names;
        for (int ch = first; ch <= last; ++ch) {
            names.push_back({ChannelName(QString::fromLatin1(stem), ch), fixedTag.value_or(ch)});
        }
        return names;
    };
}
// Inputs covers channels 0 and 1, Outputs covers 2 to 7 and AllChannels covers 0 to 7. These are
// the channel ranges the families below are written against.
Generator Inputs(const char* stem, std::optional<int> tag = std::nullopt) {
    return PerChannel(stem, 0, 1, tag);
}
Generator Outputs(const char* stem, std::optional<int> tag = std::nullopt) {
    return PerChannel(stem, 2, 7, tag);
}
Generator AllChannels(const char* stem, std::optional<int> tag = std::nullopt) {
    return PerChannel(stem, 0, 7, tag);
}
// prefix + "In"/"Out" + letter or digit + rest, tagged with the channel or `fixedTag`.
Generator Sided(const char* prefix, const char* rest, int first, int last,
                std::optional<int> fixedTag = std::nullopt) {
    // The side is "In" or "Out", chosen by IsInput, followed by ChannelTail(ch), and is placed
    // between prefix and rest. Sided("imDelay", "", 0, kLastOut, 0) therefore covers every channel
    // from 0 to kLastOut, each tagged 0.
    return [=] {
        std::vector<Named> names;
        for (int ch = first; ch <= last; ++ch) {
            const QString side = (IsInput(ch) ? S("In") : S("Out")) + ChannelTail(ch);
            names.push_back({S(prefix) + side + S(rest), fixedTag.value_or(ch)});
        }
        return names;
    };
}
// The vector is copied into the closure, so each call returns the same fixed list.
Generator Literal(std::vector<Named> names) {
    return [names] { return names; };
}
// The 31 band controls of both inputs: stem + two-digit band + suffix, tagged with the band (or 0).
Generator GeqBands(const char* stem, bool bandTag) {
    // Each band is written as its 1-based number padded to two digits: band index 2 gives "03" and
    // index 17 gives "18". The stem comes first and Suffix(ch) goes last. The Tag is the 0-based
    // band when bandTag is set and 0 otherwise, and the list holds kInputCount × kGeqBands names.
    return [=] {
        std::vector<Named> names;
        for (int ch = 0; ch < kInputCount; ++ch) {
            for (int band = 0; band < kGeqBands; ++band) {
                names.push_back(
                    {S(stem) + QStringLiteral("%1").arg(band + 1, 2, 10, QLatin1Char('0')) + Suffix(ch),
                     bandTag ? band : 0});
            }
        }
        return names;
    };
}
// Parametric band buttons: "rzbEq" + band + "In"/"Out" + letter or digit, Tag = band - 1.
Generator PeqBandButtons() {
    // How many bands each channel has comes from PeqBandCount(ch). The band number is 1-based in
    // the name and 0-based in the Tag: band 3 of a channel gives "rzbEq3" plus the side, with Tag
    // 2.
    return [] {
        std::vector<Named> names;
        for (int ch = 0; ch < kChannelCount; ++ch) {
            for (int band = 1; band <= PeqBandCount(ch); ++band) {
                names.push_back({S("rzbEq") + QString::number(band) + (IsInput(ch) ? S("In") : S("Out")) +
                                     ChannelTail(ch),
                                 band - 1});
            }
        }
        return names;
    };
}
// Overlay show buttons: on every channel panel one per other channel of its side, on the gain page
// one per channel; Tag = the channel shown.
Generator ShowButtons() {
    // An input panel gets kInputCount − 1 buttons and an output panel gets kChannelCount −
    // kInputCount − 1, because the panel's own channel is skipped. After those, kChannelCount more
    // buttons ending in "Gain" are added for the gain page.
    return [] {
        std::vector<Named> names;
        for (int panel = 0; panel < kChannelCount; ++panel) {
            // first and end bound the panel's own side: the inputs for an input panel, the outputs
            // for an output panel. A panel never gets a button for a channel on the other side.
            const int first = IsInput(panel) ? 0 : kInputCount;
            const int end = IsInput(panel) ? kInputCount : kChannelCount;
            for (int k = first; k < end; ++k) {
                if (k != panel) {
                    names.push_back({S("vrbShow") + ChannelTail(k) + Suffix(panel), k});
                }
            }
        }
        for (int k = 0; k < kChannelCount; ++k) {
            names.push_back({S("vrbShow") + ChannelTail(k) + S("Gain"), k});
        }
        return names;
    };
}
// Routing blocks: label (Tag = channel) and shape of every block of every row.
Generator MatrixBlocks(const char* prefix, bool tagged) {
    // Input rows are named "In" plus ChannelTail and tagged with the channel. Output rows are
    // named "Out" plus a 1-based number and tagged n + 1, so Out1 carries Tag 2, the index of the
    // first output channel. Shapes (tagged false) carry Tag 0.
    return [=] {
        std::vector<Named> names;
        for (const char* block : {"Gain", "Gate", "Geq", "Peq", "HpLp", "Delay", "Name", "ChName"}) {
            for (int ch = 0; ch < kInputCount; ++ch) {
                // The "sp" shape rows have no ChName entry, so that block is skipped for shapes
                // only; labels keep it.
                if (S(block) == S("ChName") && S(prefix) == S("sp")) {
                    continue;
                }
                names.push_back(
                    {S(prefix) + S("Matrix") + S(block) + S("In") + ChannelTail(ch), tagged ? ch : 0});
            }
        }
        for (const char* block :
             {"Xover", "Peq", "Gain", "Comp", "Phase", "Delay", "Mute", "Name", "ChName"}) {
            // Outputs are numbered 1 to kOutputCount in the names, while the channel indices used
            // elsewhere start at kFirstOut.
            for (int n = 1; n <= kOutputCount; ++n) {
                if (S(block) == S("ChName") && S(prefix) == S("sp")) {
                    continue;
                }
                names.push_back(
                    {S(prefix) + S("Matrix") + S(block) + S("Out") + QString::number(n), tagged ? n + 1 : 0});
            }
        }
        return names;
    };
}
// Routing buttons, mix up-downs and mix boxes of every output: Tag = the input.
Generator MatrixPerInput(const char* prefix, const char* middle) {
    // One name per output and input pair, with the input's tail before middle and the output
    // number at the end. For example, "rzb" with input 0 and output 1 gives "rzb" + ChannelTail(0)
    // + "MatrixOut1" with Tag 0. The "udMixGain" family passes an empty middle.
    return [=] {
        std::vector<Named> names;
        for (int n = 1; n <= kOutputCount; ++n) {
            for (int input = 0; input < kInputCount; ++input) {
                names.push_back(
                    {S(prefix) + ChannelTail(input) + S(middle) + S("Out") + QString::number(n), input});
            }
        }
        return names;
    };
}
// Scale labels of every meter panel of the dynamics pages.
Generator ScaleLabels() {
    // For each scale label index k, the Comp and Limit scale names are added for the page meter
    // and for each output channel. The Gate scale names follow, for the page meter and each input
    // channel. OutputScaleName and GateScaleName build the names, and every label is tagged 0.
    return [] {
        std::vector<Named> names;
        for (int k = 0; k < kScaleLabelCount; ++k) {
            for (const char* kind : {"Comp", "Limit"}) {
                names.push_back({OutputScaleName(k, QString::fromLatin1(kind), kPageMeter), 0});
                for (int ch = kInputCount; ch < kChannelCount; ++ch) {
                    names.push_back({OutputScaleName(k, QString::fromLatin1(kind), ch), 0});
                }
            }
            names.push_back({GateScaleName(k, kPageMeter), 0});
            for (int ch = 0; ch < kInputCount; ++ch) {
                names.push_back({GateScaleName(k, ch), 0});
            }
        }
        return names;
    };
}
// One pair of group boxes per menu page, an FFT box and a parameter box.
// StartStateShowsTheGainPage walks the same pairs to check which one is visible.
Generator PageBoxes() {
    return [] {
        std::vector<Named> names;
        for (int page = 0; page < menupage::kCount; ++page) {
            names.push_back({S("rzgFft") + PageName(page), 0});
            names.push_back({S("rzgParam") + PageName(page), 0});
        }
        return names;
    };
}

// Channel indices of the first and last output. They match the range that Outputs uses.
constexpr int kFirstOut = 2;
constexpr int kLastOut = 7;

// Expands to two initialisers, the predicate and the type name as a string, which fill
// Family::isKind and Family::kindName in one go.
#define KIND(T) &IsA<T>, #T

// Function-local static, built once on first use and shared by every later call. Unless a family
// passes a fixed Tag, each control's expected Tag is its channel index.
const std::vector<Family>& Families() {
    static const std::vector<Family> families = {
        // Frame.
        {PageBoxes(), KIND(GroupBox), {}},
        {Literal({{S("rzgFunction"), 0}, {S("rzgMain"), 0}, {S("rzgPreset"), 0}}), KIND(GroupBox), {}},
        {Literal({{S("rzbMenuLink"), 0}}), KIND(BitmapButton), {}},
        {Literal({{S("bStore"), 0}, {S("bRecall"), 0}}), KIND(PushButton), {}},
        {Literal({{S("lPreset"), 0}, {S("lAddress"), 0}, {S("lbPstNum"), 0}, {S("lbPstName"), 0}}),
         KIND(Label),
         {}},
        {Literal({{S("imLeftUpBase"), 0},
                  {S("imRightUpBase"), 0},
                  {S("imLeftDownBase"), 0},
                  {S("imRightDownBase"), 0}}),
         KIND(Picture),
         {}},
        // Channel pages.
        {AllChannels("fftDraw"), KIND(LMyFFTDrawHpLp6dB), {}},
        {AllChannels("peqPeq"), KIND(TMyPEQType8), {}},
        {PeqBandButtons(), KIND(BitmapButton), {}},
        {AllChannels("isEqFreq"), KIND(Slider), Range{0, 300, 0}},
        {AllChannels("isEqBw"), KIND(Slider), Range{0, 100, 0}},
        {AllChannels("isEqGain"), KIND(Slider), Range{0, 240, 120}},
        {AllChannels("cvdEqFreq"), KIND(ValueBox), {}},
        {AllChannels("cvdEqBw", 0), KIND(ValueBox), {}},
        {AllChannels("cvdEqGain", 0), KIND(ValueBox), {}},
        {AllChannels("lbFftParam", 0), KIND(Label), {}},
        {AllChannels("vrbEqShowAll"), KIND(LampButton), {}},
        {AllChannels("vrbEqReset"), KIND(PushButton), {}},
        {AllChannels("vrbEqBypass"), KIND(PushButton), {}},
        {AllChannels("rbShowGain"), KIND(RadioButton), {}},
        {AllChannels("rbShowPhase"), KIND(RadioButton), {}},
        {AllChannels("rzgFftShowCh", 0), KIND(GroupBox), {}},
        {ShowButtons(), KIND(LampButton), {}},
        {Literal({{S("rzgFftShowChIn"), 0}, {S("rzgFftShowChOut"), 0}}), KIND(GroupBox), {}},
        {AllChannels("isLowCutFreq"), KIND(Slider), Range{0, 300, 0}},
        {AllChannels("isHighCutFreq"), KIND(Slider), Range{0, 300, 300}},
        {AllChannels("cvdLowCutFreq", 0), KIND(ValueBox), {}},
        {AllChannels("cvdHighCutFreq", 0), KIND(ValueBox), {}},
        {AllChannels("rzcLowCutSlop"), KIND(Selector), {}},
        {AllChannels("rzcHighCutSlop"), KIND(Selector), {}},
        {AllChannels("rzbLowCutBypass"), KIND(BitmapButton), {}},
        {AllChannels("rzbHighCutBypass"), KIND(BitmapButton), {}},
        {AllChannels("rzgLowCut", 0), KIND(GroupBox), {}},
        {AllChannels("rzgHighCut", 0), KIND(GroupBox), {}},
        {AllChannels("rzgLowCutFreq", 0), KIND(GroupBox), {}},
        {AllChannels("rzgLowCutSlop", 0), KIND(GroupBox), {}},
        {AllChannels("lbLowCutFreq", 0), KIND(Label), {}},
        {AllChannels("lbHighCutSlop", 0), KIND(Label), {}},
        {AllChannels("lbFftChannel", 0), KIND(Label), {}},
        {AllChannels("lbGainName", 0), KIND(Label), {}},
        {AllChannels("lbEq", 0), KIND(Label), {}},
        // Channel strips, on the channel pages and on the gain page.
        {AllChannels("isGain"), KIND(Slider), Range{-280, 120, 0}},
        {AllChannels("isGainBackup"), KIND(Slider), Range{-280, 120, 0}},
        {AllChannels("cvdGain", 0), KIND(ValueBox), {}},
        {AllChannels("cvdGainBackup", 0), KIND(ValueBox), {}},
        {AllChannels("rzbMute"), KIND(BitmapButton), {}},
        {AllChannels("rzbPhase"), KIND(BitmapButton), {}},
        {AllChannels("rzbMuteBackup"), KIND(BitmapButton), {}},
        {AllChannels("rzbPhaseBackup"), KIND(BitmapButton), {}},
        {AllChannels("rzgGain", 0), KIND(GroupBox), {}},
        {AllChannels("rzgGainBackup", 0), KIND(GroupBox), {}},
        {Literal({{S("rzgGainInput"), 0}, {S("rzgGainOutput"), 0}}), KIND(GroupBox), {}},
        {Literal({{S("fftDrawGainIn"), 8},
                  {S("fftDrawGainOut"), 9},
                  {S("fftDrawGeqInA"), 10},
                  {S("fftDrawGeqInB"), 11}}),
         KIND(LMyFFTDrawHpLp6dB),
         {}},
        // Delay.
        {AllChannels("isDelay"), KIND(Slider), Range{0, 65280, 0}},
        {AllChannels("cvdDelay"), KIND(ValueBox), {}},
        {Sided("lbDelayLine", "", 0, kLastOut), KIND(Label), {}},
        {Sided("imDelay", "", 0, kLastOut, 0), KIND(Picture), {}},
        {Sided("lbFftDelayTime", "", 0, kLastOut, 0), KIND(Label), {}},
        {Sided("lbDelayShow", "", 0, kLastOut), KIND(Label), {}},
        {Literal({{S("rzbUnit0"), 0}, {S("rzbUnit1"), 1}, {S("rzbUnit2"), 2}}), KIND(BitmapButton), {}},
        {Literal({{S("plFftDelayIn"), 0}, {S("plFftDelayOut"), 0}}), KIND(Panel), {}},
        // Dynamics.
        {Literal({{S("ipComp"), 0}, {S("ipLimit"), 0}, {S("ipGate"), 0}}), KIND(TransferChart), {}},
        {Outputs("isCompThreshold"), KIND(Slider), Range{-180, 40, 40}},
        {Outputs("isCompAttack"), KIND(Slider), Range{0, 998, 50}},
        {Outputs("isCompRelease"), KIND(Slider), Range{9, 2999, 499}},
        {Outputs("udCompRatio"), KIND(UpDown), Range{0, 15, 0}},
        {Outputs("udCompKnee"), KIND(UpDown), Range{0, 12, 0}},
        {Outputs("isLimitThreshold"), KIND(Slider), Range{-180, 40, 40}},
        {Outputs("isLimitAttack"), KIND(Slider), Range{0, 998, 50}},
        {Outputs("isLimitRelease"), KIND(Slider), Range{9, 2999, 499}},
        {Outputs("udLimitKnee"), KIND(UpDown), Range{0, 12, 0}},
        {Inputs("isGateThreshold"), KIND(Slider), Range{-180, 0, 0}},
        {Inputs("isGateAttack"), KIND(Slider), Range{0, 998, 1}},
        {Inputs("isGateRelease"), KIND(Slider), Range{9, 2999, 99}},
        {Inputs("isGateHold"), KIND(Slider), Range{9, 998, 99}},
        {Outputs("cvdCompThreshold"), KIND(ValueBox), {}},
        {Outputs("cvdCompRatio"), KIND(ValueBox), {}},
        {Outputs("cvdLimitKnee"), KIND(ValueBox), {}},
        {Inputs("cvdGateHold"), KIND(ValueBox), {}},
        {Outputs("lbComp"), KIND(Label), {}},
        {Outputs("lbLimit"), KIND(Label), {}},
        {Inputs("lbGate"), KIND(Label), {}},
        {Outputs("lbCompKnee", 0), KIND(Label), {}},
        {Inputs("lbGateHold", 0), KIND(Label), {}},
        {Outputs("rzgComp", 0), KIND(GroupBox), {}},
        {Outputs("rzgLimit", 0), KIND(GroupBox), {}},
        {Inputs("rzgGate", 0), KIND(GroupBox), {}},
        {Outputs("rzgCompThreshold", 0), KIND(GroupBox), {}},
        {Literal({{S("lbCompName"), 0},
                  {S("lbLimitName"), 0},
                  {S("lbGateName"), 0},
                  {S("lbHeadCompOut"), 0},
                  {S("lbHeadLimitOut"), 0},
                  {S("lbHeadGateIn"), 0}}),
         KIND(Label),
         {}},
        {Literal({{S("plLevelCompOut"), 0}, {S("plLevelLimitOut"), 0}, {S("plLevelGateIn"), 0}}),
         KIND(Panel),
         {}},
        {Outputs("plLevelComp", 0), KIND(Panel), {}},
        {Outputs("plLevelLimit", 0), KIND(Panel), {}},
        {Inputs("plLevelGate", 0), KIND(Panel), {}},
        {ScaleLabels(), KIND(Label), {}},
        // Routing.
        {MatrixPerInput("rzb", "Matrix"), KIND(BitmapButton), {}},
        {MatrixPerInput("udMixGain", ""), KIND(UpDown), Range{-280, 0, 0}},
        {MatrixPerInput("cvd", "Matrix"), KIND(ValueBox), {}},
        {Outputs("rzgMatrix", 0), KIND(GroupBox), {}},
        {PerChannel("lbMatrix", kFirstOut, kLastOut, 0), KIND(Label), {}},
        {Sided("plMatrix", "", 0, kLastOut, 0), KIND(Panel), {}},
        {MatrixBlocks("lb", true), KIND(Label), {}},
        {MatrixBlocks("sp", false), KIND(Shape), {}},
        {Literal({{S("pbMatrix"), 0}}), KIND(PaintBox), {}},
        // Graphic equaliser.
        {GeqBands("isGeqCh", true), KIND(Slider), Range{0, 240, 120}},
        {GeqBands("lbGeqGainCh", false), KIND(Label), {}},
        {GeqBands("lbGeqFreqCh", false), KIND(Label), {}},
        {Inputs("rzgGeq", 0), KIND(GroupBox), {}},
        {Inputs("rzgFftGeq", 0), KIND(GroupBox), {}},
        {Inputs("lbFftChGeq", 0), KIND(Label), {}},
        {Literal({{S("lbGeqinA"), 0}, {S("lbGeqInB"), 0}}), KIND(Label), {}},
        {Inputs("rzbGeqSel"), KIND(BitmapButton), {}},
        {Inputs("vrbEqBypassGeq"), KIND(PushButton), {}},
        {Inputs("vrbEqResetGeq"), KIND(PushButton), {}},
    };
    // A reference to the static table is returned, so callers never copy the families.
    return families;
}

// All tests in the suite share one BuiltForm: it is created before the first test and deleted
// after the last. A test that changes the form therefore changes what every later test sees.
class FormInventory : public testing::Test {
protected:
    static void SetUpTestSuite() { s_form = new BuiltForm; }
    static void TearDownTestSuite() {
        delete s_form;
        s_form = nullptr;
    }
    // Only valid between SetUpTestSuite and TearDownTestSuite, because s_form is null outside that
    // span.
    static QWidget* Root() { return s_form->root; }
    // Searches the whole form from its root through FindControl; the tests treat a null result as
    // a missing control.
    template <class T> static T* Find(const QString& name) { return FindControl<T>(Root(), name); }

    static BuiltForm* s_form;
};
// Stays null until the suite is set up.
BuiltForm* FormInventory::s_form = nullptr;

// For each generated name the test checks, in order, that the control exists, that it is of the
// family's kind, that its Tag matches and, where the family has a range, that its bounds and start
// position match.
TEST_F(FormInventory, EveryFamilyHasItsKindTagAndRange) {
    for (const Family& family : Families()) {
        for (const Named& named : family.names()) {
            // Attaches the control's name to every failure reported inside this iteration.
            SCOPED_TRACE(named.name.toStdString());
            QObject* control = Find<QObject>(named.name);
            // An ASSERT failure ends the whole test, so the first missing control hides any
            // problems in the families after it.
            ASSERT_NE(control, nullptr) << "missing";
            EXPECT_TRUE(family.isKind(control)) << "not a " << family.kindName;
            // The Tag is read through the Tagged interface, reached by dynamic_cast rather than
            // qobject_cast.
            auto* tagged = dynamic_cast<Tagged*>(control);
            ASSERT_NE(tagged, nullptr);
            EXPECT_EQ(tagged->GetTag(), named.tag);
            if (!family.range) {
                continue;
            }
            // Sliders must also be vertical. Up-downs are checked only for their bounds and
            // position.
            if (auto* slider = qobject_cast<Slider*>(control)) {
                EXPECT_EQ(slider->GetMin(), family.range->min);
                EXPECT_EQ(slider->GetMax(), family.range->max);
                EXPECT_EQ(slider->GetPosition(), family.range->position);
                EXPECT_EQ(slider->GetOrientation(), Qt::Vertical);
            } else if (auto* upDown = qobject_cast<UpDown*>(control)) {
                EXPECT_EQ(upDown->GetMin(), family.range->min);
                EXPECT_EQ(upDown->GetMax(), family.range->max);
                EXPECT_EQ(upDown->GetPosition(), family.range->position);
            } else {
                // Reached when a family declares a range but its control is neither a Slider nor
                // an UpDown.
                ADD_FAILURE() << "a range on a control without one";
            }
        }
    }
}

// Counts every named Tagged widget under the root by its case-folded name. Two names differing
// only in letter case count as the same name and fail the test.
TEST_F(FormInventory, EveryControlHasAUniqueName) {
    std::map<QString, int> seen;
    for (QWidget* widget : Root()->findChildren<QWidget*>()) {
        // Only widgets that carry a Tag are counted.
        if (dynamic_cast<Tagged*>(widget) == nullptr) {
            continue; // the inner parts of Qt's own widgets
        }
        if (qobject_cast<TMyPEQType8*>(widget->parent()) != nullptr) {
            continue; // a band table's rows belong to the table, which finds them by row
        }
        // Every Tagged widget outside a band table must have a name, because the counting below
        // depends on it.
        ASSERT_FALSE(widget->objectName().isEmpty())
            << widget->metaObject()->className() << " without a name";
        ++seen[widget->objectName().toCaseFolded()];
    }
    for (const auto& [name, count] : seen) {
        EXPECT_EQ(count, 1) << name.toStdString();
    }
}

// Every control named in the language binding list or the own-text list must exist in the form.
// Menu-text bindings are the only ones left out.
TEST_F(FormInventory, LanguageApplicationFindsEveryControlItNames) {
    for (const LanguageBinding& binding : LanguageBindingList()) {
        if (binding.kind == BindingKind::MenuText || binding.kind == BindingKind::MenuTextByOnline) {
            continue; // the main window's menu items
        }
        EXPECT_NE(Find<QWidget>(binding.name), nullptr) << binding.name.toStdString();
    }
    for (const OwnText& own : OwnTextList()) {
        EXPECT_NE(Find<QWidget>(own.name), nullptr) << own.name.toStdString();
    }
}

// Each level meter must be an LProgressBar whose maximum is MeterMaximum for its kind and whose
// position starts at 0.
TEST_F(FormInventory, EveryLevelMeterAndLampExists) {
    for (const auto& meter : AllLevelMeters()) {
        // Built from the name's data and size, so the name does not need a terminating null.
        const QString name =
            QString::fromLatin1(meter.name.data(), static_cast<qsizetype>(meter.name.size()));
        SCOPED_TRACE(name.toStdString());
        QWidget* widget = Find<QWidget>(name);
        ASSERT_NE(widget, nullptr);
        auto* bar = qobject_cast<LProgressBar*>(widget);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMax(), MeterMaximum(meter.kind));
        EXPECT_EQ(bar->GetPosition(), 0);
    }
}

// One expected page button: its name, its caption, its Tag and the left edge of its geometry.
struct PageButtonCase {
    const char* name;
    const char* caption;
    int tag;
    int left;
};

// All fifteen buttons share group 1, a top of 2, a size of 74×40 and a bold 15-pixel font. Only
// the button whose Tag equals menupage::kGain starts down with a green font; the others are up and
// white.
TEST_F(FormInventory, PageButtonsStandInTheirGroupWithCaptionsTagsAndPlaces) {
    const PageButtonCase cases[] = {
        {"rzbMenuGain", "Gain", 10, -6},   {"rzbMenuGate", "Gate", 12, 44},
        {"rzbMenuComp", "Comp", 8, 100},   {"rzbMenuLimit", "Limit", 13, 160},
        {"rzbMenuDelay", "Delay", 9, 220}, {"rzbMenuMatrix", "Matrix", 11, 282},
        {"rzbMenuGeq", "GEQ", 14, 336},    {"rzbMenuInA", "InA", 0, 398},
        {"rzbMenuInB", "InB", 1, 459},     {"rzbMenuOut1", "Out1", 2, 519},
        {"rzbMenuOut2", "Out2", 3, 579},   {"rzbMenuOut3", "Out3", 4, 639},
        {"rzbMenuOut4", "Out4", 5, 699},   {"rzbMenuOut5", "Out5", 6, 759},
        {"rzbMenuOut6", "Out6", 7, 819},
    };
    for (const PageButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* button = Find<PageButton>(S(c.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetCaption(), S(c.caption));
        EXPECT_EQ(button->GetTag(), c.tag);
        EXPECT_EQ(button->GetGroupIndex(), 1);
        // The 74-pixel width is wider than the gap between most left edges (Gate at 44, Comp at
        // 100), so neighbouring rectangles overlap.
        EXPECT_EQ(button->geometry(), QRect(c.left, 2, 74, 40));
        EXPECT_TRUE(button->font().bold());
        EXPECT_EQ(button->font().pixelSize(), 15);
        const bool gain = c.tag == menupage::kGain;
        EXPECT_EQ(button->IsDown(), gain);
        EXPECT_EQ(button->GetFontColor(), gain ? QColor(0, 255, 0) : QColor(255, 255, 255));
    }
}

// The bar's childAt must return the button whose face is under the point, not just any button
// whose rectangle contains it.
TEST_F(FormInventory, OverlappingPageButtonsTakeClicksOnlyOnTheirOwnFace) {
    auto* bar = Find<GroupBox>(S("rzgFunction"));
    auto* gate = Find<PageButton>(S("rzbMenuGate"));
    auto* comp = Find<PageButton>(S("rzbMenuComp"));
    ASSERT_TRUE(bar && gate && comp);
    // x 104 of the bar lies in both buttons' rectangles (Gate 44..117, Comp 100..173) but on Gate's face.
    ASSERT_TRUE(comp->geometry().contains(104, 20));
    // Comp's rectangle also holds x 104, yet Gate is expected there. PageButton's own hit handling
    // has to pass such points through to the button whose face they are on.
    EXPECT_EQ(bar->childAt(104, 20), gate);
    EXPECT_EQ(bar->childAt(140, 20), comp);
    for (const auto& place : {gate, comp}) {
        // Each face must stay at least 48 pixels wide, so every button keeps a clickable area
        // despite the overlap.
        EXPECT_GE(place->GetFaceRect().width(), 48) << place->objectName().toStdString();
    }
}

// isVisibleTo(Root()) checks visibility relative to the form root, so the test does not depend on
// the root itself being shown. Only the gain page's two boxes may be visible.
TEST_F(FormInventory, StartStateShowsTheGainPage) {
    for (int page = 0; page < menupage::kCount; ++page) {
        for (const char* box : {"rzgFft", "rzgParam"}) {
            auto* widget = Find<QWidget>(S(box) + PageName(page));
            ASSERT_NE(widget, nullptr);
            EXPECT_EQ(widget->isVisibleTo(Root()), page == menupage::kGain)
                << widget->objectName().toStdString();
        }
    }
    // The gain pair is in front of the other boxes: last among the page area's children.
    const QObjectList children = Find<QWidget>(S("rzgMain"))->children();
    // Qt keeps children() in stacking order, with later entries drawn on top, so a higher index
    // means the box is further in front.
    const qsizetype fft = children.indexOf(Find<QWidget>(S("rzgFftGain")));
    const qsizetype param = children.indexOf(Find<QWidget>(S("rzgParamGain")));
    for (int page = 0; page < menupage::kCount; ++page) {
        if (page != menupage::kGain) {
            EXPECT_LT(children.indexOf(Find<QWidget>(S("rzgFft") + PageName(page))), fft);
            EXPECT_LT(children.indexOf(Find<QWidget>(S("rzgParam") + PageName(page))), param);
        }
    }
    // The preset number label starts at "F00".
    EXPECT_EQ(Find<Label>(S("lbPstNum"))->GetCaption(), S("F00"));
}

// Checks the per-channel toggle buttons for group index and allow-all-up, and checks that all of
// them start up. It then checks the band buttons, the band tables, the cut selectors and a set of
// start texts, lamps and defaults.
TEST_F(FormInventory, TogglesAndGroupsStartAsDefined) {
    struct ButtonState {
        const char* stem;
        int groupIndex;
        bool allowAllUp;
    };
    for (const ButtonState& state :
         {ButtonState{"rzbMute", 2, true}, ButtonState{"rzbPhase", 1, true},
          ButtonState{"rzbMuteBackup", 2, true}, ButtonState{"rzbPhaseBackup", 3, true},
          ButtonState{"rzbLowCutBypass", 1, true}, ButtonState{"rzbHighCutBypass", 1, true}}) {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            auto* button = Find<BitmapButton>(ChannelName(S(state.stem), ch));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->GetGroupIndex(), state.groupIndex) << state.stem;
            EXPECT_EQ(button->GetAllowAllUp(), state.allowAllUp) << state.stem;
            EXPECT_FALSE(button->IsDown());
        }
    }
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const QString side = (IsInput(ch) ? S("In") : S("Out")) + ChannelTail(ch);
        for (int band = 1; band <= PeqBandCount(ch); ++band) {
            auto* button = Find<BitmapButton>(S("rzbEq") + QString::number(band) + side);
            // Band buttons are grouped per channel with group index ch + 1, so the bands of one
            // channel are grouped apart from the other channels' bands.
            EXPECT_EQ(button->GetGroupIndex(), ch + 1);
            EXPECT_EQ(button->GetCaption(), QString::number(band));
        }
        auto* table = Find<TMyPEQType8>(ChannelName(u"peqPeq", ch));
        // GetChannelNumber of the table is compared with the number of bands of its channel.
        EXPECT_EQ(table->GetChannelNumber(), PeqBandCount(ch));
        EXPECT_EQ(table->size(), QSize(536, 270));
        // Laid out for its size while the form was built: 29 pixels a row on the inputs, 26 on the
        // outputs, every shown row at the first type, rows beyond the bands hidden.
        const int rowHeight = IsInput(ch) ? 29 : 26;
        for (int band = 0; band < PeqBandCount(ch); ++band) {
            EXPECT_EQ(table->FreqEdit(band)->pos(), QPoint(40, 22 + rowHeight * band));
            EXPECT_EQ(table->BypassButton(band)->x(), 450);
            EXPECT_EQ(table->TypeList(band)->count(), 9);
            EXPECT_EQ(table->GetTypeValue(band), 0);
        }
        // The row at index PeqBandCount(ch) is the first row past the channel's bands, and it must
        // be hidden.
        EXPECT_TRUE(table->FreqEdit(PeqBandCount(ch))->isHidden());
        // Twenty slope entries, with the last one (index 19) selected at start.
        EXPECT_EQ(Find<Selector>(ChannelName(u"rzcLowCutSlop", ch))->count(), 20);
        EXPECT_EQ(Find<Selector>(ChannelName(u"rzcLowCutSlop", ch))->GetItemIndex(), 19);
        EXPECT_EQ(Find<Selector>(ChannelName(u"rzcHighCutSlop", ch))->GetText(), S("LK -48"));
        EXPECT_EQ(Find<ValueBox>(ChannelName(u"cvdHighCutFreq", ch))->GetText(), S("20.16KHz"));
        // The gain value box is read-only at start, while the delay box accepts typed input.
        EXPECT_TRUE(Find<ValueBox>(ChannelName(u"cvdGain", ch))->isReadOnly());
        EXPECT_FALSE(Find<ValueBox>(ChannelName(u"cvdDelay", ch))->isReadOnly());
        EXPECT_TRUE(Find<RadioButton>(ChannelName(u"rbShowGain", ch))->IsChecked());
        EXPECT_EQ(Find<Label>(ChannelName(u"lbFftChannel", ch))->GetCaption(), Suffix(ch));
        EXPECT_EQ(Find<QWidget>(ChannelName(u"fftDraw", ch))->size(), QSize(1070, 255));
    }
    // Only the gain page's InA and Out1 overlays are on.
    for (LampButton* lamp : Root()->findChildren<LampButton*>()) {
        if (lamp->objectName().startsWith(S("vrbShow"))) {
            const bool on =
                lamp->objectName() == S("vrbShowAGain") || lamp->objectName() == S("vrbShow1Gain");
            EXPECT_EQ(lamp->IsActive(), on) << lamp->objectName().toStdString();
        }
    }
    // Of the delay unit buttons, the first starts down. Of the GEQ channel selectors, the InA one
    // starts down.
    EXPECT_TRUE(Find<BitmapButton>(S("rzbUnit0"))->IsDown());
    EXPECT_FALSE(Find<BitmapButton>(S("rzbUnit1"))->IsDown());
    EXPECT_TRUE(Find<BitmapButton>(S("rzbGeqSelInA"))->IsDown());
    EXPECT_FALSE(Find<BitmapButton>(S("rzbGeqSelInB"))->IsDown());
    EXPECT_EQ(Find<Label>(S("lbGeqFreqCh18InA"))->GetCaption(), S("1K"));
    EXPECT_EQ(Find<Label>(S("lbGeqFreqCh03InB"))->GetCaption(), S("31.5"));
    EXPECT_EQ(Find<ValueBox>(S("cvdCompRatioOut4"))->GetText(), S("1:1.0"));
    EXPECT_EQ(Find<ValueBox>(S("cvdGateThresholdInB"))->GetText(), S("+ 0.0dB"));
    EXPECT_EQ(Find<TransferChart>(S("ipGate"))->GetChannelCount(), 2);
    // InA's graphic-equaliser pair lies in front of InB's.
    const QObjectList areas = Find<QWidget>(S("rzgFftGeq"))->children();
    EXPECT_GT(areas.indexOf(Find<QWidget>(S("rzgFftGeqInA"))),
              areas.indexOf(Find<QWidget>(S("rzgFftGeqInB"))));
}

// Records every descendant's geometry, then computes the layout for a 1118×720 form and applies
// it. The apply must complete, with outcome.missing naming anything it could not place, and must
// leave the root size and every recorded geometry exactly as built.
TEST_F(FormInventory, TheDesignLayoutIsTheBuiltOne) {
    std::map<QWidget*, QRect> before;
    for (QWidget* widget : Root()->findChildren<QWidget*>()) {
        before[widget] = widget->geometry();
    }
    const QSize rootSize = Root()->size();
    // Because the fixture is shared, any geometry this call changes stays changed for tests that
    // run after it.
    const LayoutOutcome outcome = ApplyFormLayout(*Root(), ComputeFormLayout(QSize(1118, 720)));
    EXPECT_TRUE(outcome.completed) << outcome.missing.toStdString();
    EXPECT_EQ(Root()->size(), rootSize);
    for (const auto& [widget, geometry] : before) {
        EXPECT_EQ(widget->geometry(), geometry) << widget->objectName().toStdString();
    }
}

} // namespace
