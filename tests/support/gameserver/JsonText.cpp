#include "tests/support/gameserver/JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace qx::test::gameserver {

namespace {

// Passes the reader's events to the document and stops the parse once the
// nesting goes past the limit.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : m_document(document) {}

    bool tooDeep() const { return m_tooDeep; }

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return m_document.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return m_document.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return m_document.Key(s, n, copy); }
    bool StartObject() { return enter() && m_document.StartObject(); }
    bool EndObject(rapidjson::SizeType members)
    {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return enter() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --m_depth;
        return m_document.EndArray(elements);
    }

private:
    bool enter()
    {
        m_tooDeep = ++m_depth > JsonText::kMaxDepth;
        return !m_tooDeep;
    }

    rapidjson::Document& m_document;
    uint32_t m_depth = 0;
    bool m_tooDeep = false;
};

}

bool JsonText::parse(std::string_view text, rapidjson::Document& document, std::string& error)
{
    constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
    rapidjson::Reader reader;
    bool tooDeep = false;
    auto generator = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::MemoryStream stream(text.data(), text.size());
        reader.Parse<kFlags>(stream, handler);
        tooDeep = handler.tooDeep();
        return !reader.HasParseError();
    };
    document.SetNull();
    document.Populate(generator);
    if (tooDeep) {
        error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels";
        document.SetNull();
        return false;
    }
    if (reader.HasParseError()) {
        error = std::string("JSON: ") + rapidjson::GetParseError_En(reader.GetParseErrorCode()) + " at "
            + std::to_string(reader.GetErrorOffset());
        document.SetNull();
        return false;
    }
    return true;
}

std::string JsonText::write(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}
