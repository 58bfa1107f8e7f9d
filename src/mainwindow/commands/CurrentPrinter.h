#pragma once
// Tells the board document which printer is the current one (the program's current printer), so a
// new board records its name, resolution, paper and copies. With no printer installed the board's
// printer leaves stay empty.
namespace ombrix {
void installCurrentPrinterProvider();
}
