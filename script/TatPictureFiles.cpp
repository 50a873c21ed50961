/*
 * Turns a script's picture name into a file path and reads the trim data stored beside a picture.
 * The picture commands call enginePath first and pass its result to findPicture, which tries
 * several spellings of the path. readTrimInfo swaps the picture's extension for its own and
 * accepts the data only as a whole.
 */
#include "script/TatPictureFiles.h"

#include <limits>

#include "engine/core/RPathUtil.h"
#include "engine/data/RJsonValue.h"
#include "engine/fs/RResourceUtil.h"

namespace {

const char16_t* const kSpecRoot = u"/spec_win";

// The first number may already be stored when the second one fails, so readTrimInfo reads into a
// local copy that it can drop.
bool readPair(const RJsonValue& table, std::u16string_view key, std::array<uint16_t, 2>& pair)
{
    const RJsonValue value = table.get(key);
    if (value.type() != RJsonValue::Array || value.count() != 2)
        return false;
    for (int32_t i = 0; i < 2; ++i) {
        const RJsonValue item = value.at(i);
        if (item.type() != RJsonValue::Int)
            return false;
        const int32_t number = item.toInt();
        if (number < 0 || number > std::numeric_limits<uint16_t>::max())
            return false;
        pair[size_t(i)] = uint16_t(number);
    }
    return true;
}

}

std::u16string tatpicture::enginePath(const std::u16string& file)
{
    return std::u16string(kSpecRoot) + (file.starts_with(u'/') ? u"" : u"/") + file;
}

std::u16string tatpicture::findPicture(const std::u16string& path)
{
    std::u16string found = RResourceUtil::findSpecFile(path, path);
    if (found.empty())
        found = RResourceUtil::findSpecFile(RPathUtil::replaceExtension(path, u".png"), path);
    if (found.empty())
        found = path;
    if (RResourceUtil::exists(RResourceUtil::kSpecPrefix, found))
        return found;
    const std::u16string texture = RPathUtil::replaceExtension(found, u".rtex");
    // When the texture is missing too, the path found before is still returned, so a result does
    // not prove that a file is there.
    return RResourceUtil::exists(RResourceUtil::kSpecPrefix, texture) ? texture : found;
}

bool tatpicture::readTrimInfo(const std::u16string& picturePath, TrimInfo& info)
{
    const std::u16string trimPath = RPathUtil::replaceExtension(picturePath, u".triminfo.json");
    const RJsonValue table = RResourceUtil::loadJson(RResourceUtil::kSpecPrefix, trimPath);
    if (table.type() != RJsonValue::Table || !table.get(u"trimmed").toBool())
        return false;
    TrimInfo read;
    if (!readPair(table, u"originalSize", read.originalSize) || !readPair(table, u"trimSize", read.trimSize) ||
        !readPair(table, u"trimOffset", read.trimOffset))
        return false;
    // The sums are made in 32 bits and cannot wrap. An offset of 100 and a size of 412 just fit a
    // full size of 512; a size of 413 does not.
    for (size_t axis = 0; axis < 2; ++axis) {
        if (int32_t(read.trimOffset[axis]) + read.trimSize[axis] > read.originalSize[axis])
            return false;
    }
    info = read;
    return true;
}
