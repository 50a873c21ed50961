#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/rs_ptr.h"
#include "engine/render/RMesh.h"
#include "engine/render/RTexture.h"

class RNode;

// Builds mesh nodes from the parts of a packed mesh block. Meshes and
// textures are made once per build and shared by every part naming them,
// through two look-up tables that the caller keeps for the build.
namespace RMeshBuildUtil {

inline constexpr uint32_t kBucketCount = 101;
inline constexpr uint16_t kNoTexture = 0xFFFF;

template <typename T>
struct Entry {
    rs_ptr<T> object;
    uint16_t number = 0;
    Entry* prev = nullptr;
    Entry* next = nullptr;
};

template <typename T>
struct Table {
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    ~Table() { clear(); }

    void clear()
    {
        for (Entry<T>*& head : buckets) {
            while (head) {
                Entry<T>* next = head->next;
                delete head;
                head = next;
            }
        }
        count = 0;
    }

    uint32_t count = 0;
    std::array<Entry<T>*, kBucketCount> buckets{};
};

// (lo XOR (lo x 31 + hi)) mod 101 of the number's bytes.
uint32_t bucketOf(uint16_t number);

// The entry of number; an empty one at the front of its bucket when there
// is none.
template <typename T>
Entry<T>* findOrAddEntry(Table<T>& table, uint16_t number)
{
    Entry<T>*& head = table.buckets[bucketOf(number)];
    for (Entry<T>* e = head; e; e = e->next)
        if (e->number == number)
            return e;
    Entry<T>* entry = new Entry<T>{nullptr, number, nullptr, head};
    if (head)
        head->prev = entry;
    head = entry;
    ++table.count;
    return entry;
}

// The block and the record starts of its sections (4 bytes past each
// header offset), with the build's two tables. The block's section sizes
// are not stored, so every record is bounded by the block's end.
struct BuildContext {
    // False when the header does not fit or an offset lies past the block.
    bool open(const uint8_t* data, size_t size);

    const uint8_t* block = nullptr;
    size_t size = 0;
    uint32_t groupList = 0;
    uint32_t parts = 0;
    uint32_t meshes = 0;
    uint32_t textures = 0;
    uint32_t transforms = 0;
    Table<RMesh> meshTable;
    Table<RTexture> textureTable;
};

// Adds part number's mesh node to root. True also for a part of another
// kind (nothing is added); false, adding nothing, when the part, its mesh
// or its texture cannot be read or made.
bool buildMeshNodes(BuildContext& context, RNode* root, uint16_t part, bool textureOption);

// Every part listed in the block's groups, in order, under root. After a
// failed part the rest of its group is skipped; a group whose list runs
// past the block is skipped, and the walk ends at an entry past it.
void buildGroups(BuildContext& context, RNode* root, bool textureOption);

}
