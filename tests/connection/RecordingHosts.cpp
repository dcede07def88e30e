/*
 * Records what the conversation asks of the fake hosts. Texts come from the built-in English
 * table, and every stored device id also leaves a label. Meter writes are refused for names listed
 * in missingMeters. Information runs the test's hook, and connect results set the scan outcome.
 */
#include "RecordingHosts.h"

#include "lang/LanguageTables.h"

#include <algorithm>

QString RecordingStateHost::GetLangText(QStringView key) const {
    return LanguageTables::Builtin().GetLangText(key, LanguageEnglish);
}

void RecordingStateHost::StoreDeviceId(int id) {
    deviceId = id;
    // Each id adds a label, so storing 3 appends "ID : 3".
    deviceIdLabels.append(QStringLiteral("ID : %1").arg(id));
}

bool RecordingMeterHost::SetMeterPosition(std::string_view name, int position) {
    const std::string key(name);
    // A refused name is neither stored nor counted as a write.
    if (std::find(missingMeters.begin(), missingMeters.end(), key) != missingMeters.end()) {
        return false;
    }
    meters[key] = position;
    meterWrites.push_back(key);
    return true;
}

void RecordingWindowsHost::ShowInformation(const QString& text) {
    information.append(text);
    if (onShowInformation) {
        onShowInformation();
    }
}

void RecordingConnectWindow::ConnectResult(int result) {
    connectResults.push_back(result);
    scanResult = result;
}

void RecordingConnectWindow::EnterLinkBroken() {
    ++linkBrokenCount;
    // A broken link clears the scan result, so ScanSucceeded then reports false.
    scanResult = 0;
}

void RecordingConnectWindow::HideConnectWindow() {
    ++connectWindowHides;
    connectVisible = false;
}
