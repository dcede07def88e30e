/*
 * Forwards each operation of a link to the LinkEngine it creates at construction. The engine is
 * held by shared_ptr because the engine's worker thread also owns it and may outlive this object
 * after a stop time-out. Subclasses choose only the transport and the profile.
 */
#include "Link.h"

Link::Link(LinkOwner& owner, std::shared_ptr<LinkTransport> transport, const LinkProfile& profile,
           int deviceId)
    : m_engine(std::make_shared<LinkEngine>(owner, std::move(transport), profile, deviceId)) {}

// Destruction closes the engine, so a link dropped without Close still stops its worker and waits
// up to the stop limit. After an earlier Close, this call returns at once.
Link::~Link() {
    m_engine->Close();
}

bool Link::Open() {
    return m_engine->Open();
}

bool Link::Close() {
    return m_engine->Close();
}

bool Link::Submit(BSTM frame, bool append, uint64_t* sequence) {
    return m_engine->Submit(std::move(frame), append, sequence);
}

void Link::ReplyHandled() {
    m_engine->ReplyHandled();
}

void Link::Feed(std::span<const uint8_t> bytes, LinkEngine::Clock::time_point arrivedAt) {
    m_engine->Feed(bytes, arrivedAt);
}

void Link::Feed(std::span<const uint8_t> bytes) {
    m_engine->Feed(bytes);
}

void Link::SetTimeout(uint32_t ms) {
    m_engine->SetTimeout(ms);
}

void Link::SetRetries(int n) {
    m_engine->SetRetries(n);
}

void Link::SetExtraResends(uint32_t n) {
    m_engine->SetExtraResends(n);
}

void Link::SetKeepAliveSuspended(bool suspended) {
    m_engine->SetKeepAliveSuspended(suspended);
}

void Link::SetDeviceId(int id) {
    m_engine->SetDeviceId(id);
}

void Link::SetKeepAliveInterval(uint32_t ms) {
    m_engine->SetKeepAliveInterval(ms);
}

void Link::SetStopLimit(uint32_t ms) {
    m_engine->SetStopLimit(ms);
}

uint32_t Link::SilenceLimitMs() const {
    return m_engine->SilenceLimitMs();
}

uint32_t Link::Timeout() const {
    return m_engine->Timeout();
}

int Link::Retries() const {
    return m_engine->Retries();
}

bool Link::IsOpen() const {
    return m_engine->IsOpen();
}

bool Link::IsBusy() const {
    return m_engine->IsBusy();
}

bool Link::IsSettling() const {
    return m_engine->IsSettling();
}

size_t Link::QueuedCount() const {
    return m_engine->QueuedCount();
}

bool Link::AllWritten() const {
    return m_engine->AllWritten();
}

size_t Link::DroppedBytes() const {
    return m_engine->DroppedBytes();
}

uint32_t Link::Generation() const {
    return m_engine->Generation();
}

// The kind comes from the profile fixed at construction, so it never changes over the link's life.
LinkKind Link::Kind() const {
    return m_engine->Profile().kind;
}
