#pragma once

#include <QRect>
#include <QString>

class QWidget;

// A level meter or lamp of the main window (names beginning with pbLevel or pbLimit), configured
// for its kind (input meter, output meter, lamp) by its name. With the plot widgets built it is the
// segmented level meter LProgressBar; otherwise a black stand-in panel of the same name.
QWidget* CreateFormMeter(QWidget* parent, const QString& name, const QRect& geometry);
