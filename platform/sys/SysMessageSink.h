#pragma once

#include <string>

namespace qx::sys {

// The message box of a machine without a display: the caption and the text
// on stderr, marked with the box's kind ("error", "warning", "information").
void writeMessageToStderr(const std::string& kind, const std::string& caption, const std::string& text);

}
