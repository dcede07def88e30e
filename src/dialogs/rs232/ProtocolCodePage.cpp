/*
 * Shows one language's code page in a resizable window that scrolls. A white column of fixed width
 * holds hand-painted tables over a rich-text label, and the column is centred once the window is
 * wide enough. The constructor builds the column from a CodePageContent, and FormResize recentres
 * it and resizes the page on every resize. Keys and viewport wheel events become scroll-bar steps,
 * and closing restores the starting size. Two subclasses choose the English or the Chinese
 * contents.
 */
#include "dialogs/rs232/ProtocolCodePage.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>

namespace {

const QColor kTitleFill(0x1F, 0x4E, 0x79);
const QColor kHeadFill(0xDD, 0xE8, 0xF3);
const QColor kGrid(0x7F, 0x8C, 0x99);

// A picture of the page: a titled table drawn by hand.
class CodeTablePicture : public QWidget {
public:
    // The table is held by value, so the picture paints from its own copy.
    CodeTablePicture(const CodeTable& table, QWidget* parent) : QWidget(parent), m_table(table) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int titleHeight = 24;
        p.fillRect(QRect(0, 0, width(), titleHeight), kTitleFill);
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(8, 0, width() - 16, titleHeight), Qt::AlignVCenter | Qt::AlignLeft, m_table.title);

        const int rows = static_cast<int>(m_table.rows.size());
        if (rows == 0) {
            return;
        }
        // Row 0 sets the column count. Shorter later rows leave their last cells undrawn, and
        // extra cells are ignored by the c < columns test.
        const int columns = static_cast<int>(m_table.rows.front().size());
        QVector<int> weights = m_table.columnWeights;
        // Weights that do not match the column count fall back to equal widths.
        if (weights.size() != columns) {
            weights = QVector<int>(columns, 1);
        }
        int total = 0;
        for (int w : weights) {
            total += w;
        }
        QVector<int> xs{0};
        // xs holds the column edges, scaled to width() - 1 so the right grid line stays inside the
        // widget. Trace with width 561 and weights 1 and 3: the total is 4, so the edges are 0,
        // 140 and 560.
        for (int c = 0, sum = 0; c < columns; ++c) {
            sum += weights[c];
            xs << (width() - 1) * sum / total;
        }
        // Rows share the body evenly, and integer division spreads the remainder. Picture 0 at
        // height 113 has a body of 88, so its three rows are 29, 29 and 30 px tall.
        const int bodyHeight = height() - titleHeight - 1;
        font.setPixelSize(11);
        for (int r = 0; r < rows; ++r) {
            const int y0 = titleHeight + bodyHeight * r / rows;
            const int y1 = titleHeight + bodyHeight * (r + 1) / rows;
            const bool head = m_table.headRow && r == 0;
            for (int c = 0; c < columns && c < m_table.rows[r].size(); ++c) {
                const QRect cell(xs[c], y0, xs[c + 1] - xs[c], y1 - y0);
                // The head row and the first column name what the others hold.
                if (head || c == 0) {
                    p.fillRect(cell, kHeadFill);
                }
                font.setBold(head || c == 0);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap,
                           m_table.rows[r][c]);
                p.setPen(kGrid);
                p.drawRect(cell);
            }
        }
    }

private:
    CodeTable m_table;
};

// The rich-text label behind the pictures: each block sits in the gap above its picture.
class CodePageLabel : public QWidget {
public:
    CodePageLabel(const CodePageContent& content, QWidget* parent) : QWidget(parent), m_content(content) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Gap texts are drawn in index order. A negative index turns into a huge size_t and is
        // skipped like any index past the tops.
        for (const auto& [index, html] : m_content.gapTexts) {
            const size_t i = static_cast<size_t>(index);
            if (i >= m_content.tops.size()) {
                continue;
            }
            // The tops are in page coordinates, and subtracting the label's own y makes them
            // label-local. Gap i runs from the bottom of picture i-1 to the top of picture i; for
            // example, English gap 9 runs from 1392 to 1427 in page coordinates.
            const int gapTop = i == 0 ? 0 : m_content.tops[i - 1] + m_content.heights[i - 1] - pos().y();
            const int gapBottom = m_content.tops[i] - pos().y();
            QTextDocument doc;
            doc.setDocumentMargin(2);
            doc.setDefaultStyleSheet(QStringLiteral("body { font-size: 12px; }"));
            doc.setHtml(QStringLiteral("<body>") + html + QStringLiteral("</body>"));
            // Text wraps at the label's width, which is the column width.
            doc.setTextWidth(width());
            p.save();
            p.translate(0, gapTop);
            // The clip stops a block that is too long from running past its gap.
            const QRectF clip(0, 0, width(), gapBottom - gapTop);
            p.setClipRect(clip);
            doc.drawContents(&p, clip);
            p.restore();
        }
    }

private:
    CodePageContent m_content;
};

} // namespace

