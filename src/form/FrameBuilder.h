#pragma once

class GroupBox;
class QWidget;

// The frame of the main window's form: the function bar with the fifteen page buttons and the link
// button, the page area with its background pictures, and the preset bar.
namespace framebuilder {

// rzgFunction: page buttons rzbMenu + page name (exclusive group 1, Tag = MenuPage, fixed captions;
// the Gain button down and lime, the others white) and the link button rzbMenuLink.
GroupBox* BuildFunctionBar(QWidget& root);

// rzgMain with the background pictures imLeftUpBase, imRightUpBase, imLeftDownBase, imRightDownBase.
GroupBox* BuildPageArea(QWidget& root);

// The curve box rzgFft + page name or the parameter box rzgParam + page name of a page, hidden.
GroupBox* BuildCurveBox(GroupBox& pageArea, int page);
GroupBox* BuildParamBox(GroupBox& pageArea, int page);

// rzgPreset: lPreset, lbPstNum, lbPstName, lAddress with the device address, bStore, bRecall.
GroupBox* BuildPresetBar(QWidget& root);

} // namespace framebuilder
