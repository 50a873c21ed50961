/*
 * Shows one model with its animation, a grid on a chosen node and an info text. In step 100 update
 * gives way to a single key, for leaving, a menu row or the background colour, and otherwise calls
 * steer. openFile and changeDirectory only open a dialog and note the question in m_purpose;
 * onDialogResult acts on the answer later. The dialog and the path from the settings both end in
 * loadModelSet, which rebuilds m_nodes. m_nodeIndex points into that list, so the two have to
 * change together.
 */
#include "game/debug/LGameMode_test_tel_modelviewer.h"

#include "engine/core/RSystem.h"
#include "engine/core/RTextConverter.h"
#include "engine/input/RInputUtil.h"
#include "engine/scene/RNodeUtil.h"
#include "engine/scene/RSceneNode.h"
#include "game/app/GameApp.h"
#include "game/debug/DebugFadeSteps.h"
#include "game/debug/DebugInput.h"
#include "game/debug/DebugMenuRows.h"
#include "game/debug/DebugModeIds.h"
#include "game/debug/DebugTurnKeys.h"
#include "game/debug/ModelViewerSceneFiles.h"
#include "game/debug/ModelViewerScenePath.h"
#include "game/debug/TestClearColorTable.h"
#include "game/screens/LSubMode_dialog.h"
#include "platform/arcade/ArcadeLibrary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kShaderId = 13;
// The turn for one unit of cursor movement: 50 units make a quarter turn.
constexpr float kDragTurn = std::numbers::pi_v<float> / 100.0f;
const std::u16string kGridFolder = u"/spec_win/Enemy/grid/";

}

// The position in this table is both the row on screen and the handler that A calls.
const std::array<ModelViewerMenuEntry, 3> LGameMode_test_tel_modelviewer::menuEntries = {{
    {u"> OpenFile", &LGameMode_test_tel_modelviewer::openFile},
    {u"> ChangeDirectory", &LGameMode_test_tel_modelviewer::changeDirectory},
    {u"> OpenFileWindows", &LGameMode_test_tel_modelviewer::openFileWindows},
}};
// Static, so the folder survives leaving the mode. It must end in a slash: file names are appended
// directly, and going up a folder removes that last character first.
std::u16string LGameMode_test_tel_modelviewer::modelFolder = u"/common_dbg/testModel/";
// Also static and not reset by enter, so the last drag's delta outlives the mode.
LGameMode_test_tel_modelviewer::DragState LGameMode_test_tel_modelviewer::drag;

void LGameMode_test_tel_modelviewer::enter()
{
    m_step = 0;
    m_menuCursor = 0;
    m_infoHidden = false;
    m_colorIndex = 0;
    m_modelPosition = {0.0f, 0.0f, 5.0f};
    m_speed = 1.0f;
    m_model = nullptr;
    // -1 stands for no node chosen, and placeGrid then keeps the grid out of sight.
    m_nodeIndex = -1;
    m_info = new LTextLayer(0, 1, 1, -1, -2);
    for (size_t i = 0; i < menuEntries.size(); ++i) {
        rs_ptr<LTextLayer> text = new LTextLayer(0, 100, 1, 0, 0);
        text->setScale(0.7f, 0.7f);
        // The rows are appended, so this relies on exit having emptied the list.
        m_menuTexts.push_back(text);
    }
    // Taken before the new camera is set up, since exit has to return the world to it.
    m_defaultCamera = GameApp::worldCamera();
    m_pivot = new RNode();
    m_camera = new RCameraNode();
    if (RWorldNode* world = GameApp::world()) {
        world->addChild(m_pivot.get());
        m_pivot->addChild(m_camera.get());
        GameApp::applyCameraPreset(world, m_camera.get(), 0, m_pivot.get());
    }
    // Set after the preset, so that these distances are the ones that stand.
    m_camera->nearDistance = 1.0f;
    m_camera->farDistance = 5000.0f;
    m_pivot->setPositionXYZ(0.0f, 5.0f, 0.0f);
    m_pivot->setRotationXYZ(0.0f, 0.0f, 0.0f);
    m_camera->setPositionXYZ(0.0f, 0.0f, 35.0f);
}

