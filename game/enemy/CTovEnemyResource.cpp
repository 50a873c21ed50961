/*
 * Builds one creature kind from its table record and owns the kind's models. load splits the path
 * table into groups, turns each into a model through loadGroup and copies the remaining values.
 * The order of the groups is the index that getModel takes.
 */
#include "game/enemy/CTovEnemyResource.h"

#include <string>

namespace {

// The outline from its bounds: a box whose lower corners are cut toward the
// middle of its bottom, clockwise with y up.
TovColPolygon outline(const std::array<float, 4>& bounds)
{
    const auto [x0, y0, x1, y1] = bounds;
    // Bounds of -1, 0, 1, 2 give a cut of 0.5: the sides end at y 0.5 and meet at (0, 0).
    const float d = (x1 - x0) * 0.25f;
    TovColPolygon p;
    p.minX = x0;
    p.minY = y0;
    p.maxX = x1;
    p.maxY = y1;
    p.vertexCount = 5;
    p.vertices[0] = {x0, y1};
    p.vertices[1] = {x1, y1};
    p.vertices[2] = {x1, y0 + d};
    p.vertices[3] = {(x0 + x1) * 0.5f, y0};
    p.vertices[4] = {x0, y0 + d};
    return p;
}

} // namespace

int32_t CTovEnemyResource::load(const TovEnemyLoader::ResourcePar& par)
{
    id = par.id;
    // stat must be set before the groups are loaded, because loadGroup reads it to choose the
    // loader.
    stat = par.stat;
    const auto& table = par.pathTable;
    size_t cursor = 0;
    // An empty entry closes a group and a second one ends the table: a, b, empty, c, empty, empty
    // gives the groups {a, b} and {c}.
    while (cursor < table.size() && table[cursor]) {
        std::vector<std::u16string> group;
        for (; cursor < table.size() && table[cursor]; ++cursor)
            group.push_back(*table[cursor]);
        models.push_back(loadGroup(group, par.shaderId));
        ++cursor;
    }
    viewSphereRadius = par.viewSphereRadius;
    ropeAccBias = par.ropeAccBias;
    reqPullPower = par.reqPullPower;
    setRunSpeed = par.setRunSpeed;
    npcWalkDistance = par.npcWalkDistance;
    setScale = par.setScale;
    setHp = par.setHp;
    bulletDamage = par.bulletDamage;
    stdCollPar = par.stdCollPar;
    lureCollPar = par.lureCollPar;
    rotCollPar = par.rotCollPar;
    piyoPos = par.piyoPos;
    relatedIds = par.relatedIds;
    fieldPolygon = outline(par.fldCollPar);
    splashType = par.splashType;
    attackDamage = par.attackDamage;
    // Assigns only the routines base, leaving the members set above untouched.
    static_cast<TovEnemyRoutines&>(*this) = par;
    return 1;
}

rs_ptr<CTovModel> CTovEnemyResource::loadGroup(const std::vector<std::u16string>& group, int32_t shaderId) const
{
    rs_ptr<CTovModel> model(new CTovModel());
    if (!(stat & kStatModelSet)) {
        model->loadWithTextures(group);
        return model;
    }
    // A scene set takes four paths and a bone model three: shorter groups
    // leave the model empty.
    const bool sceneSet = group.size() >= 2 && group[1].find(u".rxmodel") != std::u16string::npos;
    if (sceneSet && group.size() >= 4) {
        model->load({group.begin(), group.begin() + 4}, shaderId, 0);
    } else if (!sceneSet && group.size() >= 3) {
        // Paths after the third are the bone model's motions, and there may be none.
        const std::vector<std::u16string> motions(group.begin() + 3, group.end());
        model->loadDax({group.begin(), group.begin() + 3}, motions, int32_t(motions.size()), nullptr);
    }
    return model;
}

rs_ptr<CTovModel> CTovEnemyResource::getModel(int32_t index) const
{
    return index >= 0 && size_t(index) < models.size() ? models[size_t(index)] : nullptr;
}

void CTovEnemyResource::releaseModels()
{
    for (const rs_ptr<CTovModel>& model : models) {
        if (model)
            model->release();
    }
    // Emptying the list makes a second call do nothing, which matters because the destructor calls
    // this again after an explicit release.
    models.clear();
}
