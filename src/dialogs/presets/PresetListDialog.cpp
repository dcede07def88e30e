#include "dialogs/presets/PresetListDialog.h"

#include "dialogs/CodePageText.h"
#include "dialogs/presets/PresetDialogHost.h"
#include "dialogs/presets/PresetListText.h"
#include "dialogs/presets/TfmStoreName.h"
#include "model/LUnitControl.h"
#include "windowbase/EnterKey.h"

#include <algorithm>
#include <string_view>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWindow>

PresetListDialog::PresetListDialog(PresetDialogHost& host, bool store, QWidget* parent)
    : DialogWindow(parent), m_host(host), m_store(store),
      m_rows(store ? LUnitControl::kPresetCount : LUnitControl::kPresetCount + 1) {
    for (int row = 0; row < m_rows; ++row) {
        m_text += preset_list::MakeRow(PresetOfRow(row), preset_list::DefaultName());
    }

    m_lPresetSelect = new QLabel(this);
    m_lPresetSelect->setObjectName(QStringLiteral("lPresetSelect"));
    m_grid = new QTableWidget(m_rows, 2, this);
    m_grid->setObjectName(QStringLiteral("vledPresetName"));
    m_grid->verticalHeader()->hide();
    // Compact rows, so all 21 fit without scrolling.
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the list for its button, as in every other dialog; the arrow keys choose the row.
    // Walking the grid cell by cell would only move between the two columns of one selected row.
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 90);
    m_grid->setMinimumSize(300, 22 * 12);
    for (int row = 0; row < m_rows; ++row) {
        m_grid->setItem(row, 0, new QTableWidgetItem);
        m_grid->setItem(row, 1, new QTableWidgetItem);
        ShowRow(row);
    }
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int /*column*/) {
        m_choosingClick = m_lastPress;
        vledPresetNameSelectCell(row + 1);
        m_choosingClick.reset();
    });

    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("bnCancel"));
    // Not the list's default: Enter on a row opens its name box, and Enter with no row chosen
    // cancels nothing. Enter on the button itself presses it, as Space does.
    m_cancel->setAutoDefault(false);
    ClickOnEnter(*m_cancel, *m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &PresetListDialog::bnCancelClick);

    auto* column = new QVBoxLayout(this);
    column->addWidget(m_lPresetSelect);
    column->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    column->addLayout(buttons);
    resize(340, 580);
    // Every press in the list passes here first (see PressedOn()), and the grid's keys.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void PresetListDialog::SetPresetName(int row, const PresetNameBytes& name) {
    if (row < 0 || row >= m_rows) {
        return;
    }
    const size_t at = static_cast<size_t>(row) * preset_list::kRowBytes + preset_list::kNameOffset;
    std::copy(name.begin(), name.end(), m_text.begin() + static_cast<std::ptrdiff_t>(at));
    ShowRow(row);
}

PresetNameBytes PresetListDialog::GetPresetName(int row) const {
    PresetNameBytes name;
    name.fill(' ');
    if (row < 0 || row >= m_rows) {
        return name;
    }
    const size_t at = static_cast<size_t>(row) * preset_list::kRowBytes + preset_list::kNameOffset;
    std::copy_n(m_text.begin() + static_cast<std::ptrdiff_t>(at), name.size(), name.begin());
    return name;
}

void PresetListDialog::ShowRow(int row) {
    // The grid shows the part before "=" and the part after it, as text of the code page.
    const std::string_view line = std::string_view(m_text).substr(
        static_cast<size_t>(row) * preset_list::kRowBytes, preset_list::kRowBytes);
    const size_t keyEnd = preset_list::kKeyOffset + preset_list::kKeyBytes;
    const size_t nameEnd = preset_list::kNameOffset + preset_list::kNameBytes;
    m_grid->item(row, 0)->setText(CodePageBytesToText(line.substr(0, keyEnd)));
    m_grid->item(row, 1)->setText(CodePageBytesToText(line.substr(keyEnd + 1, nameEnd - keyEnd - 1)));
}

