#include "RequestQueue.h"

#include <optional>
#include <utility>

namespace {

std::optional<uint8_t> DataByte(const BSTM& f, size_t index) {
    // LEN counts the command byte and the data bytes.
    if (f.size() <= frame::kLenOffset) {
        return std::nullopt;
    }
    const size_t dataCount = f[frame::kLenOffset] > 0 ? f[frame::kLenOffset] - 1u : 0u;
    if (index >= dataCount || frame::kDataOffset + index >= f.size()) {
        return std::nullopt;
    }
    return f[frame::kDataOffset + index];
}

// The data byte that names the channel, if the command has one. The delay unit's only byte is
// the value itself.
bool HasChannelByte(uint8_t command) {
    return command != cmd::kDelayUnit;
}

// Commands whose second data byte picks a sub-target: the band of 0x33 and 0x48, the input of 0x41.
bool HasSubTarget(uint8_t command) {
    return command == cmd::kPeq || command == cmd::kGeq || command == cmd::kMix;
}

} // namespace

bool RequestQueue::SameTarget(const BSTM& a, const BSTM& b) {
    if (a.size() <= frame::kCommandOffset || b.size() <= frame::kCommandOffset) {
        return false;
    }
    const uint8_t command = a[frame::kCommandOffset];
    if (command != b[frame::kCommandOffset] || a[frame::kDestinationOffset] != b[frame::kDestinationOffset]) {
        return false;
    }
    if (HasChannelByte(command) && DataByte(a, 0) != DataByte(b, 0)) {
        return false;
    }
    if (HasSubTarget(command) && DataByte(a, 1) != DataByte(b, 1)) {
        return false;
    }
    return true;
}

void RequestQueue::Push(BSTM frame, bool append, uint64_t sequence) {
    if (!append && m_lastReplaceable && SameTarget(m_queued.back().frame, frame)) {
        m_queued.back() = Queued{std::move(frame), sequence};
        return;
    }
    m_queued.push_back(Queued{std::move(frame), sequence});
    m_lastReplaceable = !append;
}

BSTM RequestQueue::PopFront(uint64_t* sequence) {
    Queued front = std::move(m_queued.front());
    m_queued.pop_front();
    if (sequence != nullptr) {
        *sequence = front.sequence;
    }
    if (m_queued.empty()) {
        // The replaceable request (if any) was the one just taken: the next value request is
        // queued behind the one now under way, never lost.
        m_lastReplaceable = false;
    }
    return std::move(front.frame);
}

void RequestQueue::Clear() {
    m_queued.clear();
    m_lastReplaceable = false;
}

std::vector<BSTM> RequestQueue::Frames() const {
    std::vector<BSTM> frames;
    frames.reserve(m_queued.size());
    for (const Queued& q : m_queued) {
        frames.push_back(q.frame);
    }
    return frames;
}
