/*
 * Writes the host's preset number and the model's preset name onto the preset bar. Each label is
 * looked up on its own, so a missing one skips only its own text. A model must be set first.
 */
#include "editors/PresetBarView.h"

#include "controls/ControlText.h"
#include "editors/EditorContext.h"
#include "editors/EditorHost.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"

#include <QWidget>

void PresetBarView::ShowImage() {
    EditorContext& c = Context();
    const int number = c.Host().GetPresetNumber();
    if (auto* label = c.Find<QWidget>(u"lbPstNum")) {
        SetControlCaption(label, QString::fromStdString(PresetNumberText(number)));
    }
    if (auto* label = c.Find<QWidget>(u"lbPstName")) {
        // The raw name bytes go through the code-page conversion to become wide text.
        const auto bytes = c.Model().GetPresetName();
        const std::u16string text =
            AnsiNameToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        SetControlCaption(label, QString::fromStdU16String(text));
    }
}
