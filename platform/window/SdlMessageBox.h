#pragma once

#include <string>

namespace qx::platform {

enum class MessageBoxKind { Error, Warning, Information };

// Shows a modal box with one OK button (its text replaced when okCaption is
// not empty). False when no display can show it; the caller then writes the
// text elsewhere.
bool showSdlMessageBox(MessageBoxKind kind, const std::string& captionUtf8, const std::string& textUtf8,
                       const std::string& okCaptionUtf8);

} // namespace qx::platform
