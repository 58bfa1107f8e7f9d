#pragma once
// Large pages for the program's large blocks of memory.
//
// A board holding a value of megabytes, a phone photo of 108 MP, the bytes of a board being saved:
// each is fresh memory, which the system hands over 4 KB at a time as it is first written, a page
// fault each, and faults cost most on the virtual machines many desktops now run in (a board with a
// name of 20 MiB took 1.3 s to open there, most of it in faults; 0.4 s in large pages). The C library
// advises the system to back the blocks it maps with transparent huge pages (2 MB) when its tunable
// "glibc.malloc.hugetlb" is 1, but it reads its tunables from the environment only as a process
// starts: so the program starts itself again once, at the very start of main, with that tunable
// added, and the second start gives the environment back as it was given (the programs it starts in
// turn get what the user gave).
//
// Nothing is done when the system offers no transparent huge pages, when the environment already
// sets that tunable (the user's choice, 0 included), or under a memory checker that preloads its
// library; when the start fails, the program goes on as it is.

namespace ombrix {

// Starts the program again with the tunable set, unless this is that second start (see above).
// `argv` as main received it; returns only where the program goes on in this process.
void restartWithLargePages(char **argv);

} // namespace ombrix
