/*
 * Picks the sample name a judged move or a game-ending event starts, with an empty name meaning no
 * sound. For a move the verdict decides first; only a quiet move looks further, at whether it
 * captured and then at the kind put down. A check also depends on who gave it.
 */
#include "play/SoundEffects.h"

#include <cassert>

namespace kesuramo {

namespace {

// Relies on the declared order of PieceKind: kinds up to Knight share one sample, those after it
// up to Gold a second, and every later kind the third.
std::string_view putDownSample(PieceKind kind) {
    if (kind <= PieceKind::Knight) return KOMA1_WAV;
    if (kind <= PieceKind::Gold) return KOMA2_WAV;
    return KOMA3_WAV;
}

} // namespace

std::string_view moveEffect(const MoveReport& move, bool byHuman) {
    switch (move.verdict) {
    case Verdict::Quiet:
        // A capture outranks the kind put down, so a quiet move that takes a piece never uses a
        // put-down sample.
        return move.captured ? KOMAT_WAV : putDownSample(move.moved.kind());
    case Verdict::Check:
        return byHuman ? KOMA_OUTE1_WAV : KOMA_OUTE2_WAV;
    case Verdict::Mate:
        return KOMA_TUMI_WAV;
    case Verdict::OwnKingLeftAttacked:
    case Verdict::TwoPawns:
    case Verdict::PawnDropMate:
        return KOMA_MAKE_WAV;
    }
    // Reached only when the verdict holds a value outside the listed enumerators; with assertions
    // off, the empty name that follows starts no sound.
    assert(!"verdict out of range");
    return {};
}

std::string_view effectSampleFor(SoundEvent event) {
    switch (event) {
    case SoundEvent::HumanWins:
        return KACHI_WAV;
    case SoundEvent::HumanLoses:
        return MAKE_WAV;
    case SoundEvent::Jikangire:
        // Loss on time has no sample, so the empty name makes the caller start nothing.
        return {};
    case SoundEvent::Sennichite:
        return SENNICHITE_WAV;
    case SoundEvent::PerpetualCheck:
    case SoundEvent::DeclarationFails:
        return HANSOKU_MAKE_WAV;
    case SoundEvent::MaxMoves:
        return JISHOGI_WAV;
    case SoundEvent::DeclarationWins:
        return NYUGYOKU_KACHI_WAV;
    }
    // An event value outside the enumerators also starts nothing.
    return {};
}

} // namespace kesuramo
