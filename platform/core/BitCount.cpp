#include "platform/core/BitCount.h"

#if defined(__x86_64__) && defined(__POPCNT__)
#include <unistd.h>

namespace {

// Runs when the core library is loaded, before any code built for POPCNT
// counts a mark: a processor without the instruction would stop the
// program at the first count with an illegal-instruction signal instead
// of saying why.
__attribute__((constructor(101))) void RequirePopcnt()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("popcnt"))
        return;
    static const char text[] = "本程序需要支持 POPCNT 指令的 x86-64 处理器（x86-64-v2 级），此处理器不支持，无法运行。\n";
    [[maybe_unused]] const auto written = ::write(2, text, sizeof text - 1);
    ::_exit(70);
}

} // namespace
#endif
