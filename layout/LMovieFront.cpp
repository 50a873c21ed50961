/*
 * Keeps one flag for the whole process, false until first set.
 */
#include "layout/LMovieFront.h"

namespace LMovieFront {

namespace {

bool s_fullScreen = false;

} // namespace

bool isFullScreen()
{
    return s_fullScreen;
}

void setFullScreen(bool on)
{
    s_fullScreen = on;
}

} // namespace LMovieFront
