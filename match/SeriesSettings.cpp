/*
 * Turns a series header into the JSON text of series.json and back, and says whether two headers
 * belong to one series. headerOf builds the header from the settings and the starts, with a
 * digestOfStarts fingerprint so starts can be compared without storing them. seriesFileText and
 * readSeriesFileText mirror each other key by key: optional parts are written only when set, and
 * read only when present. differenceBetweenSeries compares two headers in a fixed order and names
 * the first part that differs. The only part it ignores is the shard index.
 */
#include "match/SeriesSettings.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace kesuramo {
namespace {

using Json = nlohmann::ordered_json;

Json timeJson(const SeriesTimeControl& time) {
    switch (time.kind) {
    case SeriesTimeControl::Kind::Byoyomi:
        // Each kind writes only its own keys; timeOf tells the kind back from which key is
        // present.
        return {{"byoyomi_ms", time.byoyomiMs}};
    case SeriesTimeControl::Kind::Fischer:
        return {{"main_ms", time.mainMs}, {"increment_ms", time.incrementMs}};
    case SeriesTimeControl::Kind::Nodes:
        return {{"nodes", time.nodes}};
    case SeriesTimeControl::Kind::Depth:
        return {{"depth", time.depth}};
    }
    return {};
}

SeriesTimeControl timeOf(const Json& json) {
    SeriesTimeControl time;
    // The keys are tried in this order, and the default kind is Byoyomi. An object with none of
    // the four keys falls through to "depth", and at() then throws.
    if (json.contains("byoyomi_ms")) {
        time.byoyomiMs = json.at("byoyomi_ms").get<long long>();
    } else if (json.contains("main_ms")) {
        time.kind = SeriesTimeControl::Kind::Fischer;
        time.mainMs = json.at("main_ms").get<long long>();
        time.incrementMs = json.at("increment_ms").get<long long>();
    } else if (json.contains("nodes")) {
        time.kind = SeriesTimeControl::Kind::Nodes;
        time.nodes = json.at("nodes").get<long long>();
    } else {
        time.kind = SeriesTimeControl::Kind::Depth;
        time.depth = json.at("depth").get<int>();
    }
    return time;
}

Json engineJson(const SeriesEngine& engine) {
    Json options = Json::array();
    // Each option becomes a two-element array [name, value], keeping the options in their order.
    for (const EngineOptionValue& option : engine.options) options.push_back({option.name, option.value});
    Json json = {{"path", engine.path}, {"options", options}};
    // Only for an engine with a limit of its own, so that other headers read as they always did.
    if (engine.time) json["time"] = timeJson(*engine.time);
    return json;
}

SeriesEngine engineOf(const Json& json) {
    // Reading options and time can throw on a missing key or wrong type. readSeriesFileText
    // catches that as its JSON exception.
    SeriesEngine engine{json.at("path").get<std::string>(), {}, {}};
    for (const Json& option : json.at("options"))
        engine.options.push_back({option.at(0).get<std::string>(), option.at(1).get<std::string>()});
    if (json.contains("time")) engine.time = timeOf(json.at("time"));
    return engine;
}

// The engines without their own limits, which differenceBetweenSeries counts under "time".
std::array<SeriesEngine, 2> withoutOwnTimes(std::array<SeriesEngine, 2> engines) {
    // The parameter is a copy, so the callers' headers keep their limits.
    for (SeriesEngine& engine : engines) engine.time.reset();
    return engines;
}

} // namespace

SeriesHeader headerOf(const SeriesSettings& settings, const std::vector<std::string>& starts) {
    // startCount is simply the number of starts; the digest covers their text and order.
    return {settings.engines,       settings.games, settings.time,     int(starts.size()),
            digestOfStarts(starts), settings.seed,  settings.maxMoves, settings.resignAdjudication,
            settings.sprt,          settings.shard};
}