void LGameMode_test_tel_modelviewer::exit()
{
    if (RWorldNode* world = GameApp::world())
        world->setCamera(m_defaultCamera);
    debugclear::restoreDefault();
    m_menuTexts.clear();
    m_camera->detachFromParent();
    m_pivot->detachFromParent();
    m_camera = nullptr;
    m_pivot = nullptr;
    m_defaultCamera = nullptr;
    // Takes the model out of the world only; m_model itself is cleared by the next enter.
    detachModel();
    // The grid exists only if a node was chosen during the visit.
    if (m_grid && m_grid->root)
        m_grid->root->detachFromParent();
    m_grid = nullptr;
    m_info = nullptr;
}

int32_t LGameMode_test_tel_modelviewer::update()
{
    using namespace debuginput;
    if (exitRequested)
        return 1;
    int32_t finished = 0;
    if (debugfade::run(m_step, 1, m_nextMode, finished))
        return finished;
    if (m_step != 100)
        return 0;
    const int32_t player = RInputUtil::getActivePlayer();
    const int32_t rows = static_cast<int32_t>(menuEntries.size());
    // Adding rows before the remainder keeps the value from going negative: from row 0, (0 + 3 -
    // 1) % 3 gives 2.
    if (RInputUtil::isRepeatedFast(player, kUp))
        m_menuCursor = (m_menuCursor + rows - 1) % rows;
    if (RInputUtil::isRepeatedFast(player, kDown))
        m_menuCursor = (m_menuCursor + 1) % rows;
    // B comes before A, and A before the colour key. While one of them is handled steer is
    // skipped, so the model neither turns nor plays on in that update.
    if (RInputUtil::isTriggered(player, kB)) {
        m_nextMode = kGameModeRelease;
        m_step = debugfade::kLeave;
    } else if (RInputUtil::isTriggered(player, kA)) {
        (this->*menuEntries[static_cast<size_t>(m_menuCursor)].handler)();
    } else if (RInputUtil::isTriggered(player, kColour)) {
        m_colorIndex = debugclear::next(m_colorIndex);
    } else {
        steer(player);
    }
    drawMenu();
    return 0;
}

// Turns one update's keys and cursor movement into changes of view, animation and node. Holding
// the info key gives the other keys a second meaning: next and previous choose a node instead of
// an animation, and Start steps a frame instead of hiding the text. The grid and the text come
// last because they show the result.
void LGameMode_test_tel_modelviewer::steer(int32_t player)
{
    using namespace debuginput;
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = m_model ? m_model->getCurrentAnimation() : nullptr;
    const bool dragMode = RInputUtil::isHeld(player, kInfo);
    if (RInputUtil::isTriggered(player, kStart)) {
        if (dragMode) {
            m_speed = 0.0f;
            applySpeed();
            // setTime is given a fraction of the length, so frame 10 of 40 moves on to 11 / 40 =
            // 0.275. The frame count is tested first because it is the divisor.
            if (adapter && adapter->getFrameCount() > 0.0f)
                adapter->setTime((adapter->getCurrentFrame() + 1.0f) / adapter->getFrameCount());
        } else {
            m_infoHidden = !m_infoHidden;
        }
    }
    RVector3 pivot = m_pivot->position;
    if (RInputUtil::isRepeated(player, kFurther))
        pivot.z += 3.0f;
    if (RInputUtil::isRepeated(player, kNearer))
        pivot.z -= 3.0f;
    m_pivot->setPosition(pivot);
    if (dragMode) {
        // Starts from the last known position, so if the call leaves it untouched the delta comes
        // out as zero.
        RPointT<int32_t> cursor = drag.last;
        RInputUtil::getCursorPos(0, cursor);
        // The first update of a drag measures from the present position. Otherwise a cursor that
        // had wandered from 400 to 100 between drags would turn the model by -300 units at once.
        if (!drag.dragging)
            drag.last = cursor;
        drag.dragging = true;
        drag.delta = {cursor.x - drag.last.x, cursor.y - drag.last.y};
        drag.last = cursor;
        const int32_t count = static_cast<int32_t>(m_nodes.size());
        // The index runs from -1 to count - 1, so stepping back from the first node chooses none.
        if (RInputUtil::isRepeated(player, kNext) && m_nodeIndex < count - 1)
            ++m_nodeIndex;
        if (RInputUtil::isRepeated(player, kPrevious) && m_nodeIndex >= 0)
            --m_nodeIndex;
        if (RInputUtil::isRepeated(player, kRight)) {
            m_speed += 0.03f;
            applySpeed();
        }
        if (RInputUtil::isRepeated(player, kLeft)) {
            // Left steps back a frame only if the speed was already 0 before this press. Frame
            // 12.4 becomes 11, and frame 0 gives -1, which wraps to the last frame. Frame 0.5
            // truncates to zero and so lands on frame 0.
            if (m_speed == 0.0f && adapter && adapter->getFrameCount() > 0.0f) {
                float frame = std::trunc(adapter->getCurrentFrame() - 1.0f);
                if (frame < 0.0f)
                    frame = adapter->getFrameCount() - 1.0f;
                adapter->setTime(frame / adapter->getFrameCount());
            }
            // Lowering stops at 0, so the animation is not run backwards: 0.05 becomes 0 rather
            // than -0.05.
            m_speed = std::max(0.0f, m_speed - 0.1f);
            applySpeed();
        }
    } else {
        // The delta keeps its last value: the model spins on.
        drag.dragging = false;
        if (m_model && RInputUtil::isRepeated(player, kNext)) {
            // The speed sits on the animation's adapter, so after a change of animation applySpeed
            // has to set it again.
            m_model->playAnimation(m_model->currentAnimation + 1);
            applySpeed();
        }
        if (m_model && RInputUtil::isRepeated(player, kPrevious)) {
            m_model->playAnimation(m_model->currentAnimation - 1);
            applySpeed();
        }
    }
    if (m_model && m_model->root) {
        RVector3 rotation = m_model->root->rotation;
        turnHeld(player, rotation);
        // Ten units of movement add a tenth of pi, or 18 degrees. This turn is unlimited, while
        // the tilt below is clamped to kTiltLimit.
        rotation.y += float(drag.delta.x) * kDragTurn;
        rotation.x = std::clamp(float(drag.delta.y) * kDragTurn + rotation.x, -kTiltLimit, kTiltLimit);
        m_model->root->setRotation(rotation);
        // Fetched again because the keys above may have changed the animation since adapter was
        // read.
        if (const rs_ptr<RNodeUtil::RAnimationAdapter> current = m_model->getCurrentAnimation())
            current->update();
    }
    // Follows the model's turn and animation update, so the grid is placed from the node's newest
    // pose.
    placeGrid();
    writeInfo();
}

