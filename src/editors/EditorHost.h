#pragma once

#include <QString>
#include <QStringView>

class LCmd;

// What the editors need of the rest of the program: the link state, the road of a command to the
// processor, and the texts of the current language. The main window provides it; tests use a few
// lines of fake.
class EditorHost {
public:
    virtual ~EditorHost() = default;

    // True from the processor's hello reply until the link closes.
    virtual bool IsLinkUp() const = 0;
    // The address byte of every command (DeviceId, 1 to 254).
    virtual int GetDeviceId() const = 0;
    // Frames the command and hands it to the open link; nothing happens without one.
    virtual void SendCmd(const LCmd& command, bool append) = 0;
    // The processor's next acknowledge re-reads the whole image (after a channel copy or a change
    // of the link groups on the processor).
    virtual void RereadOnNextAck() = 0;
    // Stops the level-meter poll until the re-read has ended.
    virtual void StopLevelPoll() = 0;
    // PresetNumber: 0 the factory preset F00, 1 to 20 the user presets U01 to U20.
    virtual int GetPresetNumber() const = 0;
    // The page in front (CurrentPage, 0 to 14).
    virtual int GetCurrentPage() const = 0;
    // The user-interface text of `key` in the current language.
    virtual QString GetLangText(QStringView key) const = 0;
    // Asks the user to confirm an equaliser reset (0..7 a channel's parametric equaliser, 8 and 9
    // the graphic equaliser of InA and InB); a confirmed reset comes back as ResetPeqBands or
    // ResetGeqBands.
    virtual void ConfirmEqReset(int target) = 0;

protected:
    EditorHost() = default;
    EditorHost(const EditorHost&) = default;
    EditorHost& operator=(const EditorHost&) = default;
};
