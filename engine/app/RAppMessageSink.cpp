/*
 * Registers show with RSystem; show then maps the icon to a box kind and converts the UTF-16
 * strings to UTF-8 for output.
 */
#include "engine/app/RAppMessageSink.h"

#include "platform/sys/SysMessageSink.h"
#include "platform/sys/SysUtf.h"
#include "platform/window/SdlMessageBox.h"

void RAppMessageSink::install()
{
    RSystem::setMessageSink(&RAppMessageSink::show);
}

void RAppMessageSink::show(const RMessageBox& box)
{
    using qx::platform::MessageBoxKind;
    // Any icon other than Error or Warning keeps these information defaults.
    MessageBoxKind kind = MessageBoxKind::Information;
    const char* kindName = "information";
    if (box.icon == RMessageBoxIcon::Error) {
        kind = MessageBoxKind::Error;
        kindName = "error";
    } else if (box.icon == RMessageBoxIcon::Warning) {
        kind = MessageBoxKind::Warning;
        kindName = "warning";
    }
    const std::string caption = qx::sys::utf16ToUtf8(box.caption);
    const std::string text = qx::sys::utf16ToUtf8(box.text);
    // The button caption goes only to the box; the stderr line carries kindName instead.
    if (!qx::platform::showSdlMessageBox(kind, caption, text, qx::sys::utf16ToUtf8(box.okCaption)))
        qx::sys::writeMessageToStderr(kindName, caption, text);
}
