#pragma once

#include <cstdint>

// What a dialog tells the one who opened it. The dialog holds a plain
// pointer: a listener lives inside its owner and outlives its dialogs, and is
// never deleted through this interface.
class LDialogListener {
public:
    // The chosen row from 0, or -1 for no choice.
    virtual void onDialogResult(int32_t choice) = 0;
    // Asked once a step with the dialog's step count; true closes it.
    virtual bool shouldClose(int32_t /*stepCount*/) { return false; }

protected:
    ~LDialogListener() = default;
};

// A listener that only remembers the last choice (0 before any).
class DialogListnerWork final : public LDialogListener {
public:
    void onDialogResult(int32_t choice) override { result = choice; }

    int32_t result = 0;
};
