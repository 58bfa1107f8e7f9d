#pragma once
// The widest text that the person grid shows in each of its columns, in pixels of the grid's font:
// what the column fitting gives each column.
#include <QFont>

#include <functional>
#include <vector>

namespace ombrix {

class FlexGridModel;

// The texts of a grid of this many cells or more are measured on a worker while the window answers:
// shaping them all holds the thread for a good part of a second on a slow machine.
inline constexpr int kWidestTextsAsideCells = 4000;

// The widest shown text (`FlexGridModel::shownText`) of each column from `from` to `to`, measured
// with `font`. A large grid's texts are copied, then measured on a worker with a copy of the font
// while `answer` runs (the window's events); the worker has ended when this returns.
std::vector<int> widestTexts(const FlexGridModel &g, int from, int to, const QFont &font,
                             const std::function<void()> &answer);

// Whether the columns from `from` to `to` of `g` are measured aside.
bool measuredAside(const FlexGridModel &g, int from, int to);

} // namespace ombrix
