#pragma once

#include <utility>

#include <QEvent>

// An event that carries a copy of something from a worker thread to the user-interface thread.
template <typename T> class PayloadEvent final : public QEvent {
public:
    PayloadEvent(QEvent::Type type, T payload) : QEvent(type), m_payload(std::move(payload)) {}

    const T& Payload() const { return m_payload; }

private:
    T m_payload;
};