void LGameMode_test_tel_modelviewer::applySpeed()
{
    // Without a model the value just waits in m_speed.
    if (!m_model)
        return;
    if (const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = m_model->getCurrentAnimation())
        adapter->speed = m_speed;
}

// Keeps the grid on the chosen node. With none chosen it is both hidden and moved far away.
void LGameMode_test_tel_modelviewer::placeGrid()
{
    if (m_nodeIndex < 0) {
        if (m_grid && m_grid->root) {
            m_grid->root->setVisible(false);
            m_grid->root->setPositionXYZ(-10000.0f, 10000.0f, 100000.0f);
        }
        return;
    }
    // Loaded when a node is first chosen, then kept for later nodes and models until exit.
    if (!m_grid) {
        m_grid = new CTovModel();
        m_grid->load({kGridFolder, kGridFolder + u"grid.rxmodel", kGridFolder + u"grid.rxscene",
                      kGridFolder + u"grid.rxanima"},
                     kShaderId, 0);
        if (m_grid->root) {
            m_grid->root->setUniformScale(1.0f);
            if (RWorldNode* world = GameApp::world())
                world->addChild(m_grid->root.get());
        }
    }
    if (!m_grid->root)
        return;
    // The index fits the list because steer keeps it below the count and rebuildNodeList resets it
    // whenever the list changes.
    RNode& node = *m_nodes[static_cast<size_t>(m_nodeIndex)].node;
    // The grid hangs directly under the world, so it takes the node's world pose, not the one
    // relative to the node's parent.
    m_grid->root->setPosition(node.getWorldPosition());
    m_grid->root->setRotation(node.getWorldMatrix().getEulerAngles());
    m_grid->root->setVisible(true);
}

