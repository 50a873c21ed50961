/*
 * Ties the request object's life to the library context and forwards the transport calls to it.
 * The context is initialised before that object exists and terminated after it is gone.
 */
#include "arcade/gsclient/ImplCurl.h"

#include "arcade/gsclient/ImplCurlContext.h"
#include "arcade/gsclient/ImplCurlImpl.h"

namespace impl {

Curl::Curl() : m_context(std::make_unique<Context>())
{
    m_context->initialize(true);
    // A constructor that throws never reaches its destructor, so the context initialised above has
    // to be terminated here before the error travels on.
    try {
        m_impl = std::make_unique<Impl>();
    } catch (...) {
        m_context->terminate();
        throw;
    }
}

Curl::~Curl()
{
    // Left to the member's own destruction, this object would go only after the body, and so after
    // terminate.
    m_impl.reset();
    m_context->terminate();
}

void Curl::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_context->setLogLevel(level);
    m_impl->setLogLevel(level);
}

int32_t Curl::setUserAgent(const std::string& agent) { return m_impl->setUserAgent(agent); }
int32_t Curl::setContentType(const std::string& line) { return m_impl->setContentType(line); }
int32_t Curl::setConnectTimeout(int32_t seconds) { return m_impl->setConnectTimeout(seconds); }
int32_t Curl::setTotalTimeout(int32_t seconds) { return m_impl->setTotalTimeout(seconds); }
void Curl::setSpeedCap(int32_t kibPerSecond) { m_impl->setSpeedCap(kibPerSecond); }

int32_t Curl::post(uint8_t id, const std::string& url, const uint8_t* data, size_t size,
                   std::vector<uint8_t>* reply)
{
    return m_impl->post(id, url, data, size, reply);
}

int32_t Curl::update() { return m_impl->update(); }
int32_t Curl::getResult(uint8_t id, int32_t& httpStatus) { return m_impl->getResult(id, httpStatus); }

}
