/*
 * Builds the link grid at fixed pixel positions, one block per side, and keeps it in step with the
 * host's per-channel link masks. Buttons are found again by object name through GridButton. A
 * button's row comes from its group box's LinkRow property and its column from its Tag. Clicks run
 * RowClick, which enables or disables the later rows' buttons in that row's column, and
 * SetLinkMask drives the same clicks from a mask. bnSetClick turns the grid into captions, copies
 * and masks for the host, and bnExitClick restores the grid from the model.
 */
#include "dialogs/channels/TfmLinkSel.h"

#include "controls/BitmapButton.h"
#include "controls/FindControl.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "dialogs/channels/ChannelLabels.h"
#include "dialogs/channels/LinkSelectionHost.h"
#include "model/Channels.h"
#include "windowbase/EnterKey.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPushButton>

namespace {

// A 62-pixel column step holds a 56-wide button. A 34-pixel row step holds a 32-high group box,
// with the 24-high button (32-24)/2 = 4 pixels from its top.
constexpr int kColumnWidth = 62;
constexpr int kRowHeight = 34;
constexpr int kGridLeft = 14;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 24;

int FirstOfSide(int ch) {
    return IsInput(ch) ? 0 : kInputCount;
}
int EndOfSide(int ch) {
    return IsInput(ch) ? kInputCount : kChannelCount;
}

// "rzb" + row letter or digit + "LinkIn"/"LinkOut" + column letter or digit.
QString ButtonName(int row, int column) {
    return QStringLiteral("rzb") + ChannelTailText(row) +
           (IsInput(row) ? QStringLiteral("LinkIn") : QStringLiteral("LinkOut")) + ChannelTailText(column);
}

} // namespace

TfmLinkSel::TfmLinkSel(LinkSelectionHost& host, QWidget* parent) : DialogWindow(parent), m_host(host) {
    setObjectName(QStringLiteral("fmLinkSel"));
    setWindowTitle(QStringLiteral("Link Selection"));
    BuildSide(0, kInputCount, 8);
    // Each side is a 20-pixel header band plus one row step per channel. The output block starts
    // 14 pixels below the input block, and the buttons start 12 pixels below the output block.
    const int outputTop = 8 + 20 + kInputCount * kRowHeight + 14;
    BuildSide(kInputCount, kChannelCount, outputTop);
    const int bottom = outputTop + 20 + kOutputCount * kRowHeight + 12;

    m_set = new QPushButton(QStringLiteral("Set"), this);
    m_set->setObjectName(QStringLiteral("bnSet"));
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setObjectName(QStringLiteral("bnExit"));
    // The width fits kOutputCount columns plus the group box's extra 8 and a 14-pixel margin on
    // each side. Set and Exit are 100 wide and sit 10 pixels either side of the middle.
    const int width = 2 * kGridLeft + kOutputCount * kColumnWidth + 8;
    m_set->setGeometry(width / 2 - 110, bottom, 100, 28);
    m_exit->setGeometry(width / 2 + 10, bottom, 100, 28);
    setFixedSize(width, bottom + 28 + 12);
    m_set->setAutoDefault(false);
    m_exit->setAutoDefault(false);
    connect(m_set, &QPushButton::clicked, this, &TfmLinkSel::bnSetClick);
    connect(m_exit, &QPushButton::clicked, this, &TfmLinkSel::bnExitClick);
    // Enter applies the grid, as Set does: also on a button of the grid, which would press itself.
    ClickOnEnter(*this, *m_set);
    // These loops match BuildSide's (columns from the side's first up to the row), so every button
    // it made gets Tab focus, the arrow-key filter and Enter for Set.
    for (int row = 0; row < kChannelCount; ++row) {
        for (int column = FirstOfSide(row); column <= row; ++column) {
            if (BitmapButton* button = GridButton(row, column)) {
                button->SetKeyboardReachable(true);
                button->installEventFilter(this);
                ClickOnEnter(*button, *m_set);
            }
        }
    }
}

