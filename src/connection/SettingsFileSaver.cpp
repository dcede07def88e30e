#include "connection/SettingsFileSaver.h"

#include "connection/ConversationWindowsHost.h"
#include "model/FileDevice.h"
#include "model/PresetFiles.h"
#include "model/SettingsFiles.h"

#include <system_error>

SettingsFileSaver::SettingsFileSaver(PresetCommandsHost& host, ConversationWindowsHost& window,
                                     FileDevice& files)
    : m_host(host), m_window(window), m_files(files) {}

bool SettingsFileSaver::Save(SettingsFileKind kind, std::span<const uint8_t> bytes) {
    const std::optional<std::string> chosen = m_host.ChooseSaveFile(kind);
    if (!chosen || chosen->empty()) {
        return false;
    }
    const std::string_view extension =
        kind == SettingsFileKind::Preset ? PresetFileExtension : UnitFileExtension;
    const SaveTarget target = ResolveSaveTarget(m_files, *chosen, extension);
    // The dialog asked about the name chosen in it, not about the one written.
    if (target.needsConfirmation && !m_host.ConfirmOverwrite(target.path)) {
        return false;
    }
    const SaveResult result = SaveFileSafely(m_files, target.path, bytes);
    if (!result.Ok()) {
        m_window.ShowInformation(FailureText(result));
        return false;
    }
    return true;
}

QString SettingsFileSaver::FailureText(const SaveResult& result) {
    // Through a link, both the name the user gave and what it leads to are named.
    const bool throughLink = !result.named.empty() && result.named != result.path;
    QString text = QStringLiteral("SAVE ERROR: ");
    if (throughLink) {
        text += QString::fromStdString(result.named) + QStringLiteral(" -> ");
    }
    text += QString::fromStdString(result.path);
    if (result.status == SaveStatus::ReadOnly) {
        // Not an error of the system: the file was made read-only on purpose and stays so.
        return text + QStringLiteral(" is read-only");
    }
    if (result.status == SaveStatus::NotAFile) {
        // A pipe, device, socket or folder: writing there would replace it, so it was left alone.
        return text + QStringLiteral(" is not a regular file");
    }
    if (result.error != 0) {
        text += QStringLiteral(": ") + QString::fromStdString(std::system_category().message(result.error));
    }
    return text;
}

QString SettingsFileSaver::FileMessage(const QString& text, const std::string& path) {
    return text + QLatin1Char('\n') + QString::fromStdString(path);
}
