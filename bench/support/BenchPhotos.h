#pragma once
// What the benchmarks share: distinct JPEG photos of a chosen size written to a folder, the
// floor phases (read every photo, write its bytes once to one file; or `cp -r` and `sync -f`), a
// phase's peak memory, the run of one phase in a fresh process of the benchmark, the best of a
// phase's runs and the median of figures.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace ombrix::bench {

// The peak resident memory (KB) of this process image. VmHWM belongs to the program now running;
// getrusage's figure (used only when /proc is missing) would also count the parent's memory at
// the fork that started this phase.
long peakKb();
// The resident memory of the process now (VmRSS), in KB.
long residentKb();
// The memory freed so far given back and the peak mark (VmHWM) set to what is held now, so that
// peakKb() follows what comes next alone. Returns the memory held, in KB.
long resetPeakKb();

// A textured w x h JPEG; each seed gives other pixels; `noise` (0 to 255) is the grain's height, on
// which the file's size mostly depends.
QByteArray photo(int w, int h, int seed, int quality, int noise = 48);

// Writes `count` distinct photos of about `targetKb` KB (quality 85) as photoNNNNN.jpg in `dir`
// and prints their size; returns their total bytes.
qint64 writePhotos(const QString &dir, int count, int targetKb);

// Writes `count` distinct w x h photos of about `targetKb` KB (quality 85, the grain chosen for the
// size) as photoNNNNN.jpg in `dir` and prints their size; returns their total bytes.
qint64 writeSizedPhotos(const QString &dir, int count, int w, int h, int targetKb);

// A school's camera photos: six distinct JPEGs of 3, 4, 5, 6, 7 and 8 MB (a coarse grain at quality
// 92, as a camera's sensor noise makes them weigh), then `count` photos photoNNNNN.jpg in `dir`
// taken from the six in turn: copies, or with `links` hard links (distinct files for the program,
// the bytes once on disk). Prints the sizes; returns the bytes the `count` photos hold.
qint64 writeCameraPhotos(const QString &dir, int count, bool links = false);

// The .jpg files of `dir` in name order; with `count` >= 0, the first `count` of them.
QStringList photoFiles(const QString &dir, int count = -1);

// The floor: reads each photo (the first `count` when `count` >= 0) and writes its bytes once to
// `out`; with `sync`, then waits for the file to be on disk, as a file made safe before it
// replaces another must. Prints "microseconds peakKb bytes" and returns 0, or 1 when a file cannot
// be opened.
int runFloor(const QString &dir, const QString &out, bool sync, int count = -1);

// The bytes of the files under `path`, sub-folders included.
qint64 folderBytes(const QString &path);

// Writes `megabytes` of random bytes (an attachment or a file nothing compresses); false when the
// file cannot be written.
bool writeRandomFile(const QString &path, int megabytes);

// The floor of the jobs that write files beside the photos: `cp -r` of the photo folder `dir` to
// `out`, then `sync -f` of the copy. Prints "microseconds peakKb bytes" and returns 0, or 1 when
// a command fails.
int runCopyFloor(const QString &dir, const QString &out);

// The figures a phase prints.
struct Phase {
    double seconds = 0;
    long peakKb = 0;
    qint64 bytes = 0;
    double cpuSeconds = -1; // processor time, when the phase prints it
    qint64 gapMicroseconds = 0; // the longest gap of the window's event loop, when the phase prints it
    std::vector<qint64> more;   // the figures after "microseconds peakKb bytes", in order
    bool ok = false;
};

// Keeps in `kept` the faster of two runs of a phase (a failed run is never kept).
void best(Phase &kept, const Phase &p);

// The median of figures (the upper one of an even count); 0 for none.
double median(std::vector<double> values);

// The processor time of this process in microseconds (on a busy machine it shows the work itself,
// while the elapsed time also holds the waits for a processor).
qint64 cpuMicroseconds();

// Runs this program again with `args` and reads the phase's "microseconds peakKb bytes" (and
// "processorMicroseconds", then "longestGapMicroseconds", after them when the phase gives them, and
// every figure after the third in `more`); a
// failed phase is reported on stderr and comes back with `ok` false. With OMBRIX_BENCH_VERBOSE set
// the phase's own stderr is passed through as it comes.
Phase runPhase(const QStringList &args);

} // namespace ombrix::bench
