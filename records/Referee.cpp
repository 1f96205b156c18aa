#include "records/Referee.h"

#include "game/KomaTori.h"
#include "game/Notation.h"
#include "game/PositionKey.h"
#include "game/Promotion.h"
#include "game/Search.h"
#include "game/Setup.h"
#include "game/Translation.h"
#include "game/UsiMove.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace kesuramo {
namespace {

constexpr std::string_view LETTERS = "?PLNSGBRK"; // by kind

int kindOfLetter(char letter) {
    const size_t at = LETTERS.find(static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
    return at == std::string_view::npos || at == 0 ? 0 : static_cast<int>(at);
}

char letterFor(int kind, int side) {
    return side == SENTE ? LETTERS[static_cast<size_t>(kind)]
                         : static_cast<char>(std::tolower(LETTERS[static_cast<size_t>(kind)]));
}

class Placement {
  public:
    explicit Placement(Game& game) : game_(game) {
        Shokika(game_);
        for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
            game_.KomaTeban[koma] = 0;
            game_.KomaIchi[koma] = {};
            game_.KomaMoji[koma] = 0;
            game_.KomaNari[koma] = '-';
        }
    }

    // A free number of that kind, preferring the owner's own half (1..20 sente, 21..40 gote);
    // kings are always 20 and 40.
    int takeNumber(int kind, int side) {
        if (kind == GYOKU) {
            const int koma = gyokuOf(side);
            return used_[koma] ? 0 : (used_[koma] = true, koma);
        }
        for (const int first : {side == SENTE ? 1 : 21, side == SENTE ? 21 : 1})
            for (int koma = first; koma < first + 20; ++koma)
                if (!used_[koma] && game_.KomaShurui[koma] == kind) {
                    used_[koma] = true;
                    return koma;
                }
        return 0;
    }

    void onBoard(PieceScene& scene, int koma, int side, bool promoted, int suji, int dan) {
        const int kind = game_.KomaShurui[koma];
        own(koma, side);
        game_.KomaNari[koma] = promoted || kind == KIN || kind == GYOKU ? '+' : '-';
        game_.KomaIchi[koma] = {static_cast<uint8_t>(suji), static_cast<uint8_t>(dan)};
        game_.Ban[suji][dan] = koma;
        scene.poseUpright(koma, side);
        if (promotedFaceShows(game_, koma)) scene.posePromoted(koma);
        Vec3 at = squareCentre(suji, dan);
        at.y = promotedFaceShows(game_, koma) ? 0.05 : 0.0;
        scene.setPosition(koma, at);
    }

    void inHand(PieceScene& scene, int koma, int side) {
        const int kind = game_.KomaShurui[koma];
        const int slot = freeSlot(game_, side, kind);
        own(koma, side);
        game_.KomaNari[koma] = kind == KIN ? '+' : '-';
        game_.Mochigoma[side][kind][slot] = static_cast<uint8_t>(koma);
        game_.KomaIchi[koma] = {side == SENTE ? SUJI_SENTE_DAI : SUJI_GOTE_DAI, static_cast<uint8_t>(slot)};
        scene.poseUpright(koma, side);
        scene.setPosition(koma, standSlotPosition(side, kind, slot));
    }

    // A piece not in the game lies under the board, owned by nobody.
    void parkRest(PieceScene& scene) {
        for (int koma = 1; koma <= KOMA_COUNT; ++koma)
            if (!used_[koma]) scene.setPosition(koma, PiecePose{}.position);
    }

  private:
    void own(int koma, int side) {
        game_.KomaTeban[koma] = static_cast<uint8_t>(side);
        game_.KomaMoji[koma] = letterFor(game_.KomaShurui[koma], side);
    }

    Game& game_;
    bool used_[KOMA_COUNT + 1] = {};
};

std::string readBoard(Game& game, PieceScene& scene, Placement& placement, std::string_view board) {
    int dan = 1, suji = 9;
    bool promoted = false;
    for (const char c : board) {
        if (c == '/') {
            if (suji != 0)
                return fillIn(translate("Referee", "%1段目が9升ではありません"), {std::to_string(dan)});
            ++dan;
            suji = 9;
            if (dan > 9) return translate("Referee", "段が9段を超えています");
        } else if (c >= '1' && c <= '9') {
            suji -= c - '0';
            if (suji < 0)
                return fillIn(translate("Referee", "%1段目が9升を超えています"), {std::to_string(dan)});
        } else if (c == '+') {
            promoted = true;
        } else {
            const int kind = kindOfLetter(c);
            if (kind == 0) return fillIn(translate("Referee", "知らない駒の文字 '%1'"), {std::string(1, c)});
            if (suji < 1)
                return fillIn(translate("Referee", "%1段目が9升を超えています"), {std::to_string(dan)});
            if (promoted && (kind == KIN || kind == GYOKU))
                return fillIn(translate("Referee", "'+%1' は成れない駒です"), {std::string(1, c)});
            const int side = std::isupper(static_cast<unsigned char>(c)) ? SENTE : GOTE;
            const int koma = placement.takeNumber(kind, side);
            if (koma == 0) return fillIn(translate("Referee", "駒が多すぎます '%1'"), {std::string(1, c)});
            if (!promoted && mustPromote(kind, side, dan))
                return fillIn(translate("Referee", "'%1' は %2段目では動けません"),
                              {std::string(1, c), std::to_string(dan)});
            placement.onBoard(scene, koma, side, promoted, suji, dan);
            promoted = false;
            --suji;
        }
    }
    if (dan != 9 || suji != 0) return translate("Referee", "盤が9段9升ではありません");
    for (int side = SENTE; side <= GOTE; ++side)
        for (int file = 1; file <= 9; ++file)
            if (!NifuNashi(game, side, file)) {
                // NifuNashi finds one pawn; a second one is the fault.
                int pawns = 0;
                for (int rank = 1; rank <= 9; ++rank) {
                    const int koma = game.Ban[file][rank];
                    pawns += koma && game.KomaTeban[koma] == side && game.KomaShurui[koma] == FU &&
                             game.KomaNari[koma] == '-';
                }
                if (pawns > 1)
                    return fillIn(translate("Referee", "二歩: %1筋に成っていない歩が2枚あります"),
                                  {std::to_string(file)});
            }
    if (game.KomaIchi[gyokuOf(SENTE)].Suji == 0 || game.KomaIchi[gyokuOf(GOTE)].Suji == 0)
        return translate("Referee", "双方の玉が盤上に必要です");
    return {};
}

std::string readHands(PieceScene& scene, Placement& placement, std::string_view hands) {
    if (hands == "-") return {};
    int count = 0;
    for (const char c : hands) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            count = count * 10 + (c - '0');
            if (count > 18) return translate("Referee", "同じ駒の持駒が18枚を超えています");
            continue;
        }
        const int kind = kindOfLetter(c);
        if (kind == 0 || kind == GYOKU)
            return fillIn(translate("Referee", "知らない持駒 '%1'"), {std::string(1, c)});
        const int side = std::isupper(static_cast<unsigned char>(c)) ? SENTE : GOTE;
        for (int i = 0; i < std::max(count, 1); ++i) {
            const int koma = placement.takeNumber(kind, side);
            if (koma == 0) return fillIn(translate("Referee", "駒が多すぎます '%1'"), {std::string(1, c)});
            placement.inHand(scene, koma, side);
        }
        count = 0;
    }
    return count ? translate("Referee", "持駒の数の後に駒がありません") : std::string();
}

