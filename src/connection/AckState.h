#pragma once

// What the processor's next acknowledge (reply 0x01) moves on: each acknowledged exchange enters
// its states when it sends the request that the acknowledge answers, and only the acknowledge of
// that request moves it on. The numbers are the ones the traffic trace and the tests know.
enum class AckState : int {
    Idle = 0,
    Recall = 1,          // a preset recalled: read its image
    StoreName = 2,       // the preset's name taken: store the settings (then StoreSettings)
    FactoryDefault = 3,  // factory settings restored: read everything again
    PresetUpload = 4,    // a preset selected for the unit upload: read its first chunk
    DownloadPresets = 5, // the unit file's DeviceInfo written: send its first stored preset
    Reread = 6,          // a channel copy or link change done: read everything again
    Locked = 8,          // a locked processor: the read chain waits for the unlock dialog
    StoreSettings = 9,   // the preset stored
    DownloadStart = 10,  // the processor's presets reset for a unit download: write the DeviceInfo
};
