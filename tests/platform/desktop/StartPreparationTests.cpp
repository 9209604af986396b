/*
 * Checks that prefaultHeap(n) starts a thread that makes the heap's next blocks resident, while
 * memory already allocated keeps its contents. A size of zero starts no thread, and the test is
 * skipped where no thread is started for a real size.
 */
#include "desktop/RunApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(StartPreparationTest, PrefaultingTheHeapMakesTheBlocksHandedOutNextResidentAndKeepsWhatItHolds) {
    EXPECT_FALSE(desktop::prefaultHeap(0).joinable());

    auto* held = static_cast<char*>(std::malloc(4096));
    // A known byte pattern, checked again after the heap has been prepared.
    std::memset(held, 0x5a, 4096);
    std::jthread preparation = desktop::prefaultHeap(std::size_t(1) << 20);
    if (!preparation.joinable()) GTEST_SKIP() << "this build or system cannot populate pages";
    preparation.join();

    // A block of a few hundred kilobytes comes from the prepared heap, already in memory.
    constexpr std::size_t size = std::size_t(512) << 10;
    auto* block = static_cast<char*>(std::malloc(size));
    // The block lies below the current program break, so it came from the sbrk heap rather than
    // from a separate mapping.
    ASSERT_LT(reinterpret_cast<std::uintptr_t>(block), reinterpret_cast<std::uintptr_t>(sbrk(0)));
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // Rounds the start up and the end down to page boundaries, so mincore looks only at whole
    // pages inside the block. Bit 0 of each entry marks a page that is resident.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(block) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(block) + size) & ~(page - 1);
    std::vector<unsigned char> resident((end - begin) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()), 0);
    std::size_t in = 0;
    for (const auto flags : resident)
        in += flags & 1;
    EXPECT_EQ(in, resident.size()) << "every page of the next block is in memory";
    std::free(block);

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(held[i], 0x5a);
    std::free(held);
}

} // namespace
