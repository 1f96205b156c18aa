#include "records/Record.h"

#include "game/GameState.h"
#include "game/Translation.h"

namespace kesuramo {

std::string readingError(const std::string& name, int line, const std::string& reason) {
    return line > 0 ? name + ":" + std::to_string(line) + ": " + reason : name + ": " + reason;
}

int firstMover(const Record& record) {
    const size_t side = record.startSfen.find(' ');
    return side != std::string::npos && record.startSfen.compare(side, 3, " w ") == 0 ? GOTE : SENTE;
}

int sideToMoveAtEnd(const Record& record) {
    const int first = firstMover(record);
    return record.moves.size() % 2 == 0 ? first : aiteOf(first);
}

int winner(const Record& record) {
    const int toMove = sideToMoveAtEnd(record);
    switch (record.ending) {
    case RecordEnding::TSUMI:
    case RecordEnding::TORYO:
    case RecordEnding::HANSOKU_MAKE:
    case RecordEnding::KIREMAKE:
        return aiteOf(toMove);
    case RecordEnding::HANSOKU_KACHI:
    case RecordEnding::NYUGYOKU_KACHI:
        return toMove;
    default:
        return 0;
    }
}

const std::vector<Handicap>& handicaps() {
    static const std::vector<Handicap> table = {
        {QT_TRANSLATE_NOOP("Handicap", "平手"), HIRATE_SFEN},
        {QT_TRANSLATE_NOOP("Handicap", "香落ち"),
         "lnsgkgsn1/1r5b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "角落ち"),
         "lnsgkgsnl/1r7/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "飛車落ち"),
         "lnsgkgsnl/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "飛香落ち"),
         "lnsgkgsn1/7b1/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "二枚落ち"),
         "lnsgkgsnl/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "四枚落ち"),
         "1nsgkgsn1/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "六枚落ち"),
         "2sgkgs2/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "八枚落ち"),
         "3gkg3/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
        {QT_TRANSLATE_NOOP("Handicap", "十枚落ち"), "4k4/9/ppppppppp/9/9/9/PPPPPPPPP/1B5R1/LNSGKGSNL w - 1"},
    };
    return table;
}

std::string handicapName(const std::string& startSfen) {
    for (const Handicap& handicap : handicaps())
        if (startSfen == handicap.sfen) return handicap.name;
    return {};
}

std::string handicapSfen(const std::string& name) {
    for (const Handicap& handicap : handicaps())
        if (name == handicap.name) return handicap.sfen;
    return {};
}

bool isHandicap(const Record& record) {
    const std::string name = handicapName(record.startSfen);
    return !name.empty() && name != "平手";
}

} // namespace kesuramo
