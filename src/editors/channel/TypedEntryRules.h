#pragma once

#include <string_view>

#include <QString>

// What a typed value box holds, by family: each family has its unit suffixes, its characters, its
// rounding to the control's steps and its limits.
enum class EntryKind {
    Threshold, // slider in 0.5 dB steps, typed -90 to +20 dB
    Knee,      // up-down in dB, typed 0 to 12
    Time,      // slider position + 1 ms, typed within the slider's range
    Ratio,     // up-down of ratio indexes; "1:4" or "4", anything above 20:1 is "Limit"
    Delay,     // slider in samples, typed in the display unit
    Mix,       // up-down of mix levels, typed -60 to 0 dB
};

// The control that holds the box's value.
struct EntryControl {
    int min = 0;
    int max = 0;
    int position = 0;
};

struct EntryVerdict {
    enum class Kind { Refused, Unchanged, Accepted };
    Kind kind = Kind::Refused;
    int position = 0; // the control's new position when accepted
    bool operator==(const EntryVerdict&) const = default;
};

// Reads a box's text (8-bit characters, as typed) by the family's rule. A text that is not a
// number of the family, whatever characters it holds, is refused; values beyond the family's
// limits are clamped to them.
EntryVerdict ReadTypedEntry(EntryKind kind, std::string_view text, EntryControl control, int delayUnit);

// The box's text for a control position, in the family's display format.
QString EntryDisplayText(EntryKind kind, int position, int controlMax, int delayUnit);
