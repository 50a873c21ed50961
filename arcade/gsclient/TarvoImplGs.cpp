/*
 * Checks and stores the two configurations, then lets requests, result queries and updates through
 * to m_task. Both setters end in apply(), which configures m_task once the two halves are present,
 * so they may come in either order. m_configured gates the rest: until apply() succeeds,
 * executeTask() and getResult() answer -3 and update() answers -4. The title keys held in m_title
 * are wiped when replaced and at destruction.
 */
#include "arcade/gsclient/TarvoImplGs.h"

#include "platform/crypto/CryptoRandom.h"

namespace zn::tarvo {

namespace {

constexpr const char* kName = "zn::tarvo::GsMain::ImplGs";

// A host is a name or an IPv4 address: anything else (a "/", "@" or ":")
// would change what the URL means.
bool isHostText(const std::string& host)
{
    // An empty host passes this loop, which is why the caller tests for it separately.
    for (const char c : host) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '-';
        if (!allowed)
            return false;
    }
    return true;
}

}

GsMain::ImplGs::~ImplGs() { wipeKeys(); }

void GsMain::ImplGs::wipeKeys()
{
    // The bytes are overwritten before clear(), which only sets the size to zero and would leave
    // the keys in memory.
    qx::crypto::wipe(m_title.titleKey.data(), m_title.titleKey.size());
    qx::crypto::wipe(m_title.keyMask.data(), m_title.keyMask.size());
    m_title.titleKey.clear();
    m_title.keyMask.clear();
}

void GsMain::ImplGs::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_task.setLogLevel(level);
}

void GsMain::ImplGs::setTimeouts(int32_t connectSeconds, int32_t totalSeconds)
{
    m_connectTimeout = connectSeconds;
    m_totalTimeout = totalSeconds;
}

int32_t GsMain::ImplGs::setTitleServerConfig(const TitleServerConfig& config)
{
    // All checks run before anything is stored, so a refused configuration leaves the earlier one
    // in force. Four characters fill HttpData's game id field exactly.
    if (config.gameId.size() != 4) {
        logError(kName, __LINE__, "ERROR: gameId(%s) is invalid.\n", config.gameId.c_str());
        return -2;
    }
    if (config.majorVersion >= 100) {
        logError(kName, __LINE__, "ERROR: majorVersion(%d) is invalid.\n", config.majorVersion);
        return -2;
    }
    if (config.minorVersion >= 100) {
        logError(kName, __LINE__, "ERROR: minorVersion(%d) is invalid.\n", config.minorVersion);
        return -2;
    }
    if (config.host.empty()) {
        logError(kName, __LINE__, "ERROR: strServerURI is empty.\n");
        return -2;
    }
    if (!isHostText(config.host)) {
        logError(kName, __LINE__, "ERROR: strServerURI is invalid.\n");
        return -2;
    }
    if (config.titleKey.size() != HttpData::kKeySize) {
        logError(kName, __LINE__, "ERROR: titleKey's size is not 32Byte.\n");
        return -2;
    }
    if (config.keyMask.size() != HttpData::kKeySize) {
        logError(kName, __LINE__, "ERROR: keyMask's size is not 32Byte.\n");
        return -2;
    }
    // The old keys are wiped first, as the assignment may release their buffers with the bytes
    // still in them.
    wipeKeys();
    m_title = config;
    m_titleSet = true;
    return apply();
}

int32_t GsMain::ImplGs::setClientConfig(const ClientConfig& config)
{
    if (config.serial.size() != 11) {
        logError(kName, __LINE__, "ERROR: serial(%s) is invalid.\n", config.serial.c_str());
        return -2;
    }
    m_client = config;
    m_clientSet = true;
    return apply();
}

int32_t GsMain::ImplGs::apply()
{
    // Not an error: the other half is still to come, and its setter calls this again.
    if (!m_titleSet || !m_clientSet)
        return 0;
    // If configure() fails the client stays closed, but both set flags remain, so the next
    // accepted setter call tries again.
    m_configured = false;
    Request::Settings settings;
    // With game id ABCD and serial 12345678901 the user agent ends in "/ABCD/12345678901".
    settings.userAgent = m_clientName + "/" + m_title.gameId + "/" + m_client.serial;
    settings.contentType = "Content-Type: application/octet-stream";
    settings.major = m_title.majorVersion;
    settings.minor = m_title.minorVersion;
    settings.gameId = m_title.gameId;
    settings.compress = m_compress;
    settings.encrypt = m_encrypt;
    settings.connectTimeout = m_connectTimeout;
    settings.totalTimeout = m_totalTimeout;
    settings.speedCap = m_speedCap;
    if (m_task.configure(m_title, m_client, settings) != 0) {
        logError(kName, __LINE__, "ERROR: setConfig\n");
        return -1;
    }
    m_configured = true;
    return 0;
}

int32_t GsMain::ImplGs::executeTask(int32_t n, const TaskBuilder& builder)
{
    if (!m_configured)
        return -3;
    if (n < 0 || n >= REQUEST_NUM_MAX) {
        logError(kName, __LINE__, "ERROR: requestNo(%d) is over REQUEST_NUM_MAX(%d).\n", n, REQUEST_NUM_MAX);
        return -2;
    }
    // The builder sees only numbers from 0 to 5, and its result goes back unchanged.
    return builder(m_task, n);
}

int32_t GsMain::ImplGs::getResult(int32_t n, RequestStatus& status)
{
    if (!m_configured)
        return -3;
    if (n < 0 || n >= REQUEST_NUM_MAX)
        return -2;
    return m_task.getResult(n, status);
}

int32_t GsMain::ImplGs::update()
{
    if (!m_configured)
        return -4;
    if (m_task.update() != 0) {
        logError(kName, __LINE__, "ERROR: request update\n");
        return -1;
    }
    return 0;
}

}
