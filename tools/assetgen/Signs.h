#pragma once
// The message pictures shown over the board: brush lettering with a light rim and a dark
// edge, on a key colour that the program makes transparent. The key is the colour of the
// lower-left pixel; no pixel of the lettering has it, and the lettering's outer edge is hard
// (never blended toward the key), so nothing of the background shows around the letters.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <vector>

namespace assetgen {

struct SignDesign {
    QString file; // name under DATA; the English sign has the same name under DATA/en
    QString text;
    QString englishText;
    bool wide; // shown on the 2.3 x 0.55 plane, else on the 1 x 0.55 plane
    QColor inkTop, inkBottom;
};

const std::vector<SignDesign>& signSpecs();
// The sign with `text`: the design's Japanese or English lettering.
QImage signPicture(const SignDesign& design, const QString& text, const QFont& brushFont);
// The folder under DATA that holds the English signs.
inline const QString ENGLISH_SIGN_FOLDER = QStringLiteral("en/");
// The colour the program makes transparent: every pixel of the background has it.
QRgb signKeyColour();

} // namespace assetgen
