/*
 * Bounds-checked look-ups into SlopeDesignMap and PeqTypeToSectionType; an out-of-range code
 * yields kDesignFlat or SectionFlat.
 */
#include "plot/FilterTables.h"

#include "plot/PlotSection.h"

int SlopeDesignRow(int slope) {
    if (slope < 0 || slope >= static_cast<int>(SlopeDesignMap.size())) {
        return kDesignFlat;
    }
    return SlopeDesignMap[slope];
}

int SectionTypeForPeqType(int peqType) {
    if (peqType < 0 || peqType >= static_cast<int>(PeqTypeToSectionType.size())) {
        return SectionFlat;
    }
    return PeqTypeToSectionType[peqType];
}
