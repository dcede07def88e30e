#pragma once

// The integer tag every control carries. One handler serves a whole family of per-channel
// controls and learns from the sender's tag which channel (band, input, unit...) it acts on.
class Tagged {
public:
    int GetTag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }

protected:
    Tagged() = default;
    ~Tagged() = default;
    Tagged(const Tagged&) = default;
    Tagged& operator=(const Tagged&) = default;

private:
    int m_tag = 0;
};
