#pragma once

#include "engine/core/RSystem.h"

// The message boxes of the running program: a modal SDL box when a display
// can show one, else the text on stderr. Program start-up installs it as
// RSystem's sink; tests keep their recorder instead.
class RAppMessageSink {
public:
    static void install();
    static void show(const RMessageBox& box);
};
