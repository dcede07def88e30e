#pragma once

#include "editors/Editor.h"
#include "editors/channel/TypedEntryRules.h"

class ValueBox;

// Typed values in the value boxes of thresholds, times, knees, ratios, delays and mix levels. On
// Enter and when the box loses the focus its text is read by the family's rule; an accepted value
// moves the box's slider or up-down, whose own change handler stores, sends and mirrors it, and
// the box then shows the control's value. A refused or unchanged text shows the current value
// again with the caret at its end. Nothing is stored or sent here.
class TypedEntry : public Editor {
public:
    // One family of boxes: box stem + ChannelSuffix of the box's Tag, and the control that holds
    // its value by the same suffix. Mix boxes carry their input as Tag; their output is fixed.
    struct Family {
        const char16_t* box;
        const char16_t* control;
        EntryKind kind;
        bool upDown;
        int firstChannel;
        int lastChannel;
    };

    using Editor::Editor;

    void Attach() override;

    // The Enter and leave handlers of every family; mixOutput is the output (ChannelIndex) of a mix
    // box, unused by the others.
    void BoxKeyDown(const Family& family, ValueBox& box, int key, int mixOutput = 0);
    void BoxExit(const Family& family, ValueBox& box, int mixOutput = 0);

private:
    void Enter(const Family& family, ValueBox& box, int mixOutput);
};
