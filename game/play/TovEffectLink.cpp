/*
 * Spawns one looping effect with its sound and later ends both, checking the play serial noted at
 * the spawn before touching the effect. While an effect is current, start spawns nothing; after
 * release it can spawn again, but after stop it returns 0, because the manager pointer is gone.
 */
#include "game/play/TovEffectLink.h"

#include "game/app/GameSound.h"
#include "game/play/CTovEffectManager.h"

int32_t TovEffectLink::start()
{
    if (m_effects && !m_current) {
        m_current = m_effects->spawn(kStarsKind, position, facingLeft, 1.0f);
        if (m_current) {
            m_last = m_current;
            m_serial = m_current->playSerial();
            if (m_withSound && m_soundState < 0 && m_soundEnable >= 0) {
                GameSound::playSe(kStarsSe, true);
                m_soundState = 1;
            }
        }
    }
    return m_current ? 1 : 0;
}

void TovEffectLink::release()
{
    if (m_current && m_current->playSerial() == m_serial)
        m_current->release(0);
    m_current = nullptr;
    if (m_soundState == 1) {
        GameSound::stopSe(kStarsSe);
        m_soundState = -1;
    }
}

void TovEffectLink::stop()
{
    // Clears m_current but leaves m_last, through which the fading stars are ended below.
    release();
    if (m_last && m_last->playSerial() == m_serial)
        m_last->stop();
    m_last = nullptr;
    m_effects = nullptr;
    m_soundState = -1;
    m_soundEnable = -1;
}
