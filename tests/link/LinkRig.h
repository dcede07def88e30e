#pragma once

#include "RecordingOwner.h"
#include "ScriptedPeer.h"
#include "link/Link.h"

#include <memory>
#include <ostream>
#include <span>
#include <string>

// One open link of a kind with a scripted processor behind it: serial over a pseudo-terminal pair,
// USB over the in-process HID device, network over a loopback TCP connection.
class LinkRig {
public:
    static std::unique_ptr<LinkRig> Make(LinkKind kind, RecordingOwner& owner, int deviceId = 1);
    virtual ~LinkRig();

    Link& link() { return *m_link; }
    ScriptedPeer& peer() { return m_peer; }

    // Bytes from the processor in one go: written to the wire, or one input report over USB.
    virtual void SendWhole(std::span<const uint8_t> bytes) = 0;
    // Bytes from the processor as a stream, in any cut: over the wire, or (USB, whose reports
    // each carry one frame) straight to the link's Feed as the owner's input handler does.
    virtual void SendStream(std::span<const uint8_t> bytes) = 0;

protected:
    explicit LinkRig(RecordingOwner& owner) : m_owner(owner) {}
    // Attaches the link to the owner and opens it.
    bool Start(std::unique_ptr<Link> link);
    // Closes the link before the rig's device goes.
    void Finish();

    RecordingOwner& m_owner;
    ScriptedPeer m_peer;
    std::unique_ptr<Link> m_link;
};

std::string KindName(LinkKind kind);
void PrintTo(LinkKind kind, std::ostream* os);
