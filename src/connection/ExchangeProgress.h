#pragma once

// The progress window as the exchanges move it on. The conversation keeps the range and position
// (they are read back from it, never from the window); the window shows them while it is made. Every call
// comes on the user-interface thread.
class ExchangeProgress {
public:
    virtual ~ExchangeProgress() = default;

    virtual void SetProgress(int position) = 0;
    virtual void SetProgressMaximum(int maximum) = 0;
    virtual int ProgressMaximum() const = 0;
    virtual int ProgressPosition() const = 0;
    // A show the window was asked for happens modal once the caller has returned (the
    // conversation's tmProcessShow), so that the replies that advance and close it can arrive.
    virtual void ShowProgressLater() = 0;
    // Withdraws such a show still pending.
    virtual void CancelProgressShow() = 0;
    virtual void CloseProgress() = 0;

protected:
    ExchangeProgress() = default;
    ExchangeProgress(const ExchangeProgress&) = default;
    ExchangeProgress& operator=(const ExchangeProgress&) = default;
};
