#pragma once

#include "dialogs/presets/PressStamp.h"
#include "model/UnitHost.h"
#include "windowbase/DialogWindow.h"

#include <optional>
#include <string>

#include <QString>

class PresetDialogHost;
class QLabel;
class QMouseEvent;
class QPushButton;
class QTableWidget;
class TfmStoreName;

// A list of the processor's presets, shown modally by the main window: a click on a row, or Enter
// on the row chosen with the keys, opens the name box for that preset over the list, which stays
// usable beside it. The rows are kept as the processor's bytes; the grid `vledPresetName` only shows them
// (its title row counts as grid row 0).
class PresetListDialog : public DialogWindow {
    Q_OBJECT

public:
    // The name box both lists open; set once after all three windows exist.
    void SetNameBox(TfmStoreName* nameBox) { m_nameBox = nameBox; }

    int RowCount() const { return m_rows; }
    // Replaces the 14 name bytes of one row; every other byte stays. A row outside the list is
    // ignored.
    void SetPresetName(int row, const PresetNameBytes& name);
    PresetNameBytes GetPresetName(int row) const;
    // Decodes every row's bytes again in the current code page (also done on every showing).
    void ShowNames();
    // The whole list as the processor's bytes, 27 per row.
    const std::string& ListText() const { return m_text; }

    // A row of the grid was chosen (grid row 1 is list row 0).
    void vledPresetNameSelectCell(int gridRow);
    // Closes the list; an open name box stays open.
    void bnCancelClick();

protected:
    // store: the store list (user presets U01 to U20); otherwise the recall list (F00 first).
    PresetListDialog(PresetDialogHost& host, bool store, QWidget* parent);
    void ApplyTexts() override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A mouse button pressed on `widget` of the list, or on the list's own ground.
    void PressedOn(const QWidget& widget, const QMouseEvent& press);
    int PresetOfRow(int row) const { return m_store ? row + 1 : row; }
    void ShowRow(int row);

    PresetDialogHost& m_host;
    const bool m_store;
    const int m_rows;
    std::string m_text;
    TfmStoreName* m_nameBox = nullptr;
    // The last press on the rows, and, while the click it began chooses a row, that press (none
    // when a key chose the row).
    std::optional<PressStamp> m_lastPress;
    std::optional<PressStamp> m_choosingClick;
    QLabel* m_lPresetSelect = nullptr;
    QTableWidget* m_grid = nullptr;
    QPushButton* m_cancel = nullptr;
};
