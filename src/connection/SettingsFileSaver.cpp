#include "connection/SettingsFileSaver.h"

#include "connection/ConversationWindowsHost.h"
#include "model/FileDevice.h"
#include "model/PresetFiles.h"
#include "model/SettingsFiles.h"
#include "windowbase/LangTextSource.h"

#include <cerrno>
#include <system_error>

SettingsFileSaver::SettingsFileSaver(PresetCommandsHost& host, const LangTextSource& texts,
                                     ConversationWindowsHost& window, FileDevice& files)
    : m_host(host), m_texts(texts), m_window(window), m_files(files) {}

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
        m_window.ShowInformation(FailureText(m_texts, result));
        return false;
    }
    return true;
}

namespace {

// The system's reasons a save meets most, in the interface's language; any other in the system's
// own words.
QString ReasonText(const LangTextSource& texts, int error) {
    const struct {
        int error;
        const char16_t* key;
    } known[] = {
        {ENOSPC, u"SID_ERR_NO_SPACE"},
        {EDQUOT, u"SID_ERR_QUOTA"},
        {EACCES, u"SID_ERR_ACCESS"},
        {EPERM, u"SID_ERR_NOT_PERMITTED"},
        {EROFS, u"SID_ERR_READ_ONLY_FS"},
        {ENOENT, u"SID_ERR_NO_ENTRY"},
        {ENAMETOOLONG, u"SID_ERR_NAME_TOO_LONG"},
        {EIO, u"SID_ERR_IO"},
    };
    for (const auto& k : known) {
        if (k.error == error) {
            return texts.GetLangText(QStringView(k.key));
        }
    }
    return QString::fromStdString(std::system_category().message(error));
}

} // namespace

QString SettingsFileSaver::FailureText(const LangTextSource& texts, const SaveResult& result) {
    // The name the user chose, whatever it leads to.
    const QString path = QString::fromStdString(result.path);
    switch (result.status) {
    case SaveStatus::ReadOnly:
        // Not an error of the system: the file was made read-only on purpose and stays so.
        return texts.GetLangText(u"SID_SAVE_READ_ONLY").arg(path);
    case SaveStatus::NotAFile:
        // A pipe, device, socket or folder: writing there would replace it, so it was left alone.
        return texts.GetLangText(u"SID_SAVE_NOT_A_FILE").arg(path);
    case SaveStatus::NotOnDisk:
        return texts.GetLangText(u"SID_SAVE_NOT_ON_DISK").arg(path);
    case SaveStatus::DanglingLink:
        return texts.GetLangText(u"SID_SAVE_DANGLING_LINK").arg(path);
    default:
        break;
    }
    // Both put in at once: a name may hold "%2" itself.
    const QString text =
        result.error != 0 ? texts.GetLangText(u"SID_SAVE_FAILED").arg(path, ReasonText(texts, result.error))
                          : texts.GetLangText(u"SID_SAVE_ERROR").arg(path);
    if (result.status == SaveStatus::CreateFailed) {
        // The content is only ever written to a new file beside the target; without one the
        // target is not touched.
        const std::string& target = result.target.empty() ? result.path : result.target;
        const size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "."
                                   : slash == 0               ? "/"
                                                              : target.substr(0, slash);
        return text + QLatin1Char('\n') +
               texts.GetLangText(u"SID_SAVE_NO_NEW_FILE").arg(QString::fromStdString(folder));
    }
    return text;
}

QString SettingsFileSaver::FileMessage(const QString& text, const std::string& path) {
    return text + QLatin1Char('\n') + QString::fromStdString(path);
}
