/*
 * Binds every typed value box to the control that holds its value, and commits the box's text on
 * Enter or when the box is left. Attach walks the family table and the mix grid, finds each box by
 * name and gives it handlers that carry the family and, for mix boxes, the output. Enter finds the
 * control by the box's Tag and has ReadTypedEntry judge the text against the control's range and
 * position. It moves the control when the text is accepted, then writes the control's value back
 * into the box.
 */
#include "editors/channel/TypedEntry.h"

#include "controls/Slider.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "editors/channel/DelayEditor.h"
#include "form/FormNames.h"
#include "model/Channels.h"
#include "model/LUnitControl.h"
#include "platform/CodePage.h"

#include <string>

namespace {

using K = EntryKind;
// Output channels follow the inputs: inputs run from 0 to kInputCount - 1 and outputs from
// kInputCount to kChannelCount - 1. The families' channel ranges below use these bounds.
constexpr int kFirstOut = kInputCount;
constexpr int kLastOut = kChannelCount - 1;
constexpr int kLastIn = kInputCount - 1;

// Each row gives the box stem, the control stem, the reading rule, whether the control is an
// up-down rather than a slider, and the channels that carry such a box. Compressor and limiter
// boxes sit on outputs, gate boxes on inputs and delay boxes on all channels. The handlers keep
// references to these rows, which have static storage.
constexpr TypedEntry::Family kFamilies[] = {
    {u"cvdCompThreshold", u"isCompThreshold", K::Threshold, false, kFirstOut, kLastOut},
    {u"cvdLimitThreshold", u"isLimitThreshold", K::Threshold, false, kFirstOut, kLastOut},
    {u"cvdGateThreshold", u"isGateThreshold", K::Threshold, false, 0, kLastIn},
    {u"cvdCompAttack", u"isCompAttack", K::Time, false, kFirstOut, kLastOut},
    {u"cvdCompRelease", u"isCompRelease", K::Time, false, kFirstOut, kLastOut},
    {u"cvdLimitAttack", u"isLimitAttack", K::Time, false, kFirstOut, kLastOut},
    {u"cvdLimitRelease", u"isLimitRelease", K::Time, false, kFirstOut, kLastOut},
    {u"cvdGateAttack", u"isGateAttack", K::Time, false, 0, kLastIn},
    {u"cvdGateRelease", u"isGateRelease", K::Time, false, 0, kLastIn},
    {u"cvdGateHold", u"isGateHold", K::Time, false, 0, kLastIn},
    {u"cvdCompKnee", u"udCompKnee", K::Knee, true, kFirstOut, kLastOut},
    {u"cvdLimitKnee", u"udLimitKnee", K::Knee, true, kFirstOut, kLastOut},
    {u"cvdCompRatio", u"udCompRatio", K::Ratio, true, kFirstOut, kLastOut},
    {u"cvdDelay", u"isDelay", K::Delay, false, 0, kLastOut},
};
// The mix boxes: "cvd" + A/B + "MatrixOut" + n, held by "udMixGain" + A/B + "Out" + n.
constexpr TypedEntry::Family kMix{u"cvdMatrix", u"udMixGain", K::Mix, true, kFirstOut, kLastOut};

bool IsEnter(int key) {
    // The main Enter and the keypad's.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

void TypedEntry::Attach() {
    EditorContext& c = Context();
    for (const Family& family : kFamilies) {
        for (int ch = family.firstChannel; ch <= family.lastChannel; ++ch) {
            if (auto* box = c.Find<ValueBox>(ChannelName(family.box, ch))) {
                // The key is passed on by value and is not changed here.
                box->SetOnKeyDown([this, &family](ValueBox& sender, int& key, Qt::KeyboardModifiers) {
                    BoxKeyDown(family, sender, key);
                });
                box->SetOnExit([this, &family](ValueBox& sender) { BoxExit(family, sender); });
            }
        }
    }
    // Mix boxes form a grid of outputs by inputs. The box name numbers the output as ch - 1; the
    // output travels in the lambda, while the input is read later from the box's Tag.
    for (int ch = kMix.firstChannel; ch <= kMix.lastChannel; ++ch) {
        for (int input = 0; input < kInputCount; ++input) {
            const QString name = QStringLiteral("cvd") + InputLetter(input) + QStringLiteral("MatrixOut") +
                                 QString::number(ch - 1);
            if (auto* box = c.Find<ValueBox>(name)) {
                box->SetOnKeyDown([this, ch](ValueBox& sender, int& key, Qt::KeyboardModifiers) {
                    BoxKeyDown(kMix, sender, key, ch);
                });
                box->SetOnExit([this, ch](ValueBox& sender) { BoxExit(kMix, sender, ch); });
            }
        }
    }
}

// Keys other than the two Enter keys do nothing here.
void TypedEntry::BoxKeyDown(const Family& family, ValueBox& box, int key, int mixOutput) {
    if (IsEnter(key)) {
        Enter(family, box, mixOutput);
    }
}

// Moving the focus out of the box commits its text the same way as Enter does.
void TypedEntry::BoxExit(const Family& family, ValueBox& box, int mixOutput) {
    Enter(family, box, mixOutput);
}

void TypedEntry::Enter(const Family& family, ValueBox& box, int mixOutput) {
    EditorContext& c = Context();
    const int tag = box.GetTag();
    QString controlName;
    if (family.kind == EntryKind::Mix) {
        // A mix box's Tag must be input 0 or 1, and the output must be an output channel. The
        // control name is built as control stem + input letter + "Out" + (output - 1), which
        // matches the box names from Attach.
        if ((tag != 0 && tag != 1) || !IsOutput(mixOutput)) {
            return;
        }
        controlName = QString::fromUtf16(family.control) + InputLetter(tag) + QStringLiteral("Out") +
                      QString::number(mixOutput - 1);
    } else {
        // Other boxes carry their channel as Tag; a Tag outside the channels leaves the box
        // untouched.
        if (!IsChannel(tag)) {
            return;
        }
        controlName = ChannelName(family.control, tag);
    }
    // Only the control type named by the family is looked up, so at most one of the two pointers
    // is non-null.
    Slider* slider = family.upDown ? nullptr : c.Find<Slider>(controlName);
    UpDown* upDown = family.upDown ? c.Find<UpDown>(controlName) : nullptr;
    if (slider == nullptr && upDown == nullptr) {
        return;
    }
    // The position is read through a lambda so that, after the control moves, the box shows the
    // control's position as it is then rather than the verdict's.
    const auto position = [&] { return slider ? slider->GetPosition() : upDown->GetPosition(); };
    const int max = slider ? slider->GetMax() : upDown->GetMax();
    // Without a model, the delay rule and the delay display use unit 0.
    const int unit = c.HasModel() ? ShownDelayUnit(c.Model().GetDelayUnit()) : 0;

    // The rules work on 8-bit characters, so the box text is converted first.
    const std::string text = WideToAnsi(box.GetText().toStdU16String());
    const EntryVerdict verdict = ReadTypedEntry(
        family.kind, text, {slider ? slider->GetMin() : upDown->GetMin(), max, position()}, unit);
    box.SetText(QString());
    if (verdict.kind == EntryVerdict::Kind::Accepted) {
        // The control's own change handler stores, sends and mirrors the value.
        if (slider) {
            slider->SetPosition(verdict.position);
        } else {
            upDown->SetPosition(verdict.position);
        }
        box.SetText(EntryDisplayText(family.kind, position(), max, unit));
        return;
    }
    // Refused and unchanged texts end here: the current value is shown again and the caret is sent
    // to the end of the text.
    box.SetText(EntryDisplayText(family.kind, position(), max, unit));
    box.SendEndKey();
}
