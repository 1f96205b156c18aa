#pragma once
// The program's icon: a boxwood piece with 将 in brush lettering, as a scalable SVG and as PNG
// pictures in the sizes desktops look for. Both are drawn from the same outlines, so they agree.

#include <QByteArray>
#include <QFont>
#include <QImage>

#include <array>

namespace assetgen {

constexpr std::array<int, 4> ICON_SIZES = {48, 64, 128, 256};

QImage iconPicture(int size, const QFont& brushFont);
QByteArray iconSvg(const QFont& brushFont);

} // namespace assetgen
