#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A level meter or lamp of the main window (names beginning with pbLevel or pbLimit), configured
// for its kind (input meter, output meter, lamp) by its name: a segmented level meter LProgressBar.
QWidget* CreateFormMeter(QWidget* parent, const QString& name, const QRect& geometry);
