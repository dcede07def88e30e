#pragma once

#include <QString>
#include <QStringView>

class LCmd;

// What the test signal dialog needs of the main window.
class TestSignalHost {
public:
    virtual ~TestSignalHost() = default;

    virtual QString GetLangText(QStringView key) const = 0;
    // True while the window moves controls to show an image: choices made then are not sent.
    virtual bool IsUiUpdating() const = 0;
    virtual int GetDeviceId() const = 0;
    virtual void SendCmd(const LCmd& command, bool append) = 0;

protected:
    TestSignalHost() = default;
    TestSignalHost(const TestSignalHost&) = default;
    TestSignalHost& operator=(const TestSignalHost&) = default;
};
