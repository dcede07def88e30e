#pragma once

#include "dialogs/rs232/CodePageContent.h"
#include "windowbase/DialogWindow.h"

#include <array>

class QScrollArea;
class QWidget;

// A help page on the processor's RS-232 control frame, for controllers other than this editor:
// one long scrolling page holding the rich-text label RTFLabel (630 x 1400) and ten pictures
// AdvOfficeImage1 to AdvOfficeImage10 (630 wide), one under the other in a column that stays
// centred in a wide window. The keys and the wheel scroll it; closing it brings back its size.
class ProtocolCodePage : public DialogWindow {
    Q_OBJECT

public:
    static constexpr int kColumnWidth = 630;
    static constexpr int kLabelHeight = 1400;
    static constexpr int kLabelTop = 24;
    static constexpr int kMinLeft = 50;
    static constexpr int kCentreFrom = 750;
    static constexpr int kLineStep = 30;
    static constexpr int kClosedWidth = 755;
    static constexpr int kClosedHeight = 666;

    ProtocolCodePage(CodePageContent content, QWidget* parent = nullptr);

    // The column's left edge for a window `width` pixels wide.
    static int ColumnLeft(int width);

    QScrollArea* Scroller() const { return m_scroller; }
    QWidget* Label() const { return m_label; }
    QWidget* Picture(int index) const;

    // The handlers of the page.
    void FormResize();
    void FormKeyDown(int key);
    // Positive steps scroll up, negative ones down.
    void FormMouseWheel(int steps);

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ScrollBy(bool vertical, int pixels);

    CodePageContent m_content;
    QScrollArea* m_scroller = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_label = nullptr;
    std::array<QWidget*, CodePageContent::kPictureCount> m_pictures{};
    int m_wheelRest = 0; // wheel angle not yet worth a whole step (fine-grained wheels)
};

// fmRs232CodeEnglish: the page for the English interface.
class TfmRs232CodeEnglish : public ProtocolCodePage {
    Q_OBJECT

public:
    explicit TfmRs232CodeEnglish(QWidget* parent = nullptr);
};

// fmRs232Code: the page for the Chinese interface.
class TfmRs232Code : public ProtocolCodePage {
    Q_OBJECT

public:
    explicit TfmRs232Code(QWidget* parent = nullptr);
};
