#pragma once

#include <QDialog>
#include <QString>

class LangTextSource;
class QKeyEvent;
class QProgressBar;
class QShowEvent;
class QStatusBar;

// The progress window of the multi-step exchanges with the processor (preset store and recall,
// unit upload and download). Its users set the bar and the status text and show and close it.
//
// Reply handlers never open a modal window themselves: an exchange asks for the window with
// RequestShow and enables the main window's 100 ms timer tmProcessShow, whose handler disables
// itself and calls ShowPendingModal. Close also withdraws such a request, so an exchange that ends
// before the timer fires leaves no modal window behind that nothing would close.
class TfmProcess : public QDialog {
    Q_OBJECT

public:
    explicit TfmProcess(const LangTextSource& texts, QWidget* parent = nullptr);

    QProgressBar* GetProgressBar() const { return m_progressBar; }
    QStatusBar* GetStatusBar() const { return m_statusBar; }
    void SetStatusText(const QString& text);
    QString GetStatusText() const;

    // Shows the window modal to the whole application and returns at once (QDialog::Accepted): no
    // modal loop of its own runs, so a showing never nests inside another window's loop, and the
    // replies that move it on are handled meanwhile. A window already shown (modally or not) is
    // left as it is and the call returns QDialog::Rejected.
    int ShowModal();
    // Shows the window without waiting; a window already shown is left as it is.
    void Show();
    // Hides the window, ending a modal showing, and withdraws a pending show. Safe when hidden.
    void Close();

    // Marks that the next ShowPendingModal should show the window.
    void RequestShow();
    void CancelPendingShow();
    bool IsShowPending() const { return m_showPending; }
    // The timer's handler: shows the window modally (ShowModal) if a show is still pending, else
    // does nothing and returns QDialog::Rejected.
    int ShowPendingModal();

protected:
    void showEvent(QShowEvent* event) override;
    // The window has no way out of its own: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    const LangTextSource& m_texts;
    QProgressBar* m_progressBar = nullptr;
    QStatusBar* m_statusBar = nullptr;
    bool m_showPending = false;
};
