#include "MapCompiler.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace MapCompiler {
    const char* const MAP_RESOURCE_FILE_NAMES[NUM_MAP_RESOURCES] = {
        "things.bin", "lines.bin", "sides.bin", "vertexes.bin", "segs.bin",
        "subsectors.bin", "sectors.bin", "nodes.bin", "reject.bin", "blockmap.bin"
    };

    bool SourceSector::contains(const double x, const double y) const noexcept {
        bool bInside = false;

        for (const std::vector<SourcePoint>& loop : loops) {
            const size_t n = loop.size();

            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double xi = (double) loop[i].x, yi = (double) loop[i].y;
                const double xj = (double) loop[j].x, yj = (double) loop[j].y;

                if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) {
                    bInside = !bInside;
                }
            }
        }

        return bInside;
    }

    int32_t SourceMap::sectorAt(const double x, const double y) const noexcept {
        for (size_t i = 0; i < sectors.size(); ++i) {
            if (sectors[i].contains(x, y))
                return (int32_t) i;
        }

        return -1;
    }

    namespace {
        // Record layouts of the level resources: every field a big-endian 32-bit word
        constexpr uint32_t LINE_FLAG_BLOCKING = 1;
        constexpr uint32_t LINE_FLAG_TWOSIDED = 4;
        constexpr uint32_t NO_BACK_SIDE = 0xFFFFFFFF;
        constexpr uint32_t NODE_CHILD_IS_SUBSECTOR = 0x8000;
        constexpr uint32_t SKY_FLAT = 0xFFFFFFFF;
        constexpr int64_t BLOCK_SIZE = 128;
        constexpr int64_t MAX_COORD = 30000;        // Keeps every sum and product of map units in range
        constexpr double ON_LINE_EPSILON = 1.0 / 1024.0;

        const std::pair<const char*, uint32_t> LINE_FLAG_NAMES[] = {
            { "blocking", 1 }, { "blockmonsters", 2 }, { "dontpegtop", 8 }, { "dontpegbottom", 16 },
            { "secret", 32 }, { "soundblock", 64 }, { "dontdraw", 128 }, { "mapped", 256 },
        };

        // A thing is placed on the skills its flags name; one without flags is placed on every skill
        constexpr uint32_t THING_FLAGS_ALL_SKILLS = 1 | 2 | 4;

        const std::pair<const char*, uint32_t> THING_FLAG_NAMES[] = {
            { "easy", 1 }, { "normal", 2 }, { "hard", 4 }, { "ambush", 8 }, { "deathmatch", 16 },
        };

        struct EdgeSettings {
            std::optional<uint32_t>     wall;
            std::optional<uint32_t>     upper;
            std::optional<uint32_t>     lower;
            std::optional<uint32_t>     mid;
            int32_t                     xoff = 0;
            int32_t                     yoff = 0;
            uint32_t                    flags = 0;
            uint32_t                    special = 0;
            uint32_t                    tag = 0;
            bool                        bFront = false;
        };

        struct SectorSettings {
            int32_t                     floor = 0;
            int32_t                     ceiling = 128;
            std::optional<uint32_t>     floorpic;
            std::optional<uint32_t>     ceilingpic;
            uint32_t                    light = 160;
            uint32_t                    special = 0;
            uint32_t                    tag = 0;
            std::optional<uint32_t>     wall;
        };

        struct Corner {
            SourcePoint     pt;
            EdgeSettings    edge;
            int             lineNum;
        };

        struct SectorDef {
            std::string                         name;
            SectorSettings                      settings;
            std::vector<std::vector<Corner>>    loops;
            int                                 lineNum;
        };

        struct ThingDef {
            int32_t     x;
            int32_t     y;
            uint32_t    angle;
            uint32_t    type;
            uint32_t    flags;
        };

        struct Source {
            std::vector<SectorDef>  sectors;
            std::vector<ThingDef>   things;
        };

        //------------------------------------------------------------------------------------------
        // Text parsing
        //------------------------------------------------------------------------------------------
        class Parser {
        public:
            Parser(const std::string& fileName, const TextureNames& names) : mFileName(fileName), mNames(names) {}

            [[noreturn]] void fail(const int lineNum, const std::string& message) const {
                throw MapSourceError(mFileName + ":" + std::to_string(lineNum) + ": " + message);
            }

            Source parse(const std::string& text) {
                std::istringstream lines(text);
                std::string line;
                int lineNum = 0;
                SectorDef* pSector = nullptr;

                while (std::getline(lines, line)) {
                    ++lineNum;
                    const size_t comment = line.find('#');

                    if (comment != std::string::npos) {
                        line.resize(comment);
                    }

                    std::vector<std::string> tokens;
                    std::istringstream words(line);

                    for (std::string word; words >> word;) {
                        tokens.push_back(word);
                    }

                    if (tokens.empty())
                        continue;

                    const std::string& keyword = tokens[0];

                    if (pSector) {
                        if (keyword == "end") {
                            expectCount(tokens, 1, lineNum, "'end' takes nothing after it");
                            checkLoopClosed(*pSector, pSector->loops.back(), lineNum);
                            pSector = nullptr;
                        } else if (keyword == "loop") {
                            expectCount(tokens, 1, lineNum, "'loop' takes nothing after it");
                            checkLoopClosed(*pSector, pSector->loops.back(), lineNum);
                            pSector->loops.emplace_back();
                        } else {
                            parseCorner(*pSector, tokens, lineNum);
                        }
                    } else if (keyword == "wall-texture" || keyword == "flat") {
                        expectCount(tokens, 3, lineNum, "expected '" + keyword + " NAME NUMBER'");
                        auto& table = (keyword == "flat") ? mFlats : mWalls;
                        table[tokens[1]] = parseUnsigned(tokens[2], lineNum, "texture number");
                    } else if (keyword == "defaults") {
                        std::string unusedName;
                        parseSectorSettings(tokens, 1, lineNum, mDefaults, unusedName);
                    } else if (keyword == "sector") {
                        SectorDef& sector = mSource.sectors.emplace_back();
                        sector.settings = mDefaults;
                        sector.lineNum = lineNum;
                        sector.name = "#" + std::to_string(mSource.sectors.size() - 1);
                        parseSectorSettings(tokens, 1, lineNum, sector.settings, sector.name);
                        sector.loops.emplace_back();

                        if (!sector.settings.floorpic) fail(lineNum, "sector '" + sector.name + "' has no floorpic");
                        if (!sector.settings.ceilingpic) fail(lineNum, "sector '" + sector.name + "' has no ceilingpic");
                        if (!sector.settings.wall) fail(lineNum, "sector '" + sector.name + "' has no wall texture");
                        pSector = &sector;
                    } else if (keyword == "thing") {
                        if (tokens.size() < 5 || tokens.size() > 6) {
                            fail(lineNum, "expected 'thing X Y ANGLE TYPE [FLAGS]'");
                        }

                        ThingDef thing = {};
                        thing.x = parseCoord(tokens[1], lineNum);
                        thing.y = parseCoord(tokens[2], lineNum);
                        const double degrees = (double) parseSigned(tokens[3], lineNum, "angle");
                        const double turns = degrees / 360.0 - std::floor(degrees / 360.0);
                        thing.angle = (uint32_t)(uint64_t) std::llround(turns * 4294967296.0);
                        thing.type = parseUnsigned(tokens[4], lineNum, "thing type");
                        thing.flags = (tokens.size() > 5) ? parseFlags(tokens[5], lineNum, THING_FLAG_NAMES, "thing flag") : THING_FLAGS_ALL_SKILLS;
                        mSource.things.push_back(thing);
                    } else if (keyword == "end" || keyword == "loop") {
                        fail(lineNum, "'" + keyword + "' outside of a sector");
                    } else {
                        fail(lineNum, "unknown statement '" + keyword + "'");
                    }
                }

                if (pSector) {
                    fail(lineNum, "sector '" + pSector->name + "' (line " + std::to_string(pSector->lineNum) + ") has no 'end'");
                }

                if (mSource.sectors.empty()) {
                    fail(lineNum, "the map has no sectors");
                }

                return std::move(mSource);
            }

        private:
            void expectCount(const std::vector<std::string>& tokens, const size_t count, const int lineNum, const std::string& message) const {
                if (tokens.size() != count) {
                    fail(lineNum, message);
                }
            }

            int64_t parseSigned(const std::string& token, const int lineNum, const char* const pWhat) const {
                const char* const pStr = token.c_str();
                char* pEnd = nullptr;
                errno = 0;
                const long long value = std::strtoll(pStr, &pEnd, 10);

                if ((errno != 0) || (pEnd == pStr) || (*pEnd != 0) || (value < INT32_MIN) || (value > INT32_MAX)) {
                    fail(lineNum, std::string("bad ") + pWhat + " '" + token + "'");
                }

                return value;
            }

            uint32_t parseUnsigned(const std::string& token, const int lineNum, const char* const pWhat) const {
                const int64_t value = (token.size() > 0 && token[0] == '-') ? -1 : parseSigned(token, lineNum, pWhat);

                if (value < 0) {
                    fail(lineNum, std::string("bad ") + pWhat + " '" + token + "'");
                }

                return (uint32_t) value;
            }

            int32_t parseCoord(const std::string& token, const int lineNum) const {
                const int64_t value = parseSigned(token, lineNum, "coordinate");

                if ((value < -MAX_COORD) || (value > MAX_COORD)) {
                    fail(lineNum, "coordinate " + token + " is out of range (-30000 to 30000)");
                }

                return (int32_t) value;
            }

            uint32_t lookupTexture(
                const std::map<std::string, uint32_t>& declared,
                const std::map<std::string, uint32_t>& table,
                const std::string& name,
                const int lineNum,
                const char* const pKind
            ) const {
                if (const auto found = declared.find(name); found != declared.end())
                    return found->second;

                if (const auto found = table.find(name); found != table.end())
                    return found->second;

                fail(lineNum, std::string("unknown ") + pKind + " '" + name + "'");
            }

            uint32_t wallTexture(const std::string& name, const int lineNum, const bool bAllowNone) const {
                if (bAllowNone && (name == "-"))
                    return NO_TEXTURE;

                return lookupTexture(mWalls, mNames.walls, name, lineNum, "wall texture");
            }

            uint32_t flatTexture(const std::string& name, const int lineNum, const bool bAllowSky) const {
                if (bAllowSky && (name == "SKY"))
                    return SKY_FLAT;

                return lookupTexture(mFlats, mNames.flats, name, lineNum, "flat");
            }

            static bool splitKeyValue(const std::string& token, std::string& key, std::string& value) {
                const size_t equals = token.find('=');

                if (equals == std::string::npos)
                    return false;

                key = token.substr(0, equals);
                value = token.substr(equals + 1);
                return true;
            }

            void parseSectorSettings(
                const std::vector<std::string>& tokens,
                size_t first,
                const int lineNum,
                SectorSettings& settings,
                std::string& name
            ) const {
                for (size_t i = first; i < tokens.size(); ++i) {
                    std::string key, value;

                    if (!splitKeyValue(tokens[i], key, value)) {
                        if ((i == 1) && (tokens[0] == "sector")) {
                            name = tokens[i];
                            continue;
                        }

                        fail(lineNum, "expected KEY=VALUE, found '" + tokens[i] + "'");
                    }

                    if (key == "floor") {
                        settings.floor = parseCoord(value, lineNum);
                    } else if (key == "ceiling") {
                        settings.ceiling = parseCoord(value, lineNum);
                    } else if (key == "floorpic") {
                        settings.floorpic = flatTexture(value, lineNum, false);
                    } else if (key == "ceilingpic") {
                        settings.ceilingpic = flatTexture(value, lineNum, true);
                    } else if (key == "light") {
                        settings.light = parseUnsigned(value, lineNum, "light level");

                        if (settings.light > 255) {
                            fail(lineNum, "light level " + value + " is above 255");
                        }
                    } else if (key == "special") {
                        settings.special = parseUnsigned(value, lineNum, "special");
                    } else if (key == "tag") {
                        settings.tag = parseUnsigned(value, lineNum, "tag");
                    } else if (key == "wall") {
                        settings.wall = wallTexture(value, lineNum, false);
                    } else {
                        fail(lineNum, "unknown sector setting '" + key + "'");
                    }
                }
            }

            template <size_t N>
            uint32_t parseFlags(
                const std::string& value,
                const int lineNum,
                const std::pair<const char*, uint32_t> (&names)[N],
                const std::string& what
            ) const {
                uint32_t flags = 0;
                std::istringstream parts(value);

                for (std::string part; std::getline(parts, part, ',');) {
                    bool bFound = false;

                    for (const auto& [pName, bit] : names) {
                        if (part == pName) {
                            flags |= bit;
                            bFound = true;
                        }
                    }

                    if ((!bFound) && (!part.empty()) && std::isdigit((unsigned char) part[0])) {
                        flags |= parseUnsigned(part, lineNum, (what + "s").c_str());
                        bFound = true;
                    }

                    if (!bFound) {
                        fail(lineNum, "unknown " + what + " '" + part + "'");
                    }
                }

                return flags;
            }

            void parseCorner(SectorDef& sector, const std::vector<std::string>& tokens, const int lineNum) const {
                if (tokens.size() < 2) {
                    fail(lineNum, "expected a corner 'X Y [EDGE-SETTINGS]', 'loop' or 'end'");
                }

                Corner corner = {};
                corner.lineNum = lineNum;
                corner.pt.x = parseCoord(tokens[0], lineNum);
                corner.pt.y = parseCoord(tokens[1], lineNum);

                for (size_t i = 2; i < tokens.size(); ++i) {
                    std::string key, value;

                    if (tokens[i] == "front") {
                        corner.edge.bFront = true;
                        continue;
                    }

                    if (!splitKeyValue(tokens[i], key, value)) {
                        fail(lineNum, "expected an edge setting KEY=VALUE, found '" + tokens[i] + "'");
                    }

                    if (key == "wall") {
                        corner.edge.wall = wallTexture(value, lineNum, false);
                    } else if (key == "upper") {
                        corner.edge.upper = wallTexture(value, lineNum, true);
                    } else if (key == "lower") {
                        corner.edge.lower = wallTexture(value, lineNum, true);
                    } else if (key == "mid") {
                        corner.edge.mid = wallTexture(value, lineNum, true);
                    } else if (key == "xoff") {
                        corner.edge.xoff = parseCoord(value, lineNum);
                    } else if (key == "yoff") {
                        corner.edge.yoff = parseCoord(value, lineNum);
                    } else if (key == "flags") {
                        corner.edge.flags = parseFlags(value, lineNum, LINE_FLAG_NAMES, "line flag");
                    } else if (key == "special") {
                        corner.edge.special = parseUnsigned(value, lineNum, "special");
                    } else if (key == "tag") {
                        corner.edge.tag = parseUnsigned(value, lineNum, "tag");
                    } else {
                        fail(lineNum, "unknown edge setting '" + key + "'");
                    }
                }

                std::vector<Corner>& loop = sector.loops.back();

                if ((!loop.empty()) && (loop.back().pt.x == corner.pt.x) && (loop.back().pt.y == corner.pt.y)) {
                    fail(lineNum, "corner (" + tokens[0] + ", " + tokens[1] + ") repeats the corner before it");
                }

                if ((loop.size() >= 3) && isClosed(loop)) {
                    fail(lineNum, "the outline of sector '" + sector.name + "' is already closed; use 'loop' to start another");
                }

                loop.push_back(corner);
            }

            static bool isClosed(const std::vector<Corner>& loop) noexcept {
                return (loop.size() >= 2) && (loop.front().pt.x == loop.back().pt.x) && (loop.front().pt.y == loop.back().pt.y);
            }

            void checkLoopClosed(const SectorDef& sector, std::vector<Corner>& loop, const int lineNum) const {
                if (loop.size() < 4) {
                    fail(lineNum, "an outline of sector '" + sector.name + "' needs at least 3 corners and a closing corner");
                }

                if (!isClosed(loop)) {
                    const Corner& first = loop.front();
                    fail(
                        lineNum,
                        "unclosed polygon: the outline of sector '" + sector.name + "' must end at its first corner (" +
                        std::to_string(first.pt.x) + ", " + std::to_string(first.pt.y) + ")"
                    );
                }

                if (loop.back().edge.bFront || loop.back().edge.wall || loop.back().edge.upper ||
                    loop.back().edge.lower || loop.back().edge.mid || loop.back().edge.flags ||
                    loop.back().edge.special || loop.back().edge.tag || loop.back().edge.xoff || loop.back().edge.yoff)
                {
                    fail(loop.back().lineNum, "the closing corner of an outline starts no edge and takes no edge settings");
                }

                loop.pop_back();
            }

            std::string                         mFileName;
            const TextureNames&                 mNames;
            std::map<std::string, uint32_t>     mWalls;
            std::map<std::string, uint32_t>     mFlats;
            SectorSettings                      mDefaults;
            Source                              mSource;
        };

        //------------------------------------------------------------------------------------------
        // Resource writing helpers
        //------------------------------------------------------------------------------------------
        void putWord(std::vector<uint8_t>& out, const uint32_t value) {
            out.push_back((uint8_t)(value >> 24));
            out.push_back((uint8_t)(value >> 16));
            out.push_back((uint8_t)(value >> 8));
            out.push_back((uint8_t) value);
        }

        void setWord(std::vector<uint8_t>& out, const size_t offset, const uint32_t value) {
            out[offset + 0] = (uint8_t)(value >> 24);
            out[offset + 1] = (uint8_t)(value >> 16);
            out[offset + 2] = (uint8_t)(value >> 8);
            out[offset + 3] = (uint8_t) value;
        }

        uint32_t toFixed(const int64_t units) noexcept {
            return (uint32_t)(int32_t)(units * 65536);
        }

        uint32_t toFixed(const double units) noexcept {
            return (uint32_t)(int32_t) std::llround(units * 65536.0);
        }

        uint32_t angleOf(const double dx, const double dy) noexcept {
            const double turns = std::atan2(dy, dx) / (2.0 * 3.14159265358979323846);
            return (uint32_t)(uint64_t) std::llround((turns - std::floor(turns)) * 4294967296.0);
        }

        //------------------------------------------------------------------------------------------
        // Geometry: sectors to lines and sides
        //------------------------------------------------------------------------------------------
        struct Point {
            int64_t x;
            int64_t y;
            bool operator<(const Point& other) const noexcept { return (x < other.x) || ((x == other.x) && (y < other.y)); }
            bool operator==(const Point& other) const noexcept = default;
        };

        int64_t cross(const Point& a, const Point& b, const Point& c) noexcept {
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        }

        struct EdgeUse {
            uint32_t        sector;
            uint32_t        a;              // Vertex indexes in the outline's order
            uint32_t        b;
            EdgeSettings    settings;
            int             lineNum;
            bool            bInteriorOnRight;
        };

        struct LineDef {
            uint32_t    v1;
            uint32_t    v2;
            uint32_t    flags;
            uint32_t    special;
            uint32_t    tag;
            uint32_t    sides[2];
        };

        struct SideDef {
            int32_t     xoff;
            int32_t     yoff;
            uint32_t    top;
            uint32_t    bottom;
            uint32_t    mid;
            uint32_t    sector;
        };

        struct Level {
            std::vector<Point>      points;         // Corners in whole map units
            std::vector<LineDef>    lines;
            std::vector<SideDef>    sides;
        };

        class Builder {
        public:
            Builder(const std::string& fileName, const Source& source, const SourceMap& sourceMap)
                : mFileName(fileName), mSource(source), mSourceMap(sourceMap) {}

            [[noreturn]] void fail(const int lineNum, const std::string& message) const {
                throw MapSourceError(mFileName + ":" + std::to_string(lineNum) + ": " + message);
            }

            std::string sectorName(const uint32_t sector) const {
                return "'" + mSource.sectors[sector].name + "'";
            }

            std::string pointText(const Point& p) const {
                return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
            }

            Level build() {
                collectPoints();
                collectEdges();
                checkCrossings();
                makeLines();
                checkContainment();
                return std::move(mLevel);
            }

        private:
            void collectPoints() {
                for (const SectorDef& sector : mSource.sectors) {
                    for (const std::vector<Corner>& loop : sector.loops) {
                        for (const Corner& corner : loop) {
                            const Point p = { corner.pt.x, corner.pt.y };

                            if (mPointIndexes.emplace(p, (uint32_t) mLevel.points.size()).second) {
                                mLevel.points.push_back(p);
                            }
                        }
                    }
                }
            }

            bool isInteriorOnRight(const uint32_t sector, const Point& a, const Point& b) const {
                const double mx = (double)(a.x + b.x) * 0.5, my = (double)(a.y + b.y) * 0.5;
                const double dx = (double)(b.x - a.x), dy = (double)(b.y - a.y);
                const double len = std::sqrt(dx * dx + dy * dy);
                const double probe = 1.0 / 4096.0;
                return mSourceMap.sectors[sector].contains(mx + dy / len * probe, my - dx / len * probe);
            }

            // Splits each outline edge at every corner that lies on it, so that edges meet only at their ends
            void collectEdges() {
                for (uint32_t sectorNum = 0; sectorNum < mSource.sectors.size(); ++sectorNum) {
                    for (const std::vector<Corner>& loop : mSource.sectors[sectorNum].loops) {
                        for (size_t i = 0; i < loop.size(); ++i) {
                            const Corner& corner = loop[i];
                            const Point a = { corner.pt.x, corner.pt.y };
                            const Point b = { loop[(i + 1) % loop.size()].pt.x, loop[(i + 1) % loop.size()].pt.y };
                            const int64_t lenSq = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
                            std::vector<std::pair<int64_t, uint32_t>> cuts;

                            for (uint32_t p = 0; p < mLevel.points.size(); ++p) {
                                const Point& c = mLevel.points[p];

                                if (cross(a, b, c) != 0)
                                    continue;

                                const int64_t along = (c.x - a.x) * (b.x - a.x) + (c.y - a.y) * (b.y - a.y);

                                if ((along > 0) && (along < lenSq)) {
                                    cuts.emplace_back(along, p);
                                }
                            }

                            std::sort(cuts.begin(), cuts.end());
                            uint32_t from = mPointIndexes.at(a);
                            cuts.emplace_back(lenSq, mPointIndexes.at(b));

                            for (const auto& cut : cuts) {
                                EdgeUse use = {};
                                use.sector = sectorNum;
                                use.a = from;
                                use.b = cut.second;
                                use.settings = corner.edge;
                                use.lineNum = corner.lineNum;
                                use.bInteriorOnRight = isInteriorOnRight(sectorNum, mLevel.points[use.a], mLevel.points[use.b]);
                                mEdgeUses.push_back(use);
                                from = cut.second;
                            }
                        }
                    }
                }
            }

            void checkCrossings() const {
                const size_t numEdges = mEdgeUses.size();

                for (size_t i = 0; i < numEdges; ++i) {
                    const EdgeUse& e1 = mEdgeUses[i];
                    const Point& a = mLevel.points[e1.a];
                    const Point& b = mLevel.points[e1.b];

                    for (size_t j = i + 1; j < numEdges; ++j) {
                        const EdgeUse& e2 = mEdgeUses[j];
                        const Point& c = mLevel.points[e2.a];
                        const Point& d = mLevel.points[e2.b];

                        if ((std::max(a.x, b.x) <= std::min(c.x, d.x)) || (std::max(c.x, d.x) <= std::min(a.x, b.x)) ||
                            (std::max(a.y, b.y) <= std::min(c.y, d.y)) || (std::max(c.y, d.y) <= std::min(a.y, b.y)))
                        {
                            continue;
                        }

                        const int64_t o1 = cross(a, b, c), o2 = cross(a, b, d);
                        const int64_t o3 = cross(c, d, a), o4 = cross(c, d, b);

                        if ((((o1 < 0) && (o2 > 0)) || ((o1 > 0) && (o2 < 0))) && (((o3 < 0) && (o4 > 0)) || ((o3 > 0) && (o4 < 0)))) {
                            if (e1.sector == e2.sector) {
                                fail(e2.lineNum, "the outline of sector " + sectorName(e1.sector) + " crosses itself (line " + std::to_string(e1.lineNum) + ")");
                            }

                            fail(
                                e2.lineNum,
                                "overlapping sectors: an edge of sector " + sectorName(e2.sector) + " crosses an edge of sector " +
                                sectorName(e1.sector) + " (line " + std::to_string(e1.lineNum) + ")"
                            );
                        }
                    }
                }
            }

            uint32_t resolveTexture(const std::optional<uint32_t>& explicitTex, const std::optional<uint32_t>& edgeWall, const uint32_t sector) const {
                if (explicitTex) return *explicitTex;
                if (edgeWall) return *edgeWall;
                return *mSource.sectors[sector].settings.wall;
            }

            void makeLines() {
                std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> usesByEdge;
                std::vector<std::pair<uint32_t, uint32_t>> edgeOrder;

                for (uint32_t i = 0; i < mEdgeUses.size(); ++i) {
                    const EdgeUse& use = mEdgeUses[i];
                    const std::pair<uint32_t, uint32_t> key = { std::min(use.a, use.b), std::max(use.a, use.b) };
                    std::vector<uint32_t>& uses = usesByEdge[key];

                    if (uses.empty()) {
                        edgeOrder.push_back(key);
                    }

                    uses.push_back(i);
                }

                for (const auto& key : edgeOrder) {
                    const std::vector<uint32_t>& uses = usesByEdge[key];
                    const std::string where = pointText(mLevel.points[key.first]) + " to " + pointText(mLevel.points[key.second]);

                    if (uses.size() > 2) {
                        const EdgeUse& third = mEdgeUses[uses[2]];
                        fail(third.lineNum, "overlapping sectors: more than two sectors share the edge " + where);
                    }

                    const EdgeUse* pFront = &mEdgeUses[uses[0]];
                    const EdgeUse* pBack = (uses.size() > 1) ? &mEdgeUses[uses[1]] : nullptr;

                    if (pBack) {
                        if (pFront->sector == pBack->sector) {
                            fail(pBack->lineNum, "sector " + sectorName(pBack->sector) + " uses the edge " + where + " twice");
                        }

                        // Which side of the edge (taken from key.first to key.second) each sector lies on
                        const bool bFrontRight = (pFront->a == key.first) == pFront->bInteriorOnRight;
                        const bool bBackRight = (pBack->a == key.first) == pBack->bInteriorOnRight;

                        if (bFrontRight == bBackRight) {
                            fail(
                                pBack->lineNum,
                                "overlapping sectors: sectors " + sectorName(pFront->sector) + " and " + sectorName(pBack->sector) +
                                " lie on the same side of the edge " + where
                            );
                        }

                        if (pFront->settings.bFront && pBack->settings.bFront) {
                            fail(pBack->lineNum, "both sectors of the edge " + where + " claim to be its front");
                        }

                        if (pBack->settings.bFront) {
                            std::swap(pFront, pBack);
                        }

                        if (pFront->settings.special && pBack->settings.special && (pFront->settings.special != pBack->settings.special)) {
                            fail(pBack->lineNum, "the two sectors of the edge " + where + " give it different specials");
                        }

                        if (pFront->settings.tag && pBack->settings.tag && (pFront->settings.tag != pBack->settings.tag)) {
                            fail(pBack->lineNum, "the two sectors of the edge " + where + " give it different tags");
                        }
                    } else if (pFront->settings.bFront) {
                        fail(pFront->lineNum, "'front' on the edge " + where + ", which only one sector uses");
                    }

                    LineDef line = {};

                    // The front sector lies on the right of v1 -> v2
                    if (pFront->bInteriorOnRight) {
                        line.v1 = pFront->a;
                        line.v2 = pFront->b;
                    } else {
                        line.v1 = pFront->b;
                        line.v2 = pFront->a;
                    }

                    line.flags = pFront->settings.flags | (pBack ? pBack->settings.flags | LINE_FLAG_TWOSIDED : LINE_FLAG_BLOCKING);
                    line.special = pFront->settings.special ? pFront->settings.special : (pBack ? pBack->settings.special : 0);
                    line.tag = pFront->settings.tag ? pFront->settings.tag : (pBack ? pBack->settings.tag : 0);
                    line.sides[0] = addSide(*pFront, pBack != nullptr);
                    line.sides[1] = pBack ? addSide(*pBack, true) : NO_BACK_SIDE;
                    mLevel.lines.push_back(line);
                }
            }

            uint32_t addSide(const EdgeUse& use, const bool bTwoSided) {
                const EdgeSettings& edge = use.settings;
                SideDef side = {};
                side.xoff = edge.xoff;
                side.yoff = edge.yoff;
                side.sector = use.sector;

                if (bTwoSided) {
                    // Upper and lower walls show only where the heights differ, which may change in play
                    side.top = resolveTexture(edge.upper, edge.wall, use.sector);
                    side.bottom = resolveTexture(edge.lower, edge.wall, use.sector);
                    side.mid = edge.mid ? *edge.mid : NO_TEXTURE;
                } else {
                    side.top = edge.upper ? *edge.upper : NO_TEXTURE;
                    side.bottom = edge.lower ? *edge.lower : NO_TEXTURE;
                    side.mid = resolveTexture(edge.mid, edge.wall, use.sector);
                }

                mLevel.sides.push_back(side);
                return (uint32_t) mLevel.sides.size() - 1;
            }

            // Catches a sector drawn inside another without a matching hole
            void checkContainment() const {
                for (const EdgeUse& use : mEdgeUses) {
                    const Point& a = mLevel.points[use.a];
                    const Point& b = mLevel.points[use.b];
                    const double mx = (double)(a.x + b.x) * 0.5, my = (double)(a.y + b.y) * 0.5;
                    const double dx = (double)(b.x - a.x), dy = (double)(b.y - a.y);
                    const double len = std::sqrt(dx * dx + dy * dy);
                    const double probe = (use.bInteriorOnRight ? 1.0 : -1.0) / 4096.0;
                    const double px = mx + dy / len * probe, py = my - dx / len * probe;

                    for (uint32_t other = 0; other < mSourceMap.sectors.size(); ++other) {
                        if ((other != use.sector) && mSourceMap.sectors[other].contains(px, py)) {
                            fail(
                                use.lineNum,
                                "overlapping sectors: sector " + sectorName(use.sector) + " lies inside sector " + sectorName(other) +
                                " (give " + sectorName(other) + " a matching 'loop' outline to cut it out)"
                            );
                        }
                    }
                }
            }

            std::string                     mFileName;
            const Source&                   mSource;
            const SourceMap&                mSourceMap;
            Level                           mLevel;
            std::map<Point, uint32_t>       mPointIndexes;
            std::vector<EdgeUse>            mEdgeUses;
        };

        //------------------------------------------------------------------------------------------
        // BSP
        //------------------------------------------------------------------------------------------
        struct FixedPoint {
            int32_t x;
            int32_t y;
        };

        struct BspSeg {
            uint32_t    v1;
            uint32_t    v2;
            uint32_t    line;
            uint32_t    side;
        };

        struct Partition {
            double x, y, dx, dy, len;
            int32_t fx, fy, fdx, fdy;       // The same as Fixed, written to the node
        };

        struct Box {
            int32_t top = INT32_MIN;
            int32_t bottom = INT32_MAX;
            int32_t left = INT32_MAX;
            int32_t right = INT32_MIN;

            void add(const FixedPoint& p) noexcept {
                top = std::max(top, p.y);
                bottom = std::min(bottom, p.y);
                left = std::min(left, p.x);
                right = std::max(right, p.x);
            }

            void add(const Box& other) noexcept {
                top = std::max(top, other.top);
                bottom = std::min(bottom, other.bottom);
                left = std::min(left, other.left);
                right = std::max(right, other.right);
            }
        };

        struct NodeRec {
            Partition   partition;
            Box         boxes[2];
            uint32_t    children[2];
        };

        struct SubsectorRec {
            uint32_t    numSegs;
            uint32_t    firstSeg;
        };

        class BspBuilder {
        public:
            BspBuilder(const std::string& fileName, const Level& level) : mFileName(fileName), mLevel(level) {
                for (const Point& p : level.points) {
                    mVertexes.push_back({ (int32_t) toFixed(p.x), (int32_t) toFixed(p.y) });
                }
            }

            void build() {
                std::vector<BspSeg> segs;

                for (uint32_t i = 0; i < mLevel.lines.size(); ++i) {
                    const LineDef& line = mLevel.lines[i];
                    segs.push_back({ line.v1, line.v2, i, 0 });

                    if (line.sides[1] != NO_BACK_SIDE) {
                        segs.push_back({ line.v2, line.v1, i, 1 });
                    }
                }

                Box box;
                const uint32_t root = buildNode(std::move(segs), box, true);
                (void) root;
            }

            std::vector<FixedPoint>     mVertexes;
            std::vector<BspSeg>         mOutSegs;
            std::vector<SubsectorRec>   mSubsectors;
            std::vector<NodeRec>        mNodes;

        private:
            [[noreturn]] void fail(const std::string& message) const {
                throw MapSourceError(mFileName + ": " + message);
            }

            static double vx(const FixedPoint& p) noexcept { return p.x / 65536.0; }
            static double vy(const FixedPoint& p) noexcept { return p.y / 65536.0; }

            Partition partitionOf(const BspSeg& seg) const noexcept {
                const LineDef& line = mLevel.lines[seg.line];
                const Point& a = mLevel.points[(seg.side == 0) ? line.v1 : line.v2];
                const Point& b = mLevel.points[(seg.side == 0) ? line.v2 : line.v1];
                Partition p = {};
                p.x = (double) a.x;
                p.y = (double) a.y;
                p.dx = (double)(b.x - a.x);
                p.dy = (double)(b.y - a.y);
                p.len = std::sqrt(p.dx * p.dx + p.dy * p.dy);
                p.fx = (int32_t) toFixed(a.x);
                p.fy = (int32_t) toFixed(a.y);
                p.fdx = (int32_t) toFixed(b.x - a.x);
                p.fdy = (int32_t) toFixed(b.y - a.y);
                return p;
            }

            // Signed distance from the partition: positive on its right (front) side
            static double distance(const Partition& p, const FixedPoint& v) noexcept {
                return ((vx(v) - p.x) * p.dy - (vy(v) - p.y) * p.dx) / p.len;
            }

            enum class SegSide { FRONT, BACK, SPLIT };

            SegSide classify(const Partition& p, const BspSeg& seg, double& d1, double& d2) const noexcept {
                d1 = distance(p, mVertexes[seg.v1]);
                d2 = distance(p, mVertexes[seg.v2]);
                const bool bOn1 = std::fabs(d1) < ON_LINE_EPSILON;
                const bool bOn2 = std::fabs(d2) < ON_LINE_EPSILON;

                if (bOn1 && bOn2) {
                    // On the partition: the direction decides
                    const double sdx = vx(mVertexes[seg.v2]) - vx(mVertexes[seg.v1]);
                    const double sdy = vy(mVertexes[seg.v2]) - vy(mVertexes[seg.v1]);
                    return (sdx * p.dx + sdy * p.dy > 0) ? SegSide::FRONT : SegSide::BACK;
                }

                if ((bOn1 || d1 > 0) && (bOn2 || d2 > 0))
                    return SegSide::FRONT;

                if ((bOn1 || d1 < 0) && (bOn2 || d2 < 0))
                    return SegSide::BACK;

                return SegSide::SPLIT;
            }

            bool isConvex(const std::vector<BspSeg>& segs) const noexcept {
                for (const BspSeg& a : segs) {
                    const Partition p = partitionOf(a);

                    for (const BspSeg& b : segs) {
                        double d1, d2;

                        if (classify(p, b, d1, d2) != SegSide::FRONT)
                            return false;
                    }
                }

                return true;
            }

            void split(const Partition& p, const std::vector<BspSeg>& segs, std::vector<BspSeg>& front, std::vector<BspSeg>& back) {
                for (const BspSeg& seg : segs) {
                    double d1, d2;
                    const SegSide side = classify(p, seg, d1, d2);

                    if (side == SegSide::FRONT) {
                        front.push_back(seg);
                    } else if (side == SegSide::BACK) {
                        back.push_back(seg);
                    } else {
                        const FixedPoint& a = mVertexes[seg.v1];
                        const FixedPoint& b = mVertexes[seg.v2];
                        const double t = d1 / (d1 - d2);
                        const FixedPoint cut = {
                            (int32_t) std::llround((double) a.x + ((double) b.x - (double) a.x) * t),
                            (int32_t) std::llround((double) a.y + ((double) b.y - (double) a.y) * t)
                        };
                        const uint32_t cutIndex = (uint32_t) mVertexes.size();
                        mVertexes.push_back(cut);
                        const BspSeg first = { seg.v1, cutIndex, seg.line, seg.side };
                        const BspSeg second = { cutIndex, seg.v2, seg.line, seg.side };

                        if (d1 > 0) {
                            front.push_back(first);
                            back.push_back(second);
                        } else {
                            back.push_back(first);
                            front.push_back(second);
                        }
                    }
                }
            }

            bool choosePartition(const std::vector<BspSeg>& segs, Partition& best) const {
                // Candidates: one per line side; on big sets an even sample of them
                std::vector<const BspSeg*> candidates;
                std::vector<std::pair<uint32_t, uint32_t>> seen;

                for (const BspSeg& seg : segs) {
                    const std::pair<uint32_t, uint32_t> key = { seg.line, seg.side };

                    if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
                        seen.push_back(key);
                        candidates.push_back(&seg);
                    }
                }

                const size_t MAX_CANDIDATES = 96;
                const size_t step = (candidates.size() + MAX_CANDIDATES - 1) / MAX_CANDIDATES;
                int64_t bestScore = INT64_MAX;

                for (size_t i = 0; i < candidates.size(); i += step) {
                    const Partition p = partitionOf(*candidates[i]);
                    int64_t numFront = 0, numBack = 0, numSplits = 0;

                    for (const BspSeg& seg : segs) {
                        double d1, d2;
                        const SegSide side = classify(p, seg, d1, d2);
                        numFront += (side != SegSide::BACK);
                        numBack += (side != SegSide::FRONT);
                        numSplits += (side == SegSide::SPLIT);
                    }

                    if ((numFront == numSplits) || (numBack == numSplits))
                        continue;   // Everything on one side: no progress

                    const int64_t score = std::abs(numFront - numBack) + 8 * numSplits;

                    if (score < bestScore) {
                        bestScore = score;
                        best = p;
                    }
                }

                return (bestScore != INT64_MAX);
            }

            uint32_t sectorOf(const BspSeg& seg) const noexcept {
                return mLevel.sides[mLevel.lines[seg.line].sides[seg.side]].sector;
            }

            uint32_t makeSubsector(const std::vector<BspSeg>& segs, Box& box) {
                for (const BspSeg& seg : segs) {
                    if (sectorOf(seg) != sectorOf(segs[0])) {
                        fail("the map could not be cut into convex areas of one sector each (is a sector outline open or overlapping?)");
                    }

                    box.add(mVertexes[seg.v1]);
                    box.add(mVertexes[seg.v2]);
                }

                if (mSubsectors.size() >= NODE_CHILD_IS_SUBSECTOR) {
                    fail("the map needs more than 32767 subsectors");
                }

                mSubsectors.push_back({ (uint32_t) segs.size(), (uint32_t) mOutSegs.size() });
                mOutSegs.insert(mOutSegs.end(), segs.begin(), segs.end());
                return (uint32_t)(mSubsectors.size() - 1) | NODE_CHILD_IS_SUBSECTOR;
            }

            uint32_t makeNode(const Partition& p, std::vector<BspSeg>&& segs, Box& box) {
                std::vector<BspSeg> sides[2];
                split(p, segs, sides[0], sides[1]);
                segs.clear();
                segs.shrink_to_fit();

                NodeRec node = {};
                node.partition = p;

                for (int i = 0; i < 2; ++i) {
                    node.children[i] = buildNode(std::move(sides[i]), node.boxes[i], false);
                    box.add(node.boxes[i]);
                }

                if (mNodes.size() >= NODE_CHILD_IS_SUBSECTOR) {
                    fail("the map needs more than 32767 nodes");
                }

                mNodes.push_back(node);
                return (uint32_t) mNodes.size() - 1;
            }

            // Children are written before their parents, so the root is the last node
            uint32_t buildNode(std::vector<BspSeg>&& segs, Box& box, const bool bIsRoot) {
                if (isConvex(segs)) {
                    if (!bIsRoot)
                        return makeSubsector(segs, box);

                    // The game needs at least one node: cut a lone convex area through its middle
                    Box whole;

                    for (const BspSeg& seg : segs) {
                        whole.add(mVertexes[seg.v1]);
                    }

                    Partition p = {};
                    p.fx = (int32_t)(((int64_t) whole.left + whole.right) / 2);
                    p.fy = whole.bottom;
                    p.fdx = 0;
                    p.fdy = 65536;
                    p.x = p.fx / 65536.0;
                    p.y = p.fy / 65536.0;
                    p.dx = 0;
                    p.dy = 1;
                    p.len = 1;
                    return makeNode(p, std::move(segs), box);
                }

                Partition p;

                if (!choosePartition(segs, p)) {
                    fail("the map could not be cut into convex areas (is a sector outline open or overlapping?)");
                }

                return makeNode(p, std::move(segs), box);
            }

            std::string     mFileName;
            const Level&    mLevel;
        };

        //------------------------------------------------------------------------------------------
        // Block map and reject
        //------------------------------------------------------------------------------------------
        std::vector<uint8_t> makeBlockMap(const Level& level) {
            int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;

            for (const Point& p : level.points) {
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }

            const int64_t originX = minX - 8;
            const int64_t originY = minY - 8;
            const int64_t width = (maxX - originX) / BLOCK_SIZE + 1;
            const int64_t height = (maxY - originY) / BLOCK_SIZE + 1;
            std::vector<std::vector<uint32_t>> blockLines((size_t)(width * height));

            for (uint32_t lineNum = 0; lineNum < level.lines.size(); ++lineNum) {
                const Point& a = level.points[level.lines[lineNum].v1];
                const Point& b = level.points[level.lines[lineNum].v2];
                const int64_t bx1 = std::max<int64_t>(0, (std::min(a.x, b.x) - originX - 1) / BLOCK_SIZE);
                const int64_t bx2 = std::min<int64_t>(width - 1, (std::max(a.x, b.x) - originX + 1) / BLOCK_SIZE);
                const int64_t by1 = std::max<int64_t>(0, (std::min(a.y, b.y) - originY - 1) / BLOCK_SIZE);
                const int64_t by2 = std::min<int64_t>(height - 1, (std::max(a.y, b.y) - originY + 1) / BLOCK_SIZE);

                for (int64_t by = by1; by <= by2; ++by) {
                    for (int64_t bx = bx1; bx <= bx2; ++bx) {
                        // The line touches the closed block square unless all four corners lie strictly on one side
                        const int64_t x1 = originX + bx * BLOCK_SIZE, x2 = x1 + BLOCK_SIZE;
                        const int64_t y1 = originY + by * BLOCK_SIZE, y2 = y1 + BLOCK_SIZE;

                        if ((std::max(a.x, b.x) < x1) || (std::min(a.x, b.x) > x2) || (std::max(a.y, b.y) < y1) || (std::min(a.y, b.y) > y2))
                            continue;

                        const int64_t s[4] = {
                            cross(a, b, { x1, y1 }), cross(a, b, { x2, y1 }), cross(a, b, { x1, y2 }), cross(a, b, { x2, y2 })
                        };
                        const bool bAllPositive = (s[0] > 0) && (s[1] > 0) && (s[2] > 0) && (s[3] > 0);
                        const bool bAllNegative = (s[0] < 0) && (s[1] < 0) && (s[2] < 0) && (s[3] < 0);

                        if (!(bAllPositive || bAllNegative)) {
                            blockLines[(size_t)(by * width + bx)].push_back(lineNum);
                        }
                    }
                }
            }

            std::vector<uint8_t> out;
            putWord(out, toFixed(originX));
            putWord(out, toFixed(originY));
            putWord(out, (uint32_t) width);
            putWord(out, (uint32_t) height);
            const size_t offsetsStart = out.size();
            out.resize(out.size() + blockLines.size() * 4);

            for (size_t i = 0; i < blockLines.size(); ++i) {
                setWord(out, offsetsStart + i * 4, (uint32_t) out.size());

                for (const uint32_t lineNum : blockLines[i]) {
                    putWord(out, lineNum);
                }

                putWord(out, 0xFFFFFFFF);
            }

            return out;
        }

        // Sectors that no chain of two-sided lines joins can never see each other
        std::vector<uint8_t> makeReject(const Level& level, const uint32_t numSectors) {
            std::vector<uint32_t> group(numSectors);

            for (uint32_t i = 0; i < numSectors; ++i) {
                group[i] = i;
            }

            auto findGroup = [&](uint32_t s) {
                while (group[s] != s) {
                    s = group[s] = group[group[s]];
                }
                return s;
            };

            for (const LineDef& line : level.lines) {
                if (line.sides[1] != NO_BACK_SIDE) {
                    group[findGroup(level.sides[line.sides[0]].sector)] = findGroup(level.sides[line.sides[1]].sector);
                }
            }

            std::vector<uint8_t> out(((size_t) numSectors * numSectors + 7) / 8, 0);

            for (uint32_t s1 = 0; s1 < numSectors; ++s1) {
                for (uint32_t s2 = 0; s2 < numSectors; ++s2) {
                    if (findGroup(s1) != findGroup(s2)) {
                        const size_t bit = (size_t) s1 * numSectors + s2;
                        out[bit / 8] |= (uint8_t)(1u << (bit & 7));
                    }
                }
            }

            return out;
        }

        SourceMap makeSourceMap(const Source& source) {
            SourceMap map;

            for (const SectorDef& sector : source.sectors) {
                SourceSector& outSector = map.sectors.emplace_back();
                outSector.name = sector.name;

                for (const std::vector<Corner>& loop : sector.loops) {
                    std::vector<SourcePoint>& outLoop = outSector.loops.emplace_back();

                    for (const Corner& corner : loop) {
                        outLoop.push_back(corner.pt);
                    }
                }
            }

            return map;
        }

        void writeResources(const Source& source, const Level& level, const BspBuilder& bsp, CompiledMap& out) {
            std::vector<uint8_t>& things = out.resources[0];
            putWord(things, (uint32_t) source.things.size());

            for (const ThingDef& thing : source.things) {
                putWord(things, toFixed((int64_t) thing.x));
                putWord(things, toFixed((int64_t) thing.y));
                putWord(things, thing.angle);
                putWord(things, thing.type);
                putWord(things, thing.flags);
            }

            std::vector<uint8_t>& lines = out.resources[1];
            putWord(lines, (uint32_t) level.lines.size());

            for (const LineDef& line : level.lines) {
                for (const uint32_t word : { line.v1, line.v2, line.flags, line.special, line.tag, line.sides[0], line.sides[1] }) {
                    putWord(lines, word);
                }
            }

            std::vector<uint8_t>& sides = out.resources[2];
            putWord(sides, (uint32_t) level.sides.size());

            for (const SideDef& side : level.sides) {
                putWord(sides, toFixed((int64_t) side.xoff));
                putWord(sides, toFixed((int64_t) side.yoff));
                putWord(sides, side.top);
                putWord(sides, side.bottom);
                putWord(sides, side.mid);
                putWord(sides, side.sector);
            }

            std::vector<uint8_t>& vertexes = out.resources[3];

            for (const FixedPoint& v : bsp.mVertexes) {
                putWord(vertexes, (uint32_t) v.x);
                putWord(vertexes, (uint32_t) v.y);
            }

            std::vector<uint8_t>& segs = out.resources[4];
            putWord(segs, (uint32_t) bsp.mOutSegs.size());

            for (const BspSeg& seg : bsp.mOutSegs) {
                const LineDef& line = level.lines[seg.line];
                const Point& lineStart = level.points[(seg.side == 0) ? line.v1 : line.v2];
                const FixedPoint& a = bsp.mVertexes[seg.v1];
                const FixedPoint& b = bsp.mVertexes[seg.v2];
                const double offsetX = a.x / 65536.0 - (double) lineStart.x;
                const double offsetY = a.y / 65536.0 - (double) lineStart.y;
                putWord(segs, seg.v1);
                putWord(segs, seg.v2);
                putWord(segs, angleOf((double) b.x - a.x, (double) b.y - a.y));
                putWord(segs, toFixed(std::sqrt(offsetX * offsetX + offsetY * offsetY)));
                putWord(segs, seg.line);
                putWord(segs, seg.side);
            }

            std::vector<uint8_t>& subsectors = out.resources[5];
            putWord(subsectors, (uint32_t) bsp.mSubsectors.size());

            for (const SubsectorRec& subsector : bsp.mSubsectors) {
                putWord(subsectors, subsector.numSegs);
                putWord(subsectors, subsector.firstSeg);
            }

            std::vector<uint8_t>& sectors = out.resources[6];
            putWord(sectors, (uint32_t) source.sectors.size());

            for (const SectorDef& sector : source.sectors) {
                const SectorSettings& s = sector.settings;
                putWord(sectors, toFixed((int64_t) s.floor));
                putWord(sectors, toFixed((int64_t) s.ceiling));
                putWord(sectors, *s.floorpic);
                putWord(sectors, *s.ceilingpic);
                putWord(sectors, s.light);
                putWord(sectors, s.special);
                putWord(sectors, s.tag);
            }

            std::vector<uint8_t>& nodes = out.resources[7];
            putWord(nodes, (uint32_t) bsp.mNodes.size());

            for (const NodeRec& node : bsp.mNodes) {
                putWord(nodes, (uint32_t) node.partition.fx);
                putWord(nodes, (uint32_t) node.partition.fy);
                putWord(nodes, (uint32_t) node.partition.fdx);
                putWord(nodes, (uint32_t) node.partition.fdy);

                for (const Box& box : node.boxes) {
                    putWord(nodes, (uint32_t) box.top);
                    putWord(nodes, (uint32_t) box.bottom);
                    putWord(nodes, (uint32_t) box.left);
                    putWord(nodes, (uint32_t) box.right);
                }

                putWord(nodes, node.children[0]);
                putWord(nodes, node.children[1]);
            }

            out.resources[8] = makeReject(level, (uint32_t) source.sectors.size());
            out.resources[9] = makeBlockMap(level);
        }
    }

    bool compile(
        const std::string& text,
        const std::string& fileName,
        const TextureNames& names,
        CompiledMap& out,
        std::string& error
    ) noexcept {
        try {
            out = CompiledMap();
            const Source source = Parser(fileName, names).parse(text);
            out.source = makeSourceMap(source);
            const Level level = Builder(fileName, source, out.source).build();
            BspBuilder bsp(fileName, level);
            bsp.build();
            writeResources(source, level, bsp, out);
            return true;
        } catch (const MapSourceError& e) {
            error = e.what();
        } catch (const std::exception& e) {
            error = fileName + ": " + e.what();
        }

        out = CompiledMap();
        return false;
    }

    bool compileFile(const std::filesystem::path& path, const TextureNames& names, CompiledMap& out, std::string& error) noexcept {
        try {
            std::ifstream file(path, std::ios::binary);

            if (!file) {
                error = path.string() + ": cannot open the map source";
                return false;
            }

            std::ostringstream text;
            text << file.rdbuf();
            return compile(text.str(), path.string(), names, out, error);
        } catch (const std::exception& e) {
            error = path.string() + ": " + e.what();
            return false;
        }
    }

    bool writeResourceFiles(const CompiledMap& map, const std::filesystem::path& dir, std::string& error) noexcept {
        try {
            std::filesystem::create_directories(dir);

            for (uint32_t i = 0; i < NUM_MAP_RESOURCES; ++i) {
                const std::filesystem::path path = dir / MAP_RESOURCE_FILE_NAMES[i];
                std::ofstream file(path, std::ios::binary | std::ios::trunc);
                file.write(reinterpret_cast<const char*>(map.resources[i].data()), (std::streamsize) map.resources[i].size());

                if (!file) {
                    error = path.string() + ": cannot write the file";
                    return false;
                }
            }

            return true;
        } catch (const std::exception& e) {
            error = dir.string() + ": " + e.what();
            return false;
        }
    }
}