std::string digestOfStarts(const std::vector<std::string>& starts) {
    // 64-bit FNV-1a: XOR each byte into the hash, then multiply by the FNV prime, starting from
    // the offset basis.
    uint64_t hash = 0xcbf29ce484222325;
    const auto add = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 0x100000001b3;
    };
    for (const std::string& start : starts) {
        for (const char c : start) add(static_cast<unsigned char>(c));
        // The '\n' after each start makes ["ab", "c"] and ["a", "bc"] hash different bytes.
        add('\n');
    }
    // 16 hexadecimal digits plus the terminating NUL.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string seriesFileText(const SeriesHeader& header) {
    Json json;
    json["engines"] = {engineJson(header.engines[0]), engineJson(header.engines[1])};
    json["games"] = header.games;
    json["time"] = timeJson(header.time);
    json["starts"] = {{"count", header.startCount}, {"digest", header.startDigest}};
    if (header.seed) json["seed"] = *header.seed;
    json["max_moves"] = header.maxMoves;
    // Only when asked for, so that the headers of series without it read as they always did.
    if (header.resignAdjudication.moves > 0)
        json["resign_adjudication"] = {{"centipawns", header.resignAdjudication.centipawns},
                                       {"moves", header.resignAdjudication.moves}};
    if (header.sprt)
        json["sprt"] = {{"elo0", header.sprt->elo0},
                        {"elo1", header.sprt->elo1},
                        {"alpha", header.sprt->alpha},
                        {"beta", header.sprt->beta}};
    // The shard is written as [index, count].
    json["shard"] = {header.shard.index, header.shard.count};
    // The replace handler puts a replacement character in place of invalid UTF-8 in a path or
    // option, so dump does not throw on it.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<SeriesHeader> readSeriesFileText(const std::string& text) {
    // With exceptions off, bad JSON gives a discarded value instead of throwing.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    // The file is our own: any part missing or of another type makes it no header.
    try {
        SeriesHeader header;
        const Json& engines = json.at("engines");
        // Exactly two engines; a third would otherwise be silently dropped.
        if (engines.size() != 2) return std::nullopt;
        header.engines = {engineOf(engines.at(0)), engineOf(engines.at(1))};
        header.games = json.at("games").get<int>();
        header.time = timeOf(json.at("time"));
        header.startCount = json.at("starts").at("count").get<int>();
        header.startDigest = json.at("starts").at("digest").get<std::string>();
        if (json.contains("seed")) header.seed = json.at("seed").get<uint64_t>();
        header.maxMoves = json.at("max_moves").get<int>();
        if (json.contains("resign_adjudication")) {
            const Json& rule = json.at("resign_adjudication");
            header.resignAdjudication = {rule.at("centipawns").get<int>(), rule.at("moves").get<int>()};
        }
        if (json.contains("sprt")) {
            const Json& sprt = json.at("sprt");
            header.sprt = SprtParameters{sprt.at("elo0").get<double>(), sprt.at("elo1").get<double>(),
                                         sprt.at("alpha").get<double>(), sprt.at("beta").get<double>()};
        }
        header.shard = {json.at("shard").at(0).get<int>(), json.at("shard").at(1).get<int>()};
        // The index counts from 1, so [3, 2] or [0, 2] is no header.
        if (header.shard.count < 1 || header.shard.index < 1 || header.shard.index > header.shard.count)
            return std::nullopt;
        return header;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> differenceBetweenSeries(const SeriesHeader& one, const SeriesHeader& other) {
    // Engines are compared without their own limits first. Two headers whose engines differ only
    // in such a limit therefore report "time", not "engines".
    if (withoutOwnTimes(one.engines) != withoutOwnTimes(other.engines)) return "engines";
    if (one.games != other.games) return "games";
    if (one.time != other.time || one.engines != other.engines) return "time";
    if (one.startCount != other.startCount || one.startDigest != other.startDigest) return "starts";
    if (one.seed != other.seed) return "seed";
    if (one.maxMoves != other.maxMoves) return "max_moves";
    if (one.resignAdjudication != other.resignAdjudication) return "resign_adjudication";
    if (one.sprt != other.sprt) return "sprt";
    // Only the count is compared, so shards 1/4 and 3/4 of one series match.
    if (one.shard.count != other.shard.count) return "shards";
    return std::nullopt;
}

} // namespace kesuramo
