#pragma once

#include "engine/core/RCriticalSection.h"
#include "engine/core/RObject.h"
#include "engine/core/RObjectPool.h"
#include "engine/sound/RSoundDesc.h"

#include <cstddef>
#include <cstdint>

// One sound file in memory with the descriptor of its samples. Channels
// count themselves on it while they hold and play it; the descriptor and the
// counters are read and written under s_lock.
class RSoundData : public RObject {
public:
    static void* operator new(size_t size) noexcept { return s_pool.newBlock(size); }
    static void operator delete(void* block) noexcept { s_pool.releaseBlock(block); }
    // "RSoundData": serves every sound data once the game's set-up has
    // initialised it, the default heap before.
    static constinit RObjectPool s_pool;
    // Guards every sound data's descriptor and counters; held around each
    // format detection. Inside the sound manager's lock.
    static constinit RCriticalSection s_lock;

    RSoundData() = default;

    // Recognises the file by its bytes (hint SOUND_CODEC_HINT_OGG_VORBIS
    // declares Ogg Vorbis, which is never sniffed) and stores its descriptor.
    // On failure the previous descriptor and counters stay.
    bool loadFromMemory(const rs_ptr<RMemBlock>& block, int hint);
    // Ends every play of this sound: at once, or faded out over fadeMs.
    void stopAll(uint32_t fadeMs, bool immediate);

    static bool detectFormat(const rs_ptr<RMemBlock>& block, RSoundDesc& desc, int hint);
    // Resets the counters (maxPlays to 1) and copies the descriptor.
    void setDesc(const RSoundDesc& desc);

    // Read under s_lock, which the caller holds as long as it uses the reference.
    const RSoundDesc& desc() const { return m_desc; }
    bool hasData() const;

    // The counters, each read and changed under s_lock (the caller may hold
    // it already). Neither count goes below 0.
    int32_t users() const;
    int32_t plays() const;
    int32_t maxPlays() const;
    void setMaxPlays(int32_t maxPlays);
    void addUser();
    void removeUser();
    void addPlay();
    void removePlay();

private:
    RSoundDesc m_desc;
    int32_t m_users = 0;
    int32_t m_plays = 0;
    int32_t m_maxPlays = 1;
};
