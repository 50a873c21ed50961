#pragma once

class CTovEnemyManager;
class CTovFieldWorld;
class CTovGimmickManager;
class CTovPlayer;
class LGameMode_GamePlay;

// What the play mode hands its heroine, gimmick and enemy loaders, built
// anew on every load call. The world comes first: a loader that needs only
// the world is handed {world}.
struct TovPlayContext {
    CTovFieldWorld* world = nullptr;
    LGameMode_GamePlay* mode = nullptr;
    CTovPlayer* player = nullptr;
    CTovEnemyManager* enemies = nullptr;
    CTovGimmickManager* gimmicks = nullptr;
};
