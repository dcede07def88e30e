#pragma once

#include "windowbase/DialogWindow.h"

class ChannelNameHost;
class QLabel;
class QLineEdit;
class QPushButton;

// fmChannelName: renames one channel. The routing page's name labels set the channel and the
// name, then show it. Controls: lbChannel, edName (8 characters), lbChannelName, btnOK, bnCancel.
class TfmChannelName : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmChannelName(ChannelNameHost& host, QWidget* parent = nullptr);

    // Stores the channel (a ChannelIndex) and shows "InA :" ... "Out6 :" beside the box.
    void SetChannel(int ch);
    // The name in the box, without its trailing blanks and carriage returns.
    void SetName(const QString& name);
    int Channel() const { return m_channel; }

    // OK: the text becomes the name's 8 bytes, the box shows them, the window closes, then the
    // channel is renamed.
    void btnOKClick();
    void bnCancelClick();

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChannelNameHost& m_host;
    int m_channel = 0;
    QLabel* m_lbChannel = nullptr;
    QLabel* m_lbChannelName = nullptr;
    QLineEdit* m_edName = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
