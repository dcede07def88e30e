#pragma once

class GroupBox;

// The gate page (MenuPage 12): the transfer chart ipGate with its title and the meter panel of the
// shown input, one meter panel per input, and one block of threshold, attack, release and hold per
// input below.
namespace gatepage {
void BuildGatePage(GroupBox& curveBox, GroupBox& paramBox);
}
