#pragma once

#include <initializer_list>
#include <string>

#include <rapidjson/document.h>

#include "tests/support/gameserver/FrameCodec.h"

namespace qx::test::gameserver {

// What the protocol asks of every request besides its own members.
struct RequestContext {
    std::string userAgent;
    std::string contentType;
    RequestFrame frame;
};

// A root member of an operation: its name and whether it must be there.
struct RootMember {
    const char* name;
    bool required;
};

// Checks the envelope that the client wraps around every body: the frame's
// game id and versions, the User-Agent and content type, and a root object
// holding the operation's members, then "client", then "control" when the
// operation has one, in that order.
class ProtocolCheck {
public:
    ProtocolCheck(std::string gameId, std::string serial);

    // The first fault found; empty when there is none.
    std::string check(const rapidjson::Value& root, const RequestContext& request,
        std::initializer_list<RootMember> members, bool withControl) const;

private:
    std::string checkClient(const rapidjson::Value& client, const RequestFrame& frame) const;

    std::string m_gameId;
    std::string m_serial;
};

}
