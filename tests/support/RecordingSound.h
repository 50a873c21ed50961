#pragma once

#include "engine/sound/RSoundManager.h"
#include "game/app/GameSound.h"
#include "game/app/GameSoundTables.h"
#include "platform/audio/AudioDevice.h"
#include "tools/sound/WaveWriter.h"
#include "tools/memfs/RMemfsWriter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qx::test {

// The game's sound front-end over a loopback device and an "se.memfs" with
// a short wave for every sound of the SE table, written into the data tree
// at `fsroot`; poll() records the SE ids that started since the last poll.
class RecordingSound {
public:
    static constexpr uint32_t kRate = 48000;
    // Each sound lasts this many samples, less than one poll renders.
    static constexpr uint32_t kSoundFrames = 100;

    explicit RecordingSound(const std::filesystem::path& fsroot)
    {
        RMemfsWriter package;
        const std::vector<uint8_t> wave = tools::WaveWriter::pcm16Wave(1, kRate, tools::sineWave(kSoundFrames, 1, 1000.0, kRate, 0.5));
        for (const GameSound::SoundFileEntry& row : GameSound::soundFileTable()) {
            if (!row.name.empty() && row.package == 1)
                package.add(u"/" + row.name + u".xwm", wave);
        }
        std::filesystem::create_directories(fsroot / "spec_win/se");
        package.writeFiles(fsroot / "spec_win/se/se.memfs", RMemfsWriter::Options());
        manager = std::make_unique<RSoundManager>();
        std::unique_ptr<qx::audio::AudioDevice> loopback = qx::audio::AudioDevice::openLoopback(kRate);
        device = loopback.get();
        manager->initialize(std::move(loopback));
        GameSound::initialize();
    }
    ~RecordingSound()
    {
        GameSound::terminate();
        manager.reset();
    }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    // Records the SE ids playing now, then plays every sound out so that
    // its channel is free again and its next start counts anew.
    void poll()
    {
        for (int32_t id = 1; id < GameSound::kSeCount; ++id) {
            if (GameSound::isSePlaying(id))
                played.push_back(id);
        }
        std::vector<float> mix(size_t(kSoundFrames) * 4);
        device->render(mix.data(), kSoundFrames * 2);
        manager->serviceFrame();
    }
    // The ids recorded since the last call.
    std::vector<int32_t> take()
    {
        poll();
        return std::exchange(played, {});
    }

    std::unique_ptr<RSoundManager> manager;
    qx::audio::AudioDevice* device = nullptr;
    std::vector<int32_t> played;
};

} // namespace qx::test
