#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/play/collision/TovColQuery.h"
#include "game/play/collision/TovColRecords.h"
#include "game/play/collision/TovColSectionDesc.h"
#include "game/play/collision/TovColSectionState.h"
#include "game/play/collision/TovColShape.h"

class CTovEnemy;

// A field's hit map: sections of solid outlines, ladder lines and placement
// records, decoded from the field's "col" file into the map's own arrays
// (the file's bytes are not kept), with a pose per section that moving
// gimmicks drive, 64 spare sections behind the file's own, and the boxes of
// creatures that stand solid.
class CTovFieldCol {
public:
    static constexpr uint32_t kSpareCount = 64;

    CTovFieldCol() = default;
    ~CTovFieldCol();
    CTovFieldCol(const CTovFieldCol&) = delete;
    CTovFieldCol& operator=(const CTovFieldCol&) = delete;

    // Replaces what the map held (the boxes stay). A file that does not fit
    // its own offsets and counts, that has a shape of fewer than two points,
    // or null, is refused: false, and the map is empty. Links to a shape or
    // point the section lacks are read as no link.
    bool parse(const uint8_t* data, size_t size);
    // freeStates, and the boxes go too.
    void release();
    // The map becomes empty.
    void freeStates();

    uint32_t sectionCount() const { return m_sectionCount; }
    uint32_t descCount() const { return m_descCount; }
    uint32_t sparesUsed() const { return m_sparesUsed; }
    // Descriptor 0's bounds; null for a map without sections, whose callers
    // skip their bounds tests.
    const TovColFieldBounds* getFieldBounds() const;

    // Takes n spare states, each initialised as a spare (invisible until
    // its owner gives it a descriptor); the first one's section index, or
    // -1 when fewer than n spares are left.
    int32_t takeSpareSections(uint32_t n);
    // The state of a section in use (file or spare), for its owner; null
    // past the sections in use.
    TovColSectionState* getSectionState(uint32_t section);
    // Once per play step, after the field world's update: every section's
    // pending pose and speeds become its current ones.
    void commitSectionMotion();

    bool setSectionEnabled(uint32_t section, bool enabled);
    TovColSectionState* getMovingSection(uint32_t section);
    float getSurfaceValue(uint32_t section, uint16_t code) const;

    TovColPoint* getPoint(uint32_t section, int32_t shape, int32_t point) const;
    TovColShape* getShape(uint32_t section, int32_t shape) const;
    TovColObject* getObject(uint32_t section, int32_t index) const;
    // A static section's record, or for a moving one a copy in scratch with
    // (x, topY) in world coordinates.
    const TovColLine* getLine(TovColLine& scratch, uint32_t section, int32_t index) const;
    TovColObject* nextObject(TovColObjectCursor& cursor) const;
    // The n-th record (from 0) of that kind, and of that param when param is
    // 0 or more, over the enabled sections; kind below 0 matches every one.
    TovColObject* findObject(int32_t kind, int32_t param, int32_t n) const;
    bool getShapePointWorld(float& x, float& y, const TovColContact& contact) const;
    // The union of the shapes' boxes and the lines in section space; false
    // (and zeros) for a section without either, invalid or disabled.
    bool getSectionBounds(float& x0, float& y0, float& x1, float& y1, uint32_t section) const;

    bool setDynamicBox(float x, float y, float halfHeight, float halfWidth, CTovEnemy* owner);
    bool removeDynamicBox(CTovEnemy* owner);
    const std::vector<TovColDynamicBox>& dynamicBoxes() const { return m_boxes; }
    // The owner of the box the last box-testing sweep landed on, or null.
    CTovEnemy* lastBoxOwner() const { return m_lastBoxOwner; }
    // Whether a box's owner still stands solid (in use, neither hooked nor
    // down); box-testing sweeps erase the boxes of those that do not. The
    // enemies install it; without it every owner stands.
    using BoxOwnerTest = bool (*)(const CTovEnemy* owner);
    void setBoxOwnerTest(BoxOwnerTest test) { m_boxOwnerTest = test; }

