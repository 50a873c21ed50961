# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<class> [-DHEADER=<path.h>] -P QxEmbed.cmake
# Writes a source file that defines <class>::data() and <class>::size() over
# the input file's bytes, kept in read-only data. The class is declared in
# HEADER, by default engine/render/<class>.h.
if(NOT DEFINED HEADER)
  set(HEADER engine/render/${NAME}.h)
endif()
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n    " bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
"// Generated from ${INPUT}: do not edit.
#include \"${HEADER}\"

namespace {
alignas(16) const uint8_t kData[] = {
    ${bytes}
};
}

const uint8_t* ${NAME}::data()
{
    return kData;
}

int32_t ${NAME}::size()
{
    return ${size};
}
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
