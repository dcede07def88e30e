#pragma once

class GroupBox;

// The routing page (MenuPage 11): above, the signal-flow rows of the inputs and outputs with the
// paint box for the routing lines between them; below, per output its two routing buttons and the
// mix levels of InA and InB.
namespace routingpage {
void BuildRoutingPage(GroupBox& curveBox, GroupBox& paramBox);
}
