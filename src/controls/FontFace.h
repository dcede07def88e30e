#pragma once

#include <QFont>
#include <QString>

// The installed face closest to a named one, as the font system (fontconfig) matches it: a face
// it knows under another name (Times New Roman and its metric twins) is that face; a name it does
// not know keeps its kind, so a serif name gets the installed serif face and never the sans that
// stands for every unknown name. The family is resolved once per name.
QString ClosestFaceFamily(const QString& face);

// That face at a size in pixels.
QFont ClosestFace(const QString& face, int pixelSize);
