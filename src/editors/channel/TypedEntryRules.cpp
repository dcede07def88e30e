/*
 * Turns the text typed into a value box into a verdict for its control, and formats a control
 * position back into box text. ReadTypedEntry strips the family's unit suffixes and hands the rest
 * to one rule per family. Each rule checks the allowed characters, parses with ParseNumber or
 * ParseInteger, rounds to the control's step, clamps to the family's limits and compares the
 * result with the current position. EntryDisplayText goes the other way, giving the text for a
 * position in the same steps.
 */
#include "editors/channel/TypedEntryRules.h"

#include "editors/channel/DelayEditor.h"
#include "model/ValueCodes.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

using Verdict = EntryVerdict::Kind;

// The position of a refused or unchanged verdict is never read; only Accept carries a real one.
constexpr EntryVerdict kRefused{Verdict::Refused, 0};
constexpr EntryVerdict kUnchanged{Verdict::Unchanged, 0};
constexpr EntryVerdict Accept(int position) {
    return {Verdict::Accepted, position};
}

// Each suffix of the list is tried once, in order; one found anywhere in the text takes the
// text's last `cut` characters away, whatever they are.
template <size_t N>
std::string StripSuffixes(std::string text, const std::array<std::string_view, N>& suffixes, size_t cut) {
    // With cut 2, a text ending in a two-character suffix from the list loses that suffix. A
    // suffix found in the middle of the text still cuts the last two characters, and the rules'
    // character checks then refuse what is left. Each further suffix of the list that occurs cuts
    // again.
    for (std::string_view suffix : suffixes) {
        if (text.find(suffix) != std::string::npos) {
            // A text shorter than the cut becomes empty, which every rule refuses.
            text.erase(text.size() - std::min(cut, text.size()));
        }
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number with the point as separator: an optional sign, digits, an optional point with
// digits, at least one digit in all. Nothing else is a number. Values too large for a double
// come back as the largest one, so that the caller's clamp still applies.
std::optional<double> ParseNumber(std::string_view text) {
    bool negative = false;
    // The sign is taken off here so that std::from_chars, which does not accept a leading '+',
    // sees no sign. A second sign then counts as a stray character and refuses the text.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    // The grammar is checked before parsing: "" and "." have no digit and are refused, and "1.2.3"
    // fails at its second point.
    for (char c : text) {
        if (IsDigit(c)) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // Digits too large for a double give DBL_MAX, negated below for a minus sign, so a huge typed
    // value is clamped to the family's limit rather than refused.
    if (error == std::errc::result_out_of_range) {
        value = DBL_MAX;
    } else if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// A whole number with an optional sign.
std::optional<double> ParseInteger(std::string_view text) {
    // Any point refuses the text, so "3.0" is not taken as a whole number.
    if (text.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    return ParseNumber(text);
}

// An empty text passes this check; the callers refuse empty texts themselves.
bool OnlyOf(std::string_view text, std::string_view allowed) {
    return text.find_first_not_of(allowed) == std::string_view::npos;
}

constexpr std::string_view kSignedDecimal = "0123456789.+-";

// Thresholds and knees: the first decimal rounds toward zero to the control's step.
EntryVerdict SignedDecimal(EntryKind kind, const std::string& text, EntryControl control) {
    if (text.empty() || text == "-" || text == ".") {
        return kRefused;
    }
    // At most one point and one minus sign are allowed. Plus signs are left to ParseNumber, which
    // refuses a second sign.
    if (!OnlyOf(text, kSignedDecimal) || std::count(text.begin(), text.end(), '.') >= 2 ||
        std::count(text.begin(), text.end(), '-') >= 2) {
        return kRefused;
    }
    std::optional<double> x;
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        x = ParseNumber(text);
    } else {
        // A trailing point, as in "5.", is refused.
        if (point + 1 == text.size()) {
            return kRefused;
        }
        // The first decimal picks the rounding. A 6 to 9 keeps one decimal ("-3.78" reads as
        // -3.7), a 0 to 4 drops the decimals ("-3.25" reads as -3), and a 5 keeps the whole text
        // ("-3.55" reads as -3.55). Any other character after the point leaves x empty, so the
        // text is refused.
        const char d = text[point + 1];
        if (d >= '6' && d <= '9') {
            x = ParseNumber(std::string_view(text).substr(0, point + 2));
        } else if (d >= '0' && d <= '4') {
            x = ParseInteger(std::string_view(text).substr(0, point));
        } else if (d == '5') {
            x = ParseNumber(text);
        }
    }
    if (!x) {
        return kRefused;
    }
    if (kind == EntryKind::Threshold) {
        const double v = std::clamp(*x, -90.0, 20.0);
        // Thresholds are kept in half-dB positions: "10.8" doubles to 21.6, truncates to 21 and
        // shows as +10.5dB. Unchanged is reported only when the doubled value equals the position
        // exactly, so "10.55" against position 21 is accepted as 21.
        if (v * 2 == control.position) {
            return kUnchanged;
        }
        return Accept(static_cast<int>(std::trunc(v * 2)));
    }
    // Knees are whole dB, clamped to 0 through 12 and truncated, so "3.7" becomes 3 and "-2"
    // becomes 0.
    const double v = std::clamp(*x, 0.0, 12.0);
    if (v == control.position) {
        return kUnchanged;
    }
    return Accept(static_cast<int>(std::trunc(v)));
}

// Attack, release and hold: whole milliseconds, position + 1 ms.
EntryVerdict Time(const std::string& text, EntryControl control) {
    if (text.empty() || !IsDecimalText(text)) {
        return kRefused;
    }
    const std::optional<double> typed = ParseInteger(text);
    if (!typed) {
        return kRefused;
    }
    // The slider shows position + 1 ms, so the typed milliseconds are clamped to min + 1 through
    // max + 1 and one is taken off. With a minimum of 0, typing "0" gives position 0, which shows
    // as 1ms.
    const double n = std::clamp(*typed, double(control.min) + 1, double(control.max) + 1);
    const int position = static_cast<int>(n) - 1;
    if (position == control.position) {
        return kUnchanged;
    }
    return Accept(position);
}

// The smallest ratio at least as strong as the typed one; above the table's last, "Limit".
EntryVerdict Ratio(std::string_view typed, const std::string& text, EntryControl control) {
    if (text.empty() || text == ":" || text == ".") {
        return kRefused;
    }
    if (!OnlyOf(text, "0123456789:.") || std::count(text.begin(), text.end(), '.') >= 2 ||
        std::count(text.begin(), text.end(), ':') >= 2) {
        return kRefused;
    }
    std::string_view number = text;
    // With a colon, the text must begin with '1', and the number is read from the unstripped text
    // after its first two characters. "1:4" gives 4, while "14:" leaves ":" and is refused.
    if (text.find(':') != std::string::npos) {
        if (text.front() != '1') {
            return kRefused;
        }
        // Behind "1:" of the text as typed: a unit after the ratio ("1:4dB") is no number.
        number = typed.size() > 2 ? typed.substr(2) : std::string_view();
    }
    // A missing number or a trailing point refuses the text.
    if (number.empty() || number.back() == '.') {
        return kRefused;
    }
    const std::optional<double> x = ParseNumber(number);
    if (!x || *x < 0) {
        return kRefused;
    }
    // Table entries are tried from index 0 up to the lower of the control's maximum and the
    // table's last index, and the first entry at or above the typed number wins. A number beyond
    // all of them gives control.max, which the display shows as "Limit".
    const int last = std::min(control.max, static_cast<int>(RatioTable.size()) - 1);
    for (int m = 0; m <= last; ++m) {
        if (RatioTable[static_cast<size_t>(m)] >= *x) {
            return Accept(m);
        }
    }
    return Accept(control.max);
}

// Delays have no unchanged verdict: any readable number is accepted, converted to whole samples in
// the display unit and clamped to the slider's range.
EntryVerdict Delay(const std::string& text, EntryControl control, int delayUnit) {
    if (text.empty() || !IsDecimalText(text)) {
        return kRefused;
    }
    const std::optional<double> x = ParseNumber(text);
    if (!x) {
        return kRefused;
    }
    // Kept to a few times the longest delay in any unit before the conversion to whole samples.
    constexpr double kMaxTyped = 1.0e7;
    const int samples = DelayToSamples(std::min(*x, kMaxTyped), delayUnit);
    return Accept(std::clamp(samples, control.min, control.max));
}

// Mix levels: 0.1 dB steps down to -20 dB, 0.5 dB steps below.
EntryVerdict Mix(const std::string& text, EntryControl control) {
    if (text.empty() || text == "-" || text == ".") {
        return kRefused;
    }
    if (!OnlyOf(text, kSignedDecimal) || std::count(text.begin(), text.end(), '.') >= 2 ||
        std::count(text.begin(), text.end(), '-') >= 2) {
        return kRefused;
    }
    std::optional<double> x;
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        x = ParseNumber(text);
    } else {
        if (point + 1 == text.size()) {
            return kRefused;
        }
        // Only the first decimal is kept, so "-3.47" reads as -3.4.
        const std::string cut = text.substr(0, point + 2);
        x = ParseNumber(cut);
        // Below -20 dB the steps are half a dB. A first decimal of 0 to 4 drops to the whole dB
        // ("-25.3" reads as -25), 6 to 9 goes to .5 ("-25.8" reads as -25.5), and 5 stays.
        if (x && *x < -20.0) {
            const char d = cut.back();
            if (d <= '4') {
                x = ParseInteger(std::string_view(cut).substr(0, point));
            } else if (d >= '6') {
                x = ParseNumber(cut.substr(0, point + 1) + '5');
            }
        }
    }
    if (!x) {
        return kRefused;
    }
    const double v = std::clamp(*x, -60.0, 0.0);
    // At most one decimal is left, so the tenths are whole.
    auto c = static_cast<int>(std::lround(v * 10));
    // Positions count tenths down to -200 and half-dB steps below that. For example, -20.7 is cut
    // to -20.5, which gives -205 and then -5 / 5 - 200 = -201. The lowest level, -60, gives -600
    // and then -280, the lowest position.
    if (c < -200) {
        c = (c + 200) / 5 - 200;
    }
    if (c == control.position) {
        return kUnchanged;
    }
    return Accept(c);
}

} // namespace

EntryVerdict ReadTypedEntry(EntryKind kind, std::string_view text, EntryControl control, int delayUnit) {
    const std::string typed(text);
    switch (kind) {
    case EntryKind::Threshold:
    case EntryKind::Knee:
        // Thresholds and knees share the signed-decimal rule and the gain suffixes.
        return SignedDecimal(kind, StripSuffixes(typed, GainSuffixes, 2), control);
    case EntryKind::Time:
        return Time(StripSuffixes(typed, TimeSuffixes, 2), control);
    case EntryKind::Ratio:
        // The ratio rule also gets the text as typed, so it can read the number behind "1:".
        return Ratio(text, StripSuffixes(typed, GainSuffixes, 2), control);
    case EntryKind::Delay:
        // The delay unit picks the suffixes: 1 takes the metre suffixes with a one-character cut,
        // 2 takes the feet suffixes, and any other value takes the time suffixes.
        if (delayUnit == 1) {
            return Delay(StripSuffixes(typed, MetreSuffixes, 1), control, delayUnit);
        }
        if (delayUnit == 2) {
            return Delay(StripSuffixes(typed, FeetSuffixes, 2), control, delayUnit);
        }
        return Delay(StripSuffixes(typed, TimeSuffixes, 2), control, delayUnit);
    case EntryKind::Mix:
        return Mix(StripSuffixes(typed, GainSuffixes, 2), control);
    }
    // Reached only for a kind outside the enumerators.
    return kRefused;
}

QString EntryDisplayText(EntryKind kind, int position, int controlMax, int delayUnit) {
    switch (kind) {
    case EntryKind::Threshold:
        // Positions are half dB, with an explicit plus from 0 upward: 21 shows "+10.5dB" and -7
        // shows "-3.5dB".
        return QString::asprintf(position >= 0 ? "+%1.1fdB" : "%1.1fdB", position * 0.5);
    case EntryKind::Knee:
        return QString::asprintf("%ddB", position);
    case EntryKind::Time:
        return QString::asprintf("%dms", position + 1);
    case EntryKind::Ratio: {
        // The maximum position and any index without a name both show "Limit".
        if (position == controlMax || position < 0 ||
            static_cast<size_t>(position) >= CompRatioNames.size()) {
            return QStringLiteral("Limit");
        }
        const std::string_view name = CompRatioNames[static_cast<size_t>(position)];
        return QStringLiteral("1:") + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    case EntryKind::Delay:
        return DelayText(position, delayUnit);
    case EntryKind::Mix:
        return QString::fromStdString(FormatGainText(position));
    }
    return {};
}
