/*
 * Turns page numbers, channel indices and scale positions into the object names and captions of
 * the main window's controls. Channel names are built from ChannelSuffix through Suffix, and the
 * other helpers put stems in front of it. Every lookup checks its index first and gives an empty
 * string when the index is out of range.
 */
#include "form/FormNames.h"

#include "model/Channels.h"

#include <array>

namespace {

// Function-page names in page order after the channel pages, so PageName indexes it with page
// minus kChannelCount.
constexpr std::array<const char*, menupage::kCount - kChannelCount> kFunctionPageNames = {
    "Comp", "Delay", "Gain", "Matrix", "Gate", "Limit", "Geq"};

} // namespace

QString PageName(int page) {
    if (menupage::IsChannelPage(page)) {
        return Suffix(page);
    }
    // A page that is neither a channel page nor valid, such as -1 or 15, gets an empty name.
    if (!menupage::IsValid(page)) {
        return {};
    }
    return QString::fromLatin1(kFunctionPageNames[static_cast<std::size_t>(page - kChannelCount)]);
}

QString Suffix(int ch) {
    if (ch < 0 || ch >= kChannelCount) {
        return {};
    }
    const std::string_view suffix = ChannelSuffix[static_cast<std::size_t>(ch)];
    return QString::fromLatin1(suffix.data(), static_cast<qsizetype>(suffix.size()));
}

QString ChannelName(QStringView stem, int ch) {
    return stem.toString() + Suffix(ch);
}

QString ChannelTail(int ch) {
    const QString suffix = Suffix(ch);
    // Keeps the last character, so "Out3" gives "3" and "InA" gives "A"; an empty suffix stays
    // empty.
    return suffix.isEmpty() ? suffix : suffix.right(1);
}

QString SideAndTail(int ch) {
    return (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
}

// Only 0 maps to "A"; every other value, negative ones too, gives "B".
QString InputLetter(int input) {
    return input == 0 ? QStringLiteral("A") : QStringLiteral("B");
}

namespace {

constexpr std::array<const char*, kScaleLabelCount> kOutputScaleStems = {
    "lbLimit", "lbClip", "lb12", "lb5", "lb0", "lbN5", "lbN15", "lbN30", "lbN60"};
constexpr std::array<const char*, kScaleLabelCount> kOutputScaleCaptions = {"LIMIT", "CLIP", "12",  "5",  "0",
                                                                            "-5",    "-15",  "-30", "-60"};
constexpr std::array<const char*, kScaleLabelCount> kGateScaleStems = {
    "lbClipGate", "lb12Gate",  "lb5Gate",   "lb0Gate",  "lbN5Gate",
    "lbN15Gate",  "lbN20Gate", "lbN30Gate", "lbN60Gate"};
// Nine captions like the output scale, but with no LIMIT mark at the top and an extra -20 mark.
constexpr std::array<const char*, kScaleLabelCount> kGateScaleCaptions = {"CLIP", "12",  "5",   "0",  "-5",
                                                                          "-15",  "-20", "-30", "-60"};

bool IsScaleIndex(int k) {
    return k >= 0 && k < kScaleLabelCount;
}

} // namespace

QString OutputScaleName(int k, QStringView kind, int ch) {
    if (!IsScaleIndex(k)) {
        return {};
    }
    const QString stem =
        QString::fromLatin1(kOutputScaleStems[static_cast<std::size_t>(k)]) + kind.toString();
    // With k = 4 and kind "Limit" this gives "lb0LimitOut" for kPageMeter, and "lb0Limit" plus the
    // channel suffix otherwise; a channel out of range adds nothing.
    return ch == kPageMeter ? stem + QStringLiteral("Out") : stem + Suffix(ch);
}

QString GateScaleName(int k, int ch) {
    if (!IsScaleIndex(k)) {
        return {};
    }
    // The gate stems already end in "Gate", so no kind is added, and the page's own panel takes
    // "In" instead of "Out".
    const QString stem = QString::fromLatin1(kGateScaleStems[static_cast<std::size_t>(k)]);
    return ch == kPageMeter ? stem + QStringLiteral("In") : stem + Suffix(ch);
}

QString OutputScaleCaption(int k) {
    return IsScaleIndex(k) ? QString::fromLatin1(kOutputScaleCaptions[static_cast<std::size_t>(k)])
                           : QString();
}

QString GateScaleCaption(int k) {
    return IsScaleIndex(k) ? QString::fromLatin1(kGateScaleCaptions[static_cast<std::size_t>(k)]) : QString();
}
