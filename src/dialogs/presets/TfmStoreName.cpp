#include "dialogs/presets/TfmStoreName.h"

#include "dialogs/CodePageText.h"
#include "dialogs/NameDialogLayout.h"
#include "dialogs/presets/PresetDialogHost.h"
#include "dialogs/presets/PresetListText.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "model/LUnitControl.h"
#include "windowbase/EnterKey.h"

#include <string_view>

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

TfmStoreName::TfmStoreName(PresetDialogHost& host, TfmStorePreset& storeList, TfmRecallPreset& recallList,
                           QWidget* parent)
    : DialogWindow(parent), m_host(host), m_storeList(storeList), m_recallList(recallList) {
    setObjectName(QStringLiteral("fmStoreName"));
    setWindowTitle(QStringLiteral("Preset Name"));

    m_lblPresetName = new QLabel(this);
    m_lblPresetName->setObjectName(QStringLiteral("lblPresetName"));
    m_lTitle = new QLabel(QStringLiteral("U01 : "), this);
    m_lTitle->setObjectName(QStringLiteral("lTitle"));
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(QStringLiteral("edName"));
    m_edName->setMaxLength(static_cast<int>(preset_list::kNameBytes));
    m_edName->setMinimumWidth(180);
    m_lbRefused = MakeNameRefusedLabel(this);
    connect(m_edName, &QLineEdit::textEdited, m_lbRefused, &QLabel::hide);

    const NameDialogButtons buttons =
        LayOutNameDialog(*this, m_lblPresetName, m_lTitle, m_edName, m_lbRefused);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    SetName(preset_list::DefaultName());
    connect(m_ok, &QPushButton::clicked, this, &TfmStoreName::btnOKClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfmStoreName::bnCancelClick);
    // Enter confirms, in the name and (a recall's box, whose name cannot be changed) on OK.
    ClickOnEnter(*this, *m_ok);
    // Every key and button the user presses in the box passes here first (see event()).
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
}

void TfmStoreName::SetName(const PresetNameBytes& name) {
    m_stored = name;
    m_shown = PresetNameToText(name);
    m_edName->setText(m_shown);
    m_lbRefused->hide();
    // A name put in afresh is the box opened anew, whether or not it was already on screen.
    m_untouched = true;
    m_openingClick.reset();
    m_swallowingClick = false;
}

void TfmStoreName::ShowNameAgain() {
    // Only a name still as shown follows the code page; the user's typing stays.
    if (m_edName->text() == m_shown) {
        m_shown = PresetNameToText(m_stored);
        m_edName->setText(m_shown);
        if (m_untouched && m_storeMode) {
            m_edName->selectAll(); // still to be typed over
        }
    }
}

void TfmStoreName::SetStoreMode(bool storeMode) {
    m_storeMode = storeMode;
    if (isVisible()) {
        ApplyMode();
    }
}

void TfmStoreName::SetKeyLabel(const QString& text) {
    m_lTitle->setText(text);
}

void TfmStoreName::btnOKClick() {
    // A name left as shown is stored with exactly its bytes; a typed one must fit the code page and
    // the field.
    const bool unchanged = m_edName->text() == m_shown;
    if (m_storeMode && !unchanged &&
        !CheckNameFitsField(
            *m_edName, *m_lbRefused,
            {m_host.GetLangText(u"SID_NAME_CHAR_REFUSED"), m_host.GetLangText(u"SID_NAME_TOO_LONG")},
            preset_list::kNameBytes)) {
        return; // the box stays open with what cannot be kept marked; nothing is stored
    }
    const PresetNameBytes name = unchanged ? m_stored : PresetNameFromText(m_edName->text());
    m_edName->setText(
        CodePageBytesToText(std::string_view(reinterpret_cast<const char*>(name.data()), name.size())));
    const bool linkUp = m_host.IsLinkUp();
    PresetListDialog& list = m_storeMode ? static_cast<PresetListDialog&>(m_storeList) : m_recallList;
    if (linkUp) {
        list.hide(); // the transfer's progress window follows
    }
    done(QDialog::Accepted);
    list.done(QDialog::Accepted);
    if (m_storeMode) {
        if (m_presetIndex < 0 || m_presetIndex >= LUnitControl::kPresetCount) {
            return;
        }
        m_host.StorePreset(m_presetIndex, name);
        // Without a processor nothing was stored, so the lists keep the names the processor has.
        if (linkUp) {
            m_recallList.SetPresetName(m_presetIndex + 1, name);
            m_storeList.SetPresetName(m_presetIndex, name);
        }
        return;
    }
    if (m_presetIndex >= 0 && m_presetIndex <= LUnitControl::kPresetCount) {
        m_host.RecallPreset(m_presetIndex);
    }
}

