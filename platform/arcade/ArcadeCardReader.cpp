#include "platform/arcade/ArcadeCardReader.h"

#include <algorithm>

namespace qx::arcadelib {

void ArcadeCardReader::present(const ArcadeCard& card)
{
    m_presented = card;
    m_presented->readFrames = std::max(1, card.readFrames);
}

bool ArcadeCardReader::start()
{
    if (!m_detected || isBusy())
        return false;
    m_phase = Phase::Waiting;
    m_card = ArcadeCard();
    return true;
}

bool ArcadeCardReader::isBusy() const
{
    return m_phase != Phase::Idle && m_phase != Phase::Done;
}

bool ArcadeCardReader::acceptConfirm()
{
    if (m_phase != Phase::Confirm)
        return false;
    m_phase = Phase::Done;
    return true;
}

bool ArcadeCardReader::cancel()
{
    if (m_phase != Phase::Idle) {
        m_phase = Phase::Cancelling;
        m_frames = kCancelFrames;
    }
    return true;
}

const ArcadeCard* ArcadeCardReader::result() const
{
    return m_phase == Phase::Done && m_card.errorCategory == 0 ? &m_card : nullptr;
}

void ArcadeCardReader::step()
{
    if (m_phase == Phase::Waiting && m_presented) {
        m_card = *m_presented;
        m_presented.reset();
        m_phase = Phase::Reading;
        m_frames = m_card.readFrames;
    }
    if (m_phase == Phase::Reading && --m_frames <= 0) {
        const bool confirms = m_card.errorCategory == 0 && m_card.confirmKind != 0;
        m_phase = confirms ? Phase::Confirm : Phase::Done;
    } else if (m_phase == Phase::Cancelling && --m_frames <= 0) {
        m_phase = Phase::Idle;
    }
}

}
