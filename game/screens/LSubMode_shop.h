#pragma once

#include "engine/core/rs_ptr.h"
#include "engine/render/RTexture.h"
#include "layout/LDialogListener.h"
#include "layout/LFrameLayer.h"
#include "layout/LImageLayer.h"
#include "layout/LSsLayer.h"
#include "layout/LSubMode.h"
#include "layout/LTextLayer.h"

#include <array>
#include <cstdint>
#include <vector>

// The shop: the items on sale with price and count owned, a quantity window
// and a Yes/No confirmation per purchase. The character ticket is bought in
// one confirmation and unlocks the second character through its event.
class LSubMode_shop : public LSubMode, public LDialogListener {
public:
    static constexpr int32_t kVisibleRows = 9;
    static constexpr int32_t kTicket = 12;
    static constexpr int32_t kEnablePelleFlag = 2;
    static constexpr int32_t kSelectShopFlag = 9;
    static constexpr int32_t kOpenFlagBase = 332;
    static constexpr int32_t kMaxCount = 999;
    static constexpr uint32_t kViewMask = 0xff010001u;

    LSubMode_shop();
    ~LSubMode_shop() override;

    void enter() override;
    int32_t update() override;
    void onDialogResult(int32_t button) override { yes = button == 0; }

    void buildGoods();
    void updateRows();
    void openQuantityWindow();
    void updateQuantityTexts();
    // The item's shop fields.
    static int32_t priceOf(int32_t item);
    static bool isOnSale(int32_t item);

    struct RowTexts {
        rs_ptr<LTextLayer> name;
        rs_ptr<LTextLayer> price;
        rs_ptr<LTextLayer> count;
    };

    int32_t step = 0;
    int32_t wait = 0;
    int32_t openingCounter = 0;
    int32_t resumeStep = 0;
    int32_t cursor = 0;
    int32_t top = 0;
    std::vector<int32_t> goods;
    int32_t item = 0;
    bool detailShown = false;
    bool bought = false;
    float cursorX = 0.0f;
    float cursorY = 800.0f;
    int32_t optionCount = 2;
    int32_t option = 0;
    int32_t quantity = 1;
    bool yes = false;

    std::array<rs_ptr<LSsLayer>, 14> ssLayers;
    std::array<RowTexts, kVisibleRows> rows;
    RowTexts header;
    rs_ptr<LImageLayer> thumbnail;
    rs_ptr<LTextLayer> detailName;
    rs_ptr<LTextLayer> detailDesc;
    rs_ptr<LFrameLayer> quantityWindow;
    rs_ptr<LFrameLayer> quantityBar;
    std::array<rs_ptr<LTextLayer>, 3> windowTexts;

private:
    void buildLayers();
    void refreshList();
    void browse(int32_t player);
    void chooseQuantity(int32_t player);
    void purchase();
    // The most this purchase may add without passing the count limit.
    int32_t quantityLimit() const;
    void placeBar();
    void showWindow(bool shown);
    void startEvent(const char16_t* script);
    void hideCursor();
    void leave();
    void setGuide(int32_t id);

    rs_ptr<RTexture> m_title;
    int16_t m_arrowAnime = -1;
};
