#pragma once

class GroupBox;

// The graphic-equaliser page (MenuPage 14): per input a curve area (title, bypass and reset
// buttons, curve panel) and a block of 31 band sliders with gain and frequency labels, the two
// inputs' pairs stacked with InA's in front; the two input selector buttons beside the blocks.
namespace geqpage {
void BuildGeqPage(GroupBox& curveBox, GroupBox& paramBox);
}
