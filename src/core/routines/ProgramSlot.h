#pragma once
// A value that one module installs for the whole run and another reads, such as the export that an
// output dialog's choice window runs, installed by the module above the dialog. `Tag` tells apart
// two slots of the same type.

namespace ombrix {

template <typename T, typename Tag = T>
T &programSlot()
{
    static T value{};
    return value;
}

} // namespace ombrix