const char* foulName(int hantei) {
    switch (hantei) {
    case HANTEI_OUTEHOUCHI:
        return QT_TRANSLATE_NOOP("Referee", "王手放置: 自玉に王手がかかったままです");
    case HANTEI_NIFU:
        return QT_TRANSLATE_NOOP("Referee", "二歩: 同じ筋に成っていない歩が2枚になります");
    case HANTEI_UCHIFUZUME:
        return QT_TRANSLATE_NOOP("Referee", "打ち歩詰め: 歩を打って詰めています");
    default:
        return nullptr;
    }
}

// The position on a game and scene as they come new; the game's record lists start again.
std::string setOut(Game& game, PieceScene& scene, std::string_view sfen) {
    std::istringstream fields{std::string(sfen)};
    std::string board, side, hands, number, extra;
    fields >> board >> side >> hands >> number >> extra;
    if (board.empty() || side.empty() || hands.empty())
        return translate("Referee", "局面には盤・手番・持駒が必要です");
    if (side != "b" && side != "w") return translate("Referee", "手番が b でも w でもありません");
    if (!extra.empty()) return translate("Referee", "局面の後に余分な文字があります");
    Placement placement(game);
    std::string problem = readBoard(game, scene, placement, board);
    if (problem.empty()) problem = readHands(scene, placement, hands);
    if (!problem.empty()) return problem;
    placement.parkRest(scene);
    game.Teban = side == "b" ? SENTE : GOTE;
    game.NingenTeban = game.Teban;
    game.CpuTeban = static_cast<uint8_t>(aiteOf(game.Teban));
    // The position line starts from these fields as the position gives them, promotions included.
    game.SfenBan = board;
    game.SfenTeban = side;
    game.SfenMochigoma = hands;
    game.records.moveRecord = {"START"};
    // The side not to move may not be in check: the side to move would take its king.
    OuteHantei(game);
    const bool waitingInCheck = game.Hantei != HANTEI_NONE;
    game.Hantei = HANTEI_NONE;
    SenteKouka(game);
    GoteKouka(game);
    game.positionKey = computePositionKey(game);
    if (waitingInCheck) return translate("Referee", "手番でない側に王手がかかっています");
    return {};
}

