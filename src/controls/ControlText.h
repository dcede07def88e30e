#pragma once

class QObject;
class QString;

// Puts `text` on a control that carries a caption (our buttons, labels and group boxes, or plain
// Qt labels and buttons). False when the control has no caption.
bool SetControlCaption(QObject* control, const QString& text);
// The caption SetControlCaption sets; empty for a control of another kind.
QString ControlCaption(const QObject& control);
