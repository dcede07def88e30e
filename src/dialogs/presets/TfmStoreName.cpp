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

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
}

void TfmStoreName::SetName(const PresetNameBytes& name) {
    m_stored = name;
    m_shown = PresetNameToText(name);
    m_edName->setText(m_shown);
    m_lbRefused->hide();
}

void TfmStoreName::ShowNameAgain() {
    // Only a name still as shown follows the code page; the user's typing stays.
    if (m_edName->text() == m_shown) {
        m_shown = PresetNameToText(m_stored);
        m_edName->setText(m_shown);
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
    ApplyMode();
}

void TfmStoreName::TakeKeyboardAsOpened() {
    ApplyMode();
}

void TfmStoreName::ApplyMode() {
    // A recalled preset's name is only shown; a stored one is typed over.
    m_edName->setEnabled(m_storeMode);
    if (m_storeMode) {
        m_edName->setFocus();
        m_edName->selectAll();
    } else {
        // Enter or Space then recalls, as OK does.
        m_ok->setFocus();
    }
}
