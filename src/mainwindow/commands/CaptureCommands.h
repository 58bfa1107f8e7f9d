#pragma once
// The main window's ways into the capture windows: Photos > "Capturer des photos avec une webcam" and
// the toolbar key "WebCam" open the webcam window; Photos > "Charger des photos depuis un APN" and the
// toolbar key "APN" open the camera and scanner import window.
namespace ombrix {

class CommandDispatcher;
class MainWindow;

void installCaptureCommands(MainWindow *window, CommandDispatcher *dispatcher);

} // namespace ombrix
