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
        SetControlCaption(label, (number >= 1 ? QStringLiteral("U%1") : QStringLiteral("F%1"))
                                     .arg(number, 2, 10, QLatin1Char('0')));
    }
    if (auto* label = c.Find<QWidget>(u"lbPstName")) {
        const auto bytes = c.Model().GetPresetName();
        const std::u16string text =
            AnsiNameToWide(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        SetControlCaption(label, QString::fromStdU16String(text));
    }
}
