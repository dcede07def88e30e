/*
 * Makes the three deferred-redraw timers when the context is built, and later the twelve curve
 * calculators on the form's curve panels, found by name through PanelWidget. CreatePlots therefore
 * needs the form's panels to exist already, while the timers need only the form.
 */
#include "editors/EditorContext.h"

#include "controls/OneShotTimer.h"
#include "plot/CurvePanel.h"

#include <QWidget>

namespace {

// The twelve curve panels in PanelNumber order.
constexpr const char16_t* kPanelNames[Plot::kPanelCount] = {
    u"fftDrawInA",  u"fftDrawInB",  u"fftDrawOut1",   u"fftDrawOut2",    u"fftDrawOut3",   u"fftDrawOut4",
    u"fftDrawOut5", u"fftDrawOut6", u"fftDrawGainIn", u"fftDrawGainOut", u"fftDrawGeqInA", u"fftDrawGeqInB"};

// The form is the timer's parent, so the form's teardown frees it; the context keeps only a plain
// pointer.
OneShotTimer* MakeRedrawTimer(QWidget& owner, const char* name) {
    auto* timer = new OneShotTimer(&owner);
    timer->setObjectName(QLatin1StringView(name));
    timer->SetInterval(1);
    return timer;
}

} // namespace

EditorContext::EditorContext(QWidget& form, EditorHost& host)
    : m_form(form), m_host(host), m_tmEqCurve(MakeRedrawTimer(form, "tmEqCurve")),
      m_tmHpLpCurve(MakeRedrawTimer(form, "tmHpLpCurve")),
      m_tmMouseEqCurve(MakeRedrawTimer(form, "tmMouseEqCurve")) {}

EditorContext::~EditorContext() = default;

void EditorContext::CreatePlots() {
    for (int p = 0; p < Plot::kPanelCount; ++p) {
        // A missing panel, or a widget that is not a CurvePanel, casts to null, and that Plot then
        // draws on nothing.
        auto* panel = dynamic_cast<CurvePanel*>(PanelWidget(p));
        // A second call replaces all twelve calculators.
        m_plots[static_cast<size_t>(p)] = std::make_unique<Plot>(panel);
        m_plots[static_cast<size_t>(p)]->SetPhaseMode(false);
    }
}

QWidget* EditorContext::PanelWidget(int panel) const {
    if (panel < 0 || panel >= Plot::kPanelCount) {
        return nullptr;
    }
    return Find<QWidget>(QStringView(kPanelNames[panel]));
}
