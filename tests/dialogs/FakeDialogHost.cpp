/*
 * Records each host request, noting whether the watched dialog was visible at the time, and routes
 * CloseMainWindow through closeEvent.
 */
#include "FakeDialogHost.h"

#include "lang/LanguageTables.h"
#include "windowbase/DialogWindow.h"

#include <QCloseEvent>

QString FakeDialogHost::GetLangText(QStringView key) const {
    // Uses the current m_language, so SetLanguage affects the next text lookup.
    return LanguageTables::Builtin().GetLangText(key, m_language);
}

void FakeDialogHost::StartFactoryDefault() {
    Record("StartFactoryDefault", 0);
}

void FakeDialogHost::ResetPeqBands(int ch) {
    Record("ResetPeqBands", ch);
}

void FakeDialogHost::ResetGeqBands(int target) {
    Record("ResetGeqBands", target);
}

void FakeDialogHost::SetQuitFlag(std::uint8_t value) {
    Record("SetQuitFlag", value);
    m_quitFlag = value;
}

void FakeDialogHost::CloseMainWindow() {
    Record("CloseMainWindow", 0);
    close();
}

// Counts every close attempt and shows the exit dialog if one is set. With the quit flag at 0, the
// close is ignored and the window stays.
void FakeDialogHost::closeEvent(QCloseEvent* event) {
    ++m_closeRequests;
    if (m_exitDialog != nullptr) {
        m_exitDialog->Show();
    }
    if (m_quitFlag == 1) {
        event->accept();
    } else {
        event->ignore();
    }
}

void FakeDialogHost::Record(const char* name, int arg) {
    m_calls.push_back({name, arg, m_watched != nullptr && m_watched->isVisible()});
}
