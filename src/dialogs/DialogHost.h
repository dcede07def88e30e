#pragma once

#include <cstdint>

#include <QString>
#include <QStringView>

// What the dialogs need of the main window. The main window implements it; the dialogs know
// nothing else of it, so they can be built and tested without it.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The user-interface text of `key` in the current language.
    virtual QString GetLangText(QStringView key) const = 0;
    // Starts the processor's factory reset.
    virtual void StartFactoryDefault() = 0;
    // Resets the parametric equaliser bands of channel `ch` (a ChannelIndex, 0 to 7).
    virtual void ResetPeqBands(int ch) = 0;
    // Resets a graphic equaliser: 8 that of InA, 9 that of InB.
    virtual void ResetGeqBands(int target) = 0;
    // Stores the quit confirmation's verdict, which the main window's close handler reads.
    virtual void SetQuitFlag(std::uint8_t value) = 0;
    // Asks the main window to close (its close handler decides by the quit flag).
    virtual void CloseMainWindow() = 0;

protected:
    DialogHost() = default;
    DialogHost(const DialogHost&) = default;
    DialogHost& operator=(const DialogHost&) = default;
};
