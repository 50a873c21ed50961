/*
 * Recognises a sound file from its first bytes, keeps the descriptor that a format reader filled
 * in, and counts who uses and plays it. Loading detects into a local descriptor and stores it only
 * on success, which also resets the counters. Detection, storing and counting share one static
 * lock that nested calls take again, so it has to be re-entrant.
 */
#include "engine/sound/RSoundData.h"

#include "engine/core/RByteReader.h"
#include "engine/core/RScopedLock.h"
#include "engine/sound/OggVorbisReader.h"
#include "engine/sound/RSoundChannel.h"
#include "engine/sound/RSoundManager.h"
#include "engine/sound/RiffChunk.h"
#include "engine/sound/VagReader.h"
#include "engine/sound/WaveReader.h"
#include "engine/sound/XwmaReader.h"

// Constant initialisation makes the pool and the lock usable by static initialisers that run in
// other source files.
constinit RObjectPool RSoundData::s_pool;
constinit RCriticalSection RSoundData::s_lock;

namespace {

// False when the block is shorter than the magic. The length is passed because "HCA\0" ends in a
// zero byte that a string length would not count.
bool startsWith(const RMemBlock& block, const char* magic, size_t length)
{
    RByteReader reader(block.data(), static_cast<size_t>(block.size()));
    const uint8_t* head = nullptr;
    if (!reader.view(head, length))
        return false;
    for (size_t i = 0; i < length; ++i)
        if (head[i] != static_cast<uint8_t>(magic[i]))
            return false;
    return true;
}

}

bool RSoundData::detectFormat(const rs_ptr<RMemBlock>& block, RSoundDesc& desc, int hint)
{
    RScopedLock guard(s_lock);
    desc.clear();
    if (!block)
        return false;
    // A reader starts from the whole file as the data and the hint as the codec, and replaces them
    // where the format says otherwise. A false return can leave these set, so a caller that must
    // keep its old descriptor passes a fresh one.
    desc.data = block;
    desc.source = block;
    desc.codec = hint;
    desc.loop = 0;
    if (hint == SOUND_CODEC_HINT_OGG_VORBIS)
        return qx::sound::decodeOggVorbisFile(block, desc);
    const uint8_t* bytes = block->data();
    const size_t size = static_cast<size_t>(block->size());
    // Recognised only: the rate and the channel count are fixed values, not read from the file.
    if (startsWith(*block, "CWAV", 4) || startsWith(*block, "HCA\0", 4)) {
        desc.codec = startsWith(*block, "CWAV", 4) ? SOUND_CODEC_CWAV : SOUND_CODEC_HCA;
        desc.sampleRate = 1;
        desc.channels = 0;
        desc.kind = SOUND_KIND_NONE;
        return true;
    }
    if (qx::sound::isVagFile(bytes, size))
        return qx::sound::readVag(block, desc);
    if (qx::sound::isRiffFile(bytes, size, "WAVE")) {
        qx::sound::RiffChunk fmt;
        uint16_t tag = 0;
        // The format tag is the first 16 bits of the "fmt " payload, hence the minimum of 2 bytes.
        // Tag 0xFFFE, the extensible format, goes to the ATRAC9 reader; any other tag, or no
        // usable chunk, goes to readWave.
        if (qx::sound::findRiffChunk(bytes, size, "fmt ", fmt) && fmt.size >= 2
            && RByteReader(bytes, size).peekLE(fmt.offset, tag) && tag == 0xFFFE)
            return qx::sound::readWaveAtrac9(block, desc);
        return qx::sound::readWave(block, desc);
    }
    if (qx::sound::isRiffFile(bytes, size, "XWMA"))
        return qx::sound::readXwma(block, desc);
    return false;
}

void RSoundData::setDesc(const RSoundDesc& desc)
{
    RScopedLock guard(s_lock);
    m_users = 0;
    m_plays = 0;
    m_maxPlays = 1;
    m_desc = desc;
}

bool RSoundData::loadFromMemory(const rs_ptr<RMemBlock>& block, int hint)
{
    RScopedLock guard(s_lock);
    RSoundDesc desc;
    if (!detectFormat(block, desc, hint))
        return false;
    setDesc(desc);
    return true;
}

void RSoundData::stopAll(uint32_t fadeMs, bool immediate)
{
    RScopedLock guard(s_lock);
    RSoundManager* manager = RSoundManager::s_instance;
    // With no play counted, the walk over the slots is skipped, so a play has to go through
    // addPlay() before this can end it.
    if (!m_desc.data || m_plays == 0 || !manager)
        return;
    for (int i = 0; i < RSoundManager::kSlotCount; ++i) {
        RScopedLock managerGuard(manager->lock());
        RSoundChannel* channel = manager->channel(i);
        if (!channel || channel->sound().get() != this)
            continue;
        if (immediate)
            channel->stopNow();
        else
            channel->fadeOutAndStop(fadeMs);
    }
}

bool RSoundData::hasData() const
{
    RScopedLock guard(s_lock);
    return m_desc.data != nullptr;
}

int32_t RSoundData::users() const
{
    RScopedLock guard(s_lock);
    return m_users;
}

int32_t RSoundData::plays() const
{
    RScopedLock guard(s_lock);
    return m_plays;
}

int32_t RSoundData::maxPlays() const
{
    RScopedLock guard(s_lock);
    return m_maxPlays;
}

// Only stores the number: lowering it below the current plays ends none of them.
void RSoundData::setMaxPlays(int32_t maxPlays)
{
    RScopedLock guard(s_lock);
    m_maxPlays = maxPlays;
}

void RSoundData::addUser()
{
    RScopedLock guard(s_lock);
    ++m_users;
}

void RSoundData::removeUser()
{
    RScopedLock guard(s_lock);
    m_users = m_users > 0 ? m_users - 1 : 0;
}

void RSoundData::addPlay()
{
    RScopedLock guard(s_lock);
    ++m_plays;
}

void RSoundData::removePlay()
{
    RScopedLock guard(s_lock);
    m_plays = m_plays > 0 ? m_plays - 1 : 0;
}
