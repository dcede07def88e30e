#pragma once

#include "editors/Editor.h"

#include <QPoint>

class LMyFFTDrawHpLp6dB;
class ParametricEditor;
class QMouseEvent;
class TMyPEQType8;

// Dragging on the channel curve panels: a band marker moves its band in frequency and gain, a
// filter marker moves its corner frequency. Each step stores and sends at once; the curve follows
// through the one-shot redraw timers, so the steps of one pass of the event loop are drawn once.
class CurveDragEditor : public Editor {
public:
    CurveDragEditor(EditorContext& context, ParametricEditor& parametric);

    // The mouse handlers of the eight channel panels and the two gain overviews, and the band
    // redraw timer.
    void Attach() override;

    // Handle numbers: 0..30 a band, 31 the high-pass, 32 and above the low-pass.
    static constexpr int kHighPassHandle = 31;
    static constexpr int kLowPassHandle = 32;
    static constexpr int kLastHandle = 35;

    void fftDrawInAMouseDown(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& event);
    void fftDrawInAMouseMove(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& event);
    void fftDrawInAMouseUp(LMyFFTDrawHpLp6dB& panel, const QMouseEvent& event);
    void tmMouseEqCurveTimer();

private:
    void FilterStep(LMyFFTDrawHpLp6dB& panel, TMyPEQType8& table, int ch, bool highPass, float hz);
    void BandStep(TMyPEQType8& table, int ch, int band, float hz, double gainDb);

    ParametricEditor& m_parametric;
    // The last pointer position the move handler was given, shared by all panels.
    QPoint m_lastMove{0, 0};
};
