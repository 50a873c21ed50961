/*
 * Makes a source voice for a sound and feeds it. createSourceVoice picks the voice's format and
 * decides whether MS-ADPCM goes to the mixer as it is or is decoded into m_decoded. It has to run
 * before submitSound, which relies on the voice, m_decoded and m_frameBytes that it leaves. Both
 * work on a copy of the description taken under RSoundData::s_lock, so the lock is not held during
 * decoding or voice calls. onBufferEnd only records what happened, in atomics.
 */
#include "engine/sound/XAudio2Implementer.h"

#include "engine/core/RByteReader.h"
#include "engine/core/RScopedLock.h"
#include "engine/sound/MsAdpcmDecoder.h"
#include "engine/sound/RSoundData.h"
#include "engine/sound/RiffChunk.h"
#include "engine/sound/WaveReader.h"
#include "platform/audio/AudioDevice.h"

using qx::audio::AudioBuffer;
using qx::audio::AudioFormat;

namespace {

// Counts the sound's users up for the length of a voice call.
class UserScope {
public:
    // The lock is held for the count alone, not for the life of the scope, so the code inside the
    // scope can take s_lock again to copy the description.
    explicit UserScope(RSoundData& sound) : m_sound(sound)
    {
        RScopedLock guard(RSoundData::s_lock);
        m_sound.addUser();
    }
    ~UserScope()
    {
        RScopedLock guard(RSoundData::s_lock);
        m_sound.removeUser();
    }

private:
    // Not owned: the caller's m_sound has to keep the sound alive until the scope ends.
    RSoundData& m_sound;
};

// Whether the mixer can loop MS-ADPCM at these points: on block boundaries,
// or up to the end of the data.
bool loopFitsBlocks(const RSoundDesc& desc, uint32_t samplesPerBlock, uint32_t frames)
{
    // Without a loop any block layout fits. samplesPerBlock must not be 0, as it divides below.
    // With 500 samples a block, a loop from 1000 to 1500 fits, while one from 1100 does not.
    if (!desc.loop)
        return true;
    const auto start = static_cast<uint32_t>(desc.loopStart);
    const auto end = static_cast<uint32_t>(desc.loopEnd);
    return start % samplesPerBlock == 0 && (end % samplesPerBlock == 0 || end == frames);
}

}

XAudio2Implementer::XAudio2Implementer(const rs_ptr<RSoundData>& sound) : m_sound(sound) {}

XAudio2Implementer::~XAudio2Implementer() = default;

