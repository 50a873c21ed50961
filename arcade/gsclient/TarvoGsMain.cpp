/*
 * Forwards the public client calls to ImplGs, so that users of the header do not depend on its
 * parts. Each operation is a small lambda given to executeTask(), which checks the configuration
 * and the request number before the lambda sends anything. The operations differ in their path,
 * their control value and where the reply goes.
 */
#include "arcade/gsclient/TarvoGsMain.h"

#include "arcade/gsclient/TarvoImplGs.h"

namespace zn::tarvo {

GsMain::GsMain() : m_impl(std::make_unique<ImplGs>()) {}

// Defaulted here because destroying the unique_ptr needs the complete ImplGs, which the header
// only declares.
GsMain::~GsMain() = default;

int32_t GsMain::setTitleServerConfig(const TitleServerConfig& config) { return m_impl->setTitleServerConfig(config); }

int32_t GsMain::setClientConfig(const ClientConfig& config) { return m_impl->setClientConfig(config); }

int32_t GsMain::executeTask(int32_t n, const TaskBuilder& builder) { return m_impl->executeTask(n, builder); }

int32_t GsMain::loadUser(int32_t n, bool startGame, const std::string& body, std::string* reply)
{
    // Capturing by reference works because executeTask() runs the lambda before it returns.
    return executeTask(n, [&](Task& task, int32_t slot) {
        return task.send(slot, ApiPath::UserLoad, body, Task::loadControl(startGame), Task::ReplyTarget::Caller,
                         reply);
    });
}

int32_t GsMain::saveUser(int32_t n, bool endGame, const std::string& body)
{
    return executeTask(n, [&](Task& task, int32_t slot) {
        return task.send(slot, ApiPath::UserSave, body, task.saveControl(slot, endGame), Task::ReplyTarget::Internal,
                         nullptr);
    });
}

int32_t GsMain::heartbeat(int32_t n, const std::string& body)
{
    return executeTask(n, [&](Task& task, int32_t slot) {
        return task.send(slot, ApiPath::UserHeartbeat, body, task.heartbeatControl(slot), Task::ReplyTarget::None,
                         nullptr);
    });
}

int32_t GsMain::getRankingList(int32_t n, const std::string& body, std::string* reply)
{
    return executeTask(n, [&](Task& task, int32_t slot) {
        return task.send(slot, ApiPath::RankingList, body, {}, Task::ReplyTarget::Caller, reply);
    });
}

int32_t GsMain::checkServerAlive(int32_t n)
{
    return executeTask(n, [](Task& task, int32_t slot) {
        return task.send(slot, ApiPath::ServerAlive, {}, {}, Task::ReplyTarget::None, nullptr);
    });
}

int32_t GsMain::getResult(int32_t n, RequestStatus& status)
{
    // Reset first, so that a refused call does not leave an earlier request's values in status.
    status = RequestStatus{};
    return m_impl->getResult(n, status);
}

int32_t GsMain::update() { return m_impl->update(); }

void GsMain::setLogLevel(int32_t level) { m_impl->setLogLevel(level); }

void GsMain::setTimeouts(int32_t connectSeconds, int32_t totalSeconds)
{
    m_impl->setTimeouts(connectSeconds, totalSeconds);
}

}
