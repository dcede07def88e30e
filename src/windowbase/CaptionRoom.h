#pragma once

class QMessageBox;
class QWidget;

// A window manager writes a window's caption in the frame's title bar, beside the frame's
// buttons, and cuts a caption that does not fit ("UnL… ting"). A small box (one short message)
// is narrower than its caption unless it makes room for it.

// The width a window needs for its caption in the title bar, the frame's buttons included.
int CaptionRoomWidth(const QWidget& window);

// Makes `box` at least as wide as its caption needs (call after its caption is set).
void MakeRoomForCaption(QMessageBox& box);
