#pragma once
// Pictures for the models. The program shows them unlit by default (decal texturing with the
// picture's full alpha), so light and shade are painted into them.

#include "tools/assetgen/SceneGeometry.h"

#include <QFont>
#include <QImage>

namespace assetgen {

QImage boardSurfacePicture();     // ban.jpg: wood, the 9 x 9 grid and the four star points
QImage boardBodyPicture();        // BAN_M.JPG
QImage boardLegsPicture();        // BAN_A.jpg
QImage standPicture();            // koma_Dai.JPG
QImage tatamiPicture(bool green); // one mat, long side vertical; borders on the long sides
// The face in black Mincho, the promoted side in red brush lettering, as on real pieces.
QImage piecePicture(const PieceKind& kind, const QFont& frontFont, const QFont& backFont);

} // namespace assetgen
