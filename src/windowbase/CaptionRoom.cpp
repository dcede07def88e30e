#include "windowbase/CaptionRoom.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

// The frame's own share of the title bar: the icon, three buttons and the margins between them.
constexpr int kFrameButtonsRoom = 120;

} // namespace

int CaptionRoomWidth(const QWidget& window) {
    // Title bars write in a bold face, as a rule a little larger than the window's text.
    QFont font = window.font();
    font.setBold(true);
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * 1.1);
    }
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kFrameButtonsRoom;
}

void MakeRoomForCaption(QMessageBox& box) {
    // A message box sizes itself to its layout's minimum whenever it is laid out: a spacer as wide
    // as the caption needs keeps it wide enough.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        box.setMinimumWidth(CaptionRoomWidth(box));
        return;
    }
    grid->addItem(new QSpacerItem(CaptionRoomWidth(box), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
