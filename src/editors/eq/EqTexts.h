#pragma once

#include <QString>

class EditorContext;
class QWidget;

// Texts and drawing steps the three equaliser editors share.

// The value text of a frequency slider: "%4.2f" kHz from 1000 Hz up, else "%4.1f" Hz, with the
// leading blank the sliders' own handlers write below 1000 Hz (the image view writes none).
QString FreqBoxText(double hz, bool leadingBlank);
// The text of an EqGainCode position: "+%3.1f" from 0 dB up, else "%4.1f", then `unit`.
QString EqGainText(int position, const QString& unit);

// The bypass text overlay of a curve panel: "BYPASS" when on, none when off. Nothing for a widget
// that is not a curve panel.
void DrawBypassText(QWidget* panel, bool on);

// The curves of channel ch (0..7) computed again from what the controls and the model hold: the
// parametric part from the band table's rows, the high-pass and low-pass parts from the model;
// each draws the channel total. Nothing without the channel's plot or table.
void DrawPeqCurve(EditorContext& context, int ch);
void DrawHighPassCurve(EditorContext& context, int ch);
void DrawLowPassCurve(EditorContext& context, int ch);
// The graphic-equaliser curve of input 0 or 1 from the model, copied to the screen.
void DrawGeqCurve(EditorContext& context, int input);
