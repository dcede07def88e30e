#include "connection/PresetFileCommands.h"

#include "connection/ConversationHosts.h"
#include "connection/ExchangeHost.h"
#include "connection/PresetCommandsHost.h"
#include "connection/ProgressDisplay.h"
#include "connection/RangeNotice.h"
#include "model/LCmd.h"
#include "model/LUnitControl.h"
#include "model/PresetFiles.h"
#include "model/SettingsFiles.h"

#include <QtGlobal>

PresetFileCommands::PresetFileCommands(ExchangeHost& conversation, LUnitControl& model,
                                       PresetCommandsHost& host, FileDevice& files)
    : m_conversation(conversation), m_state(conversation.Hosts().state),
      m_windows(conversation.Hosts().windows), m_model(model), m_host(host), m_files(files),
      m_saver(host, m_state, m_windows, files) {}

void PresetFileCommands::SavePresetFile() {
    // The content is taken before the dialog opens: it is the setting the user asked to save.
    const std::vector<uint8_t> content = BuildPresetFile(m_model);
    m_saver.Save(SettingsFileKind::Preset, content);
}

void PresetFileCommands::OpenPresetFile() {
    const std::optional<std::string> path = m_host.ChooseOpenFile(SettingsFileKind::Preset);
    if (!path) {
        return;
    }
    m_host.ResetPeqViews();
    const PresetFileRead file = ReadPresetFile(m_files, *path);
    if (file.status != PresetFileStatus::Ok) {
        m_windows.ShowInformation(
            SettingsFileSaver::FileMessage(m_state.GetLangText(u"SID_INFO_ERROR_FILE"), *path));
        return;
    }
    if (!file.mended.empty()) {
        // Told before anything is sent, so the message does not stand in the way of the load's
        // progress window.
        for (const ImageRangeFault& fault : file.mended) {
            qWarning("Preset file %s: brought into range: %s", path->c_str(), fault.Describe().c_str());
        }
        m_windows.ShowInformation(RangeNotice::PresetFileText(m_state, file.mended));
    }
    const bool linked = m_conversation.IsLinkUp();
    if (linked) {
        m_conversation.BeginFileLoad();
    }
    m_model.LoadImageAndSend(file.body);

    m_host.SetUiUpdating(1);
    m_state.ShowUnitImage();
    m_host.SetUiUpdating(0);

    // A level reply ends the load: the answer to a level request queued behind every command of
    // the file comes once the processor has taken them all.
    m_conversation.SetCloseOnLevelReply(ExchangeHost::kCloseOnLevelReply);
    if (!linked || !m_conversation.IsLinkUp()) {
        return;
    }
    // Every answer of the processor moves the bar on, so a slow processor is seen to be working.
    m_conversation.FileCommandsSent();
    if (!m_conversation.IsLevelPollRunning()) {
        // Without the poll no level request would ever come, and the progress window would
        // stay open for good: ask for the levels once, behind the file.
        m_conversation.SendCmd(CM_MCS_CMD(static_cast<uint8_t>(m_state.GetDeviceId()), cmd::kLevels), true);
    }
    ProgressDisplay(m_conversation, m_windows).ShowModalLater();
    m_conversation.ArmChainWatchdog();
}

void PresetFileCommands::OpenCommand() {
    m_host.SetUiUpdating(1);
    OpenPresetFile();
    m_host.SetUiUpdating(0);
    m_host.RepaintChannelPanels();
}
