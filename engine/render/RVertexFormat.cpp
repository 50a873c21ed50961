#include "engine/render/RVertexFormat.h"

#include "engine/render/RShaderTable.h"

int32_t RVertexFormat::componentSize(int32_t typeCode)
{
    switch (typeCode) {
    case 1:
    case 4:
        return 1;
    case 2:
    case 5:
    case 7:
        return 2;
    case 3:
    case 6:
    case 8:
        return 4;
    default:
        return 0;
    }
}

std::span<const RVertexAttribute> RVertexFormat::entry(int32_t shaderId)
{
    const RShaderRow* row = RShaderTable::row(shaderId);
    if (!row)
        return {};
    std::span<const RVertexAttribute> attributes = row->format;
    size_t count = 0;
    while (count < attributes.size() && count < static_cast<size_t>(kMaxAttributes) && attributes[count].semantic != 0)
        ++count;
    return attributes.first(count);
}

RVertexFormatDesc RVertexFormatDesc::fromEntry(std::span<const RVertexAttribute> entry)
{
    RVertexFormatDesc desc;
    for (const RVertexAttribute& a : entry) {
        if (desc.attributeCount == RVertexFormat::kMaxAttributes)
            break;
        Attribute& out = desc.attributes[static_cast<size_t>(desc.attributeCount++)];
        out.name = a.name;
        out.offset = desc.stride;
        out.semantic = a.semantic;
        out.typeCode = a.typeCode;
        out.componentSize = RVertexFormat::componentSize(a.typeCode);
        out.componentCount = a.componentCount;
        out.byteSize = out.componentSize * out.componentCount;
        desc.stride += out.byteSize;
    }
    return desc;
}

const RVertexFormatDesc::Attribute* RVertexFormatDesc::find(int32_t semantic) const
{
    for (int32_t i = 0; i < attributeCount; ++i)
        if (attributes[static_cast<size_t>(i)].semantic == semantic)
            return &attributes[static_cast<size_t>(i)];
    return nullptr;
}
