/*
 * Shows a text centred on the screen, with or without a frame fitted around it. `build` creates
 * both layers and must come before the other calls, which use them unchecked. Both ways of showing
 * go through `place`, which leaves the text measured, so the frame can take its size from it.
 */
#include "game/screens/LCardMessagePanel.h"

#include "game/app/GameApp.h"
#include "layout/LFrameLayer.h"
#include "layout/LTextLayer.h"

namespace {

constexpr int32_t kPriority = 3;
constexpr uint16_t kFont = 2;
constexpr int32_t kDialogAnime = 1;
constexpr float kFrameZ = -6.0f;
constexpr float kMarginX = 160.0f;
constexpr float kMarginY = 120.0f;

}

LCardMessagePanel::LCardMessagePanel() = default;
LCardMessagePanel::~LCardMessagePanel() = default;

void LCardMessagePanel::build()
{
    rs_ptr<LAnimeData> anime;
    if (GameApp* app = GameApp::instance())
        app->getAnimeData(anime, kDialogAnime);
    m_frame = new LFrameLayer(0, kPriority, anime);
    m_frame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    m_frame->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_frame->setPositionZ(kFrameZ);
    m_frame->setVisible(false);
    m_text = new LTextLayer(0, kPriority, kFont, 0, 0);
    m_text->setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    m_text->setVisible(false);
}

void LCardMessagePanel::place(float scale, const std::u16string& text, float y)
{
    m_text->setText(text);
    m_text->setScale(scale, scale);
    // The rebuild must follow the new text and precede the reads of textWidth and textHeight
    // below, or the old text's size would centre the new one.
    m_text->rebuild();
    m_text->setPosition(kCentreX - m_text->textWidth * scale / 2.0f, y - m_text->textHeight * scale / 2.0f);
    m_text->setVisible(true);
}

void LCardMessagePanel::show(float scale, const std::u16string& text)
{
    // Placed first, since the frame is sized from the measured text: a width of 400 at scale 0.5
    // gives 200 plus a margin of 80.
    place(scale, text, kCentreY);
    m_frame->width = m_text->textWidth * scale + kMarginX * scale;
    m_frame->height = m_text->textHeight * scale + kMarginY * scale;
    m_frame->setPosition(kCentreX, kCentreY);
    m_frame->setVisible(true);
}

void LCardMessagePanel::showLow(float scale, float offset, const std::u16string& text)
{
    // A negative offset puts the text above the centre: -34 centres it on y = 326.
    place(scale, text, kCentreY + offset);
    m_frame->setVisible(false);
}

void LCardMessagePanel::hide()
{
    m_frame->setVisible(false);
    m_text->setVisible(false);
}
