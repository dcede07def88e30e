#pragma once

// The connect scan's timers. The defaults are the intervals the processors are known to need;
// tests shorten them.
struct ConnectScanTimings {
    // How long one attempt may take, by the kind of its link (tmWatchDog).
    int usbWatchdogMs = 6000;
    int netWatchdogMs = 2000;
    int serialWatchdogMs = 10000;
    // From the end of an attempt to the next step (tmConnect).
    int connectDelayMs = 100;
    // From arming an attempt to opening its link (tmRunUsbConnect, tmRunNetConnect, tmRunComConnect).
    int runDelayMs = 100;
    // From EnterLinkBroken to showing the broken-link state (tmLinkBroken).
    int linkBrokenDelayMs = 100;
};
