/*
 * Implements the preset commands' host with Qt dialogs and calls on the main window. The file
 * choosers filter by kind, with *.unt for unit files and *.prs for presets. They open in the
 * folder FileFolders keeps for that kind and record the chosen path back there. A cancelled dialog
 * returns nullopt and records nothing. The remaining methods forward to TfmMain or set the named
 * labels on its form.
 */
#include "window/PresetCommandsAdapter.h"

#include "controls/ControlText.h"
#include "controls/FindControl.h"
#include "editors/set/EditorSet.h"
#include "model/Channels.h"
#include "platform/CodePage.h"
#include "window/TfmMain.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

std::optional<std::string> PresetCommandsAdapter::ChooseSaveFile(SettingsFileKind kind) {
    const bool unit = kind == SettingsFileKind::Unit;
    const QString filter = unit ? QStringLiteral("*.unt") : QStringLiteral("*.prs");
    // The preset dialog opens with an empty name; the unit dialog keeps the last one.
    QString start = m_fileFolders.StartFolder(kind);
    // Only the file name of the last unit file is joined to the start folder: with a last file of
    // "/a/x.unt" and a start folder of "/b", the dialog opens on "/b/x.unt".
    if (unit && !m_lastUnitFile.isEmpty()) {
        start = QDir(start).filePath(QFileInfo(m_lastUnitFile).fileName());
    }
    const QString chosen = QFileDialog::getSaveFileName(&m_main, QString(), start, filter);
    // An empty string is how the dialog reports Cancel, so neither the folder nor the last unit
    // file changes.
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    m_fileFolders.Remember(kind, chosen);
    if (unit) {
        m_lastUnitFile = chosen;
    }
    return chosen.toStdString();
}

std::optional<std::string> PresetCommandsAdapter::ChooseOpenFile(SettingsFileKind kind) {
    const QString filter = kind == SettingsFileKind::Unit ? QStringLiteral("*.unt") : QStringLiteral("*.prs");
    const QString chosen =
        QFileDialog::getOpenFileName(&m_main, QString(), m_fileFolders.StartFolder(kind), filter);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    m_fileFolders.Remember(kind, chosen);
    return chosen.toStdString();
}

bool PresetCommandsAdapter::ConfirmOverwrite(const std::string& path) {
    const QString text = QString::fromStdString(path) + QStringLiteral(" already exists. Replace it?");
    // No is the default button, so pressing Enter alone does not replace the file.
    return QMessageBox::question(&m_main, m_main.windowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void PresetCommandsAdapter::ResetPeqViews() {
    m_main.ResetPeqViews();
}

void PresetCommandsAdapter::SetUiUpdating(int flag) {
    m_main.SetUiUpdating(flag);
}

void PresetCommandsAdapter::RepaintChannelPanels() {
    // The loop stops at the first panel index with no widget, so it updates only the panels
    // numbered without a gap from 0.
    for (int p = 0; p < kChannelCount; ++p) {
        auto* panel = m_main.Editors().Context().PanelWidget(p);
        if (panel == nullptr) {
            break;
        }
        panel->update();
    }
}

void PresetCommandsAdapter::SetPresetLabels(const QString& number, const PresetNameBytes& name) {
    QWidget* form = &m_main.FormRoot();
    // Either label may be missing from the form, and each one is set only when found.
    if (auto* label = FindControl<QWidget>(form, u"lbPstNum")) {
        SetControlCaption(label, number);
    }
    if (auto* label = FindControl<QWidget>(form, u"lbPstName")) {
        // The raw name bytes are viewed as chars over their full array size and decoded through
        // the code page conversion.
        const std::u16string text =
            AnsiNameToWide(std::string_view(reinterpret_cast<const char*>(name.data()), name.size()));
        SetControlCaption(label, QString::fromStdU16String(text));
    }
}

void PresetCommandsAdapter::FocusMainWindow() {
    // activateWindow brings the window to the front first, and setFocus then gives the keyboard to
    // the main window itself.
    m_main.activateWindow();
    m_main.setFocus();
}
