#pragma once

#include "editors/Editor.h"

#include <memory>

class BitmapButton;
class QObject;
class Selector;
class Slider;

// The high-pass ("LowCut") and low-pass ("HighCut") filters of the eight channel pages: corner
// sliders, slope selectors and bypass toggles.
class CrossoverEditor : public Editor {
public:
    explicit CrossoverEditor(EditorContext& context);
    ~CrossoverEditor() override;

    void Attach() override;
    // Sliders, boxes, selectors and bypass toggles from the model's filters.
    void ShowImage() override;

    // The handlers; `highPass` picks the family.
    void FreqChange(Slider& slider, bool highPass);
    void SlopeChange(Selector& selector, bool highPass);
    void BypassClick(BitmapButton& button, bool highPass);
    void tmHpLpCurveTimer();

private:
    // Redraws one filter of channel ch from its controls at once.
    void RedrawFilter(int ch, bool highPass, int slope, int position);

    std::unique_ptr<QObject> m_wheelStop;
};
