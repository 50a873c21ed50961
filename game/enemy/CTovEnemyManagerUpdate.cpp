/*
 * Runs the enemies in play through their frame: the play step, drawing, touch queries, capture and
 * removal. These methods share the singly linked active list, while the pool holds the objects
 * that clear deletes. The camera's view box decides which enemies get a full update or are
 * prepared for drawing, unless an enemy is marked to be handled anyway. The play step also
 * measures how near the dazed enemies are and passes that to the looping dizzy sound, whose
 * channel is -1 while it is stopped.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/RRenderKey.h"
#include "game/app/GameSound.h"
#include "game/app/LGameData.h"
#include "game/app/TovBackpack.h"
#include "game/enemy/CTovEnemy.h"
#include "game/enemy/CTovEnemyManager.h"
#include "game/enemy/kinds/Kingyo.h"
#include "game/play/CTovFieldWorld.h"
#include "game/play/GameCamera.h"

namespace {

// "SEID_EnemyPiyo": the stars over the dazed creatures near her.
constexpr int32_t kDizzySe = 169;
// "SEID_MotionStart".
constexpr int32_t kMaskedCaptureSe = 6;
constexpr int32_t kMaskedKind = 8;
constexpr int32_t kFrighteningKind = 320;
constexpr float kDizzyRange = 10.0f;
// Beyond this distance the dizzy sound fades out over the last unit.
constexpr float kDizzyFullRange = 9.0f;

// The lower edges belong to the box and the upper ones do not, so a point on a shared border lies
// in one of two adjoining boxes.
bool inBox(const GameCamera::Box& box, float x, float y)
{
    return box.x0 <= x && x < box.x1 && box.y0 <= y && y < box.y1;
}

} // namespace

bool CTovEnemyManager::updateCameraBoxes() const
{
    GameCamera* camera = fieldWorld ? fieldWorld->camera() : nullptr;
    if (!camera || !camera->node())
        return false;
    camera->updateBoxes();
    return true;
}

bool CTovEnemyManager::isInViewBox(const CTovEnemy& enemy) const
{
    // A false result from updateCameraBoxes stops the expression before fieldWorld or its camera
    // is used, so without a camera no enemy counts as in view.
    return updateCameraBoxes() && inBox(fieldWorld->camera()->viewBox, enemy.modelMatrix[12], enemy.modelMatrix[13]);
}

void CTovEnemyManager::update()
{
    float nearest = kDizzyRange;
    int32_t count = 0;
    // link points at the pointer that leads to the current enemy, so the head and later entries
    // are removed in the same way.
    CTovEnemy** link = &activeList;
    while (CTovEnemy* e = *link) {
        if (e->timer > 0.0f)
            e->timer -= 1.0f / 60.0f;
        if (e->alwaysUpdate || isInViewBox(*e)) {
            e->update();
            // inUse is asked again because the enemy's own update may have ended it.
            if (player && e->inUse() && (e->state == -1 || e->state > 0) && !(e->flags & CTovEnemy::kHarmless)) {
                // The third term is the model's depth, so an enemy off the z = 0 plane counts as
                // farther away.
                const float d = std::hypot(player->x - e->modelMatrix[12], player->y - e->modelMatrix[13],
                                           e->modelMatrix[14]);
                if (d <= kDizzyRange) {
                    ++count;
                    nearest = std::min(nearest, d);
                }
            }
        } else if (e->tickDownState() && e->vanishAfterDown) {
            e->release(0);
        }
        // Creatures leave play on leaving the activation box only when a
        // pop-up factory made them; no factory makes one yet.
        if (!e->inUse()) {
            *link = e->next;
            e->linked = false;
        } else {
            link = &e->next;
        }
    }
    updateDizzySound(count, nearest);
}

void CTovEnemyManager::updateDizzySound(int32_t count, float nearest)
{
    if (count == 0) {
        if (dizzySeChannel >= 0) {
            GameSound::stopSe(kDizzySe);
            dizzySeChannel = -1;
        }
        return;
    }
    if (dizzySeChannel < 0)
        dizzySeChannel = GameSound::playSe(kDizzySe, true);
    if (!GameSound::isSePlaying(kDizzySe))
        return;
    // At distance 9.5 the volume is 0.5, and at the limit of 10 it is 0.
    const float fade = nearest > kDizzyFullRange ? 1.0f - (nearest - kDizzyFullRange) : 1.0f;
    GameSound::setChannelVolume(dizzySeChannel, 0, fade);
}

void CTovEnemyManager::draw()
{
    // While drawStep is 0 every enemy is prepared, in view or not; later calls go by the view box.
    const bool all = drawStep == 0;
    drawStep = 1;
    for (CTovEnemy* e = activeList; e; e = e->next) {
        if (all || e->alwaysDraw || isInViewBox(*e)) {
            e->prepareDraw();
        } else if (e->model && e->model->root && !(e->model->root->renderKey & RRenderKeyLayout::kHidden)) {
            e->model->root->setVisibleRecursive(false);
        }
    }
}

void CTovEnemyManager::clear()
{
    if (dizzySeChannel >= 0) {
        GameSound::stopSe(kDizzySe);
        dizzySeChannel = -1;
    }
    for (CTovEnemy* enemy : pool) {
        enemy->flags = 0;
        enemy->releaseModel();
        if (enemy->effectLink)
            enemy->effectLink->stop();
        delete enemy;
    }
    pool.clear();
    // The enemies have just been deleted, so the list head must not keep pointing at one of them.
    activeList = nullptr;
    for (int32_t id = 0; id < kindCount; ++id)
        kindRecords[uint16_t(id)].releaseModels();
    loadStep = 0;
}

void CTovEnemyManager::unlinkEnemy(CTovEnemy* enemy)
{
    if (!enemy)
        return;
    for (CTovEnemy** link = &activeList; *link; link = &(*link)->next) {
        if (*link == enemy) {
            *link = enemy->next;
            enemy->linked = false;
            break;
        }
    }
    enemy->release(0);
}

// Passing the last result back as after continues the search, so a caller can visit all touching
// enemies in turn.
CTovEnemy* CTovEnemyManager::findTouchingEnemy(const TovEnemyBox& box, const CTovEnemy* after) const
{
    for (CTovEnemy* e = after ? after->next : activeList; e; e = e->next) {
        if (!e->hitTestBox(box))
            continue;
        // State 0 and always touchable enemies go by touchReaction, others by touchReactionOther;
        // zero means no reaction.
        const bool plain = e->state == 0 || (e->flags & CTovEnemy::kAlwaysTouchable);
        if ((plain ? e->touchReaction : e->touchReactionOther) != 0)
            return e;
    }
    return nullptr;
}

int32_t CTovEnemyManager::onEnemyCaptured(CTovEnemy* enemy)
{
    if (!enemy)
        return 0;
    // The id is read before unlinkEnemy releases the enemy, since the quest reports below still
    // need it.
    const int32_t id = enemy->getEnemyId();
    if (id == kFrighteningKind) {
        // A creature of id 57 facing the capture close by takes fright.
        for (CTovEnemy* q = activeList; q; q = q->next) {
            // With the watcher at x 10 facing left and the capture at x 5, both sides of the later
            // comparison are false, so they match and it takes fright.
            const bool eOnRight = enemy->position.x > q->position.x;
            if (q->getEnemyId() == 57 && std::fabs(enemy->position.x - q->position.x) <= 15.0f &&
                std::fabs(enemy->position.y - q->position.y) <= 2.0f && eOnRight == !q->facingLeft()) {
                enemykinds::KingyoAlert(q, 600);
                q->flagMask |= 1;
            }
        }
    }
    if (id == kMaskedKind) {
        // The remainder keeps the shift inside the 32-bit mask: a work word of 35 sets bit 3.
        captureMask |= 1u << (uint32_t(enemy->workWords[0]) % 32u);
        GameSound::playSe(kMaskedCaptureSe, false);
    }
    LGameData* data = LGameData::instance();
    int32_t result = 0;
    if (data && data->getBackpack())
        result = data->getBackpack()->addCapturedEnemyItems(*data, id);
    unlinkEnemy(enemy);
    if (data && data->questRunning) {
        data->registerEnemySeen(id);
        data->reportEnemyDefeated(data->fieldNumber, id);
    }
    return result;
}
