/*
 * Makes a text layer and a frame, fits the frame around the text and centres both on the screen.
 * build and show each create new layers; show also lays them out before making them visible. hide
 * keeps the layers, while release drops the references to them.
 */
#include "game/app/GameSystemMessage.h"

namespace {
constexpr int16_t kLineSpacing = -4;
}

rs_ptr<LFrameLayer> makeTextFrame(const rs_ptr<LAnimeData>& data, int32_t priority)
{
    rs_ptr<LFrameLayer> frame = new LFrameLayer(0, priority, data);
    frame->setParts(0, 0, 1, 2, 3, 4, 5, 6, 7, 8);
    return frame;
}

rs_ptr<LTextLayer> makeMessageText(int32_t priority)
{
    return new LTextLayer(0, priority, GameSystemMessage::kFontId, 0, kLineSpacing);
}

void layOutFramedText(LFrameLayer& frame, LTextLayer& text, std::u16string_view message, float x, float y)
{
    // The text is laid out first, because its measured size decides both its position and the
    // frame's size.
    text.setText(message);
    text.rebuild();
    // A text is placed by its top left corner: 200 by 40 centred on (640, 360) goes to (540, 340).
    text.setPosition(x - text.textWidth * 0.5f, y - text.textHeight * 0.5f);
    // The frame's position is its centre.
    frame.width = text.textWidth + static_cast<float>(frame.leftBorder + frame.rightBorder);
    frame.height = text.textHeight + static_cast<float>(frame.topBorder + frame.bottomBorder);
    frame.setPosition(x, y);
    frame.dirty = true;
}

void GameSystemMessage::build(const rs_ptr<LAnimeData>& frameData)
{
    m_shown = false;
    m_frame = makeTextFrame(frameData, kPriority);
    m_text = makeMessageText(kPriority);
    m_frame->setVisible(false);
    m_text->setVisible(false);
}

void GameSystemMessage::show(std::u16string_view text, const rs_ptr<LAnimeData>& frameData)
{
    // The old layers are hidden and the old text emptied before they are replaced, as another
    // holder of a reference could keep them alive.
    hide();
    if (m_text)
        m_text->clearText();
    m_frame = makeTextFrame(frameData, kPriority);
    m_text = makeMessageText(kPriority);
    layOutFramedText(*m_frame, *m_text, text, kScreenWidth * 0.5f, kScreenHeight * 0.5f);
    m_frame->setVisible(true);
    m_text->setVisible(true);
    m_shown = true;
}

void GameSystemMessage::hide()
{
    if (m_frame)
        m_frame->setVisible(false);
    if (m_text)
        m_text->setVisible(false);
    m_shown = false;
}

void GameSystemMessage::release()
{
    m_frame = nullptr;
    m_text = nullptr;
    m_shown = false;
}
