#pragma once

#include "dialogs/DialogHost.h"

#include <string>
#include <vector>

#include <QWidget>

class DialogWindow;
class QCloseEvent;

// Stands in for the main window: records what the dialogs ask of it and, when given the quit
// confirmation, closes the way the main window does (show the confirmation, refuse the close
// until the quit flag is 1).
class FakeDialogHost : public QWidget, public DialogHost {
public:
    struct Call {
        std::string name;
        int arg;
        bool dialogVisible; // whether the watched dialog was on screen at the call
        bool operator==(const Call&) const = default;
    };

    QString GetLangText(QStringView key) const override;
    void StartFactoryDefault() override;
    void ResetPeqBands(int ch) override;
    void ResetGeqBands(int target) override;
    void SetQuitFlag(std::uint8_t value) override;
    void CloseMainWindow() override;

    void SetLanguage(const QString& language) { m_language = language; }
    // The dialog whose visibility each recorded call notes.
    void Watch(const QWidget* dialog) { m_watched = dialog; }
    // The quit confirmation that closing this window shows.
    void SetExitDialog(DialogWindow* dialog) { m_exitDialog = dialog; }

    const std::vector<Call>& Calls() const { return m_calls; }
    std::uint8_t QuitFlag() const { return m_quitFlag; }
    int CloseRequests() const { return m_closeRequests; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Record(const char* name, int arg);

    QString m_language = QStringLiteral("English");
    std::vector<Call> m_calls;
    const QWidget* m_watched = nullptr;
    DialogWindow* m_exitDialog = nullptr;
    std::uint8_t m_quitFlag = 0;
    int m_closeRequests = 0;
};
