#include "desktop/RunApp.h"

#include "foundation/Locale.h"
#include "foundation/TimeZone.h"
#include "ui/FontFamilies.h"

#include <fontconfig/fontconfig.h>

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace desktop {

StartPreparation::StartPreparation()
    : thread_([] {
        FcInit();
        // Kept by the locale once asked: the calendar of the day-change watch finds it ready.
        foundation::Locale::current().firstWeekday();
        // The user's zone too (its zone file read into rules), which the calendar reads next.
        foundation::TimeZone::current();
    }) {}

StartPreparation::~StartPreparation() {
    thread_.join();
}

std::jthread prepareFontFamily() {
    return std::jthread([] { ui::systemFontFamily(ui::Font::Design::defaultDesign); });
}

std::jthread prefaultHeap(std::size_t bytes) {
#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) &&                            \
    !defined(__SANITIZE_THREAD__)
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr std::size_t keptBelow = std::size_t(4) << 20;
    if (bytes == 0 || bytes > (std::size_t(64) << 20)) return {};
    if (!mallopt(M_MMAP_THRESHOLD, int(keptBelow)) || !mallopt(M_TRIM_THRESHOLD, int(2 * keptBelow)) ||
        !mallopt(M_TOP_PAD, int(bytes)))
        return {};
    // A block larger than what is free at the top makes the heap grow, by the block and `bytes`;
    // freed, it leaves all that free at the top, from the block's place on: the place the next
    // blocks come from.
    auto* const block = static_cast<char*>(std::malloc(std::size_t(1) << 20));
    if (!block) return {};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free" // only the address is used after the free, as a number
#endif
    const auto place = reinterpret_cast<std::uintptr_t>(block);
    std::free(block);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    auto* end = static_cast<char*>(sbrk(0));
    if (end == reinterpret_cast<char*>(-1) || place >= reinterpret_cast<std::uintptr_t>(end)) return {};
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    auto* begin = reinterpret_cast<char*>(place & ~(page - 1));
    end = std::min(end, begin + bytes);
    return std::jthread([begin, end] {
        // In pieces, so that the main thread's own changes to the address space never wait long.
        constexpr std::size_t piece = std::size_t(256) << 10;
        for (char* at = begin; at < end; at += piece) {
            if (madvise(at, std::min(piece, std::size_t(end - at)), MADV_POPULATE_WRITE) != 0) return;
        }
    });
#else
    (void)bytes;
    return {};
#endif
}

} // namespace desktop