void LGameMode_test_tel_modelviewer::writeInfo()
{
    m_info->setColorRGBA(0.7f, 0.7f, 1.0f, 1.0f);
    m_info->setScale(0.5f, 0.5f);
    const rs_ptr<RNodeUtil::RAnimationAdapter> adapter = m_model ? m_model->getCurrentAnimation() : nullptr;
    // Without a model to describe, or with the text hidden, a single dash in the upper corner
    // takes its place.
    if (!m_model || !m_model->root || m_infoHidden) {
        m_info->setPosition(10.0f, 10.0f);
        m_info->setText(u"-");
        return;
    }
    m_info->setPosition(10.0f, 230.0f);
    // After a wrap the adapter starts again from the beginning with its end flags cleared. The
    // speed of 1 set here is replaced at once by applySpeed, so the speed the user chose is kept.
    if (adapter && adapter->wrapped) {
        adapter->time = 0.0f;
        adapter->speed = 1.0f;
        adapter->wrapped = false;
        adapter->atEnd = false;
        adapter->passedEnd = false;
        applySpeed();
    }
    const int32_t count = static_cast<int32_t>(m_nodes.size());
    // Asterisks say that there are nodes but none is chosen; an empty name says that the model
    // lists none.
    std::u16string nodeName = count > 0 ? u"****" : u"";
    std::u16string parentName;
    RMatrix34 world;
    RVector3 position;
    if (m_nodeIndex >= 0) {
        const ModelViewerNodeEntry& entry = m_nodes[static_cast<size_t>(m_nodeIndex)];
        nodeName = entry.name;
        // The parent is found by comparing node pointers within the list. The name stays empty if
        // the parent is not listed, as with a node that has no name.
        for (const ModelViewerNodeEntry& other : m_nodes) {
            if (other.node.get() == entry.node->getParent())
                parentName = other.name;
        }
        world = entry.node->getWorldMatrix();
        position = entry.node->getWorldPosition();
    }
    // The text prints elements 0 to 2, 4 to 6 and 8 to 10 as three rows, leaving out the fourth
    // element of each; the position is printed from its own vector.
    const float* m = world.m;
    m_info->setTextf(u"File name : %ls\nShader id: %d\nanime : %ls (index:%d/%d)\n"
                     u"spd(%03d%% X-key+L,R,Spc) %5.2f/%05d %lc%lc\nnode %ls (%d/%d) X-key+(L1,R1)\n"
                     u"parent %ls \n (%5.2f %5.2f %5.2f)R X-key+mouse\n (%5.2f %5.2f %5.2f)G\n"
                     u" (%5.2f %5.2f %5.2f)B\np(%5.2f %5.2f %5.2f)",
                     m_fileName, kShaderId, adapter ? adapter->aliasName : std::u16string(),
                     m_model->currentAnimation, int32_t(m_model->animations.size()), int32_t(m_speed * 100.0f),
                     adapter ? adapter->getCurrentFrame() : 0.0f,
                     adapter ? int32_t(adapter->getFrameCount()) : 0,
                     char16_t(adapter && adapter->loop ? u'L' : u'_'),
                     char16_t(adapter && adapter->atEnd ? u'E' : u'e'), nodeName, m_nodeIndex, count, parentName,
                     m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10], position.x, position.y, position.z);
}

void LGameMode_test_tel_modelviewer::drawMenu()
{
    // The rows stand 60 apart, at heights 40, 100 and 160.
    for (size_t i = 0; i < m_menuTexts.size(); ++i)
        debugmenu::drawRow(*m_menuTexts[i], menuEntries[i].label, static_cast<int32_t>(i) == m_menuCursor, 40.0f,
                           60.0f * float(i) + 40.0f);
}

void LGameMode_test_tel_modelviewer::openFile()
{
    m_modelNames = modelviewerfiles::modelSets(modelFolder);
    // A folder without models opens no dialog, and the model on show stays.
    if (m_modelNames.empty())
        return;
    // Set before the dialog opens, so that onDialogResult knows the answer is an index into
    // m_modelNames.
    m_purpose = 0;
    LSubMode_dialog::openChoice(this, 0, u"chose model:" + modelFolder, m_lastModel, m_modelNames);
}

void LGameMode_test_tel_modelviewer::changeDirectory()
{
    m_folderChoices = {u"/", u".."};
    m_purpose = 1;
    LSubMode_dialog::openChoice(this, 0, modelFolder, m_folderChoice, m_folderChoices);
}

