#pragma once

namespace qx::input {

// Whether a device poll reads its hardware: not while a platform window
// (e-money, pew-view) is open, and without a daemon manager not while the
// application has no adapter or its window is in the background.
bool deviceInputAllowed();

// The default input's direct reads: always allowed without an application,
// else by the same rule.
bool directInputAllowed();

} // namespace qx::input
