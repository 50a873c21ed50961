#pragma once

#include <cstdint>

// The error code a file object keeps after a failure.
enum class RFileError : int32_t {
    None = 0,
    NotFound = 2,
    AlreadyExists = 3,
    DiskFull = 5,
    // Every other failure: a forbidden access, a request kind other than
    // read or write, a short read.
    Failed = 7,
    // A queued request dropped by RFileThread::cancelAll, so that a caller
    // can tell it from a request that failed on the disk.
    Cancelled = 8,
};
