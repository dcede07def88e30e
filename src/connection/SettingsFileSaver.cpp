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
    // The name the user chose, whatever it leads to.
    const QString text = QStringLiteral("SAVE ERROR: ") + QString::fromStdString(result.path);
    switch (result.status) {
    case SaveStatus::ReadOnly:
        // Not an error of the system: the file was made read-only on purpose and stays so.
        return text + QStringLiteral(" is read-only");
    case SaveStatus::NotAFile:
        // A pipe, device, socket or folder: writing there would replace it, so it was left alone.
        return text + QStringLiteral(" is not a regular file");
    case SaveStatus::NotOnDisk:
        return text + QStringLiteral(" is not a file on disk");
    case SaveStatus::DanglingLink:
        return text + QStringLiteral(" is a link to a file that does not exist");
    default:
        break;
    }
    QString reason;
    if (result.error != 0) {
        reason = QStringLiteral(": ") + QString::fromStdString(std::system_category().message(result.error));
    }
    if (result.status == SaveStatus::CreateFailed) {
        // The content is only ever written to a new file beside the target; without one the
        // target is not touched.
        const std::string& target = result.target.empty() ? result.path : result.target;
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : target.substr(0, slash);
        return text + reason + QStringLiteral("\nNo new file can be made in ") +
               QString::fromStdString(folder) + QStringLiteral(": nothing was written.");
    }
    return text + reason;
}

QString SettingsFileSaver::FileMessage(const QString& text, const std::string& path) {
    return text + QLatin1Char('\n') + QString::fromStdString(path);
}
