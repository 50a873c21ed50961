#include "arcade/gsclient/TarvoTask.h"

#include <cstdio>
#include <ctime>

#include "engine/core/RStringUtil.h"
#include "engine/core/RTextConverter.h"
#include "engine/data/RJsonParser.h"

namespace zn::tarvo {

void Task::setLogLevel(int32_t level)
{
    Base::setLogLevel(level);
    m_request.setLogLevel(level);
}

int32_t Task::configure(const TitleServerConfig& title, const ClientConfig& client,
                        const Request::Settings& settings)
{
    char version[16];
    std::snprintf(version, sizeof version, "%d.%02d", title.majorVersion, title.minorVersion);
    m_serial = client.serial;
    m_gameId = title.gameId;
    m_gameVersion = version;
    m_locationId = client.locationId;
    m_baseUrl = "http://" + title.host + ":" + std::to_string(title.port);
    return m_request.configure(settings, title.titleKey, title.keyMask);
}

std::string Task::jsonString(std::string_view utf8)
{
    std::u16string wide;
    RTextConverter::toWString(wide, utf8.data(), utf8.size(), RTextEncoding::UTF8);
    const std::u16string escaped = RStringUtil::escapeJson(wide.data(), wide.size());
    std::string out;
    RTextConverter::toStdString(out, escaped.data(), escaped.size(), RTextEncoding::UTF8);
    return "\"" + out + "\"";
}

std::string Task::clientText() const
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char created[32];
    std::snprintf(created, sizeof created, "%04d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return "\"client\":{\"serial\":" + jsonString(m_serial) + ",\"game_id\":" + jsonString(m_gameId)
        + ",\"game_ver\":" + jsonString(m_gameVersion) + ",\"location_id\":" + std::to_string(m_locationId)
        + ",\"create_time\":\"" + created + "\"}";
}

std::string Task::loadControl(bool startGame)
{
    return std::string("\"control\":{") + (startGame ? "\"start_game\":1" : "\"start_game\":0") + "}";
}

std::string Task::saveControl(int32_t n, bool endGame) const
{
    const ReplyMemory& memory = m_slots[static_cast<size_t>(n)].memory;
    if (!memory.seqId.empty())
        return "\"control\":{\"seq_id\":" + jsonString(memory.seqId) + (endGame ? ",\"end_game\":1" : ",\"end_game\":0")
            + "}";
    return "\"control\":{\"token\":" + jsonString(memory.token) + "}";
}

std::string Task::heartbeatControl(int32_t n) const
{
    const ReplyMemory& memory = m_slots[static_cast<size_t>(n)].memory;
    if (memory.seqId.empty())
        return "\"control\":{}";
    return "\"control\":{\"seq_id\":" + jsonString(memory.seqId) + "}";
}

int32_t Task::send(int32_t n, ApiPath path, std::string_view body, std::string_view control, ReplyTarget target,
                   std::string* callerReply)
{
    Slot& slot = m_slots[static_cast<size_t>(n)];
    if (slot.busy)
        return 1;
    std::string* reply = nullptr;
    if (target == ReplyTarget::Caller)
        reply = callerReply;
    else if (target == ReplyTarget::Internal)
        reply = &slot.internalReply;
    if (m_request.sendData(n, m_baseUrl + apiPath(path), body, clientText(), control, reply) != 0)
        return -1;
    slot.reply = reply;
    slot.busy = true;
    return 0;
}

Task::ReplyMemory Task::readMemory(const std::string& reply)
{
    ReplyMemory memory;
    const RJsonValue root = RJsonParser::parse(reply.data(), reply.size(), nullptr, RTextEncoding::UTF8);
    const RJsonValue control = root.type() == RJsonValue::Table ? root.get(u"control") : RJsonValue();
    if (control.type() != RJsonValue::Table)
        return memory;
    const auto text = [&control](std::u16string_view key) {
        const RJsonValue value = control.get(key);
        std::string out;
        if (value.type() == RJsonValue::String)
            RTextConverter::toStdString(out, value.stringData(), static_cast<size_t>(value.stringLength()),
                                        RTextEncoding::UTF8);
        return out;
    };
    memory.seqId = text(u"seq_id");
    memory.token = text(u"token");
    return memory;
}

int32_t Task::getResult(int32_t n, RequestStatus& status)
{
    Slot& slot = m_slots[static_cast<size_t>(n)];
    if (!slot.busy)
        return 0;
    bool decoded = false;
    const int32_t result = m_request.getResult(n, status, &decoded);
    if (result == -2)
        return 1;
    int32_t mapped = -1;
    if (result == 0) {
        if (status.http != 200 && status.http != 0) {
            logError("zn::tarvo::Task::getResult", __LINE__, "ERROR: HTTP status is %d.\n", status.http);
            mapped = -5;
        } else {
            // Only a reply whose text arrived says anything about the ids.
            if (slot.reply && decoded)
                slot.memory = readMemory(*slot.reply);
            mapped = 0;
        }
    } else if (result == -5) {
        mapped = -4;
    } else if (result == -6 || result == -7) {
        mapped = -5;
    }
    slot.busy = false;
    slot.reply = nullptr;
    return mapped;
}

}
