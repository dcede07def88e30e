#include "editors/channel/DelayEditor.h"

#include "controls/ControlText.h"
#include "editors/EditorContext.h"
#include "model/Channels.h"
#include "shell/form/FormNames.h"

#include <algorithm>

#include <QWidget>

namespace {

// One dash per 6 pixels from the line's start to the marker, at most this many.
constexpr int kLineStart = 40;
constexpr int kPixelsPerDash = 6;
constexpr int kMaxDashes = 132;

} // namespace

void DelayEditor::UpdateDelayLine(int ch) {
    if (!IsChannel(ch)) {
        return;
    }
    EditorContext& c = Context();
    const QString tail = (IsInput(ch) ? QStringLiteral("In") : QStringLiteral("Out")) + ChannelTail(ch);
    auto* marker = c.Find<QWidget>(QStringLiteral("imDelay") + tail);
    auto* line = c.Find<QWidget>(QStringLiteral("lbDelayLine") + tail);
    auto* time = c.Find<QWidget>(QStringLiteral("lbFftDelayTime") + tail);
    if (marker == nullptr || line == nullptr || time == nullptr) {
        return;
    }
    time->move(marker->x() + marker->width(), marker->y() + marker->height() / 4);
    const int dashes = std::clamp((marker->x() - kLineStart) / kPixelsPerDash, 0, kMaxDashes);
    SetControlCaption(line, QString(dashes, QLatin1Char('-')));
}

void DelayEditor::UpdateDelayLines() {
    for (int ch = 0; ch < kChannelCount; ++ch) {
        UpdateDelayLine(ch);
    }
}
