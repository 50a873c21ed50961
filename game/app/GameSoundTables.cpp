/*
 * Builds the sound tables on first use and looks rows up by name. Each table is a function-local
 * static, filled once, all but the package table from the arrays of GameSoundTableData.h, and
 * handed out by const reference. The find functions scan those tables from row 0 and return an
 * index, with a fixed fallback row when no name matches.
 */
#include "game/app/GameSoundTables.h"

#include "game/app/GameSoundTableData.h"

namespace GameSound {

namespace {

constexpr float kQuietVolume = 0.1f;
constexpr int32_t kMovieTest = 16;

bool isQuietRow(int32_t row)
{
    return (row >= 45 && row <= 47) || (row >= 55 && row <= 57);
}

uint32_t firstSoundNumber(int32_t id)
{
    // Ids up to 164 are their own row, but 114 shares row 140. Id 165 reuses row 122, so later ids
    // run one behind: 166 gives 165 and 223 gives 222, the last row of the file table. Id 215
    // keeps its own number, and 0 and 216 have no sound.
    if (id == 114)
        return 140;
    if (id == 165)
        return 122;
    if (id == 0 || id == 216)
        return 0;
    if (id <= 164 || id == 215)
        return static_cast<uint32_t>(id);
    return static_cast<uint32_t>(id - 1);
}

std::u16string secondSeName(int32_t id, const std::u16string& name)
{
    switch (id) {
    case 0:
        return u"NONE";
    case 36:
    case 53:
        // The tab is part of the second name, so it does not compare equal to the first.
        return name + u"\t";
    case 42:
        return u"SEID_EnemyOtamaTarai2";
    case 64:
        return u"SEID_PlayRunLeafL";
    case 65:
        return u"SEID_PlayRunLeafR";
    default:
        return name;
    }
}

}

const std::array<PackageEntry, kPackageCount>& packageTable()
{
    static const std::array<PackageEntry, kPackageCount> table = {{
        {0, {}, {}, {}},
        {1, u"se.memfs", u"/spec_win/se", u".xwm"},
    }};
    return table;
}

const std::array<SoundFileEntry, kSoundFileCount>& soundFileTable()
{
    static const auto table = [] {
        std::array<SoundFileEntry, kSoundFileCount> rows;
        // Row 0 goes to package 0, the entry without a package; the others belong to package 1.
        for (int32_t row = 0; row < kSoundFileCount; ++row)
            rows[row] = {GameSoundTableData::kSoundFileNames[row], row == 0 ? 0 : 1, isQuietRow(row) ? kQuietVolume : 1.0f};
        return rows;
    }();
    return table;
}

const std::array<SeTableEntry, kSeCount>& seTable()
{
    static const auto table = [] {
        std::array<SeTableEntry, kSeCount> rows;
        for (int32_t id = 0; id < kSeCount; ++id) {
            const std::u16string name = GameSoundTableData::kSeNames[id];
            rows[id] = {name, u"-", secondSeName(id, name), {firstSoundNumber(id), 0, 0, 0}};
        }
        return rows;
    }();
    return table;
}

const std::array<BgmTableEntry, kBgmCount>& bgmTable()
{
    static const auto table = [] {
        std::array<BgmTableEntry, kBgmCount> rows;
        rows[0] = {GameSoundTableData::kBgmIds[0], {}, {}};
        for (int32_t id = 1; id < kBgmCount; ++id) {
            const std::u16string name = GameSoundTableData::kBgmIds[id];
            // The file name is the id without its first four characters. An id from row 1 on must
            // have at least four, as substr throws when it starts past the end.
            rows[id] = {name, name, u"/spec_win/bgm/" + name.substr(4) + u".wav"};
        }
        return rows;
    }();
    return table;
}

const std::array<MovieTableEntry, kMovieCount>& movieTable()
{
    static const auto table = [] {
        std::array<MovieTableEntry, kMovieCount> rows;
        for (int32_t id = 0; id < kMovieCount; ++id) {
            const GameSoundTableData::MovieRow& row = GameSoundTableData::kMovies[id];
            rows[id] = {row.name, row.title, row.path, 1.0f};
        }
        return rows;
    }();
    return table;
}

int32_t findSe(std::u16string_view name)
{
    // A miss returns 0 just as a match on row 0 does, so the caller cannot tell them apart by the
    // result.
    for (int32_t id = 0; id < kSeCount; ++id) {
        if (seTable()[id].name == name)
            return id;
    }
    return 0;
}

int32_t findBgm(std::u16string_view name)
{
    for (int32_t id = 0; id < kBgmCount; ++id) {
        if (bgmTable()[id].id == name)
            return id;
    }
    return 0;
}

int32_t findMovie(std::u16string_view name)
{
    // The loop runs on after a match, so a later duplicate wins, unlike in findSe and findBgm.
    int32_t found = kMovieTest;
    for (int32_t id = 0; id < kMovieCount; ++id) {
        if (movieTable()[id].id == name)
            found = id;
    }
    return found;
}

}
