#pragma once

#include "editors/EditorContext.h"

#include <functional>
#include <memory>
#include <vector>

class ChannelNameEditor;
class ChannelStripEditor;
class CrossoverEditor;
class CurveDragEditor;
class CurveOverlays;
class DelayEditor;
class DynamicsEditor;
class Editor;
class GraphicEqEditor;
class LinkGroupEditor;
class LinkSync;
class ParametricEditor;
class PresetBarView;
class RoutingEditor;
class TypedEntry;

// Every editor of the main window over one shared context. The main window makes one, attaches it
// once the form exists and reaches each editor through it.
class EditorSet {
public:
    EditorSet(QWidget& form, EditorHost& host);
    ~EditorSet();
    EditorSet(const EditorSet&) = delete;
    EditorSet& operator=(const EditorSet&) = delete;

    EditorContext& Context() { return m_context; }
    const EditorContext& Context() const { return m_context; }

    // Puts every editor's handlers on the form's controls; once.
    void Attach();
    // Puts the model's image into every control, sending nothing; UiUpdating is afterwards as it
    // was before (a guard the caller holds stays open).
    // The channel and graphic-equaliser curves are then computed from what the controls show, and
    // band 1 is selected on every channel page.
    void ShowUnitImage();
    // A view of the image outside the form (a dialog that mirrors part of it), shown by every
    // ShowUnitImage after the editors, while UiUpdating is still set. Dialogs made after the main
    // window add theirs once they exist.
    void AddImageView(std::function<void()> view);
    // Every name shown from the image (routing labels, page-button hints, the preset bar) decoded
    // again from its bytes in the current code page; sends nothing.
    void ShowNames();

    CurveOverlays& Overlays() { return *m_overlays; }
    ParametricEditor& Parametric() { return *m_parametric; }
    GraphicEqEditor& GraphicEq() { return *m_graphicEq; }
    CrossoverEditor& Crossover() { return *m_crossover; }
    CurveDragEditor& Drag() { return *m_drag; }
    LinkGroupEditor& LinkGroups() { return *m_linkGroups; }
    ChannelNameEditor& Names() { return *m_names; }
    DelayEditor& Delay() { return *m_delay; }
    DynamicsEditor& Dynamics() { return *m_dynamics; }
    ChannelStripEditor& Strip() { return *m_strip; }
    RoutingEditor& Routing() { return *m_routing; }
    TypedEntry& Entry() { return *m_typedEntry; }
    LinkSync& Sync() { return *m_sync; }

private:
    EditorContext m_context;
    // The sync routines the channel editors share.
    std::unique_ptr<LinkSync> m_sync;
    // Owned here in the order ShowUnitImage visits them; the typed pointers below look into it.
    std::vector<std::unique_ptr<Editor>> m_editors;
    std::vector<std::function<void()>> m_imageViews;
    PresetBarView* m_presetBar = nullptr;
    CurveOverlays* m_overlays = nullptr;
    ParametricEditor* m_parametric = nullptr;
    GraphicEqEditor* m_graphicEq = nullptr;
    CrossoverEditor* m_crossover = nullptr;
    CurveDragEditor* m_drag = nullptr;
    LinkGroupEditor* m_linkGroups = nullptr;
    ChannelNameEditor* m_names = nullptr;
    DelayEditor* m_delay = nullptr;
    DynamicsEditor* m_dynamics = nullptr;
    ChannelStripEditor* m_strip = nullptr;
    RoutingEditor* m_routing = nullptr;
    TypedEntry* m_typedEntry = nullptr;
};
