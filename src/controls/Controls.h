#pragma once

// The editor's own control set. Conventions shared by every control:
// - Name and tag: objectName is the control's name in the window ("isGainInA", "rzbMuteOut3");
//   every control also carries an integer Tag (GetTag/SetTag), usually the channel it serves.
//   FindControl<T>(window, name) finds a control by name (case ignored) and kind.
// - Handlers are std::function members set with SetOnChange, SetOnChanging, SetOnClick,
//   SetOnKeyDown, SetOnExit, SetOnTimer, SetOnMouseDown/Move/Up. Each receives the sender as its
//   first argument, typed as the control's class, so one handler can serve a whole family of
//   controls (built in loops) and read the channel from the sender's Tag. Handlers run
//   synchronously, inside the call that caused them, and may re-enter the control.
// - What runs a handler is part of each control's contract (see its header): moves from code run
//   the change handlers of Slider and UpDown, but not of Selector; Down, Active and SetItemIndex
//   from code run nothing; Click() from code runs only the click handler.
// - Our properties use Get/Set/Is names (GetPosition, SetDown, IsActive, GetCaption...); Qt's own
//   remain for the rest: setEnabled, setVisible, setToolTip (the hint), move, resize.

#include "controls/BitmapButton.h"
#include "controls/FindControl.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/LampButton.h"
#include "controls/OneShotTimer.h"
#include "controls/Panel.h"
#include "controls/PushButton.h"
#include "controls/RadioButton.h"
#include "controls/Selector.h"
#include "controls/Slider.h"
#include "controls/TransferChart.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
