/*
 * Builds one field of a dynamics block inside its own Field-depth group at the given place, naming
 * each control from a prefix, the field stem and the channel suffix. BuildSliderField stretches
 * caption, slider and value box over the place's full height. BuildUpDownField puts the value box
 * and an up-down side by side under the caption. Both return the new group.
 */
#include "form/DynamicsFields.h"

#include "controls/Controls.h"
#include "form/FormLook.h"
#include "form/FormNames.h"

namespace {
constexpr int kSliderPageSize = 6;
constexpr int kCaptionTop = 4;
constexpr int kCaptionHeight = 15;
constexpr int kBoxHeight = 22;
} // namespace

GroupBox* BuildSliderField(GroupBox& block, const DynamicsField& field, int ch, const QRect& place) {
    GroupBox* group = formw::MakeGroup(&block, QStringLiteral("rzg") + field.field + Suffix(ch), place,
                                       formlook::Depth::Field);
    const int w = place.width();
    const int h = place.height();
    formw::MakeSmallLabel(group, QStringLiteral("lb") + field.field + Suffix(ch), field.caption,
                          QRect(0, kCaptionTop, w, kCaptionHeight));
    const int sliderTop = kCaptionTop + kCaptionHeight + 3;
    // The box sits 5 pixels above the bottom, and the slider fills the space from 22 down to 4
    // pixels above the box. For h 178: box at 151, slider from 22, 125 tall.
    const int boxTop = h - kBoxHeight - 5;
    formw::MakeVerticalSlider(group, QStringLiteral("is") + field.field + Suffix(ch),
                              QRect(w / 2 - 13, sliderTop, 26, boxTop - sliderTop - 4), ch, field.range,
                              kSliderPageSize);
    ValueBox* box = formw::MakeValueBox(group, QStringLiteral("cvd") + field.field + Suffix(ch),
                                        QRect(2, boxTop, w - 4, kBoxHeight), ch, field.text, false);
    // The 54-wide slider fields of the dynamics blocks fall under this limit.
    if (w < 80) {
        box->setFont(formlook::CondensedFont(10)); // "+20.0dB" and "3000ms" fit the narrow fields
    }
    return group;
}

GroupBox* BuildUpDownField(GroupBox& block, const DynamicsField& field, int ch, const QRect& place) {
    GroupBox* group = formw::MakeGroup(&block, QStringLiteral("rzg") + field.field + Suffix(ch), place,
                                       formlook::Depth::Field);
    const int w = place.width();
    formw::MakeSmallLabel(group, QStringLiteral("lb") + field.field + Suffix(ch), field.caption,
                          QRect(0, kCaptionTop, w, kCaptionHeight));
    constexpr int kUpDownWidth = 18;
    const int top = kCaptionTop + kCaptionHeight + 4;
    formw::MakeValueBox(group, QStringLiteral("cvd") + field.field + Suffix(ch),
                        QRect(4, top + 2, w - kUpDownWidth - 10, kBoxHeight + 2), ch, field.text, false);
    formw::MakeUpDown(group, QStringLiteral("ud") + field.field + Suffix(ch),
                      QRect(w - kUpDownWidth - 4, top, kUpDownWidth, kBoxHeight + 6), ch, field.range);
    return group;
}
