#pragma once

#include "game/app/GameCardScreens.h"
#include "tools/ss/LSsDataWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qx::test {

// The title animation's SS data: animation 0 (the intro) and 1 (the loop),
// each of `frames` frames of one key.
inline std::string titleAnimation(uint16_t frames = 4)
{
    qx::tools::LSsDataWriter::Block block;
    block.keys.emplace_back();
    for (int32_t i = 0; i < 2; ++i) {
        qx::tools::LSsDataWriter::Anime anime{{{"title", 0, 0, 0}}, {}, 60};
        anime.frames.assign(frames, {0});
        block.animes.push_back(anime);
    }
    const std::vector<uint8_t> bytes = qx::tools::LSsDataWriter::write(block);
    return std::string(bytes.begin(), bytes.end());
}

// A card service whose answers the test sets: up (online, available)
// and the credit; everything else idle.
class FakeCardScreens final : public GameCardScreens {
public:
    bool isOnline() const override { return up; }
    bool isCardServiceAvailable() const override { return up; }
    int32_t cardStatus() const override { return 0; }
    void resetCardPhase() override {}
    void startCardRead(int32_t) override {}
    void cancelCardRead() override {}
    void answerCardConfirm(bool) override {}
    int32_t confirmKind() const override { return 0; }
    void declineConfirm() override {}
    int32_t readerState() const override { return 0; }
    bool requestLoadUser(const RJsonValue&) override { return false; }
    bool isHolderPlaying() const override { return false; }
    int32_t userId() const override { return -1; }
    RJsonValue loadedSaveData() const override { return {}; }
    std::string defaultPlayerName() const override { return {}; }
    void clearUser() override {}
    void clearRequestSlot(int32_t) override {}
    void beginOnlinePlay() override {}
    bool hasCredit() const override { return credit; }
    void beginPlaySequence() override {}
    bool endPlay() override { return true; }
    bool isRankingRequestBusy() const override { return false; }
    bool isRankingRequestFailed() const override { return false; }
    void requestRankings(std::span<const int32_t>) override {}
    RJsonValue rankings() const override { return {}; }
    bool beginAccessCodeRead() override { return false; }
    void endAccessCodeRead() override {}
    bool isAccessCodeReadDone() const override { return false; }
    bool isAccessCodeFound() const override { return false; }
    std::u16string accessCode() const override { return {}; }

    bool up = false;
    bool credit = false;
};

inline constexpr const char* kTitleSsPath = "/spec_win/ssdata/title_opx3/title_opx3.bin";

} // namespace qx::test
