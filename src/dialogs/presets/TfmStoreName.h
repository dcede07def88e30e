#pragma once

#include "dialogs/presets/PressStamp.h"
#include "model/UnitHost.h"
#include "windowbase/DialogWindow.h"

#include <optional>

#include <QString>

class PresetDialogHost;
class QLabel;
class QLineEdit;
class QMouseEvent;
class QPushButton;
class TfmRecallPreset;
class TfmStorePreset;

// fmStoreName: the preset name box that both lists open beside themselves. In store mode the name
// can be edited and OK stores under it; in recall mode it is only shown and OK recalls. Controls:
// lTitle (the preset key and " : "), edName (14 characters), lblPresetName, btnOK, bnCancel. OK
// refuses a name of more than the field's 14 bytes (double-byte characters) and says so.
class TfmStoreName : public DialogWindow {
    Q_OBJECT

public:
    TfmStoreName(PresetDialogHost& host, TfmStorePreset& storeList, TfmRecallPreset& recallList,
                 QWidget* parent = nullptr);

    // The name in the box, without its trailing blanks and carriage returns. The box keeps the
    // bytes: OK with the text left as shown stores exactly them.
    void SetName(const PresetNameBytes& name);
    // Decodes the kept bytes again in the current code page, unless the text was edited.
    void ShowNameAgain();
    // Store mode: the store-list row 0 to 19; recall mode: the preset 0 (F00) to 20.
    void SetPresetIndex(int index) { m_presetIndex = index; }
    void SetStoreMode(bool storeMode);
    void SetKeyLabel(const QString& text);
    int PresetIndex() const { return m_presetIndex; }
    bool StoreMode() const { return m_storeMode; }
    // Makes the box the active window with the keyboard where it opened with it: in the name, all
    // of it selected, in store mode; on OK, with its focus mark, in recall mode.
    void TakeKeyboardAsOpened();
    // True from the box's filling or showing until the user does something of their own: a key or a
    // mouse button pressed in the box, or a mouse button pressed in the list beside it. Until then
    // the keyboard belongs where the box opened with it (see event()).
    bool Untouched() const { return m_untouched; }
    // The press of the click that put the name in (on a row of the list); none when the keyboard
    // chose the row. Set after SetName, which forgets it.
    void SetOpeningClick(std::optional<PressStamp> press) { m_openingClick = press; }
    // A mouse button pressed in the list beside the box. The rest of the click that opened the box
    // changes nothing; any other press is the user turning to the list, which keeps the keyboard
    // from then on, until the user turns back to the box. True for such a press.
    bool TurnsToList(const QMouseEvent& press);

    void btnOKClick();
    void bnCancelClick();

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyMode();
    // The press is the second of a double click whose first opened the box (see event()).
    bool IsRestOfOpeningClick(const QMouseEvent& press) const;
    // The user did something of their own: the box is theirs, and no later press is the rest of the
    // opening click.
    void UserActed();

    PresetDialogHost& m_host;
    TfmStorePreset& m_storeList;
    TfmRecallPreset& m_recallList;
    int m_presetIndex = 0;
    bool m_storeMode = true;
    bool m_untouched = true;
    std::optional<PressStamp> m_openingClick;
    bool m_swallowingClick = false; // a press taken as the rest of the opening click, until released
    PresetNameBytes m_stored{};
    QString m_shown;
    QLabel* m_lblPresetName = nullptr;
    QLabel* m_lTitle = nullptr;
    QLineEdit* m_edName = nullptr;
    QLabel* m_lbRefused = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
