#pragma once

#include "windowbase/DialogWindow.h"

#include <optional>
#include <string>

#include <QString>

class ChannelNameHost;
class QLabel;
class QLineEdit;
class QPushButton;

// fmChannelName: renames one channel. The routing page's name labels set the channel and the
// name, then show it. Controls: lbChannel, edName (8 characters), lbChannelName, btnOK, bnCancel.
// OK refuses a name of more than the field's 8 bytes (double-byte characters) and says so.
class TfmChannelName : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmChannelName(ChannelNameHost& host, QWidget* parent = nullptr);

    // Stores the channel (a ChannelIndex), shows "InA :" ... "Out6 :" beside the box and puts the
    // channel's stored name into the box, decoded in the current code page.
    void SetChannel(int ch);
    int Channel() const { return m_channel; }

    // OK: the stored name left as shown closes the window and sends nothing. An edited text the
    // code page cannot keep is refused with a message and the window stays. Otherwise the text
    // becomes the name's 8 bytes, the box shows them, the window closes, then the channel is
    // renamed unless those are the bytes it has.
    void btnOKClick();
    void bnCancelClick();

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;

private:
    ChannelNameHost& m_host;
    int m_channel = 0;
    std::optional<std::string> m_stored; // the channel's name bytes when SetChannel read them
    QString m_shown;                     // what the box showed for them
    QLabel* m_lbChannel = nullptr;
    QLabel* m_lbChannelName = nullptr;
    QLineEdit* m_edName = nullptr;
    QLabel* m_lbRefused = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
