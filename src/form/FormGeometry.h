#pragma once

#include <array>

#include <QRect>

// Positions and sizes of the main window's form at its design size, the outer window size of
// 1118 x 720. The builders place the controls with these values and the proportional layout
// (FormLayout) grows them from the same values, so the two never disagree.
namespace formgeo {

inline constexpr int kBaseWindowWidth = 1118;
inline constexpr int kBaseWindowHeight = 720;

// What the form occupies at the design size: the function bar reaches x 1116, the page area y 673.
inline constexpr int kFormWidth = 1116;
inline constexpr int kFormHeight = 673;

// Frame: function bar on top, page area below it, preset bar over the page area's bottom edge.
inline constexpr QRect kFunctionBar{1, 0, 1115, 44};
inline constexpr QRect kPageArea{3, 44, 1112, 629};
inline constexpr QRect kPresetBar{10, 626, 1098, 44};

// Page buttons of the function bar: 74 x 40 at top 2, lefts by MenuPage in the order they stand.
inline constexpr int kPageButtonTop = 2;
inline constexpr int kPageButtonWidth = 74;
inline constexpr int kPageButtonHeight = 40;
struct PageButtonPlace {
    int page;
    int left;
};
inline constexpr std::array<PageButtonPlace, 15> kPageButtons = {{{10, -6},
                                                                  {12, 44},
                                                                  {8, 100},
                                                                  {13, 160},
                                                                  {9, 220},
                                                                  {11, 282},
                                                                  {14, 336},
                                                                  {0, 398},
                                                                  {1, 459},
                                                                  {2, 519},
                                                                  {3, 579},
                                                                  {4, 639},
                                                                  {5, 699},
                                                                  {6, 759},
                                                                  {7, 819}}};
inline constexpr QRect kLinkButton{1040, 2, 70, 40};

// Page boxes inside the page area: all curve boxes at one place, all parameter boxes below them.
inline constexpr QRect kCurveBox{0, 0, 1112, 284};
inline constexpr QRect kParamBox{20, 292, 1072, 290};

// Curve panels: the channel and graphic-equaliser panels fill their curve box below its header row.
inline constexpr QRect kCurvePanel{21, 27, 1070, 255};
inline constexpr QRect kGainPanelIn{21, 27, 530, 255};
inline constexpr QRect kGainPanelOut{550, 27, 530, 255};

// Header row of a channel curve box.
inline constexpr int kShowGroupLeftInput = 500;
inline constexpr int kShowGroupLeftOutput = 460;
inline constexpr int kEqBypassLeft = 776;
inline constexpr int kEqResetLeft = 857;
inline constexpr int kEqShowAllLeft = 934;

// Gain page header.
inline constexpr int kGainShowGroupLeftIn = 260;
inline constexpr int kGainShowGroupLeftOut = 720;
inline constexpr int kGainOutLabelLeft = 600;

// Delay page: the two black panels with the delay lines.
inline constexpr QRect kDelayPanelIn{21, 40, 520, 234};
inline constexpr QRect kDelayPanelOut{560, 40, 520, 234};
inline constexpr int kDelayLineWidth = 475;
inline constexpr int kDelayMarkerSize = 30;
inline constexpr int kDelayMarkerLeft = 40;

// Dynamics pages: transfer charts, their titles and the meter panels.
inline constexpr QRect kCompChart{10, 40, 620, 230};
inline constexpr QRect kGateChart{10, 40, 904, 230};
inline constexpr int kCompTitleWidth = 538;
inline constexpr int kLimitTitleWidth = 620;
inline constexpr int kGateTitleWidth = 856;
inline constexpr int kMeterPanelTop = 30;
inline constexpr int kMeterPanelHeight = 247;
inline constexpr int kOutputMeterPanelLeft = 700; // Out1's panel; the others follow every 64
inline constexpr int kOutputMeterPanelStep = 64;
inline constexpr int kOutputMeterPanelWidth = 62;
inline constexpr int kGateMeterPanelLeft = 979; // InA's panel; InB's follows 53 further
inline constexpr int kGateMeterPanelStep = 53;
inline constexpr int kGateMeterPanelWidth = 51;
inline constexpr QRect kCompPageMeterPanel{636, 30, 60, 247};
inline constexpr QRect kGatePageMeterPanel{918, 30, 58, 247};

// Meters inside the meter panels (tops and heights at the design size).
inline constexpr int kPageBarTop = 43;    // compressor and limiter page bar
inline constexpr int kChannelBarTop = 55; // compressor and limiter bar per output
inline constexpr int kOutputBarHeight = 185;
inline constexpr int kGateBarTop = 32;
inline constexpr int kGateBarHeight = 208;
inline constexpr int kLampHeight = 22;
// Scale label tops, top label first.
inline constexpr std::array<int, 9> kPageScaleTops = {22, 45, 68, 91, 115, 138, 161, 184, 208};
inline constexpr std::array<int, 9> kChannelScaleTops = {35, 58, 81, 105, 128, 151, 175, 198, 222};
inline constexpr std::array<int, 9> kGateScaleTops = {36, 59, 82, 105, 129, 152, 175, 198, 222};

// Routing page: signal-flow rows and the paint box between them.
inline constexpr QRect kMatrixPaintBox{465, 42, 97, 206};
inline constexpr int kMatrixInLeft = 50;
inline constexpr int kMatrixInWidth = 415;
inline constexpr int kMatrixInHeight = 35;
inline constexpr int kMatrixOutLeft = 561;
inline constexpr int kMatrixOutWidth = 510;
inline constexpr int kMatrixOutHeight = 30;
inline constexpr int kMatrixBlockWidth = 50;
inline constexpr std::array<int, 6> kMatrixInBlockLefts = {77, 134, 191, 248, 305, 362};
inline constexpr int kMatrixInNameWidth = 70;
inline constexpr int kMatrixInNameShapeWidth = 58;
inline constexpr int kMatrixOutXoverLeft = 2;
inline constexpr std::array<int, 6> kMatrixOutBlockLefts = {61, 121, 180, 240, 298, 359};
inline constexpr int kMatrixOutNameLeft = 418;
inline constexpr int kMatrixOutChNameLeft = 419;
inline constexpr int kMatrixOutNameShapeLeft = 416;
inline constexpr int kMatrixOutNameWidth = 80;
inline constexpr int kMatrixOutNameShapeWidth = 58;

// Background pictures of the page area.
inline constexpr int kBaseSplit = 256; // height of the upper pictures, top of the lower ones
inline constexpr int kRightBaseLeft = 1077;
inline constexpr int kLeftBaseWidth = 1082;

} // namespace formgeo
