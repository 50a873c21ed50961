#pragma once

#include <cstdint>
#include <string>

#include "arcade/gsclient/TarvoConfig.h"
#include "arcade/gsclient/TarvoGsMain.h"
#include "arcade/gsclient/TarvoTask.h"
#include "arcade/gsclient/UtilBase.h"

namespace zn::tarvo {

class GsMain::ImplGs : public util::Base {
public:
    ImplGs() = default;
    ~ImplGs() override;
    ImplGs(const ImplGs&) = delete;
    ImplGs& operator=(const ImplGs&) = delete;

    int32_t setTitleServerConfig(const TitleServerConfig& config);
    int32_t setClientConfig(const ClientConfig& config);
    int32_t executeTask(int32_t n, const TaskBuilder& builder);
    int32_t getResult(int32_t n, RequestStatus& status);
    int32_t update();
    void setLogLevel(int32_t level) override;
    void setTimeouts(int32_t connectSeconds, int32_t totalSeconds);

private:
    // Applies both configurations once both are set; 0 or -1.
    int32_t apply();
    void wipeKeys();

    int32_t m_connectTimeout = 15;
    int32_t m_totalTimeout = 30;
    int32_t m_speedCap = 128;
    std::string m_clientName = "TarvoGS";
    bool m_compress = true;
    bool m_encrypt = true;
    TitleServerConfig m_title;
    ClientConfig m_client;
    bool m_titleSet = false;
    bool m_clientSet = false;
    bool m_configured = false;
    Task m_task;
};

}
