#pragma once

#include "controls/Tagged.h"

#include <QWidget>

// PLACEHOLDER for the parametric band table (TMyPEQType8) until the plot widgets provide it: one
// row per band with its number in the band colour and empty cells for frequency, Q, gain, type and
// bypass, so that the channel pages have their real proportions. It holds no values and fires
// nothing; the band table replaces it under the same name (peqPeq + ChannelSuffix) and Tag
// (the ChannelIndex).
class BandTableStandIn : public QWidget, public Tagged {
    Q_OBJECT

public:
    explicit BandTableStandIn(QWidget* parent = nullptr);

    // Rows shown: 8 on the inputs, 9 on the outputs.
    int GetChannelNumber() const { return m_channelNumber; }
    void SetChannelNumber(int rows);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_channelNumber = 8;
};
