#pragma once
// The application object of a benchmark that opens windows: started as the program starts (in large
// pages), the offscreen platform unless one is chosen, every message box answered with its default
// button. Header only: the benchmarks that include it link Qt's widgets.
#include "BenchMain.h"
#include "platform/desktop/LargePages.h"

#include <QApplication>

namespace ombrix::bench {

class WindowsApplication : public QApplication {
public:
    WindowsApplication(int &argc, char **argv)
        : QApplication((restartWithLargePages(argv), offscreenUnlessChosen(), argc), argv)
    {
        answerBoxesByDefault();
    }
};

} // namespace ombrix::bench
