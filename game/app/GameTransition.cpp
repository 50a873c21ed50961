/*
 * Plays the covering or uncovering animation of a kind on the SS layer, looking its number up in
 * two tables. The kind is checked before it is used as an index, and a refused call leaves the
 * layer as it was.
 */
#include "game/app/GameTransition.h"

namespace {

// The animations of the SS data by kind.
constexpr int16_t kCoverAnime[GameTransition::kKindCount] = {3, 0, 0};
// Kind 0 covers with animation 3 and uncovers with 4, kind 1 uses 0 and 2, and kind 2 uses 0 both
// ways.
constexpr int16_t kUncoverAnime[GameTransition::kKindCount] = {4, 2, 0};
// Covering holds its last frame; uncovering ends.
constexpr int16_t kCoverPlayMode = 1;
constexpr int16_t kUncoverPlayMode = 0;
constexpr int16_t kPlayStatePlaying = 1;

bool isKind(int32_t kind)
{
    return kind >= 0 && kind < GameTransition::kKindCount;
}

} // namespace

bool GameTransition::playOut(int32_t kind)
{
    if (!layer || !isKind(kind))
        return false;
    layer->play(kCoverAnime[kind], kCoverPlayMode);
    return true;
}

bool GameTransition::playIn(int32_t kind)
{
    if (!layer || !isKind(kind))
        return false;
    layer->play(kUncoverAnime[kind], kUncoverPlayMode);
    return true;
}

bool GameTransition::isPlaying() const
{
    return layer && layer->getPlayState() == kPlayStatePlaying;
}
