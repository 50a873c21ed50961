#pragma once

// The common base of the model-file readers, which fill model data from a
// file's bytes.
class RModelFileReader {
public:
    virtual ~RModelFileReader() = default;
};
