#include "editors/eq/ParametricEditor.h"

// The band tables and their handlers arrive with the parametric editor's controls; until then
// there is no view to reset and no band to send.
void ParametricEditor::ResetPeqViews() {}

void ParametricEditor::ResetPeqBands(int /*ch*/) {}