// Receives the index chosen in the dialog, or a negative number for no choice. m_purpose tells
// which list the index belongs to: 0 for models, 1 for folders.
void LGameMode_test_tel_modelviewer::onDialogResult(int32_t choice)
{
    if (choice < 0) {
        // Neither branch below accepts 2, so a further result does nothing until a new dialog is
        // opened.
        m_purpose = 2;
        return;
    }
    if (m_purpose == 0) {
        if (choice >= static_cast<int32_t>(m_modelNames.size()))
            return;
        m_lastModel = choice;
        // The old root has to leave the world first, because loadModelSet overwrites m_model and
        // with it the way to reach that root.
        detachModel();
        loadModelSet(modelFolder, m_modelNames[static_cast<size_t>(choice)]);
        return;
    }
    if (m_purpose != 1)
        return;
    m_folderChoice = choice;
    if (choice == 0) {
        modelFolder = u"/";
    } else if (choice == 1) {
        // The root has no parent, so it is left as it is.
        if (modelFolder != u"/") {
            // The closing slash goes first, so that the search finds the one before the last
            // folder: "/a/b/" becomes "/a/b", its last slash is at 2, and the first three
            // characters give "/a/".
            modelFolder.pop_back();
            const size_t slash = modelFolder.rfind(u'/');
            modelFolder = slash == std::u16string::npos ? u"/" : modelFolder.substr(0, slash + 1);
        }
    } else if (choice < static_cast<int32_t>(m_folderChoices.size())) {
        modelFolder += m_folderChoices[static_cast<size_t>(choice)] + u"/";
    }
    // Opens the dialog again with the new folder, so browsing goes on until a negative choice ends
    // it.
    changeDirectory();
}

void LGameMode_test_tel_modelviewer::openFileWindows()
{
    // The path comes from a setting instead of a dialog; if it is empty, the model on show stays.
    const std::string setting = qx::arcadelib::settings().get("modelViewerScene");
    if (setting.empty())
        return;
    std::u16string picked;
    RTextConverter::toWString(picked, setting.data(), setting.size(), RTextEncoding::UTF8);
    const std::u16string root = modelviewerpath::rootPrefix();
    // A path without a leading slash counts as relative to the root prefix.
    if (picked.front() != u'/')
        picked = root + picked;
    openScene(picked);
}

void LGameMode_test_tel_modelviewer::openScene(const std::u16string& picked)
{
    // Done before the path is checked, so a refused path also takes the present model out of the
    // world.
    detachModel();
    const std::u16string root = modelviewerpath::rootPrefix();
    const std::optional<modelviewerpath::EnginePath> path = modelviewerpath::toEnginePath(root, picked);
    // No value means that the path could not be turned into one below the root; the message asks
    // for a choice inside it and nothing is loaded.
    if (!path) {
        RMessageBox box;
        box.caption = u"dir";
        box.text = root + u"の中で選択してください";
        RSystem::showMessageBox(box);
        return;
    }
    loadModelSet(path->folder, path->baseName);
}

// Loads the four files that share one stem: folder "/a/" and name "b" give "/a/b.rxmodel" and its
// companions. Callers detach the earlier model beforehand.
void LGameMode_test_tel_modelviewer::loadModelSet(const std::u16string& folder, const std::u16string& baseName)
{
    m_fileName = baseName;
    m_model = new CTovModel();
    const std::u16string stem = folder + baseName;
    m_model->load({folder, stem + u".rxmodel", stem + u".rxscene", stem + u".rxanima"}, kShaderId, 0);
    // A speed chosen for the earlier model does not carry over.
    m_speed = 1.0f;
    if (m_model->root) {
        m_model->root->setUniformScale(1.0f);
        m_model->root->setPosition(m_modelPosition);
        if (RWorldNode* world = GameApp::world())
            world->addChild(m_model->root.get());
    }
    // Needed even if the model has no root, since the list still describes the earlier model.
    rebuildNodeList();
}

void LGameMode_test_tel_modelviewer::detachModel()
{
    // Leaves m_model set, so the caller has to replace or clear it.
    if (m_model && m_model->root)
        m_model->root->detachFromParent();
}

void LGameMode_test_tel_modelviewer::rebuildNodeList()
{
    // Reset along with the list, so the index cannot point past the end of a shorter one.
    m_nodeIndex = -1;
    m_nodes.clear();
    if (m_grid && m_grid->root)
        m_grid->root->setVisible(false);
    const rs_ptr<RSceneNode> scene = m_model ? RNodeUtil::asSceneNode(m_model->scene) : nullptr;
    if (!scene)
        return;
    for (const rs_ptr<RNode>& node : scene->getNodes()) {
        std::u16string name = scene->getNodeName(node);
        // Nameless nodes are left out, so the count in the info text covers named nodes only.
        if (!name.empty())
            m_nodes.push_back({node, std::move(name)});
    }
}
