/*
 * Checks that RAnimaPrototype::read turns an animation document into named prototypes with the
 * same keys, whatever form they were written in. RxanimaWriter builds the document, RxmodelWriter
 * encodes it as text or binary, RJsonUtil parses the bytes and the reader fills the list. Faults
 * come in two grades: one in the document itself makes read return false, while one inside a
 * single animation only leaves that animation out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/RJsonUtil.h"
#include "engine/scene/RAnimaPrototype.h"
#include "tools/model/RxanimaWriter.h"
#include "tools/model/RxmodelWriter.h"

namespace {

using W = RxanimaWriter;
using RNodeUtil::RAnimaPrototype;

// The tracks have two keys and one, so mixing up their counts would show. A key's nine floats are
// position, rotation and scale, three each.
W::Animation walk()
{
    W::Animation a;
    a.name = u"walk";
    a.tracks.push_back({u"arm", {{1, 2, 3, 0.1f, 0.2f, 0.3f, 1, 1, 1}, {4, 5, 6, 0.4f, 0.5f, 0.6f, 2, 2, 2}}});
    a.tracks.push_back({u"leg", {{-1, -2, -3, 0, 0, 0, 0.5f, 0.5f, 0.5f}}});
    return a;
}

// Read back through the text or binary rson reader.
RAnimaPrototype::NamedList readBack(const RJsonValue& doc, bool binary, bool expected = true)
{
    RAnimaPrototype::NamedList list;
    const RJsonValue parsed = RJsonUtil::parse(binary ? RxmodelWriter::binary(doc) : RxmodelWriter::text(doc));
    // This is EXPECT and not ASSERT because GoogleTest's fatal checks cannot be used in a function
    // that returns a value.
    EXPECT_EQ(RAnimaPrototype::read(list, parsed), expected);
    return list;
}

// Flattens the keys track by track in the order position, rotation, scale, so that the result
// compares directly with the nine floats of each written key.
std::vector<float> keysOf(const RAnimaPrototype& p)
{
    std::vector<float> out;
    for (const RAnimaPrototype::Track& t : p.tracks) {
        for (const RNodeUtil::RAnimaOfNode::Key& k : t.track->keys)
            for (const RVector3& v : {k.position, k.rotation, k.scale})
                out.insert(out.end(), {v.x, v.y, v.z});
    }
    return out;
}

}

TEST(RAnimaPrototypeReadTest, EveryFormGivesTheSameKeys)
{
    const W::Animation a = walk();
    std::vector<float> expected;
    for (const W::Track& t : a.tracks)
        for (const W::Key& k : t.keys)
            expected.insert(expected.end(), k.begin(), k.end());
    // Four forms in two encodings give eight runs. The keys are compared for exact equality, so no
    // form may round a value, not even as text.
    for (const W::Form form : {W::Form::FrameList, W::Form::FlatArrays, W::Form::Binary, W::Form::BinaryRZ}) {
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(testing::Message() << "form " << int(form) << (binary ? " binary" : " text"));
            const RAnimaPrototype::NamedList list = readBack(W::document({a}, form), binary);
            ASSERT_EQ(list.size(), 1u);
            EXPECT_EQ(list[0].first, u"walk");
            const RAnimaPrototype& p = *list[0].second;
            EXPECT_FLOAT_EQ(p.frameRate, 30.0f);
            ASSERT_EQ(p.trackCount(), 2u);
            EXPECT_EQ(std::u16string(p.tracks[0].name), u"arm");
            EXPECT_EQ(std::u16string(p.tracks[1].name), u"leg");
            EXPECT_EQ(keysOf(p), expected);
        }
    }
}

TEST(RAnimaPrototypeReadTest, DocumentsThatDoNotRead)
{
    // Each document differs from a readable one in a single point: the file type, the version, a
    // table that is a bool, or an xBin that is a string and not binary data.
    RJsonValue wrongType = W::document({walk()}, W::Form::FrameList);
    wrongType.set(u"@fileType", RJsonValue(u"qxlib/other"));
    RJsonValue wrongVersion = W::document({walk()}, W::Form::FrameList, 103);
    RJsonValue noTable = W::document({walk()}, W::Form::FrameList);
    noTable.set(u"animaTable", RJsonValue(false));
    RJsonValue textBin = W::document({walk()}, W::Form::Binary);
    textBin.set(u"xBin", RJsonValue(u"bytes"));
    for (const RJsonValue& doc : {wrongType, wrongVersion, noTable, textBin}) {
        RAnimaPrototype::NamedList list;
        // The entry put in beforehand shows that a refused read neither clears the list nor adds
        // to it.
        list.emplace_back(u"kept", nullptr);
        EXPECT_FALSE(RAnimaPrototype::read(list, RJsonUtil::parse(RxmodelWriter::text(doc))));
        EXPECT_EQ(list.size(), 1u);
    }
}

TEST(RAnimaPrototypeReadTest, AnAnimationThatDoesNotFitIsLeftOut)
{
    struct Case {
        const char* name;
        W::Form form;
        void (*spoil)(RJsonValue& animation);
    };
    // The spoil functions edit values handed out by get and at without storing them back, so the
    // cases rely on those values sharing the document's tables.
    const Case cases[] = {
        {"unknown time mode", W::Form::FrameList,
         [](RJsonValue& a) { a.set(u"timeMode", RJsonValue(u"FRAMES_31")); }},
        {"track not a table", W::Form::FrameList,
         [](RJsonValue& a) {
             RJsonValue nodes;
             nodes.setArray();
             nodes.push(RJsonValue(3));
             a.set(u"animaOfNodeArray", nodes);
         }},
        {"29 positions for 10 frames", W::Form::FlatArrays,
         [](RJsonValue& a) {
             RJsonValue track = a.get(u"animaOfNodeArray").at(0);
             track.set(u"frameCount", RJsonValue(10));
             RJsonValue frames = track.get(u"frameArray");
             RJsonValue values;
             values.setArray();
             // 10 frames of three floats need 30 values, so 29 is one short.
             for (int32_t i = 0; i < 29; ++i)
                 values.push(RJsonValue(0.5f));
             frames.set(u"position", values);
         }},
        {"negative frame count", W::Form::FlatArrays,
         [](RJsonValue& a) { a.get(u"animaOfNodeArray").at(0).set(u"frameCount", RJsonValue(-1)); }},
        {"range past the key block", W::Form::Binary,
         [](RJsonValue& a) {
             // The six keys of both animations are 54 floats or 216 bytes, so 1000 lies past them
             // counted either way.
             a.get(u"animaOfNodeArray").at(0).get(u"frameArray").set(u"scale", RJsonValue(1000));
         }},
        {"negative offset", W::Form::BinaryRZ,
         [](RJsonValue& a) {
             a.get(u"animaOfNodeArray").at(0).get(u"frameArray").set(u"rotate", RJsonValue(-4));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W::Animation good = walk();
        good.name = u"good";
        W::Animation bad = walk();
        bad.name = u"bad";
        // The good animation must survive beside the bad one, and readBack expects read to return
        // true: one spoiled animation does not fail the document.
        RJsonValue doc = W::document({bad, good}, c.form);
        RJsonValue animation = doc.get(u"animaTable").get(u"bad");
        c.spoil(animation);
        const RAnimaPrototype::NamedList list = readBack(doc, false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].first, u"good");
    }
}

TEST(RAnimaPrototypeReadTest, MalformedCompressedKeysDropTheBinaryAnimations)
{
    RJsonValue doc = W::document({walk()}, W::Form::BinaryRZ);
    RJsonValue junk;
    // The block has the right type, binary, so only unpacking it fails. The document still reads,
    // but the list stays empty because this form keeps its keys in that block.
    junk.setBinary(RxmodelWriter::text(RJsonValue(u"not a zlib stream")));
    doc.set(u"xBin", junk);
    EXPECT_TRUE(readBack(doc, true).empty());
}

TEST(RAnimaPrototypeReadTest, FrameListDetails)
{
    // "isArrayBuffer" 1 is no bool: the frame list is read. A frame without
    // "scale" repeats the previous key's, zero at first; no alias is "null".
    W::Animation a = walk();
    RJsonValue doc = W::document({a}, W::Form::FrameList);
    doc.set(u"isArrayBuffer", RJsonValue(1));
    RJsonValue tracks = doc.get(u"animaTable").get(u"walk").get(u"animaOfNodeArray");
    RJsonValue arm = tracks.at(0);
    RJsonValue frames;
    frames.setArray();
    // Makes a frame with a single member, so that the rest of its key has to come from the key
    // before.
    const auto frame = [](const char16_t* key, const std::vector<float>& values) {
        RJsonValue v;
        v.setArray();
        for (const float x : values)
            v.push(RJsonValue(x));
        RJsonValue f;
        f.setTable();
        f.set(key, v);
        return f;
    };
    frames.push(frame(u"position", {1, 2, 3}));
    // Two numbers are too few and leave the scale at zero; of the four in the next frame the first
    // three are taken and 9 is ignored. The last frame gives only a rotation, so it repeats
    // position (1, 2, 3) and scale (4, 5, 6).
    frames.push(frame(u"scale", {7, 8}));
    frames.push(frame(u"scale", {4, 5, 6, 9}));
    frames.push(frame(u"rotate", {1, 1, 1}));
    arm.set(u"frameArray", frames);
    RJsonValue leg = tracks.at(1);
    leg.set(u"aliasName", RJsonValue());

    const RAnimaPrototype::NamedList list = readBack(doc, false);
    ASSERT_EQ(list.size(), 1u);
    const RAnimaPrototype& p = *list[0].second;
    ASSERT_EQ(p.trackCount(), 2u);
    const std::vector<RNodeUtil::RAnimaOfNode::Key>& keys = p.tracks[0].track->keys;
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].position, (RVector3{1, 2, 3}));
    EXPECT_EQ(keys[0].scale, (RVector3{0, 0, 0}));
    EXPECT_EQ(keys[1].scale, (RVector3{0, 0, 0}));
    EXPECT_EQ(keys[2].scale, (RVector3{4, 5, 6}));
    EXPECT_EQ(keys[3].scale, (RVector3{4, 5, 6}));
    EXPECT_EQ(keys[3].position, (RVector3{1, 2, 3}));
    EXPECT_EQ(keys[3].rotation, (RVector3{1, 1, 1}));
    EXPECT_EQ(std::u16string(p.tracks[1].name), u"null");
}
