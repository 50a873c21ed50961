#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qx::arcadelib {

// A card as the test control presents it to the reader.
struct ArcadeCard {
    int32_t pyneId = 0;
    // The reader hands out at most kAccessCodeUnits of it.
    std::u16string accessCode;
    bool mobile = false;
    // 0 none; 1 or 2, the reader's two confirmations (2: a new card).
    int32_t confirmKind = 0;
    // 0 none; 2 or 3, the reader's two error categories.
    int32_t errorCategory = 0;
    // Frames the read takes once the card is on the reader (at least 1).
    int32_t readFrames = 1;
};

// The cabinet's IC-card reader, stepped once a frame: a started read waits
// busy until a card is presented, reads it for its frames, then holds a
// confirmation the card wants until it is accepted or the read cancelled.
class ArcadeCardReader {
public:
    static constexpr int32_t kCancelFrames = 3;
    static constexpr size_t kAccessCodeUnits = 20;

    // Kept until a read waits for a card.
    void present(const ArcadeCard& card);
    void setDetected(bool detected) { m_detected = detected; }
    bool isDetected() const { return m_detected; }

    // False while a read runs or without a reader.
    bool start();
    bool isBusy() const;
    bool hasConfirm() const { return m_phase == Phase::Confirm; }
    // The kind of the pending confirmation; 0 without one.
    int32_t confirmKind() const { return hasConfirm() ? m_card.confirmKind : 0; }
    // False without a pending confirmation.
    bool acceptConfirm();
    // Ends any read within kCancelFrames; true.
    bool cancel();
    bool hasError() const { return m_phase == Phase::Done && m_card.errorCategory != 0; }
    int32_t errorCategory() const { return hasError() ? m_card.errorCategory : 0; }
    // The card of a read that ended without an error; none otherwise.
    const ArcadeCard* result() const;

    void step();

private:
    enum class Phase { Idle, Waiting, Reading, Confirm, Cancelling, Done };

    Phase m_phase = Phase::Idle;
    int32_t m_frames = 0;
    bool m_detected = true;
    std::optional<ArcadeCard> m_presented;
    ArcadeCard m_card;
};

}
