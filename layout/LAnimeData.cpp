/*
 * Reads sets of frame animations and answers frame and texture queries from one of two stores.
 * load() picks the reader by file extension: rson and json documents are kept as JSON values and
 * decoded at each query, while other files are turned into rows and names by importTable(). A
 * non-null m_root marks the JSON store, and the frame and texture name queries branch on it.
 * Textures are a separate step: loadTextures() has to follow load(), which empties the texture
 * list.
 */
#include "layout/LAnimeData.h"

#include "engine/core/RPathUtil.h"
#include "engine/core/RStringUtil.h"
#include "engine/core/RSystem.h"
#include "engine/data/RJsonUtil.h"
#include "engine/fs/RFile.h"
#include "engine/fs/RFileMode.h"
#include "engine/fs/RResourceUtil.h"
#include "layout/LErrorDisplay.h"

namespace {

constexpr const char16_t* kImageExtensions[] = {u".rtex", u".png", u".tga", u".bmp",
                                                u".jpg", u".jpeg", u".tif", u".tiff"};

// The type is tested first, so a string or a null fails before its number is looked at.
bool isSmallInt(const RJsonValue& v)
{
    return v.type() == RJsonValue::Int && v.toInt() >= 0 && v.toInt() <= 0xFFFF;
}

} // namespace

// Empties both stores, since a leftover m_root would send the queries to the JSON side after a
// table import. m_path is kept.
void LAnimeData::clear()
{
    m_loaded = false;
    m_textures.clear();
    m_root = RJsonValue();
    m_animeList = RJsonValue();
    m_nameTable = RJsonValue();
    m_texturePathList = RJsonValue();
    m_rows.clear();
    m_patternNames.clear();
    m_textureNames.clear();
}

// The extension of the path chooses the reader even when the caller hands in the block. A failed
// load leaves the object empty and not loaded, whatever it held before.
bool LAnimeData::load(const std::u16string& path, const rs_ptr<RMemBlock>& given)
{
    clear();
    // Set before parsing, because reportError() prints it and deriveTexturePath() searches beside
    // it.
    m_path = path;
    rs_ptr<RMemBlock> block = given;
    if (!block)
        block = RResourceUtil::loadFile(RResourceUtil::kSpecPrefix, path, 0);
    if (!block)
        return false;
    const std::u16string extension = RPathUtil::lowerExtension(path);
    const bool ok = extension == u".rson" || extension == u".json" ? parse(block) : importTable(block);
    // Both readers fill members as they go and can fail halfway, so the partial content is dropped
    // here.
    if (!ok) {
        clear();
        return false;
    }
    m_loaded = true;
    return true;
}

// Checks syntax, file type, version and required fields in that order and reports the first
// failure only. Version 100 must list its textures; version 101 may leave the list out and have it
// derived from the file's own name.
bool LAnimeData::parse(const rs_ptr<RMemBlock>& block)
{
    std::u16string error;
    RJsonValue root = RJsonUtil::parse(block, &error);
    if (root.type() == RJsonValue::Null) {
        reportError(true, error);
        return false;
    }
    const RJsonValue fileType = root.get(u"@fileType");
    // A missing or non-string type becomes an empty text, which the next test rejects.
    const std::u16string typeText = fileType.type() == RJsonValue::String ? fileType.toString() : std::u16string();
    if (typeText != u"LAnimeData" && typeText != u"LAnimeDataBinary") {
        reportError(false, RStringUtil::format(u"非対応のファイルタイプです : %ls", typeText));
        return false;
    }
    const int32_t version = root.get(u"@version").toInt();
    if (version != 100 && version != 101) {
        reportError(false, RStringUtil::format(u"非対応バージョンです : %d", version));
        return false;
    }
    m_root = root;
    m_animeList = root.get(u"animeList");
    m_texturePathList = root.get(u"texurePathList");
    m_nameTable = root.get(u"animeNameToIndexTable");
    if (version == 100) {
        if (m_animeList.type() == RJsonValue::Null) {
            reportError(false, u"必須のフィールド 'animeList' が見つかりません");
            return false;
        }
        if (m_texturePathList.type() == RJsonValue::Null) {
            reportError(false, u"必須のフィールド 'texurePathList' が見つかりません");
            return false;
        }
        return true;
    }
    if (m_texturePathList.type() == RJsonValue::Null && !deriveTexturePath())
        return false;
    if (m_animeList.type() == RJsonValue::Null) {
        reportError(false, u"必須のフィールド 'animeList' が見つかりません");
        return false;
    }
    return true;
}

// Takes the first existing image with the definition's base name, in the order of
// kImageExtensions: with both "hero.png" and "hero.tga" present, the png wins. Only the bare file
// name is stored, as texturePath() puts the directory back in front.
bool LAnimeData::deriveTexturePath()
{
    const std::u16string directory = RPathUtil::directory(m_path);
    const std::u16string base = RPathUtil::baseName(m_path);
    for (const char16_t* extension : kImageExtensions) {
        if (RFile::exists(directory + u"/" + base + extension, RFileMode::kReadRoot)) {
            m_texturePathList.setArray();
            m_texturePathList.push(RJsonValue(base + extension));
            return true;
        }
    }
    std::u16string text = u"アニメ定義ファイルに対応する画像ファイルが見つかりません。\n";
    text += u"画像ファイルはアニメ定義ファイルと同じ名前で、\n";
    text += u"下記のいずれかの拡張子にする必要があります。\n";
    text += u"\n";
    text += u".rtex .png .tga .bmp .jpg .jpeg .tif .tiff";
    reportError(false, text);
    return false;
}

