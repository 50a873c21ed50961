#pragma once

#include <cstdint>

// What vertex and index buffers share: where their CPU copy lives, their GL
// buffer and its upload. Main thread for the GL calls.
namespace RGpuBuffer {

// Heap flags: the device heap ("Device Heap") or the default heap ("Main").
inline constexpr uint8_t kHeapDevice = 0;
inline constexpr uint8_t kHeapMain = 1;
// Flag bits: the CPU copy changed since the last upload; an upload runs.
inline constexpr uint8_t kDirty = 0x1;
inline constexpr uint8_t kUploading = 0x2;

// The heap-table index of a heap flag.
int heapIndex(uint8_t heapFlag);
// A GL buffer of that many bytes and no data on target (left bound); 0 when
// GL gives no name.
uint32_t create(uint32_t target, uint32_t bytes);
// When flags say dirty and not uploading: the whole copy to the buffer in
// one call (left bound), then both flags cleared.
void upload(uint32_t target, uint32_t name, uint32_t bytes, const void* data, uint8_t& flags);

} // namespace RGpuBuffer