bool XAudio2Implementer::createSourceVoice(qx::audio::AudioDevice* device)
{
    if (!device || !m_sound)
        return false;
    UserScope users(*m_sound);
    RSoundDesc desc;
    {
        RScopedLock guard(RSoundData::s_lock);
        desc = m_sound->desc();
    }
    if (!desc.data)
        return false;
    AudioFormat format;
    if (desc.kind == SOUND_KIND_DECODED_PCM) {
        format.channels = desc.channels;
        format.sampleRate = desc.sampleRate;
        format.bitsPerSample = 16;
    } else if (desc.kind == SOUND_KIND_RIFF_WAVE && desc.source) {
        const uint8_t* file = desc.source->data();
        const size_t fileSize = static_cast<size_t>(desc.source->size());
        qx::sound::RiffChunk fmt;
        if (!qx::sound::findRiffChunk(file, fileSize, "fmt ", fmt) || fmt.size < 16)
            return false;
        RByteReader reader(file, fileSize);
        uint16_t tag = 0;
        uint16_t channels = 0;
        uint16_t bits = 0;
        reader.peekLE(fmt.offset, tag);
        reader.peekLE(fmt.offset + 2, channels);
        reader.peekLE(fmt.offset + 4, format.sampleRate);
        reader.peekLE(fmt.offset + 14, bits);
        format.channels = channels;
        format.bitsPerSample = bits;
        if (tag == 2) {
            qx::sound::MsAdpcmFormat adpcm;
            if (!adpcm.read(file + fmt.offset, fmt.size))
                return false;
            const uint8_t* data = desc.data->data();
            const auto size = static_cast<uint32_t>(desc.data->size());
            const uint32_t frames = qx::sound::waveDataFrames(file + fmt.offset, fmt.size, size);
            // Every condition must hold for the mixer to get the compressed blocks; one failure
            // sends the sound to the decoder instead. The predictor test, which has to look
            // through the data, comes last and is skipped once another has failed.
            if (device->supportsMsAdpcm() && adpcm.hasStandardCoefficients() && size % adpcm.blockAlign == 0
                && loopFitsBlocks(desc, adpcm.samplesPerBlock, frames)
                && qx::sound::msAdpcmPredictorsInRange(adpcm, data, size)) {
                format.encoding = AudioFormat::Encoding::MsAdpcm;
                format.bitsPerSample = 4;
                format.blockAlign = adpcm.blockAlign;
                format.samplesPerBlock = adpcm.samplesPerBlock;
            } else {
                std::vector<int16_t> pcm;
                if (!qx::sound::decodeMsAdpcm(adpcm, data, size, pcm))
                    return false;
                // Two bytes per sample, low byte first whatever the host's order: -2 is 0xFFFE and
                // is stored as FE, FF.
                m_decoded.resize(pcm.size() * 2);
                for (size_t i = 0; i < pcm.size(); ++i) {
                    m_decoded[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(pcm[i]) & 0xFF);
                    m_decoded[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(pcm[i]) >> 8);
                }
                format.bitsPerSample = 16;
            }
        } else if (tag != 1) {
            return false;
        }
    } else {
        return false;
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes. For MS-ADPCM handed over as it is the size is not
    // set here, as its data is cut in blocks and must not be trimmed to frames.
    if (format.encoding == AudioFormat::Encoding::Pcm)
        m_frameBytes = format.channels * format.bitsPerSample / 8u;
    m_voice = qx::audio::AudioVoice::create(*device, format, this);
    return m_voice != nullptr;
}

void XAudio2Implementer::destroyVoice() { m_voice.reset(); }

bool XAudio2Implementer::submitBuffer(bool loop)
{
    RSoundDesc desc;
    {
        RScopedLock guard(RSoundData::s_lock);
        desc = m_sound->desc();
    }
    if (!m_voice || !desc.data)
        return false;
    AudioBuffer buffer;
    // Samples decoded by createSourceVoice take the place of the sound's own data, whose bytes
    // would not match the voice's 16-bit format.
    if (m_decoded.empty()) {
        buffer.data = desc.data->data();
        buffer.size = static_cast<uint32_t>(desc.data->size());
    } else {
        buffer.data = m_decoded.data();
        buffer.size = static_cast<uint32_t>(m_decoded.size());
    }
    // A data chunk that ends inside a frame plays its whole frames.
    if (m_frameBytes)
        buffer.size -= buffer.size % m_frameBytes;
    // The voice takes a start and a length, both in frames: a loop from 1000 to 1500 has length
    // 500. If either condition is missing, the loop fields keep their defaults and the buffer
    // plays once.
    if (loop && desc.loop) {
        buffer.loopBegin = static_cast<uint32_t>(desc.loopStart);
        buffer.loopLength = static_cast<uint32_t>(desc.loopEnd - desc.loopStart);
        buffer.loopCount = AudioBuffer::kLoopInfinite;
    }
    return m_voice->submitBuffer(buffer);
}

// submitBuffer uses m_sound without a test, so the null check has to come before it.
bool XAudio2Implementer::submitSound(bool loop)
{
    if (!m_sound)
        return false;
    UserScope users(*m_sound);
    return submitBuffer(loop);
}

void XAudio2Implementer::onBufferEnd()
{
    // Each count in ignoreBufferEnds swallows one report, leaving the event and the refill flag as
    // they were.
    if (ignoreBufferEnds.load() != 0) {
        --ignoreBufferEnds;
        return;
    }
    if (looping) {
        // Stored before endEvent, so the refill request is already in place when END_RESTART
        // appears.
        refillRequested = 1;
        endEvent = END_RESTART;
    } else {
        endEvent = END_FINISHED;
    }
}
