#pragma once
#include <stdexcept>

// The compiler's own exceptions: they end a compilation that cannot go on
// and never leave TatEncodeContext::compileFile.

// A table limit passed.
class tss_encode_error : public std::runtime_error {
public:
    tss_encode_error();
};

class tss_parse_error : public tss_encode_error {
};

// End of file inside a tag, or too many errors.
class tss_fatal_parse_error : public tss_parse_error {
};
