/*
 * Puts the current language's texts on the window. ApplyLanguage walks the binding list in its
 * order and, for each binding kind, finds the menu item or form control by name and gives it the
 * text of the binding's key or its alternative key. SelectLanguageByTag stores the chosen
 * language, moves the mark in the language menu, sets the code page for names and then calls
 * ApplyLanguage.
 */
#include "controls/Controls.h"
#include "controls/FindControl.h"
#include "lang/LanguageTables.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "shell/LanguageBindings.h"
#include "shell/window/ControlText.h"
#include "shell/window/TfmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>

void TfmMain::ApplyLanguage() {
    for (const LanguageBinding& b : LanguageBindingList()) {
        switch (b.kind) {
        case BindingKind::MenuText:
        case BindingKind::MenuTextByOnline: {
            QAction* item = MenuItem(b.name);
            if (item == nullptr) {
                return; // a missing item ends the run; the items after it keep their texts
            }
            // Online-dependent items show the key's text while a processor is online and the
            // alternative key's text while offline; plain menu items always take the key.
            const bool first = b.kind == BindingKind::MenuText || IsOnline();
            item->setText(GetLangText(first ? b.key : b.altKey));
            break;
        }
        case BindingKind::Caption:
        case BindingKind::CaptionByOnline:
        case BindingKind::CaptionByDown: {
            QWidget* control = FindControl<QWidget>(m_formRoot, b.name);
            if (control == nullptr) {
                return;
            }
            // Plain captions take the key and the online kind follows the online state. The down
            // kind takes the key only while the control is a bitmap button that is down, so any
            // other widget gets the alternative text.
            bool first = true;
            if (b.kind == BindingKind::CaptionByOnline) {
                first = IsOnline();
            } else if (b.kind == BindingKind::CaptionByDown) {
                auto* button = qobject_cast<BitmapButton*>(control);
                first = button != nullptr && button->IsDown();
            }
            SetControlCaption(control, GetLangText(first ? b.key : b.altKey));
            break;
        }
        case BindingKind::BandTable:
            // The band tables take their type and bypass texts once they exist as controls of
            // their own; until then only their presence is checked.
            if (FindControl<QWidget>(m_formRoot, b.name) == nullptr) {
                return;
            }
            break;
        case BindingKind::GateTitle:
        case BindingKind::CompTitle:
        case BindingKind::LimitTitle: {
            QWidget* control = FindControl<QWidget>(m_formRoot, b.name);
            if (control == nullptr) {
                return;
            }
            // Each title carries the channel its page currently shows; for example, the compressor
            // title uses m_compChannel.
            const int channel = b.kind == BindingKind::GateTitle   ? m_gateChannel
                                : b.kind == BindingKind::CompTitle ? m_compChannel
                                                                   : m_limitChannel;
            SetControlCaption(control, PageTitleText(b.kind, channel, GetLangText(b.key)));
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
    // The language is stored before the marked check below, so choosing the marked item again
    // still leaves it stored.
    m_language = QString::fromLatin1(entry->language.data(), static_cast<qsizetype>(entry->language.size()));
    QAction* item =
        MenuItem(QString::fromLatin1(entry->itemName.data(), static_cast<qsizetype>(entry->itemName.size())));
    if (item == nullptr || item->property("NarvoMarked").toBool()) {
        return; // the marked language again: nothing changes, nothing is repainted
    }
    // Only the chosen entry's item ends up marked and checked; items missing from the menu are
    // passed over.
    for (const LanguageMenuItem& other : LanguageMenuItems) {
        if (QAction* a = MenuItem(
                QString::fromLatin1(other.itemName.data(), static_cast<qsizetype>(other.itemName.size())))) {
            a->setProperty("NarvoMarked", &other == entry);
            a->setChecked(&other == entry);
        }
    }
    // Names travel to and from the processor in the code page of the interface's language.
    SetAnsiCodePage(m_language == LanguageChineseGB ? "GBK" : "WINDOWS-1252");
    // Reached only when the marked item changed, after the marks and the code page are set.
    ApplyLanguage();
    // The table is repainted only if the form has it.
    if (auto* table = FindControl<QWidget>(m_formRoot, u"peqPeqInA")) {
        table->update();
    }
}