void TfmStoreName::bnCancelClick() {
    done(QDialog::Rejected);
}

void TfmStoreName::ApplyTexts() {
    ShowNameAgain();
    const QString caption = m_host.GetLangText(u"SID_PST_NAME");
    setWindowTitle(caption);
    m_lblPresetName->setText(caption);
    m_ok->setText(m_host.GetLangText(u"SID_EXIT_OK"));
    m_cancel->setText(m_host.GetLangText(u"SID_EXIT_CANCEL"));
}

void TfmStoreName::showEvent(QShowEvent* event) {
    DialogWindow::showEvent(event);
    // A new showing opens the box anew; one back from being minimised finds it as it was left.
    if (!event->spontaneous()) {
        m_untouched = true;
    }
    if (m_untouched) {
        ApplyMode();
    }
}

// The box opens on the first click of a double click on a row of its list, and what the window
// manager does with the rest of that double click is not ours to order. The second click may come
// as a click of its own on the row (which puts the name in again) or as a double click (which does
// nothing); where the box was put over the row, it lands in the box instead, in the name or on a
// button. The list may be made the active window before the box is, after it, or both, as late as a
// busy desktop makes it. So:
// - The rest of the opening click is told by what the display server stamped on the presses, never
//   by how late the editor gets to them: a press of the same button less than the double-click
//   interval after the opening one, within the double-click distance of its spot (PressStamp). In
//   the box it and its release are dropped: the user has not aimed at the box. In the list it
//   changes nothing.
// - Any other press is the user's own. In the box it acts as in any window (a click on OK presses
//   OK, the pointer still on the opening spot or not); in the list it gives the list the keyboard
//   (PresetListDialog), which stays there until the user turns back to the box.
// - Until the user does something of their own - a key or a press of theirs in the box, a press of
//   theirs in the list - the keyboard belongs where the box opened with it: each showing, each new
//   name from the list, each activation of the box and each activation of the list that opened it
//   puts it back there, so that a late activation finds the whole name selected, to be typed over.
//   From then on a cursor placed by a click stays where it was put, and the list keeps the
//   keyboard when it is made active.
bool TfmStoreName::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && m_untouched) {
        ApplyMode();
    }
    return DialogWindow::event(event);
}

bool TfmStoreName::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A double click's second press comes with its double click: both are dropped together.
        if (m_swallowingClick || IsRestOfOpeningClick(*static_cast<QMouseEvent*>(event))) {
            m_swallowingClick = true;
            return true;
        }
        UserActed();
        break;
    case QEvent::MouseMove:
        if (m_swallowingClick) {
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_swallowingClick) {
            m_swallowingClick = false;
            // A double click has one second press: a further one is the user's.
            m_openingClick.reset();
            // The press took the keyboard to what it landed on (a button), as a press does before
            // anyone sees it.
            ApplyMode();
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
        UserActed();
        break;
    default:
        break;
    }
    return DialogWindow::eventFilter(watched, event);
}

bool TfmStoreName::TurnsToList(const QMouseEvent& press) {
    if (IsRestOfOpeningClick(press)) {
        m_openingClick.reset(); // a double click has one second press
        return false;
    }
    UserActed();
    return true;
}

bool TfmStoreName::IsRestOfOpeningClick(const QMouseEvent& press) const {
    return m_openingClick && m_openingClick->IsDoubledBy(press);
}

void TfmStoreName::UserActed() {
    m_openingClick.reset();
    m_untouched = false;
}

void TfmStoreName::TakeKeyboardAsOpened() {
    ApplyMode();
    raise();
    activateWindow();
}

void TfmStoreName::ApplyMode() {
    // A recalled preset's name is only shown; a stored one is typed over.
    m_edName->setEnabled(m_storeMode);
    if (m_storeMode) {
        m_edName->setFocus();
        m_edName->selectAll();
    } else {
        // Enter or Space then recalls, as OK does. The keyboard is put there as Tab would put it,
        // and the window is marked as one where the keyboard moved: the style draws the focus mark
        // only then, and without it nothing would show where Enter goes until a key was pressed.
        m_ok->setFocus(Qt::TabFocusReason);
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
}
