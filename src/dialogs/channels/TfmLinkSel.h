#pragma once

#include "windowbase/DialogWindow.h"

class BitmapButton;
class LinkSelectionHost;
class QPushButton;

// fmLinkSel: the link groups of both sides as a grid. Row r has one button per column at or
// before r (rzbBLinkInA: row InB, column InA; rzb3LinkOut1: row Out3, column Out1), in a group box
// of its own (rzgLinkSelInB, rzgLinkSelOut3) where exactly one is down: the diagonal makes the
// row's channel the first of a group, an earlier column makes it a member of that column's group.
// The grid outlives the window's showings and is the rest of the program's picture of the groups.
// By keys: Tab reaches every button of the grid, the arrow keys move across it, Space presses the
// button with the focus, Enter applies the grid (Set).
class TfmLinkSel : public DialogWindow {
    Q_OBJECT

public:
    explicit TfmLinkSel(LinkSelectionHost& host, QWidget* parent = nullptr);

    // Presses and clicks, in ch's column, the button of every row from ch's own to the side's last
    // whose bit is set in mask (bits of ch's side); rows with a clear bit stay as they are.
    void SetLinkMask(int ch, int mask);
    // Every channel's overlay buttons shown when it leads its group, hidden when it follows; a
    // leader's page button gets its own caption.
    void UpdateChannelStates();
    // The page-button caption of every row that is down, for the column it is down in.
    void UpdateLinkCaptions();

    // Set: applies the grid column by column and closes.
    void bnSetClick();
    // Exit: puts the model's groups back on the grid when it was changed, and closes.
    void bnExitClick();

    // 1 after any click on a row button since the window was last shown.
    int GridChanged() const { return m_gridChanged; }
    // The button of row `row` in column `column` (ChannelIndex values), or null.
    BitmapButton* GridButton(int row, int column) const;

protected:
    void ApplyTexts() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildSide(int first, int last, int top);
    // The row rule: the handler of a click on a row button.
    void RowClick(BitmapButton& sender, int row);
    // The enabled button an arrow key leads to from the one at row, column; null at the grid's edge.
    BitmapButton* Neighbour(int row, int column, int key) const;

    LinkSelectionHost& m_host;
    int m_gridChanged = 0;
    QPushButton* m_set = nullptr;
    QPushButton* m_exit = nullptr;
};
