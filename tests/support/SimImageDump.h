#pragma once

#include "model/ImageLayout.h"

#include <mutex>
#include <optional>
#include <string>

// Keeps a file holding the simulated processor's current image (928 raw bytes) for a test that
// runs the simulator as a process of its own. Each write goes to a temporary file beside it that
// is then renamed over it, so a reader sees either the old image or the new one, never a part.
// Thread-safe: the transports' threads may all report changes.
class SimImageDump {
public:
    explicit SimImageDump(std::string path);

    // Writes `image` unless it is the one last written. False (with Error() saying why) when the
    // write failed; the next call tries again.
    bool Update(const UnitImage& image);
    std::string Error() const;

private:
    mutable std::mutex m_mutex;
    std::string m_path;
    std::optional<UnitImage> m_written;
    std::string m_error;
};
