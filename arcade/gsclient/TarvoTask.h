#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "arcade/gsclient/TarvoApiPath.h"
#include "arcade/gsclient/TarvoConfig.h"
#include "arcade/gsclient/TarvoRequest.h"
#include "arcade/gsclient/TarvoRequestStatus.h"
#include "arcade/gsclient/UtilBase.h"

namespace zn::tarvo {

// The requests of the client: the "client" description, the base URL, and
// per request number the busy flag, where the reply goes and what the last
// reply's control said (sequence id and token), sent back in later requests.
class Task : public util::Base {
public:
    static constexpr int32_t kSlots = Request::kSlots;

    enum class ReplyTarget { None, Caller, Internal };

    struct ReplyMemory {
        std::string token;
        std::string seqId;
    };

    void setLogLevel(int32_t level) override;

    // 0, or -1 when the transport or a framer refuses.
    int32_t configure(const TitleServerConfig& title, const ClientConfig& client, const Request::Settings& settings);

    // The control texts; a remembered id or token goes out escaped.
    static std::string loadControl(bool startGame);
    std::string saveControl(int32_t n, bool endGame) const;
    std::string heartbeatControl(int32_t n) const;

    // 0 queued; 1 n still busy; -1 sending failed. control may be empty
    // (no control member). n is 0 to 5.
    int32_t send(int32_t n, ApiPath path, std::string_view body, std::string_view control, ReplyTarget target,
                 std::string* callerReply);
    // 0 done; 1 running; -1 failed; -4 timed out; -5 unreachable, cut short
    // or an HTTP status other than 200. n is 0 to 5.
    int32_t getResult(int32_t n, RequestStatus& status);
    int32_t update() { return m_request.update(); }

    const ReplyMemory& memory(int32_t n) const { return m_slots[static_cast<size_t>(n)].memory; }
    Request& request() { return m_request; }

    // The seq_id and token strings of the reply's root "control" object,
    // empty where missing; nothing else of the text can set them.
    static ReplyMemory readMemory(const std::string& reply);
    // A JSON string literal of UTF-8 text, escaped as the rson writer escapes.
    static std::string jsonString(std::string_view utf8);

private:
    struct Slot {
        bool busy = false;
        std::string* reply = nullptr;
        ReplyMemory memory;
        std::string internalReply;
    };

    std::string clientText() const;

    Request m_request;
    std::string m_serial;
    std::string m_gameId;
    std::string m_gameVersion;
    uint16_t m_locationId = 0;
    std::string m_baseUrl;
    std::array<Slot, kSlots> m_slots;
};

}
