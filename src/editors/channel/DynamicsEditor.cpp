#include "editors/channel/DynamicsEditor.h"

#include "controls/TransferChart.h"
#include "editors/EditorContext.h"

#include <utility>

void DynamicsEditor::PutStartTransferCurves() {
    EditorContext& c = Context();
    for (const char16_t* name : {u"ipComp", u"ipLimit"}) {
        if (auto* chart = c.Find<TransferChart>(QStringView(name))) {
            for (auto [x, y] : {std::pair{20.0, 20.0}, {-10.0, -10.0}, {-10.0, -10.0}, {-100.0, -100.0}}) {
                chart->AddXY(0, x, y);
            }
            chart->AddXY(1, 19.8, 20.4);
        }
    }
    if (auto* chart = c.Find<TransferChart>(u"ipGate")) {
        for (auto [x, y] : {std::pair{20.0, 20.0}, {-90.0, -90.0}, {-90.0, -100.0}}) {
            chart->AddXY(0, x, y);
        }
        chart->AddXY(1, -89.8, -90.4);
    }
}