void TfmLinkSel::BuildSide(int first, int last, int top) {
    const int boxWidth = kOutputCount * kColumnWidth + 8;
    for (int column = first; column < last; ++column) {
        auto* header = new Label(ChannelSuffixText(column), this);
        header->setObjectName(QStringLiteral("lbLinkHead") + ChannelSuffixText(column));
        header->setAlignment(Qt::AlignCenter);
        header->setGeometry(kGridLeft + 4 + (column - first) * kColumnWidth, top, kButtonWidth, 18);
    }
    for (int row = first; row < last; ++row) {
        auto* box = new GroupBox(this);
        box->setObjectName(QStringLiteral("rzgLinkSel") + ChannelSuffixText(row));
        box->setGeometry(kGridLeft, top + 20 + (row - first) * kRowHeight, boxWidth, kRowHeight - 2);
        box->setProperty("LinkRow", row);
        for (int column = first; column <= row; ++column) {
            auto* button = new BitmapButton(box);
            button->setObjectName(ButtonName(row, column));
            // Every button in a row shows the row's own name. Its Tag is the column's offset on
            // its side, so the InA and Out1 columns are both Tag 0.
            button->SetCaption(ChannelSuffixText(row));
            button->SetTag(column - first);
            button->SetGroupIndex(1);
            button->setGeometry(4 + (column - first) * kColumnWidth, (kRowHeight - 2 - kButtonHeight) / 2,
                                kButtonWidth, kButtonHeight);
            button->SetDown(column == row);
            // The first row of a side has only its own button and no rule to run.
            if (row != first) {
                button->SetOnClick([this, row](BitmapButton& sender) { RowClick(sender, row); });
            }
        }
    }
}

bool TfmLinkSel::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<BitmapButton*>(watched);
    if (button == nullptr || event->type() != QEvent::KeyPress) {
        return DialogWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // A button's row is its group box's channel; its Tag is the column on its side.
        const int row =
            button->parentWidget() != nullptr ? button->parentWidget()->property("LinkRow").toInt() : -1;
        // The column is rebuilt from the Tag. A button with no parent gives row -1, which
        // Neighbour refuses, and the key is swallowed either way, so at the grid's edge the focus
        // stays where it is.
        if (BitmapButton* next = Neighbour(row, FirstOfSide(row) + button->GetTag(), key->key())) {
            next->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    default:
        return DialogWindow::eventFilter(watched, event);
    }
}

BitmapButton* TfmLinkSel::Neighbour(int row, int column, int key) const {
    if (!IsChannel(row)) {
        return nullptr;
    }
    const auto enabled = [this](int r, int c) {
        BitmapButton* b = GridButton(r, c);
        return b != nullptr && b->isEnabled() ? b : nullptr;
    };
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Along the row, past disabled buttons.
        const int step = key == Qt::Key_Left ? -1 : 1;
        for (int c = column + step; c >= FirstOfSide(row) && c <= row; c += step) {
            if (BitmapButton* b = enabled(row, c)) {
                return b;
            }
        }
        return nullptr;
    }
    // Up and down the rows of both sides: the same column where the row has it, else the row's
    // last button, or the nearest enabled one before it.
    const int step = key == Qt::Key_Up ? -1 : 1;
    for (int r = row + step; IsChannel(r); r += step) {
        // The column offset is kept but clamped to the new row's last button, and the search falls
        // back towards the side's first column. For example, Up from Out3's own button (offset 2)
        // tries Out2 at min(2, 1) = 1, which is Out2's own button. A row with nothing enabled is
        // passed over, and a side's edge leads on into the other side's rows.
        const int place = std::min(column - FirstOfSide(row), r - FirstOfSide(r));
        for (int c = FirstOfSide(r) + place; c >= FirstOfSide(r); --c) {
            if (BitmapButton* b = enabled(r, c)) {
                return b;
            }
        }
    }
    return nullptr;
}

BitmapButton* TfmLinkSel::GridButton(int row, int column) const {
    if (!IsChannel(row) || !IsChannel(column) || IsInput(row) != IsInput(column)) {
        return nullptr;
    }
    return FindControl<BitmapButton>(const_cast<TfmLinkSel*>(this), ButtonName(row, column));
}

void TfmLinkSel::RowClick(BitmapButton& sender, int row) {
    m_gridChanged = 1;
    const int first = FirstOfSide(row);
    // leads is true only for the row's own diagonal. Only the later rows' buttons in this row's
    // column are touched: a leader lets them be chosen again, a follower disables them.
    const bool leads = sender.GetTag() == row - first;
    for (int later = row + 1; later < EndOfSide(row); ++later) {
        BitmapButton* button = GridButton(later, row);
        if (button == nullptr) {
            return;
        }
        if (leads) {
            button->setEnabled(true);
            continue;
        }
        // This row now follows an earlier channel, so no row may follow it: a row that did is
        // made the first of a group of its own.
        const bool wasDown = button->IsDown();
        button->setEnabled(false);
        // For example, if Out3 followed Out2 and Out2 now joins Out1, Out3's Out2 button is found
        // down and disabled. Out3's own button is then pressed and clicked, so Out3 leads a group
        // of its own.
        if (wasDown) {
            BitmapButton* own = GridButton(later, later);
            if (own == nullptr) {
                return;
            }
            own->SetDown(true);
            own->Click();
        }
    }
}

