#pragma once

#include "model/PresetFiles.h"

#include <span>

#include <QString>

class LangTextSource;

// The message shown when a settings file was read with values outside their ranges: a heading,
// then one line per value with the value the file held and its range. A long list is cut short
// and the rest counted, so that the message still fits on the screen.
class RangeNotice {
public:
    static constexpr int kListedValues = 12;

    static QString PresetFileText(const LangTextSource& texts, std::span<const ImageRangeFault> mended);
    // Each line names the preset the value belongs to.
    static QString UnitFileText(const LangTextSource& texts, std::span<const RecordRangeFault> mended);
};
