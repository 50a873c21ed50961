#pragma once

namespace qx::audio {

// Told by AudioVoice::service and AudioVoice::flush that the submitted buffer
// has ended. It is called on the servicing thread, inside the service.
class AudioVoiceCallback {
public:
    virtual ~AudioVoiceCallback() = default;
    virtual void onBufferEnd() = 0;
};

}
