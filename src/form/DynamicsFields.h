#pragma once

#include "form/FormWidgets.h"

#include <QRect>
#include <QString>

class GroupBox;

// One field of a gate, compressor or limiter block, in a group of its own: a caption over a
// vertical slider over its value box, or a caption over a value box with its up-down. Names are
// prefix + field + ChannelSuffix: rzg, lb, is/ud and cvd ("rzgCompAttackOut1", "lbCompAttackOut1",
// "isCompAttackOut1", "cvdCompAttackOut1"). Slider, up-down and box carry the channel as Tag.
struct DynamicsField {
    QString field; // "CompAttack", "GateHold", "LimitKnee"...
    QString caption;
    formw::Range range;
    QString text; // the value box's text at start
};

GroupBox* BuildSliderField(GroupBox& block, const DynamicsField& field, int ch, const QRect& place);
GroupBox* BuildUpDownField(GroupBox& block, const DynamicsField& field, int ch, const QRect& place);
