#pragma once

#include "model/UnitHost.h"
#include "windowbase/DialogWindow.h"

#include <optional>

#include <QPoint>
#include <QString>

class PresetDialogHost;
class QLabel;
class QLineEdit;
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
    // True from the box's filling or showing until the user presses a key or a mouse button in it.
    // Until then the keyboard belongs where the box opened with it (see event()).
    bool Untouched() const { return m_untouched; }
    // Where on the screen the click was that put the name in (a row of the list); none when the
    // keyboard chose the row. Set after SetName, which forgets it.
    void SetOpeningClick(std::optional<QPoint> at) { m_openingClick = at; }

    void btnOKClick();
    void bnCancelClick();

protected:
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyMode();
    bool IsRestOfOpeningClick(QPoint at) const;

    PresetDialogHost& m_host;
    TfmStorePreset& m_storeList;
    TfmRecallPreset& m_recallList;
    int m_presetIndex = 0;
    bool m_storeMode = true;
    bool m_untouched = true;
    std::optional<QPoint> m_openingClick;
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
