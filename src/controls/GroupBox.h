#pragma once

#include "controls/Tagged.h"

#include <QGroupBox>

// A titled frame around a set of controls; the parent that exclusive button groups and radio
// buttons are counted within.
class GroupBox : public QGroupBox, public Tagged {
    Q_OBJECT

public:
    explicit GroupBox(QWidget* parent = nullptr);
    explicit GroupBox(const QString& caption, QWidget* parent = nullptr);

    QString GetCaption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }
};