void copyPoses(const ScenePoses& poses, PieceScene& scene) {
    for (int koma = 1; koma <= KOMA_COUNT; ++koma) {
        const PiecePose& pose = poses.koma[koma];
        scene.poseUpright(koma, pose.facing);
        if (pose.faceDown) scene.posePromoted(koma);
        scene.setPitch(koma, pose.pitch);
        scene.setPosition(koma, pose.position);
    }
    scene.hideLastMoveMarker();
}

} // namespace

std::string setOutPosition(Game& game, PieceScene& scene, std::string_view sfen) {
    Game position;
    ScenePoses poses;
    if (std::string problem = setOut(position, poses, sfen); !problem.empty()) return problem;
    std::copy(&position.Ban[0][0], &position.Ban[0][0] + 100, &game.Ban[0][0]);
    std::copy(&position.Mochigoma[0][0][0], &position.Mochigoma[0][0][0] + sizeof position.Mochigoma,
              &game.Mochigoma[0][0][0]);
    std::copy(&position.Kouka[0][0][0], &position.Kouka[0][0][0] + sizeof position.Kouka,
              &game.Kouka[0][0][0]);
    std::copy(std::begin(position.KomaTeban), std::end(position.KomaTeban), game.KomaTeban);
    std::copy(std::begin(position.KomaIchi), std::end(position.KomaIchi), game.KomaIchi);
    std::copy(std::begin(position.KomaMoji), std::end(position.KomaMoji), game.KomaMoji);
    std::copy(std::begin(position.KomaNari), std::end(position.KomaNari), game.KomaNari);
    game.Teban = position.Teban;
    game.Tesuu = 0;
    game.Hantei = HANTEI_NONE;
    game.SfenBan = position.SfenBan;
    game.SfenTeban = position.SfenTeban;
    game.SfenMochigoma = position.SfenMochigoma;
    game.positionKey = position.positionKey;
    game.history.clear();
    game.records.moveRecord = {"START"};
    game.records.captureLog.clear();
    copyPoses(poses, scene);
    return {};
}

std::string Referee::start(std::string_view sfen) {
    game_ = Game{};
    scene_ = ScenePoses{};
    return setOut(game_, scene_, sfen);
}

std::string Referee::play(const Move& move) {
    if (game_.Hantei == HANTEI_TSUMI) return translate("Referee", "終局しています: 手番の側は詰んでいます");
    if (move.toFile < 1 || move.toFile > 9 || move.toRank < 1 || move.toRank > 9)
        return translate("Referee", "移動先が盤の外です");
    if (!move.isDrop() && (move.fromFile < 1 || move.fromFile > 9 || move.fromRank < 1 || move.fromRank > 9))
        return translate("Referee", "移動元が盤の外です");
    game_.Hantei = HANTEI_NONE;
    game_.NingenTeban = game_.Teban;
    std::string problem = moveProblem(game_, move);
    if (!problem.empty()) {
        game_.Hantei = HANTEI_NONE;
        return problem;
    }
    KomaIdou(game_, scene_, feedback_, move);
    if (const char* foul = foulName(game_.Hantei)) {
        unmakeMove(game_, scene_);
        return translate("Referee", foul);
    }
    return {};
}

Referee::Piece Referee::at(int suji, int dan) const {
    if (suji < 1 || suji > 9 || dan < 1 || dan > 9) return {};
    const int koma = game_.Ban[suji][dan];
    if (koma == 0) return {};
    return {game_.KomaTeban[koma], game_.KomaShurui[koma],
            game_.KomaNari[koma] == '+' && game_.KomaShurui[koma] != KIN && game_.KomaShurui[koma] != GYOKU};
}

int Referee::handCountOf(int side, int kind) const {
    return handCount(game_, side, kind);
}

std::string Referee::sfen() const {
    return fullSfen(game_);
}

} // namespace kesuramo