void PresetListDialog::ShowNames() {
    for (int row = 0; row < m_rows; ++row) {
        ShowRow(row);
    }
}

void PresetListDialog::vledPresetNameSelectCell(int gridRow) {
    const int row = gridRow - 1;
    if (m_nameBox == nullptr || row < 0 || row >= m_rows) {
        return;
    }
    m_nameBox->SetName(GetPresetName(row));
    m_nameBox->SetPresetIndex(row);
    m_nameBox->SetKeyLabel(preset_list::PresetKey(PresetOfRow(row)) + QStringLiteral(" : "));
    m_nameBox->SetStoreMode(m_store);
    m_nameBox->SetOpeningClick(m_choosingClick);
    // The list stays modal. The name box belongs to it, which makes it usable beside the list and
    // has the window manager keep it above the list (a window transient for it); the list stays
    // usable too: another row chosen there fills the open box anew.
    if (m_nameBox->parentWidget() != this) {
        m_nameBox->setParent(this, m_nameBox->windowFlags());
    }
    m_nameBox->ShowBeside();
    // A box already on screen was only brought to the front, and the new name went in unselected.
    m_nameBox->TakeKeyboardAsOpened();
}

bool PresetListDialog::event(QEvent* event) {
    // Made active while the user has done nothing in the box or here since it opened - the window
    // manager's answer to the rest of a double click on a row, however late - the list hands the
    // keyboard back to the box (TfmStoreName::event).
    if (event->type() == QEvent::WindowActivate && m_nameBox != nullptr && m_nameBox->isVisible() &&
        m_nameBox->parentWidget() == this && m_nameBox->Untouched()) {
        m_nameBox->TakeKeyboardAsOpened();
    }
    // A press on the list's own ground, outside its controls.
    if (event->type() == QEvent::MouseButtonPress) {
        PressedOn(*this, *static_cast<QMouseEvent*>(event));
    }
    return DialogWindow::event(event);
}

void PresetListDialog::PressedOn(const QWidget& widget, const QMouseEvent& press) {
    // Each press is taken once, where it landed: a control that lets it pass (a label) hands it on
    // to the control beneath, which sees it again with the first control under it.
    if (widget.childAt(press.position().toPoint()) != nullptr) {
        return;
    }
    if (m_nameBox == nullptr || !m_nameBox->isVisible() || m_nameBox->parentWidget() != this ||
        !m_nameBox->TurnsToList(press)) {
        return;
    }
    // The user's own press: the list takes the keyboard, whichever window the window manager made
    // active around it. Asked of the window itself, which asks even while Qt still counts the list
    // as active: an activation of the box asked for just before may not have arrived yet.
    if (QWindow* window = windowHandle()) {
        window->requestActivate();
    }
}

void PresetListDialog::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    // The arrow keys choose a row at once.
    m_grid->setFocus();
}

bool PresetListDialog::eventFilter(QObject* watched, QEvent* event) {
    // A double click is no press of its own: its press came first and was taken as it was.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto& press = *static_cast<QMouseEvent*>(event);
        // Kept before the grid takes the press and, on the release, says which row was clicked.
        if (watched == m_grid->viewport()) {
            m_lastPress.emplace(press);
        }
        PressedOn(*static_cast<QWidget*>(watched), press);
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the row chosen with the keys is the keyboard's click on it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            vledPresetNameSelectCell(m_grid->currentRow() + 1);
            return true;
        }
    }
    return DialogWindow::eventFilter(watched, event);
}

void PresetListDialog::bnCancelClick() {
    done(QDialog::Rejected);
}

void PresetListDialog::ApplyTexts() {
    ShowNames();
    const QString caption = m_host.GetLangText(m_store ? u"SID_SAVE_PRESET" : u"SID_RECALL_PRESET");
    setWindowTitle(caption);
    m_lPresetSelect->setText(caption);
    m_cancel->setText(m_host.GetLangText(u"SID_CANCEL"));
    m_grid->setHorizontalHeaderLabels(
        {m_host.GetLangText(u"SID_PST_NUM"), m_host.GetLangText(u"SID_PST_NAME")});
}
