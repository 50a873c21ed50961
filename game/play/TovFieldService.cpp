/*
 * Puts a static service object into the application's slot; its setup loads the field list before
 * publishing it as the process-wide instance, and its teardown clears that instance.
 */
#include "game/play/TovFieldService.h"

#include "game/app/GameAppServices.h"
#include "game/play/TovFieldLoader.h"

namespace {

class FieldService : public GameFieldService {
public:
    void setup() override
    {
        rs_ptr<TovFieldLoader> loader = new TovFieldLoader();
        loader->load();
        TovFieldLoader::setInstance(std::move(loader));
    }
    void teardown() override { TovFieldLoader::setInstance(nullptr); }
};

FieldService g_service;

}

void TovFieldService::install()
{
    GameFieldServiceSlot::install(&g_service);
}
