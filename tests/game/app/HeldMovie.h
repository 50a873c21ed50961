#pragma once

#include "tests/engine/movie/MovieTestSupport.h"

#include <string>

namespace qx::test {

// A tiny movie opened from the test folder's data tree and held on its
// first picture by the test clock; stopped again at the end.
class HeldMovie {
public:
    explicit HeldMovie(const TempDir& dir)
    {
        const movie_test::Bytes clip = movie_test::ivfClip(movie_test::VpxCodec::Vp8, 16, 16, 2);
        dir.write("fsroot/held.ivf", std::string(clip.begin(), clip.end()));
        movie_test::g_nowMs = 0;
        movieWin32_libvpx::setMillisecondClock(movie_test::fakeNow);
        opened = RMovie::open(u"/held.ivf", 0);
    }
    ~HeldMovie()
    {
        RMovie::stop();
        movieWin32_libvpx::setMillisecondClock(nullptr);
    }
    HeldMovie(const HeldMovie&) = delete;
    HeldMovie& operator=(const HeldMovie&) = delete;

    // What the movie front does once the sound has started.
    void play() { RMovie::instance()->playing = 1; }

    bool opened = false;
};

} // namespace qx::test
