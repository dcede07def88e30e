#include "form/MainForm.h"

#include "controls/Controls.h"
#include "form/ChannelPageBuilder.h"
#include "form/DelayPageBuilder.h"
#include "form/DynamicsPageBuilder.h"
#include "form/FormGeometry.h"
#include "form/FormLook.h"
#include "form/FormNames.h"
#include "form/FrameBuilder.h"
#include "form/GainPageBuilder.h"
#include "form/GatePageBuilder.h"
#include "form/GeqPageBuilder.h"
#include "form/RoutingPageBuilder.h"
#include "model/Channels.h"

#include <QPalette>
#include <QScrollArea>
#include <QWidget>

namespace {

void BuildPage(GroupBox& pageArea, int page) {
    GroupBox* curve = framebuilder::BuildCurveBox(pageArea, page);
    GroupBox* param = framebuilder::BuildParamBox(pageArea, page);
    switch (page) {
    case menupage::kComp:
        dynamicspage::BuildCompPage(*curve, *param);
        break;
    case menupage::kDelay:
        delaypage::BuildDelayPage(*curve, *param);
        break;
    case menupage::kGain:
        gainpage::BuildGainPage(*curve, *param);
        break;
    case menupage::kMatrix:
        routingpage::BuildRoutingPage(*curve, *param);
        break;
    case menupage::kGate:
        gatepage::BuildGatePage(*curve, *param);
        break;
    case menupage::kLimit:
        dynamicspage::BuildLimitPage(*curve, *param);
        break;
    case menupage::kGeq:
        geqpage::BuildGeqPage(*curve, *param);
        break;
    default:
        if (IsInput(page)) {
            channelpage::BuildInputChannelPage(*curve, *param, page);
        } else {
            channelpage::BuildOutputChannelPage(*curve, *param, page);
        }
        break;
    }
}

} // namespace

void BuildMainForm(QWidget* formRoot) {
    if (formRoot == nullptr) {
        return;
    }
    formlook::ApplyFormLook(*formRoot);
    formRoot->resize(formgeo::kFormWidth, formgeo::kFormHeight);
    framebuilder::BuildFunctionBar(*formRoot);
    GroupBox* pageArea = framebuilder::BuildPageArea(*formRoot);
    for (int page = 0; page < menupage::kCount; ++page) {
        BuildPage(*pageArea, page);
    }
    framebuilder::BuildPresetBar(*formRoot);

    // The gain page is the one shown at start.
    const QString gain = PageName(menupage::kGain);
    for (const QString& box : {QStringLiteral("rzgFft") + gain, QStringLiteral("rzgParam") + gain}) {
        if (auto* widget = pageArea->findChild<GroupBox*>(box, Qt::FindDirectChildrenOnly)) {
            widget->show();
            widget->raise();
        }
    }
    // Every control is built at its place of the design size, so the form needs no layout run here;
    // the window's first resize lays it out for the window's size.
}

QWidget* InstallMainForm(QScrollArea& scroller) {
    auto* form = new QWidget;
    BuildMainForm(form);
    scroller.setWidgetResizable(false);
    scroller.setFrameShape(QFrame::NoFrame);
    scroller.setWidget(form);
    // The viewport shows beside and below the form when the window is taller or wider than the
    // layout makes the form.
    scroller.viewport()->setBackgroundRole(QPalette::Window);
    QPalette palette = scroller.viewport()->palette();
    palette.setColor(QPalette::Window, form->palette().color(QPalette::Window));
    scroller.viewport()->setPalette(palette);
    scroller.viewport()->setAutoFillBackground(true);
    return form;
}
