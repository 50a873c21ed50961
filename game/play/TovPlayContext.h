#pragma once

class CTovEnemyManager;
class CTovFieldWorld;
class CTovGimmickManager;
class CTovPlayer;
class LGameMode_GamePlay;

// What the play mode hands its heroine, gimmick and enemy loaders, built
// anew on every load call.
struct TovPlayContext {
    LGameMode_GamePlay* mode = nullptr;
    CTovPlayer* player = nullptr;
    CTovFieldWorld* world = nullptr;
    CTovEnemyManager* enemies = nullptr;
    CTovGimmickManager* gimmicks = nullptr;
};
