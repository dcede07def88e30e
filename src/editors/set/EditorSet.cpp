/*
 * Builds every editor on one shared EditorContext, owns them, and hooks them all through Attach in
 * construction order. ShowUnitImage first clears the parametric selection. Inside a UiUpdating
 * guard it then lets every editor and registered view fill its controls. It draws all curves once
 * from those controls, selects band 1 again, marks every channel's total as changed and refreshes
 * the page in front. The link-group editor is handed a callback to ShowUnitImage, so a link change
 * redraws the whole image.
 */
#include "editors/set/EditorSet.h"

#include "editors/EditorHost.h"
#include "editors/PresetBarView.h"
#include "editors/channel/ChannelNameEditor.h"
#include "editors/channel/ChannelStripEditor.h"
#include "editors/channel/DelayEditor.h"
#include "editors/channel/DynamicsEditor.h"
#include "editors/channel/LinkGroupEditor.h"
#include "editors/channel/LinkSync.h"
#include "editors/channel/RoutingEditor.h"
#include "editors/channel/TypedEntry.h"
#include "editors/eq/CrossoverEditor.h"
#include "editors/eq/CurveDragEditor.h"
#include "editors/eq/CurveOverlays.h"
#include "editors/eq/EqTexts.h"
#include "editors/eq/GraphicEqEditor.h"
#include "editors/eq/ParametricEditor.h"
#include "form/FormNames.h"
#include "model/Channels.h"

namespace {

// The vector owns each editor, and the returned raw pointer stays valid as long as the vector
// keeps it.
template <class T, class... Args> T* Add(std::vector<std::unique_ptr<Editor>>& editors, Args&&... args) {
    auto editor = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = editor.get();
    editors.push_back(std::move(editor));
    return raw;
}

} // namespace

EditorSet::EditorSet(QWidget& form, EditorHost& host)
    : m_context(form, host), m_sync(std::make_unique<LinkSync>(m_context)) {
    m_presetBar = Add<PresetBarView>(m_editors, m_context);
    m_parametric = Add<ParametricEditor>(m_editors, m_context);
    m_graphicEq = Add<GraphicEqEditor>(m_editors, m_context);
    m_crossover = Add<CrossoverEditor>(m_editors, m_context);
    // The curves' overlays and dragging on them, over the three equaliser editors above.
    m_overlays = Add<CurveOverlays>(m_editors, m_context);
    // Dragging on a curve works through the parametric editor's public handlers, so the drag
    // editor gets a reference to it.
    m_drag = Add<CurveDragEditor>(m_editors, m_context, *m_parametric);
    m_linkGroups = Add<LinkGroupEditor>(m_editors, m_context, [this] { ShowUnitImage(); });
    m_names = Add<ChannelNameEditor>(m_editors, m_context);
    m_strip = Add<ChannelStripEditor>(m_editors, m_context, *m_sync);
    m_delay = Add<DelayEditor>(m_editors, m_context);
    // Dynamics, routing and typed entry: the entry last, as it moves the others' controls.
    m_dynamics = Add<DynamicsEditor>(m_editors, m_context, *m_sync);
    m_routing = Add<RoutingEditor>(m_editors, m_context);
    m_typedEntry = Add<TypedEntry>(m_editors, m_context);
}

EditorSet::~EditorSet() = default;

// The order is the construction order above, the same order ShowImage runs in.
void EditorSet::Attach() {
    for (auto& editor : m_editors) {
        editor->Attach();
    }
}

void EditorSet::ShowUnitImage() {
    // Without a model there is no image to show, and nothing is touched.
    if (!m_context.HasModel()) {
        return;
    }
    // This runs before the guard, because SyncPeqControls does nothing while UiUpdating is set and
    // the sliders would keep the old band.
    m_parametric->ResetPeqViews();
    {
        // Inside the guard, the controls' change handlers do not send or redraw while the image is
        // written into them.
        UiUpdatingScope updating(m_context);
        for (auto& editor : m_editors) {
            editor->ShowImage();
        }
        // Views registered through AddImageView run after the editors, within the same guard.
        for (const auto& view : m_imageViews) {
            view();
        }
    }
    // The curves once, from what the controls now show.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        DrawPeqCurve(m_context, ch);
        DrawHighPassCurve(m_context, ch);
        DrawLowPassCurve(m_context, ch);
    }
    for (int input = 0; input < kInputCount; ++input) {
        DrawGeqCurve(m_context, input);
    }
    // Runs after the guard has ended. ShowBand moves the sliders regardless, through
    // EvenWhileUpdating.
    m_parametric->RefreshPeqViews();
    // Every total may have changed: each panel copies them again at its next refresh, the page in
    // front at once.
    for (int ch = 0; ch < kChannelCount; ++ch) {
        m_overlays->MarkCurveChanged(ch);
    }
    const int page = m_context.Host().GetCurrentPage();
    // The gain page shows the overview, and any other page refreshes its own curve overlays.
    if (page == menupage::kGain) {
        m_overlays->RefreshGainOverview();
    } else {
        m_overlays->RefreshCurveOverlays(page);
    }
}

// An empty function is dropped, so every stored view can be called without a check.
void EditorSet::AddImageView(std::function<void()> view) {
    if (view) {
        m_imageViews.push_back(std::move(view));
    }
}

// Shows only the channel names and the preset bar, without redrawing curves or touching the other
// editors.
void EditorSet::ShowNames() {
    m_names->ShowImage();
    m_presetBar->ShowImage();
}
