/*
 * Switches the main window's texts between languages. ApplyLanguage first swaps the fixed
 * two-language captions, then sets each listed control's own text, then walks the binding table to
 * set menu items, captions, the band table and page titles from language keys. SelectLanguageByTag
 * is the entry from the language menu: it records the language, moves the check mark, picks the
 * code page, then reapplies texts and names. ShowNamesAgain redraws the stored names in the
 * editors and the preset dialogs.
 */
#include "controls/ControlText.h"
#include "controls/Controls.h"
#include "controls/FindControl.h"
#include "dialogs/presets/TfmRecallPreset.h"
#include "dialogs/presets/TfmStoreName.h"
#include "dialogs/presets/TfmStorePreset.h"
#include "editors/set/EditorSet.h"
#include "form/LanguageBindings.h"
#include "lang/LanguageTables.h"
#include "model/ValueCodes.h"
#include "plot/widgets/TMyPEQType8.h"
#include "window/MenuMnemonic.h"
#include "window/QtTexts.h"
#include "window/TfmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

void TfmMain::ApplyLanguage() {
    // Runs first, so any text the steps below set on the same control is the one that stays.
    ApplyOwnCaptions();
    for (const OwnText& own : OwnTextList()) {
        if (QWidget* control = FindControl<QWidget>(m_formRoot, own.name)) {
            SetControlCaption(control, own.TextIn(m_language));
        }
    }
    // With Chinese the mnemonic letter is placed after the caption; with any other language it is
    // marked inside Latin captions.
    const menumnemonic::LetterPlace letters = m_language == LanguageChineseGB
                                                  ? menumnemonic::LetterPlace::AfterCaption
                                                  : menumnemonic::LetterPlace::InLatinCaptions;
    for (const LanguageBinding& b : LanguageBindingList()) {
        switch (b.kind) {
        case BindingKind::MenuText:
        case BindingKind::MenuTextByOnline: {
            QAction* item = MenuItem(b.name);
            if (item == nullptr) {
                return; // a missing item ends the run; the items after it keep their texts
            }
            // MenuText always uses key. MenuTextByOnline uses key while online and altKey
            // otherwise.
            const bool first = b.kind == BindingKind::MenuText || IsOnline();
            menumnemonic::SetCaption(*item, GetLangText(first ? b.key : b.altKey), letters);
            break;
        }
        case BindingKind::Caption:
        case BindingKind::CaptionByOnline:
        case BindingKind::CaptionByDown: {
            QWidget* control = FindControl<QWidget>(m_formRoot, b.name);
            if (control == nullptr) {
                return;
            }
            bool first = true;
            // CaptionByDown picks key only for a BitmapButton that is down; any other control gets
            // altKey.
            if (b.kind == BindingKind::CaptionByOnline) {
                first = IsOnline();
            } else if (b.kind == BindingKind::CaptionByDown) {
                auto* button = qobject_cast<BitmapButton*>(control);
                first = button != nullptr && button->IsDown();
            }
            SetControlCaption(control, GetLangText(first ? b.key : b.altKey));
            break;
        }
        case BindingKind::BandTable: {
            auto* table = FindControl<TMyPEQType8>(m_formRoot, b.name);
            if (table == nullptr) {
                return;
            }
            // The table's texts are looked up by Latin-1 key through the same GetLangText as the
            // other bindings.
            ApplyBandTableTexts(*table, [this](std::string_view key) {
                return GetLangText(QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())));
            });
            break;
        }
        case BindingKind::GateTitle:
        case BindingKind::CompTitle:
        case BindingKind::LimitTitle: {
            QWidget* control = FindControl<QWidget>(m_formRoot, b.name);
            if (control == nullptr) {
                return;
            }
            // The title uses the channel currently chosen in the editor context for that page
            // kind.
            const EditorContext& editing = m_editors->Context();
            const int channel = b.kind == BindingKind::GateTitle   ? editing.gateChannel
                                : b.kind == BindingKind::CompTitle ? editing.compChannel
                                                                   : editing.limitChannel;
            SetControlCaption(control, PageTitleText(b.kind, channel, GetLangText(b.key)));
            break;
        }
        }
    }
}

void TfmMain::ApplyOwnCaptions() {
    if (m_formRoot == nullptr) {
        return;
    }
    const bool chinese = m_language == LanguageChineseGB;
    // Visits every named descendant of the form, not only the controls in the binding table.
    for (QWidget* control : m_formRoot->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty()) {
            continue;
        }
        for (const OwnCaption& own : OwnCaptionList()) {
            if (!name.startsWith(own.namePrefix)) {
                continue;
            }
            const QString shown = ControlCaption(*control);
            // A caption is swapped only while it still equals one of the pair's two texts, so a
            // caption set by other code is left alone. The first matching entry wins.
            if (shown == own.english || shown == own.chinese) {
                SetControlCaption(control, chinese ? own.chinese : own.english);
                break;
            }
        }
    }
}

void TfmMain::SelectLanguageByTag(int tag) {
    const LanguageMenuItem* entry = LanguageMenuItemForTag(tag);
    if (entry == nullptr) {
        return;
    }
    m_language = QString::fromLatin1(entry->language.data(), static_cast<qsizetype>(entry->language.size()));
    QAction* item =
        MenuItem(QString::fromLatin1(entry->itemName.data(), static_cast<qsizetype>(entry->itemName.size())));
    if (item == nullptr || item->property("NarvoMarked").toBool()) {
        return; // the marked language again: nothing changes, nothing is repainted
    }
    for (const LanguageMenuItem& other : LanguageMenuItems) {
        if (QAction* a = MenuItem(
                QString::fromLatin1(other.itemName.data(), static_cast<qsizetype>(other.itemName.size())))) {
            // NarvoMarked is the record that the check above reads. It and the check state are set
            // on every item found, so only the chosen item stays marked.
            a->setProperty("NarvoMarked", &other == entry);
            a->setChecked(&other == entry);
        }
    }
    // Names travel to and from the processor in the code page of the interface's language. They
    // are kept as bytes, so every view of them reads them again in the new code page.
    ChooseCodePage();
    FollowLanguageInQtTexts(m_language);
    ApplyLanguage();
    // Must come after ChooseCodePage, so the names are decoded in the new code page.
    ShowNamesAgain();
    // This table is only repainted here; update schedules a paint.
    if (auto* table = FindControl<QWidget>(m_formRoot, u"peqPeqInA")) {
        table->update();
    }
}

void TfmMain::ShowNamesAgain() {
    m_editors->ShowNames();
    // Both preset dialogs are handled through their PresetListDialog base, and either may be
    // absent.
    for (PresetListDialog* list : {static_cast<PresetListDialog*>(m_windows.fmStorePreset),
                                   static_cast<PresetListDialog*>(m_windows.fmRecallPreset)}) {
        if (list != nullptr) {
            list->ShowNames();
        }
    }
    if (m_windows.fmStoreName != nullptr) {
        m_windows.fmStoreName->ShowNameAgain();
    }
}
