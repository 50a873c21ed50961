/*
 * Routes an error to the installed display, or else to the application's message box.
 */
#include "layout/LErrorDisplay.h"

#include "engine/app/RAppBase.h"

void LErrorDisplay::show(const std::u16string& caption, const std::u16string& text)
{
    if (LErrorDisplay* display = LErrorDisplaySlot::get())
        display->showError(caption, text);
    else
        RAppBase::showErrorMessageBox(caption, text);
}
