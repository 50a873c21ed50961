/*
 * Builds the presenter of story scenes and takes it down again, carrying the assigned machine and
 * a message on screen over to the next presenter.
 */
#include "script/AdvPictureService.h"

#include "script/AdvPictureManager.h"

AdvPictureService::AdvPictureService() = default;

AdvPictureService::~AdvPictureService()
{
    teardown();
}

void AdvPictureService::install(AdvPictureService* service)
{
    GameStoryPictureServiceSlot::install(service);
}

void AdvPictureService::setup()
{
    teardown();
    m_manager = std::make_unique<AdvPictureManager>();
    AdvPictureManager::setInstance(m_manager.get());
    m_manager->setMachine(m_machine);
    m_manager->setup();
    if (m_held)
        m_manager->window().relayout(*m_held);
    m_held.reset();
}

void AdvPictureService::teardown()
{
    if (!m_manager)
        return;
    // The machine and the message are read first, because the presenter that holds them is
    // destroyed below.
    m_machine = m_manager->assignedMachine();
    AdvMessageWindow& window = m_manager->window();
    if (window.windowShown)
        m_held = window.held();
    m_manager->release();
    m_manager.reset();
}
