#pragma once

#include "controls/FindControl.h"
#include "plot/Plot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include <QString>
#include <QStringView>

class EditorHost;
class LUnitControl;
class OneShotTimer;
class QWidget;

// What a change handler leaves for the deferred curve redraw: one set of fields serves the three
// redraw timers, and the values stored last win.
struct PendingCurveEdit {
    int32_t kind = 0; // tmEqCurve: 0 frequency, 1 Q, 2 gain; tmHpLpCurve: 1 high-pass, 0 low-pass
    int32_t channel = 0;
    double gain = 0.0; // dB
    float q = 0.0f;    // the QIndex for a parametric Q edit
    float freq = 0.0f; // Hz
    int32_t bypass = 0;
    int32_t peqType = 0;
    int32_t band = 0;
    int32_t slope = 0; // CrossoverSlope
};

// The state every editor shares: the parameter model, the form whose named controls they drive,
// the UiUpdating flag, the twelve curve calculators, the changed-curve marks, the drag state and
// the deferred redraw timers. One exists per main window; the editors hold a reference to it.
class EditorContext {
public:
    EditorContext(QWidget& form, EditorHost& host);
    ~EditorContext();
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    QWidget& Form() const { return m_form; }
    EditorHost& Host() const { return m_host; }

    // The model comes after the context (the model needs the window as its host first).
    void SetModel(LUnitControl* model) { m_model = model; }
    bool HasModel() const { return m_model != nullptr; }
    LUnitControl& Model() const { return *m_model; }

    // The control named `name` of kind T on the form, or null: handlers end where one is missing.
    template <class T> T* Find(QStringView name) const {
        if (m_lookupRecorder) {
            m_lookupRecorder(name, T::staticMetaObject);
        }
        return FindControl<T>(&m_form, name);
    }
    template <class T> T* Find(const QString& name) const { return Find<T>(QStringView(name)); }

    // Told every name Find looks up and the kind asked for (the test that the form holds every
    // control the editors look up collects them so); none by default.
    using LookupRecorder = std::function<void(QStringView name, const QMetaObject& kind)>;
    void SetLookupRecorder(LookupRecorder recorder) { m_lookupRecorder = std::move(recorder); }

    // UiUpdating: while set, the change handlers do nothing and the model's setters send nothing.
    // The guards nest: SetUiUpdating(true) opens one, SetUiUpdating(false) closes the one opened
    // last (none open: nothing), and UiUpdating stays set until every open guard is closed.
    bool IsUiUpdating() const { return m_uiUpdatingDepth > 0; }
    void SetUiUpdating(bool on) {
        if (on) {
            ++m_uiUpdatingDepth;
        } else if (m_uiUpdatingDepth > 0) {
            --m_uiUpdatingDepth;
        }
    }

    // Starting: set while the main window shows its first image.
    bool IsStarting() const { return m_starting; }
    void SetStarting(bool on) { m_starting = on; }

    // The curve calculators by PanelNumber, each drawing on its named curve panel (or on none when
    // the form has no panel of that name). Null outside 0..11 and before CreatePlots.
    void CreatePlots();
    Plot* Plots(int panel) const {
        return panel >= 0 && panel < Plot::kPanelCount ? m_plots[static_cast<size_t>(panel)].get() : nullptr;
    }
    // PanelNumber of InA's graphic-equaliser panel; InB's is the next.
    static constexpr int kFirstGeqPanel = 10;
    // The curve panel widget of PanelNumber `panel`, or null.
    QWidget* PanelWidget(int panel) const;

    // OverlayDirtyMask by PanelNumber 0..9: bit k set when channel k's curve changed since that
    // panel last drew it.
    std::array<int, 10>& OverlayDirtyMask() { return m_overlayDirtyMask; }
    const std::array<int, 10>& OverlayDirtyMask() const { return m_overlayDirtyMask; }

    // DragHandle: -1 none, 0..30 a parametric band, 31 the high-pass, 32 and above the low-pass.
    int dragHandle = -1;
    int lastDragHandle = -1;
    // The panel whose section parameters a graphic-equaliser edit shows.
    int pendingGeqPanel = 0;
    // The channels shown on the gate, compressor and limiter pages.
    int gateChannel = 0;
    int compChannel = 2;
    int limitChannel = 2;

    PendingCurveEdit pending;
    OneShotTimer& EqCurveTimer() const { return *m_tmEqCurve; }
    OneShotTimer& HpLpCurveTimer() const { return *m_tmHpLpCurve; }
    OneShotTimer& MouseEqCurveTimer() const { return *m_tmMouseEqCurve; }

private:
    QWidget& m_form;
    EditorHost& m_host;
    LUnitControl* m_model = nullptr;
    int m_uiUpdatingDepth = 0; // the UiUpdating guards open
    bool m_starting = false;
    std::array<std::unique_ptr<Plot>, Plot::kPanelCount> m_plots;
    std::array<int, 10> m_overlayDirtyMask{};
    OneShotTimer* m_tmEqCurve = nullptr;
    OneShotTimer* m_tmHpLpCurve = nullptr;
    OneShotTimer* m_tmMouseEqCurve = nullptr;
    LookupRecorder m_lookupRecorder;
};

// Opens a UiUpdating guard for a scope and closes it on every way out, as the handlers that move
// controls themselves must. A guard already open stays open after it.
class UiUpdatingScope {
public:
    explicit UiUpdatingScope(EditorContext& context) : m_context(context) { m_context.SetUiUpdating(true); }
    ~UiUpdatingScope() { m_context.SetUiUpdating(false); }
    UiUpdatingScope(const UiUpdatingScope&) = delete;
    UiUpdatingScope& operator=(const UiUpdatingScope&) = delete;

private:
    EditorContext& m_context;
};
