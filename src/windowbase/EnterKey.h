#pragma once

class QAbstractButton;
class QWidget;

// The Enter key (the main one or the keypad's) as a dialog's confirm: the one filter of every
// dialog where Enter means Set or OK.
//
// Once `watched` (a dialog, one box of it, or a control) watches for it, an Enter pressed in it
// clicks `button`: in a dialog or a box, an Enter that the control with the keyboard did not keep
// for itself (a box passes it on, an open list keeps it); in a control, before the control sees the
// key (a flat button of a grid, which would press itself). When the keyboard is on another push
// button, Enter presses that one instead, as on any desktop. A held key's repeats click nothing.
void ClickOnEnter(QWidget& watched, QAbstractButton& button);
