#pragma once

#include "controls/Tagged.h"

#include <functional>

#include <QComboBox>
#include <QStringList>

// A drop-down list of fixed items (slopes, filter types, sine frequencies...).
// Only the user's pick (from the list, or with the keys on the closed box) runs the change
// handler, on every pick, also of the item already shown. SetItemIndex() from code runs nothing.
// The mouse wheel never changes the item: it passes on to the parent (a scrolling page scrolls).
// With the keyboard focus it shows the dotted mark of a focused button, just inside its border.
class Selector : public QComboBox, public Tagged {
    Q_OBJECT

public:
    using ChangeHandler = std::function<void(Selector& sender)>;

    explicit Selector(QWidget* parent = nullptr);

    int GetItemIndex() const { return currentIndex(); }
    // An index outside the items selects nothing (-1).
    void SetItemIndex(int index);
    QString GetText() const { return currentText(); }
    // Replaces the items without running the handler; nothing is selected afterwards.
    void SetItems(const QStringList& items);

    void SetOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Picked();

    ChangeHandler m_onChange;
};
