#include "editors/eq/GraphicEqEditor.h"

// The band sliders' handlers arrive with the graphic equaliser's controls.
void GraphicEqEditor::ResetGeqBands(int /*target*/) {}
