/*
 * Records each call the connect scan makes on the link, with its text and time, and then runs the
 * test's onCall script so the script can answer as the conversation would. Attempts, Count and
 * TimeOf read that record back. RecordingScanView keeps what the scan last told the window and
 * turns each status and candidate into a string, so a test can compare whole sequences.
 */
#include "FakeScanLink.h"

#include <algorithm>

void FakeScanLink::Record(std::string what) {
    calls.push_back({what, Clock::now()});
    // The script is copied before it is called, so it may reassign or clear onCall while running
    // without destroying the callable in use.
    if (auto script = onCall) {
        script(what);
    }
}

void FakeScanLink::StartNetworkLink() {
    Record("StartNetworkLink");
}

void FakeScanLink::SetComPortName(const std::string& path) {
    // The port is stored before recording, so the script and a later ConnectSerial both see the
    // new path.
    port = path;
    Record("SetComPortName " + path);
}

void FakeScanLink::ConnectUsb() {
    Record("ConnectUsb");
}

void FakeScanLink::ConnectNet() {
    Record("ConnectNet");
}

void FakeScanLink::ConnectSerial() {
    Record("ConnectSerial " + port);
}

void FakeScanLink::Disconnect() {
    Record("Disconnect");
}

std::vector<std::string> FakeScanLink::Attempts() const {
    std::vector<std::string> out;
    for (const Call& c : calls) {
        if (c.what == "ConnectUsb") {
            out.push_back("Usb");
        } else if (c.what == "ConnectNet") {
            out.push_back("Net");
        } else if (c.what.starts_with("ConnectSerial ")) {
            // "ConnectSerial " is 14 characters long, so "ConnectSerial /dev/x" yields "/dev/x".
            out.push_back(c.what.substr(14));
        }
    }
    return out;
}

int FakeScanLink::Count(const std::string& what) const {
    // The whole text must match, so serial attempts are counted only with their port, as in
    // "ConnectSerial /dev/x".
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.what == what; }));
}

FakeScanLink::Clock::time_point FakeScanLink::TimeOf(const std::string& prefix, int n) const {
    for (const Call& c : calls) {
        // The decrement runs only for matching calls, because && stops at a mismatch: with n = 1
        // the second matching call's time is returned.
        if (c.what.starts_with(prefix) && n-- == 0) {
            return c.at;
        }
    }
    // With no such call, max() sorts after every real time, so an "earlier than" check on it
    // fails.
    return Clock::time_point::max();
}

void RecordingScanView::ShowStatus(ScanStatus s, const std::string& p) {
    status = s;
    statusPort = p;
    switch (s) {
    case ScanStatus::None:
        statuses.push_back("None");
        break;
    case ScanStatus::ScanUsb:
        statuses.push_back("Usb");
        break;
    case ScanStatus::ScanNet:
        statuses.push_back("Net");
        break;
    case ScanStatus::ScanSerial:
        statuses.push_back("Serial " + p);
        break;
    case ScanStatus::NoDevice:
        statuses.push_back("NoDevice");
        break;
    case ScanStatus::LinkBroken:
        statuses.push_back("LinkBroken");
        break;
    }
}

void RecordingScanView::ShowCandidate(int position, int count) {
    // A position of 0 or less records "", which is the emptied label.
    candidates.push_back(position > 0 ? std::to_string(position) + "/" + std::to_string(count) : "");
}

void RecordingScanView::ShowProgress(int position, int maximum) {
    progress = position;
    progressMax = maximum;
}

void RecordingScanView::CloseWindow() {
    ++closes;
    if (onClose) {
        // The count is raised before onClose runs, so the callback already sees this close.
        onClose();
    }
}
