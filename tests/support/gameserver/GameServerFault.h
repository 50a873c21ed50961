#pragma once

#include <cstdint>
#include <string>

namespace qx::test {

// One misbehaviour of the test game server, queued for a path and spent by
// the next request on it. A fault changes only the answer: the request is
// still read, checked, logged and applied as usual.
struct GameServerFault {
    enum class Kind {
        HttpStatus,          // `value` as the HTTP status, with the usual reply frame
        ReplyStatus,         // `value` in the reply frame's status field
        FrameByte,           // header byte `value` (0 or 1) set to `extra`
        BadCrc,              // the CRC-32 field inverted
        ShortFrame,          // only the first `value` (< 16) bytes of the frame
        Padding,             // every padding byte of the last block set to `value` (0 or 17)
        InconsistentPadding, // a valid last padding byte that the bytes before it contradict
        UnalignedCiphertext, // the last 5 bytes of the ciphertext dropped
        HugeLength,          // the announced JSON length 0xFFFFFFF0
        DeepJson,            // a reply JSON of 100,000 nested arrays
        Delay,               // the answer held back `value` ms
        Stall,               // nothing sent until `releaseStalls` or `stop`
        CloseWithoutAnswer,  // the connection closed once the request is read
        ScriptedJson,        // `text` framed as the reply JSON
        RawAnswer,           // `text` sent as it is in place of the whole HTTP answer
        Drip,                // the answer at `value` bytes a second; `extra` 1: zero bytes without end after it
        CloseAfter,          // Content-Length of the frame + `extra`; closed after `value` bytes of the frame
        Redirect,            // 302 to the Location `text`
        HugeReply,           // an HTTP body of 17 MiB behind a reply header
    };

    Kind kind = Kind::HttpStatus;
    uint32_t value = 0;
    uint32_t extra = 0;
    std::string text;

    static GameServerFault httpStatus(uint32_t status) { return {Kind::HttpStatus, status, 0, {}}; }
    static GameServerFault replyStatus(uint16_t status) { return {Kind::ReplyStatus, status, 0, {}}; }
    static GameServerFault frameByte(uint32_t index, uint8_t byte) { return {Kind::FrameByte, index, byte, {}}; }
    static GameServerFault badCrc() { return {Kind::BadCrc, 0, 0, {}}; }
    static GameServerFault shortFrame(uint32_t size) { return {Kind::ShortFrame, size, 0, {}}; }
    static GameServerFault padding(uint8_t byte) { return {Kind::Padding, byte, 0, {}}; }
    static GameServerFault inconsistentPadding() { return {Kind::InconsistentPadding, 0, 0, {}}; }
    static GameServerFault unalignedCiphertext() { return {Kind::UnalignedCiphertext, 0, 0, {}}; }
    static GameServerFault hugeLength() { return {Kind::HugeLength, 0, 0, {}}; }
    static GameServerFault deepJson() { return {Kind::DeepJson, 0, 0, {}}; }
    static GameServerFault delay(uint32_t ms) { return {Kind::Delay, ms, 0, {}}; }
    static GameServerFault stall() { return {Kind::Stall, 0, 0, {}}; }
    static GameServerFault closeWithoutAnswer() { return {Kind::CloseWithoutAnswer, 0, 0, {}}; }
    static GameServerFault scriptedJson(std::string json) { return {Kind::ScriptedJson, 0, 0, std::move(json)}; }
    static GameServerFault rawAnswer(std::string bytes) { return {Kind::RawAnswer, 0, 0, std::move(bytes)}; }
    static GameServerFault drip(uint32_t bytesPerSecond) { return {Kind::Drip, bytesPerSecond, 0, {}}; }
    static GameServerFault dripForever(uint32_t bytesPerSecond) { return {Kind::Drip, bytesPerSecond, 1, {}}; }
    static GameServerFault closeAfter(uint32_t frameBytes, uint32_t promisedExtra = 0)
    {
        return {Kind::CloseAfter, frameBytes, promisedExtra, {}};
    }
    static GameServerFault redirect(std::string location) { return {Kind::Redirect, 0, 0, std::move(location)}; }
    static GameServerFault hugeReply() { return {Kind::HugeReply, 0, 0, {}}; }
};

}
