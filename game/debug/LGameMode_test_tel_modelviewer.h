#pragma once

#include "engine/core/RPointT.h"
#include "engine/core/rs_ptr.h"
#include "engine/scene/RCameraNode.h"
#include "game/app/CTovModel.h"
#include "layout/LDialogListener.h"
#include "layout/LGameMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <string>
#include <vector>

class LGameMode_test_tel_modelviewer;

// One row of the viewer's menu and what A runs for it.
struct ModelViewerMenuEntry {
    const char16_t* label;
    void (LGameMode_test_tel_modelviewer::*handler)();
};

// A named node of the loaded scene.
struct ModelViewerNodeEntry {
    rs_ptr<RNode> node;
    std::u16string name;
};

// Shows one model set in the 3D world, plays its animations frame by frame,
// turns it with keys and mouse and marks one of its named nodes with a grid.
class LGameMode_test_tel_modelviewer final : public LGameMode, public LDialogListener {
public:
    static const std::array<ModelViewerMenuEntry, 3> menuEntries;
    // Process-wide: they keep their values between visits.
    static std::u16string modelFolder;
    struct DragState {
        bool dragging = false;
        RPointT<int32_t> last;
        RPointT<int32_t> delta;
    };
    static DragState drag;

    void enter() override;
    void exit() override;
    int32_t update() override;
    void onDialogResult(int32_t choice) override;

    // The picked ".rxscene" file: refused outside the data root.
    void openScene(const std::u16string& picked);
    // folder + base name with ".rxmodel", ".rxscene" and ".rxanima".
    void loadModelSet(const std::u16string& folder, const std::u16string& baseName);

    int32_t step() const { return m_step; }
    int32_t menuCursor() const { return m_menuCursor; }
    int32_t colorIndex() const { return m_colorIndex; }
    int32_t nodeIndex() const { return m_nodeIndex; }
    float speed() const { return m_speed; }
    const std::u16string& fileName() const { return m_fileName; }
    const rs_ptr<CTovModel>& model() const { return m_model; }
    const rs_ptr<CTovModel>& gridModel() const { return m_grid; }
    const std::vector<ModelViewerNodeEntry>& nodes() const { return m_nodes; }
    const std::vector<std::u16string>& modelNames() const { return m_modelNames; }
    const std::vector<std::u16string>& folderChoices() const { return m_folderChoices; }
    int32_t dialogPurpose() const { return m_purpose; }
    const rs_ptr<LTextLayer>& info() const { return m_info; }
    const rs_ptr<RCameraNode>& camera() const { return m_camera; }

private:
    void openFile();
    void changeDirectory();
    void openFileWindows();
    void detachModel();
    void rebuildNodeList();
    void applySpeed();
    // Step 100 past the menu keys.
    void steer(int32_t player);
    void placeGrid();
    void writeInfo();
    void drawMenu();

    int32_t m_step = 0;
    int32_t m_menuCursor = 0;
    int32_t m_lastModel = 0;
    int32_t m_purpose = 2;
    int32_t m_folderChoice = 0;
    bool m_infoHidden = false;
    int32_t m_colorIndex = 0;
    std::u16string m_fileName;
    GameModeId m_nextMode = kGameModeNone;
    RVector3 m_modelPosition{0.0f, 0.0f, 5.0f};
    rs_ptr<CTovModel> m_model;
    float m_speed = 1.0f;
    rs_ptr<LTextLayer> m_info;
    rs_ptr<RCameraNode> m_camera;
    rs_ptr<RNode> m_pivot;
    rs_ptr<RCameraNode> m_defaultCamera;
    std::vector<rs_ptr<LTextLayer>> m_menuTexts;
    std::vector<std::u16string> m_modelNames;
    std::vector<std::u16string> m_folderChoices;
    int32_t m_nodeIndex = -1;
    std::vector<ModelViewerNodeEntry> m_nodes;
    rs_ptr<CTovModel> m_grid;
    bool m_dragHeld = false;
};
