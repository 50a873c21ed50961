#pragma once

// The developer modes, registered with the mode factory by the program
// that offers them.
class GameDebugModes {
public:
    static void install();
};
