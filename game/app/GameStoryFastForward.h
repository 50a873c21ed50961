#pragma once

// Whether the story scripts are being fast-forwarded: voices are then not
// started.
namespace GameStoryFastForward {

bool isActive();
void setActive(bool active);

}
