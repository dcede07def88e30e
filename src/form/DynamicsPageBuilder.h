#pragma once

class GroupBox;

// The compressor page (MenuPage 8) and the limiter page (MenuPage 13): the transfer chart with its
// title and the meter panel of the shown output, one meter panel per output, and one block of
// fields per output below (compressor: threshold, attack, release, ratio, knee; limiter: threshold,
// attack, release, knee).
namespace dynamicspage {
void BuildCompPage(GroupBox& curveBox, GroupBox& paramBox);
void BuildLimitPage(GroupBox& curveBox, GroupBox& paramBox);
} // namespace dynamicspage