// A syntax error and a definition error share one layout; they differ in the opening sentence and
// in the caption, which starts with the system title for a syntax error.
void LAnimeData::reportError(bool jsonError, const std::u16string& detail) const
{
    const std::u16string caption = u"アニメ定義ファイルエラー";
    const std::u16string rule(50, u'-');
    std::u16string text = caption + u"\n\n";
    text += jsonError ? u"JSONファイルに文法エラーがあります。\n" : u"下記のファイルに定義エラーがあります。\n";
    text += u"エラー箇所を修正してください。\n";
    text += u"\n";
    text += u"ファイル名：\n";
    text += u"\"" + m_path + u"\"\n";
    text += u"\n";
    text += u"エラーの詳細：\n";
    text += rule + u"\n";
    text += detail;
    text += u"\n";
    text += rule + u"\n";
    LErrorDisplay::show(jsonError ? RSystem::title() + caption : caption, text);
}

// An unknown animation or a frame list that is not an array counts as 0 frames. Counts are capped
// at 65535 so that they cannot wrap in the return type.
uint16_t LAnimeData::getFrameCount(uint16_t anime) const
{
    if (m_root.type() != RJsonValue::Null) {
        if (anime >= m_animeList.count())
            return 0;
        const RJsonValue frames = m_animeList.at(anime).get(u"frameList");
        return frames.type() == RJsonValue::Array ? static_cast<uint16_t>(std::min(frames.count(), 0xFFFF)) : 0;
    }
    return anime < m_rows.size() ? static_cast<uint16_t>(std::min<size_t>(m_rows[anime].size(), 0xFFFF)) : 0;
}

// Leaves out untouched when it returns false, in both stores.
bool LAnimeData::getFrame(LAnimeFrame& out, uint16_t anime, uint16_t frame) const
{
    if (m_root.type() == RJsonValue::Null) {
        if (anime >= m_rows.size() || frame >= m_rows[anime].size())
            return false;
        out = m_rows[anime][frame];
        return true;
    }
    // Also covers a bad animation number, whose count is 0, so the at() calls below stay in range.
    if (frame >= getFrameCount(anime))
        return false;
    const RJsonValue value = m_animeList.at(anime).get(u"frameList").at(frame);
    if (value.type() != RJsonValue::Array || (value.count() != 4 && value.count() != 6))
        return false;
    uint16_t numbers[6];
    for (int32_t i = 0; i < value.count(); ++i) {
        const RJsonValue item = value.at(i);
        // Out of 0..65535 a number would wrap in the frame's fields.
        if (!isSmallInt(item))
            return false;
        numbers[i] = static_cast<uint16_t>(item.toInt());
    }
    // Four numbers are x, y, width and height on texture 0 with a delay of 1. Six numbers put the
    // texture first and the delay last: [2, 10, 20, 32, 48, 5] is texture 2 at 10, 20, sized 32 by
    // 48, with delay 5.
    if (value.count() == 4)
        out = {0, 1, numbers[0], numbers[1], numbers[2], numbers[3]};
    else
        out = {numbers[0], numbers[5], numbers[1], numbers[2], numbers[3], numbers[4]};
    return true;
}

// Null for an index past the list, which is also the answer for every index until loadTextures()
// has run.
rs_ptr<RTexture> LAnimeData::getTexture(uint16_t index) const
{
    return index < m_textures.size() ? m_textures[index] : nullptr;
}

uint16_t LAnimeData::getTextureCount() const
{
    if (m_root.type() != RJsonValue::Null)
        return m_texturePathList.type() == RJsonValue::Array
                   ? static_cast<uint16_t>(std::min(m_texturePathList.count(), 0xFFFF))
                   : 0;
    return static_cast<uint16_t>(std::min<size_t>(m_textureNames.size(), 0xFFFF));
}

// The count is at most 65535, so the last index tried is 65534 and a match can never equal
// kNoTexture.
uint16_t LAnimeData::findTextureName(const std::u16string& name) const
{
    const uint16_t count = getTextureCount();
    for (uint16_t i = 0; i < count; ++i) {
        const bool equal = m_root.type() != RJsonValue::Null ? m_texturePathList.at(i).toString() == name
                                                             : m_textureNames[i] == name;
        if (equal)
            return i;
    }
    return kNoTexture;
}

// For the JSON store only. An entry with a leading slash starts at the specification root, so
// "/ui/a.png" gives "/spec_win/ui/a.png"; other entries lie beside the definition file.
std::u16string LAnimeData::texturePath(uint16_t index) const
{
    const std::u16string entry = m_texturePathList.at(index).toString();
    if (!entry.empty() && entry[0] == u'/')
        return u"/spec_win" + entry;
    return RPathUtil::directory(m_path) + u"/" + entry;
}

// Slots keep the order of the texture list, because frames refer to textures by index. The result
// is true even if a slot stays null, so users of getTexture() have to test it.
bool LAnimeData::loadTextures()
{
    const uint16_t count = getTextureCount();
    m_textures.assign(count, nullptr);
    const std::u16string directory = RPathUtil::directory(m_path);
    for (uint16_t i = 0; i < count; ++i) {
        if (m_root.type() != RJsonValue::Null) {
            m_textures[i] = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, texturePath(i));
            continue;
        }
        m_textures[i] = RResourceUtil::loadTexture(RResourceUtil::kSpecPrefix, directory + u"/" + m_textureNames[i]);
        // A table name that does not load is tried again as .rtx: "a.bmp" becomes "a.rtx" in the
        // same directory.
        if (!m_textures[i])
            m_textures[i] = RResourceUtil::loadTexture(
                RResourceUtil::kSpecPrefix, directory + u"/" + RPathUtil::baseName(m_textureNames[i]) + u".rtx");
    }
    return true;
}
