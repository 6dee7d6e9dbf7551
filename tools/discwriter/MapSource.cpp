// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapSource.h"

#include "MapLevelFormat.h"

#include "Base/ParseUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

namespace MapCompiler {
    // Reads the text form of a map into sectors, outlines and things, and answers which sector
    // holds a given point. Parsing is a single pass over the lines: a sector statement opens a
    // body of corners and loops that lasts until its end statement, and outside a body each line
    // stands alone. Texture declarations and defaults act only on lines after them. A bad line
    // throws with file and line, so a returned source has passed the checks. A reduced copy
    // holding just names and outlines then serves the point lookups.
    bool SourceSector::contains(const double x, const double y) const noexcept {
        bool bInside = false;

        // The inside state carries over from one loop to the next, so a point within an inner loop
        // is flipped twice and ends up outside: an inner outline cuts a hole.
        for (const std::vector<SourcePoint>& loop : loops) {
            const size_t n = loop.size();

            // Starting with the last corner as the previous one covers the edge that closes the
            // loop, which is not stored as a repeated corner. For an empty loop the subtraction
            // wraps, but the body never runs.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const double xi = (double) loop[i].x, yi = (double) loop[i].y;
                const double xj = (double) loop[j].x, yj = (double) loop[j].y;

                // Counts the edges crossed by a ray towards larger x. Comparing both ends with the
                // same strict test counts a shared corner once and skips horizontal edges, which
                // also keeps the division from having a zero divisor. In a square from 0 to 64,
                // the point (32, 32) crosses only the edge at x = 64, so it is inside.
                if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) {
                    bInside = !bInside;
                }
            }
        }

        return bInside;
    }

    // The first sector that contains the point wins, so source order decides where sectors
    // overlap. The result is -1 when no sector holds it.
    int32_t SourceMap::sectorAt(const double x, const double y) const noexcept {
        for (size_t i = 0; i < sectors.size(); ++i) {
            if (sectors[i].contains(x, y))
                return (int32_t) i;
        }

        return -1;
    }

    namespace {
        // The two-sided bit, 4, has no name in this table.
        const std::pair<const char*, uint32_t> LINE_FLAG_NAMES[] = {
            { "blocking", 1 }, { "blockmonsters", 2 }, { "dontpegtop", 8 }, { "dontpegbottom", 16 },
            { "secret", 32 },  { "soundblock", 64 },   { "dontdraw", 128 }, { "mapped", 256 },
        };

        // A thing is placed on the skills its flags name; one without flags is placed on every skill
        constexpr uint32_t THING_FLAGS_ALL_SKILLS = 1 | 2 | 4;

        const std::pair<const char*, uint32_t> THING_FLAG_NAMES[] = {
            { "easy", 1 }, { "normal", 2 }, { "hard", 4 }, { "ambush", 8 }, { "deathmatch", 16 },
        };

        // Holds the state of one parse. The texture names are kept by reference and must outlive
        // the parser, and an instance serves for one text only because its result is moved out at
        // the end.
        class Parser {
        public:
            Parser(const std::string& fileName, const TextureNames& names) : mFileName(fileName), mNames(names) {}

            // Being noreturn, it lets callers such as lookupTexture end on a failure without
            // returning a value, and lets the checks below run on without an else.
            [[noreturn]] void fail(const int lineNum, const std::string& message) const {
                throw MapSourceError(mFileName + ":" + std::to_string(lineNum) + ": " + message);
            }

            Source parse(const std::string& text) {
                std::istringstream lines(text);
                std::string line;
                int lineNum = 0;
                // Non-null while inside a sector body. It points into the sector vector, which is
                // sound because no sector can be added until 'end' clears it; an insertion in
                // between could move the element.
                SectorDef* pSector = nullptr;

                while (std::getline(lines, line)) {
                    // Counted before comments and blank lines are skipped, so the number matches
                    // the line in a text editor.
                    ++lineNum;
                    const size_t comment = line.find('#');

                    // Everything from the first '#' on is cut, even in the middle of a word, so no
                    // name can contain that character.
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
                            // Each loop is checked when it is left, by 'end' or by 'loop'. There
                            // is always a last loop to check, since the sector statement opens the
                            // first one itself.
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
                        // Declaring a name again replaces its number for later lines only, because
                        // earlier uses were already resolved to numbers.
                        table[tokens[1]] = parseUnsigned(tokens[2], lineNum, "texture number");
                    } else if (keyword == "defaults") {
                        // The name stays unused because a bare word is taken as a name only on a
                        // sector line; on a defaults line it is an error. Settings left out keep
                        // the value of an earlier defaults line.
                        std::string unusedName;
                        parseSectorSettings(tokens, 1, lineNum, mDefaults, unusedName);
                    } else if (keyword == "sector") {
                        SectorDef& sector = mSource.sectors.emplace_back();
                        // The defaults are copied, so a later defaults line does not change this
                        // sector, and the settings on its own line override them.
                        sector.settings = mDefaults;
                        sector.lineNum = lineNum;
                        // An unnamed sector is called by its index, such as #0 for the first. A
                        // written name cannot clash with this, since '#' starts a comment.
                        sector.name = "#";
                        sector.name += std::to_string(mSource.sectors.size() - 1);
                        parseSectorSettings(tokens, 1, lineNum, sector.settings, sector.name);
                        sector.loops.emplace_back();

                        // Checked only after defaults and own settings are merged, so either may
                        // supply the value. The resource writer dereferences both flats and
                        // depends on this.
                        if (!sector.settings.floorpic)
                            fail(lineNum, "sector '" + sector.name + "' has no floorpic");
                        if (!sector.settings.ceilingpic)
                            fail(lineNum, "sector '" + sector.name + "' has no ceilingpic");
                        if (!sector.settings.wall)
                            fail(lineNum, "sector '" + sector.name + "' has no wall texture");
                        pSector = &sector;
                    } else if (keyword == "thing") {
                        // The counts include the keyword: four values are required and the flags
                        // are optional.
                        if (tokens.size() < 5 || tokens.size() > 6) {
                            fail(lineNum, "expected 'thing X Y ANGLE TYPE [FLAGS]'");
                        }

                        ThingDef thing = {};
                        thing.x = parseCoord(tokens[1], lineNum);
                        thing.y = parseCoord(tokens[2], lineNum);
                        const double degrees = (double) parseSigned(tokens[3], lineNum, "angle");
                        // Taking away the floor wraps any angle into one turn. For -90 degrees
                        // this is -0.25 + 1 = 0.75, stored as 3221225472.
                        const double turns = degrees / 360.0 - std::floor(degrees / 360.0);
                        thing.angle = (uint32_t) (uint64_t) std::llround(turns * 4294967296.0);
                        thing.type = parseUnsigned(tokens[4], lineNum, "thing type");
                        // The default applies only when the field is absent. Flags given as
                        // 'ambush' yield 8 alone, with no skill bits added.
                        thing.flags = (tokens.size() > 5)
                            ? parseFlags(tokens[5], lineNum, THING_FLAG_NAMES, "thing flag")
                            : THING_FLAGS_ALL_SKILLS;
                        mSource.things.push_back(thing);
                    } else if (keyword == "end" || keyword == "loop") {
                        fail(lineNum, "'" + keyword + "' outside of a sector");
                    } else {
                        fail(lineNum, "unknown statement '" + keyword + "'");
                    }
                }

                // The text ran out inside a body. The error is placed at the last line, so the
                // message also gives the line where the sector began.
                if (pSector) {
                    fail(
                        lineNum,
                        "sector '" + pSector->name + "' (line " + std::to_string(pSector->lineNum) + ") has no 'end'");
                }

                if (mSource.sectors.empty()) {
                    fail(lineNum, "the map has no sectors");
                }

                return std::move(mSource);
            }

        private:
            void expectCount(
                const std::vector<std::string>& tokens,
                const size_t count,
                const int lineNum,
                const std::string& message) const {
                if (tokens.size() != count) {
                    fail(lineNum, message);
                }
            }

            // Accepts a whole decimal number within 32 bits. The end pointer must have moved and
            // must stand at the terminator, which refuses an empty token as well as '12abc' and
            // '12.5'.
            int64_t parseSigned(const std::string& token, const int lineNum, const char* const pWhat) const {
                const char* const pStr = token.c_str();
                char* pEnd = nullptr;
                // strtoll sets errno on overflow but does not clear it on success, so a value left
                // from earlier would look like a failure.
                errno = 0;
                const long long value = std::strtoll(pStr, &pEnd, 10);

                if ((errno != 0) || (pEnd == pStr) || (*pEnd != 0) || (value < INT32_MIN) || (value > INT32_MAX)) {
                    fail(lineNum, std::string("bad ") + pWhat + " '" + token + "'");
                }

                return value;
            }

            uint32_t parseUnsigned(const std::string& token, const int lineNum, const char* const pWhat) const {
                uint64_t value = 0;

                if (!ParseUtils::parseUnsigned(token.c_str(), INT32_MAX, ParseUtils::AfterDigits::REFUSED, value)) {
                    fail(lineNum, std::string("bad ") + pWhat + " '" + token + "'");
                }

                return (uint32_t) value;
            }

            // Also used for heights and texture offsets, as these are written in 16.16 too. The
            // largest value gives 30000 * 65536 = 1966080000, which still fits a signed 32-bit
            // word.
            int32_t parseCoord(const std::string& token, const int lineNum) const {
                const int64_t value = parseSigned(token, lineNum, "coordinate");

                if ((value < -MAX_COORD) || (value > MAX_COORD)) {
                    fail(lineNum, "coordinate " + token + " is out of range (-30000 to 30000)");
                }

                return (int32_t) value;
            }

            // Names declared in the source are searched before the supplied ones, so a map can
            // redefine a known name.
            uint32_t lookupTexture(
                const std::map<std::string, uint32_t>& declared,
                const std::map<std::string, uint32_t>& table,
                const std::string& name,
                const int lineNum,
                const char* const pKind) const {
                if (const auto found = declared.find(name); found != declared.end())
                    return found->second;

                if (const auto found = table.find(name); found != table.end())
                    return found->second;

                fail(lineNum, std::string("unknown ") + pKind + " '" + name + "'");
            }

            // Only upper, lower and mid allow '-' for no texture. For a plain wall setting '-' is
            // looked up like any other name.
            uint32_t wallTexture(const std::string& name, const int lineNum, const bool bAllowNone) const {
                if (bAllowNone && (name == "-"))
                    return NO_TEXTURE;

                return lookupTexture(mWalls, mNames.walls, name, lineNum, "wall texture");
            }

            // SKY is accepted for ceilings only, and there it is tested before the tables, so a
            // flat declared under that name cannot replace it. On a floor it is an ordinary name.
            uint32_t flatTexture(const std::string& name, const int lineNum, const bool bAllowSky) const {
                if (bAllowSky && (name == "SKY"))
                    return SKY_FLAT;

                return lookupTexture(mFlats, mNames.flats, name, lineNum, "flat");
            }

            // Splits at the first '=', so a value may contain more of them: 'wall=A=B' gives the
            // key 'wall' and the value 'A=B'. An empty key or value still counts as a split and is
            // left for the caller to refuse.
            static bool splitKeyValue(const std::string& token, std::string& key, std::string& value) {
                const size_t equals = token.find('=');

                if (equals == std::string::npos)
                    return false;

                key = token.substr(0, equals);
                value = token.substr(equals + 1);
                return true;
            }

            // Changes only the settings whose keys appear, which is what lets a sector line build
            // on copied defaults. If a key appears twice, the last one counts.
            void parseSectorSettings(
                const std::vector<std::string>& tokens,
                size_t first,
                const int lineNum,
                SectorSettings& settings,
                std::string& name) const {
                for (size_t i = first; i < tokens.size(); ++i) {
                    std::string key, value;

                    if (!splitKeyValue(tokens[i], key, value)) {
                        // A sector's name must come directly after the keyword; a word without '='
                        // further along is an error.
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

            // Combines a comma-separated list of names and numbers, so 'blocking,secret' gives 1 |
            // 32 = 33 and 'ambush,1' gives 9. An empty value yields no parts and returns 0, while
            // an empty part between two commas fails.
            template <size_t N>
            uint32_t parseFlags(
                const std::string& value,
                const int lineNum,
                const std::pair<const char*, uint32_t> (&names)[N],
                const std::string& what) const {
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

                    // A part that matched no name may be a number, which can set bits that have no
                    // name. The cast is needed because isdigit is undefined for negative char
                    // values.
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

            // The settings after a corner describe the edge that leaves it for the next corner,
            // not the one that arrives.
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

                    // 'front' and 'back' are bare words, so they must be handled before the split,
                    // which would reject them for having no '='.
                    if (tokens[i] == "front") {
                        corner.edge.bFront = true;
                        continue;
                    }

                    if (tokens[i] == "back") {
                        corner.edge.bBack = true;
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

                // Two equal corners in a row would make an edge without length. Only the direct
                // predecessor is compared, so returning to the first corner can still close the
                // outline.
                if ((!loop.empty()) && (loop.back().pt.x == corner.pt.x) && (loop.back().pt.y == corner.pt.y)) {
                    fail(lineNum, "corner (" + tokens[0] + ", " + tokens[1] + ") repeats the corner before it");
                }

                // Tested before the new corner is added, so the closing corner itself gets in and
                // the one after it is refused.
                if ((loop.size() >= 3) && isClosed(loop)) {
                    fail(
                        lineNum,
                        "the outline of sector '" + sector.name + "' is already closed; use 'loop' to start another");
                }

                loop.push_back(corner);
            }

            // A single corner would equal itself, hence the minimum of two.
            static bool isClosed(const std::vector<Corner>& loop) noexcept {
                return (loop.size() >= 2) && (loop.front().pt.x == loop.back().pt.x) &&
                    (loop.front().pt.y == loop.back().pt.y);
            }

            // Finishes a loop: checks its closing corner and then removes it. It must run once per
            // loop, since a finished loop no longer ends at its first corner and would fail here.
            void checkLoopClosed(const SectorDef& sector, std::vector<Corner>& loop, const int lineNum) const {
                // The closing corner is still in the list, so a triangle has four entries. Testing
                // the size first also means that first and last corners exist for the checks
                // below.
                if (loop.size() < 4) {
                    fail(
                        lineNum,
                        "an outline of sector '" + sector.name + "' needs at least 3 corners and a closing corner");
                }

                if (!isClosed(loop)) {
                    const Corner& first = loop.front();
                    fail(
                        lineNum,
                        "unclosed polygon: the outline of sector '" + sector.name + "' must end at its first corner (" +
                            std::to_string(first.pt.x) + ", " + std::to_string(first.pt.y) + ")");
                }

                // Settings here would vanish with the corner when it is removed, so they are
                // refused, and the error points at the corner's own line instead of the 'loop' or
                // 'end' that led here.
                if (loop.back().edge.bFront || loop.back().edge.bBack || loop.back().edge.wall ||
                    loop.back().edge.upper || loop.back().edge.lower || loop.back().edge.mid ||
                    loop.back().edge.flags || loop.back().edge.special || loop.back().edge.tag ||
                    loop.back().edge.xoff || loop.back().edge.yoff) {
                    fail(
                        loop.back().lineNum,
                        "the closing corner of an outline starts no edge and takes no edge settings");
                }

                // From here on the last edge is implied, running from the last corner back to the
                // first, as the point test assumes.
                loop.pop_back();
            }

            std::string mFileName;
            const TextureNames& mNames;
            std::map<std::string, uint32_t> mWalls;
            std::map<std::string, uint32_t> mFlats;
            // Changed by each defaults line and copied into every sector opened after it.
            SectorSettings mDefaults;
            Source mSource;
        };
    }

    // A fresh parser for each call keeps declarations and defaults of one map from reaching the
    // next.
    Source parseSource(const std::string& text, const std::string& fileName, const TextureNames& names) {
        return Parser(fileName, names).parse(text);
    }

    // Sectors are copied in source order, so the index that sectorAt returns is also the index
    // into the source's sectors. Edge settings and line numbers are left behind.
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
}
