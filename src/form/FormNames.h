#pragma once

#include <QString>
#include <QStringView>

// Names of the main window's pages and per-channel controls.
//
// MenuPage: 0 to 7 the channel pages in ChannelIndex order, 8 compressor, 9 delay, 10 gain,
// 11 routing, 12 gate, 13 limiter, 14 graphic equaliser.
namespace menupage {
inline constexpr int kFirstChannel = 0;
inline constexpr int kLastChannel = 7;
inline constexpr int kComp = 8;
inline constexpr int kDelay = 9;
inline constexpr int kGain = 10;
inline constexpr int kMatrix = 11;
inline constexpr int kGate = 12;
inline constexpr int kLimit = 13;
inline constexpr int kGeq = 14;
inline constexpr int kCount = 15;

constexpr bool IsValid(int page) {
    return page >= 0 && page < kCount;
}
constexpr bool IsChannelPage(int page) {
    return page >= kFirstChannel && page <= kLastChannel;
}
} // namespace menupage

// The name part of a page: "InA" to "Out6" for the channel pages, else "Comp", "Delay", "Gain",
// "Matrix", "Gate", "Limit", "Geq". Empty for a page number out of range.
QString PageName(int page);

// The ChannelSuffix of a ChannelIndex ("InA" ... "Out6"); empty out of range.
QString Suffix(int ch);

// stem + ChannelSuffix of ch: ChannelName(u"isGain", 2) is "isGainOut1".
QString ChannelName(QStringView stem, int ch);

// The letter or digit that ends a suffix: "A", "B", "1" ... "6".
QString ChannelTail(int ch);

// "In"/"Out" + ChannelTail, the stem part of per-band names ("rzbEq3Out2").
QString SideAndTail(int ch);

// The letter of an input: "A" for input 0, "B" for any other.
QString InputLetter(int input);

// Scale labels of the meter panels on the dynamics pages, top label first. Compressor and limiter:
// stem + "Comp"/"Limit" + "Out" on the page's own panel (lbClipCompOut), stem + "Comp"/"Limit" +
// ChannelSuffix on an output's panel (lbClipCompOut3). Gate: stem + "In" on the page's panel
// (lbClipGateIn), stem + ChannelSuffix on an input's panel (lbClipGateInB).
QString OutputScaleName(int k, QStringView kind, int ch);
QString GateScaleName(int k, int ch);
// Their captions.
QString OutputScaleCaption(int k);
QString GateScaleCaption(int k);
inline constexpr int kScaleLabelCount = 9;
inline constexpr int kPageMeter = -1; // the `ch` that names the page's own meter panel
