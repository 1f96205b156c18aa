/*
 * Builds the main window's title from a game: the program's name, each side's clock with its
 * player's name, a mark before the side to move, and the number of moves played. The one-argument
 * titleText chooses a TitleForm from the game's verdict and side to move and passes it on to the
 * two-argument one. shortName cuts a long UTF-8 name by characters, not bytes, so a name never
 * ends in a broken character.
 */
#include "play/TitleText.h"

#include "game/Translation.h"

namespace kesuramo {
namespace {

// The numbers are not zero-padded: 1 hour, 5 minutes and 3 seconds gives "1:5:3".
std::string clockText(const ShownTime& shown) {
    return std::to_string(shown.hours) + ":" + std::to_string(shown.minutes) + ":" +
           std::to_string(shown.seconds);
}

// The title has room for both names beside the clocks on a screen of common width.
constexpr size_t NAME_CHARACTERS = 16;

// A side with no name keeps only its side word and clock, with no trailing blank.
std::string withName(const std::string& sideAndClock, const std::string& name) {
    return name.empty() ? sideAndClock : sideAndClock + " " + shortName(name, NAME_CHARACTERS);
}

// UTF-8 continuation bytes have the top two bits 10; skipping them makes the count in shortName
// rise once per character.
bool continuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

// cut remembers where the last kept character starts, so the result has exactly `characters`
// characters counting "…". Example with "abcdef" and 4: cut becomes 3 at 'd', the fifth character
// 'e' makes count 5, and "abc…" is returned. A name of 4 characters or fewer comes back unchanged.
std::string shortName(const std::string& utf8, size_t characters) {
    size_t count = 0, cut = 0;
    for (size_t at = 0; at < utf8.size(); ++at) {
        if (continuationByte(utf8[at])) continue;
        if (count == characters - 1) cut = at;
        if (++count > characters) return utf8.substr(0, cut) + "…";
    }
    return utf8;
}

std::string titleText(const Game& game, TitleForm form) {
    // The title is padded with ideographic spaces; each mark below stands in for one of them.
    const std::string space = "\u3000"; // ideographic space
    const std::string four = space + space + space + space;
    // Each side's name with its clock as one pattern: Japanese writes them together, English with
    // a blank between.
    const std::string senteName =
        withName(fillIn(translate("TitleText", "先手%1"), {clockText(game.clock.sente)}), game.senteName);
    const std::string goteName =
        withName(fillIn(translate("TitleText", "後手%1"), {clockText(game.clock.gote)}), game.goteName);
    std::string sente, gote;
    // In every form the sente part is led by five characters and the gote part by four, so the
    // title keeps its width when the mark moves or disappears.
    switch (form) {
    case TitleForm::SENTE_TO_MOVE:
        sente = four + "▲" + senteName;
        gote = four + goteName;
        break;
    case TitleForm::GOTE_TO_MOVE:
        sente = four + space + senteName;
        gote = space + space + space + "△" + goteName;
        break;
    case TitleForm::GAME_OVER:
        sente = four + space + senteName;
        gote = four + goteName;
        break;
    }
    // The move number is filled into a translated pattern, so each language can place it as it
    // writes it.
    return translate("TitleText", "Kesuramo将棋") + sente + gote + four +
           fillIn(translate("TitleText", "%1 手目"), {std::to_string(game.movesPlayed())});
}

std::string titleText(const Game& game) {
    // The game-over check comes first, so a finished game shows no mark even though a side to move
    // is still known.
    if (endsGame(game.verdict)) return titleText(game, TitleForm::GAME_OVER);
    return titleText(game, game.sideToMove() == SENTE ? TitleForm::SENTE_TO_MOVE : TitleForm::GOTE_TO_MOVE);
}

} // namespace kesuramo
