#pragma once
// Installs the widget-backed message box and common dialog handlers (called once by the program).
namespace ombrix {
void installLiveHandlers();
}