// Bit i of mask is row first + i, and rows before ch are skipped because ch's column has no button
// there. For example, ch Out1 with mask 0b101 presses and clicks Out1's own button and Out3's Out1
// button, and leaves Out2 alone.
void TfmLinkSel::SetLinkMask(int ch, int mask) {
    if (!IsChannel(ch)) {
        return;
    }
    const int first = FirstOfSide(ch);
    for (int row = ch; row < EndOfSide(ch); ++row) {
        if (((mask >> (row - first)) & 1) == 0) {
            continue;
        }
        BitmapButton* button = GridButton(row, ch);
        if (button == nullptr) {
            return;
        }
        button->SetDown(true);
        button->Click();
    }
}

void TfmLinkSel::UpdateChannelStates() {
    for (int ch = 0; ch < kChannelCount; ++ch) {
        BitmapButton* own = GridButton(ch, ch);
        if (own == nullptr) {
            return;
        }
        const bool leads = own->IsDown();
        m_host.SetOverlayButtonsVisible(ch, leads);
        if (leads) {
            m_host.SetLinkCaption(ch, ch);
        }
    }
}

void TfmLinkSel::UpdateLinkCaptions() {
    for (int column = 0; column < kChannelCount; ++column) {
        for (int row = column; row < EndOfSide(column); ++row) {
            BitmapButton* button = GridButton(row, column);
            if (button == nullptr) {
                return;
            }
            if (button->IsDown()) {
                m_host.SetLinkCaption(column, row);
            }
        }
    }
}

void TfmLinkSel::bnSetClick() {
    bool changed = false;
    // Column by column, inputs first: a channel that leaves its own group to follow an earlier
    // column is copied and captioned with that column, before its own mask is cleared.
    for (int column = 0; column < kChannelCount; ++column) {
        const int first = FirstOfSide(column);
        const int stored = m_host.GetChannelLinkMask(column);
        int mask = 0;
        for (int row = column; row < EndOfSide(column); ++row) {
            BitmapButton* button = GridButton(row, column);
            if (button == nullptr) {
                return;
            }
            if (!button->IsDown()) {
                continue;
            }
            const int bit = 1 << (row - first);
            mask |= bit;
            // A bit in the grid but not in the stored mask is a row newly in this column's group,
            // and it is captioned and copied before the mask is written. For example, stored 0b001
            // with Out3 now down under Out1 gives one Out1-to-Out3 copy, then SetLinkGroup(Out1,
            // 0b101).
            if ((stored & bit) == 0) {
                m_host.SetLinkCaption(column, row);
                m_host.CopyChannelSettings(column, row, false);
                changed = true;
            }
        }
        if (mask != stored) {
            m_host.SetLinkGroup(column, mask);
            changed = true;
        }
    }
    // Cleared bits reach the host only through SetLinkGroup. The window closes accepted whether or
    // not anything changed.
    if (changed) {
        m_host.ReloadAfterLink();
        UpdateChannelStates();
        m_host.ShowGainPage();
    }
    done(QDialog::Accepted);
}

void TfmLinkSel::bnExitClick() {
    // With no row click since ApplyTexts, the grid still matches the model. Otherwise each
    // column's stored mask is pressed back, inputs first, and rows with clear bits are not
    // pressed.
    if (m_gridChanged == 1) {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            SetLinkMask(ch, m_host.GetChannelLinkMask(ch));
        }
    }
    done(QDialog::Rejected);
}

void TfmLinkSel::ApplyTexts() {
    setWindowTitle(m_host.GetLangText(u"SID_LINK_TITLE"));
    m_set->setText(m_host.GetLangText(u"SID_SET"));
    m_exit->setText(m_host.GetLangText(u"SID_EXIT"));
    // Clicks made before this call no longer count as edits when bnExitClick checks.
    m_gridChanged = 0;
}