    // The queries. Sections are visited in order, disabled ones and spares
    // without descriptor skipped; moving ones answer with the pose at the
    // moment of contact. None allocates.
    bool raycast(TovColHit& hit, const TovColRay& ray) const;
    // The ray's outline swept: moving boxes (flag 8), field walls (flag 2),
    // then the sections.
    bool sweepBox(TovColHit& hit, const TovColRay& ray);
    // A disc as wide as the ray's outline swept: field walls, then the
    // sections.
    bool sweepBoxEx(TovColHit& hit, const TovColRay& ray) const;
    bool testBox(const TovColRay& ray);
    // The outline at the start crossing any edge of a shape, open edges and
    // closing edges included.
    bool overlapBox(const TovColRay& ray) const;
    // 1 at a door marker (which bit 0), 2 at a ladder line (bit 1), else 0.
    int32_t raycastMarkers(TovColHit& hit, const TovColRay& ray, int32_t which) const;
    // +1 or -1 for the side of the last marker or line in range, 0 for none.
    int32_t findMarkerSide(float x, float y, float range, int32_t which) const;
    bool findClosestEdge(TovColNearest* nearest, float x, float y) const;
    // The nearest edge within maxAngle of horizontal at or above the point.
    bool findNearestEdge(float maxAngle, TovColNearest* nearest, float x, float y) const;
    // Chains follow the point links; a ring of links ends them (false)
    // after as many jumps as the section has points.
    bool isSameChain(const TovColContact& a, const TovColContact& b) const;
    bool walkContact(TovColContact& contact, int32_t n) const;
    bool followLinks(TovColContact& contact, int32_t direction) const;
    // The outward normals (2 floats each, either may be null) of the edges
    // before and after the contact's point, across links; section space.
    bool getEdgeInfo(float* prevNormal, float* nextNormal, const TovColContact& contact) const;
    // The heroine's body outline at (x, y), its bottom fitted to the slopes
    // under it.
    void fitBodyPolygon(float x, float y, TovColPolygon& polygon) const;
    // The queries visit each section's shapes through its strips (the
    // default) or all of them; both answer alike, the strips faster.
    void setShapeGridEnabled(bool enabled) { m_useGrid = enabled; }

private:
    // One section's part of a query: the ray in section space, the section's
    // state and index.
    struct SectionQuery {
        TovColRay ray;
        const TovColSectionDesc* desc = nullptr;
        const TovColSectionState* state = nullptr;
        uint16_t section = 0;
        bool moving = false;
        bool useGrid = true;
    };
    enum class Inner { Segment, Polygon, Disc };

    // The ray in the section's space (the start at the ray's start time).
    bool sectionQuery(uint32_t section, const TovColRay& ray, SectionQuery& query) const;
    // Maps a section's answer back with the pose at the contact's moment.
    static void hitToWorld(TovColHit& hit, const SectionQuery& query, float startTime);
    static void beginHit(TovColHit& hit);
    static bool finishHit(TovColHit& hit, float startTime);
    void sectionLoop(TovColHit& hit, const TovColRay& ray, Inner inner) const;
    static bool raySegment(TovColHit& hit, const SectionQuery& query);
    static bool sweepPolygon(TovColHit& hit, const SectionQuery& query);
    static bool sweepDisc(TovColHit& hit, const SectionQuery& query);
    static bool overlapShapes(const SectionQuery& query);
    static int32_t crossMarkers(TovColHit& hit, const SectionQuery& query, int32_t which);
    void sweepMovingBoxes(TovColHit& hit, const TovColRay& ray);
    void sweepFieldWalls(TovColHit& hit, const TovColRay& ray) const;
    bool findEdge(bool nearHorizontal, float maxAngle, TovColNearest* nearest, float x, float y) const;
    // Follows links from the contact in a direction to a point without one;
    // false on a missing point or a ring.
    bool followChain(TovColContact& contact, int32_t direction) const;
    uint32_t sectionPointCount(uint32_t section) const;

    // The descriptor a query or accessor may show for the section: null when
    // it is past the sections in use, disabled, or without a descriptor.
    const TovColSectionDesc* visibleDesc(uint32_t section) const;
    bool decode(const uint8_t* data, size_t size);
    bool allocateStates();
    bool buildGrids();

    std::unique_ptr<TovColSectionDesc[]> m_descs;
    std::unique_ptr<TovColShape[]> m_shapes;
    std::unique_ptr<TovColPoint[]> m_points;
    std::unique_ptr<TovColLine[]> m_lines;
    std::unique_ptr<TovColObject[]> m_objects;
    std::unique_ptr<uint32_t[]> m_gridStarts;
    std::unique_ptr<uint16_t[]> m_gridShapes;
    TovColSectionState* m_states = nullptr;
    std::vector<TovColDynamicBox> m_boxes;
    CTovEnemy* m_lastBoxOwner = nullptr;
    BoxOwnerTest m_boxOwnerTest = nullptr;
    bool m_useGrid = true;
    uint32_t m_sectionCount = 0;
    uint32_t m_descCount = 0;
    uint32_t m_sparesUsed = 0;
};