ProtocolCodePage::ProtocolCodePage(CodePageContent content, QWidget* parent)
    : DialogWindow(parent), m_content(std::move(content)) {
    setWindowTitle(m_content.caption);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("scrollCodePage"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    // The page's size comes from FormResize, not from the scroll area.
    m_scroller->setWidgetResizable(false);
    // The page's own key handler scrolls; the area must not take the keys first.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    // Wheel events on the viewport go to eventFilter, which scrolls in whole steps.
    m_scroller->viewport()->installEventFilter(this);

    // The page has no parent until setWidget, which hands it to the scroll area.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("codePageColumn"));
    m_page->setAutoFillBackground(true);
    QPalette palette = m_page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_page->setPalette(palette);
    // The page's white reaches the window's edge also while the page's width catches up.
    m_scroller->viewport()->setPalette(palette);
    m_scroller->viewport()->setAutoFillBackground(true);

    m_label = new CodePageLabel(m_content, m_page);
    m_label->setObjectName(QStringLiteral("RTFLabel"));
    m_label->setGeometry(kMinLeft, kLabelTop, kColumnWidth, kLabelHeight);
    for (int i = 0; i < CodePageContent::kPictureCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        auto* picture = new CodeTablePicture(m_content.pictures[k], m_page);
        picture->setObjectName(QStringLiteral("AdvOfficeImage%1").arg(i + 1));
        // The pictures are placed in page coordinates; the label converts these same tops to its
        // own coordinates when it paints.
        picture->setGeometry(kMinLeft, m_content.tops[k], kColumnWidth, m_content.heights[k]);
        m_pictures[k] = picture;
    }
    m_scroller->setWidget(m_page);
    resize(kClosedWidth, kClosedHeight);
    // Called directly, so the column is laid out before the first showing.
    FormResize();
}

QWidget* ProtocolCodePage::Picture(int index) const {
    // Any index outside 0 to 9 gives nullptr.
    return index >= 0 && index < CodePageContent::kPictureCount ? m_pictures[static_cast<size_t>(index)]
                                                                : nullptr;
}

int ProtocolCodePage::ColumnLeft(int width) {
    // Example: a window 200 px wider than kCentreFrom gives a left edge of kMinLeft + 100. Below
    // kCentreFrom the column stays at kMinLeft.
    return width < kCentreFrom ? kMinLeft : kMinLeft + (width - kCentreFrom) / 2;
}

void ProtocolCodePage::FormResize() {
    m_scroller->setGeometry(rect());
    const int left = ColumnLeft(width());
    m_label->move(left, m_label->y());
    // bottom follows the lowest child, so the page's height covers every picture, and kLabelTop is
    // added again as a margin below.
    int bottom = m_label->geometry().bottom();
    for (QWidget* picture : m_pictures) {
        picture->move(left, picture->y());
        bottom = std::max(bottom, picture->geometry().bottom());
    }
    // The page is as wide as the window, or wider when the column does not fit it.
    m_page->resize(std::max(m_scroller->viewport()->width(), left + kColumnWidth + kMinLeft),
                   bottom + kLabelTop);
}

void ProtocolCodePage::ScrollBy(bool vertical, int pixels) {
    QScrollBar* bar = vertical ? m_scroller->verticalScrollBar() : m_scroller->horizontalScrollBar();
    // setValue keeps the value within the bar's range, so scrolling past either end stops there.
    bar->setValue(bar->value() + pixels);
}

void ProtocolCodePage::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_PageUp:
        // A page is the window's height.
        ScrollBy(true, -height());
        break;
    case Qt::Key_PageDown:
        ScrollBy(true, height());
        break;
    case Qt::Key_Up:
        ScrollBy(true, -kLineStep);
        break;
    case Qt::Key_Down:
        ScrollBy(true, kLineStep);
        break;
    case Qt::Key_Left:
        ScrollBy(false, -kLineStep);
        break;
    case Qt::Key_Right:
        ScrollBy(false, kLineStep);
        break;
    default:
        break;
    }
}

void ProtocolCodePage::FormMouseWheel(int steps) {
    // A positive wheel step, turned away from the user, scrolls up.
    ScrollBy(true, -steps * kLineStep);
}

void ProtocolCodePage::done(int result) {
    DialogWindow::done(result);
    // The next showing starts at the page's own size, also after it was maximised.
    setWindowState(Qt::WindowNoState);
    resize(kClosedWidth, kClosedHeight);
}

void ProtocolCodePage::resizeEvent(QResizeEvent* event) {
    DialogWindow::resizeEvent(event);
    FormResize();
}

void ProtocolCodePage::keyPressEvent(QKeyEvent* event) {
    // Escape closes the page like its window's close box; of the other keys only the scrolling
    // ones act.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    FormKeyDown(event->key());
    // Every key is accepted and DialogWindow's handler is not called, so no key reaches the base
    // dialog's own handling.
    event->accept();
}

bool ProtocolCodePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scroller->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Deltas build up until they reach a whole step. For example, three touchpad deltas of 40
        // make one 120-unit step with nothing left over. -130 gives -1 step with -10 left over,
        // because integer division truncates toward zero.
        m_wheelRest += wheel->angleDelta().y();
        const int steps = m_wheelRest / QWheelEvent::DefaultDeltasPerStep;
        m_wheelRest -= steps * QWheelEvent::DefaultDeltasPerStep;
        if (steps != 0) {
            FormMouseWheel(steps);
        }
        // Every wheel event is consumed, including a partial one, so the scroll area never scrolls
        // on its own as well.
        return true;
    }
    return DialogWindow::eventFilter(watched, event);
}

// English contents, with its own object name.
TfmRs232CodeEnglish::TfmRs232CodeEnglish(QWidget* parent) : ProtocolCodePage(EnglishCodePage(), parent) {
    setObjectName(QStringLiteral("fmRs232CodeEnglish"));
}

// Chinese contents, with its own object name.
TfmRs232Code::TfmRs232Code(QWidget* parent) : ProtocolCodePage(ChineseCodePage(), parent) {
    setObjectName(QStringLiteral("fmRs232Code"));
}
