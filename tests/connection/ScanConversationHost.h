#pragma once

#include "connection/windows/ConnectWindowPart.h"

#include <functional>
#include <vector>

#include <QStringList>

class ConnectScan;

// The connect window as the conversation sees it during a connect scan: its part goes to a
// ConnectScan, and it counts as visible until the scan closes it (or the conversation hides it).
class ScanConversationHost final : public ConnectWindowPart {
public:
    void SetScan(ConnectScan* scan) { m_scan = scan; }

    void ConnectResult(int result) override;
    bool ScanSucceeded() const override;
    void EnterLinkBroken() override;
    void SetScanPosition(int position) override { scanPositions.push_back(position); }
    void SetScanText(const QString& text) override { scanTexts.append(text); }
    bool IsConnectWindowVisible() const override { return connectVisible; }
    void HideConnectWindow() override;
    void ShowConnectWindowModal() override { ++connectWindowShows; }
    void StartConnectScan() override;

    // Runs as each result comes, before the scan hears of it.
    std::function<void(int)> onConnectResult;
    std::vector<int> connectResults;
    int linkBrokenCount = 0;
    std::vector<int> scanPositions;
    QStringList scanTexts;
    bool connectVisible = true;
    int connectWindowHides = 0;
    int connectWindowShows = 0;

private:
    ConnectScan* m_scan = nullptr;
};
