/*
 * Finds ch's link group: its own mask if that names ch, else the first lower same-side mask naming
 * ch, else ch alone.
 */
#include "LinkGroup.h"

uint16_t GetLinkGroupMask(const LinkMasks& masks, int ch) {
    if (!IsInput(ch) && !IsOutput(ch)) {
        return 0;
    }
    const uint16_t own = SideBit(ch);
    const uint16_t sideBits = SideBits(ch);
    const uint16_t mask = masks[static_cast<size_t>(ch)];
    if ((mask & own) != 0) {
        return mask & sideBits;
    }
    for (int k = SideFirstChannel(ch); k < ch; ++k) {
        const uint16_t leader = masks[static_cast<size_t>(k)];
        if ((leader & own) != 0) {
            return leader & sideBits;
        }
    }
    return own;
}
