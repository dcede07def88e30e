#pragma once

class QScrollArea;
class QWidget;

// Builds the main window's form into `formRoot` (empty, usually the widget of the window's central
// QScrollArea, see ResizeMainForm): the function bar rzgFunction with the fifteen page buttons
// (exclusive group 1, Tag = MenuPage, no click handler until a PageNavigator attaches itself) and
// the link button, the page area rzgMain with the curve box and parameter box of all fifteen pages
// and every named control on them, and the preset bar rzgPreset. Every control carries its name,
// Tag, range and start state; no handler is set. The gain page is shown (its pair in front, the
// other pages hidden) and the layout of the design size 1118 x 720 is applied.
void BuildMainForm(QWidget* formRoot);

// Makes a form root, builds the form into it and puts it into `scroller` (the main window's central
// widget) as ResizeMainForm expects: not resized by the scroll area, no frame, the form's surface
// colour behind it. Returns the form root, owned by the scroll area.
QWidget* InstallMainForm(QScrollArea& scroller);
