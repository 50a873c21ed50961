#pragma once

#include <array>
#include <cstdint>

#include "game/play/collision/TovColVec.h"
#include "game/play/line/TovRopePoint.h"

class CTovFieldCol;

// The elastic line between the lure (point 0) and the heroine (the last
// point): a polyline that wraps the hit map's corners and unwraps as it
// straightens. Stretched past its natural length it pulls both ends with
// a force growing with the square of the stretch.
class CTovRope {
public:
    static constexpr uint16_t kMaxPoints = 16;
    static constexpr float kTension = 0.016f;
    enum Mode : int32_t { kFlying = 1, kFastened = 2, kRetracting = 3 };

    void bind(CTovFieldCol* col) { m_col = col; }
    // Empty, both lengths and the end point zero; 0.
    int32_t clear();
    // One step with the ends' new positions: 1, or -1 when the rope snaps
    // (it then keeps its points until cleared).
    int32_t update(int32_t mode, bool resetPrevious, const TovRopeEnds& ends);
    // Shortens from the lure end: 0 when the line is in (fewer than two
    // points), 1 shortened, 2 stopped on a wrapped corner.
    int32_t reelIn(float amount, bool stopAtCorner);
    // Moves pull's x, y by the pull at an end (1 the lure, 0 the heroine)
    // scaled by factor, the move limited to cap when cap > 0.
    void calcTension(float factor, TovRopePull& pull, int32_t end, float cap) const;

    float stretched = 0.0f;
    float natural = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float endZ = 0.0f;
    float lureZ = 0.0f;
    std::array<TovRopePoint, kMaxPoints> points{};
    uint16_t count = 0;

private:
    static TovColVec at(const TovRopePoint& p) { return {p.x, p.y}; }
    bool insertPoint(uint16_t index, TovColVec where, const TovColContact& contact, uint32_t side);
    void removePoint(uint16_t index);
    bool carryOnMovingSections();
    bool sweepTail();
    // Unwraps, walks chains and takes new obstacles along the line.
    bool wrapSegments();
    bool findObstacle(uint16_t index, TovColContact& corner, TovColVec& where) const;
    bool cornerAt(const TovColContact& contact, TovColVec& where) const;

    CTovFieldCol* m_col = nullptr;
};
