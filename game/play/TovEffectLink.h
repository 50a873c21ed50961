#pragma once

#include <cstdint>

#include "engine/core/RVector3.h"

class CTovEffect;
class CTovEffectManager;

// The looping stars of a dazed body and their sound, tied to that body: it
// keeps the position current and starts and releases the stars.
class TovEffectLink {
public:
    static constexpr int32_t kStarsKind = 10;
    // "SEID_PlayPiyo".
    static constexpr int32_t kStarsSe = 21;

    TovEffectLink() = default;
    TovEffectLink(CTovEffectManager* effects, bool withSound) : m_effects(effects), m_withSound(withSound) {}
    TovEffectLink(const TovEffectLink&) = delete;
    TovEffectLink& operator=(const TovEffectLink&) = delete;
    ~TovEffectLink() { stop(); }

    // Plays the stars at the position unless they are playing; 1 while they
    // are current.
    int32_t start();
    // The stars fade out and the sound stops; the effects and the position
    // stay for a later start.
    void release();
    // As release, then the link is cut from its effects and the sound is
    // off. Stars still fading out end at the next step: they follow this
    // link's position, which need not outlive the link.
    void stop();

    RVector3 position;
    bool facingLeft = false;

    const CTovEffect* current() const { return m_current; }
    int16_t soundState() const { return m_soundState; }

private:
    CTovEffectManager* m_effects = nullptr;
    CTovEffect* m_current = nullptr;
    // The stars the link played last and the serial of that play, so that a
    // reuse of the pooled effect by another spawn is left alone.
    CTovEffect* m_last = nullptr;
    uint32_t m_serial = 0;
    int16_t m_soundState = -1;
    int16_t m_soundEnable = 0;
    bool m_withSound = false;
};
