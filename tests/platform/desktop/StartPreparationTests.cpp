#include "desktop/RunApp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

TEST(StartPreparationTest, PrefaultingTheHeapMakesItsTopResidentAndKeepsWhatItHolds) {
    EXPECT_FALSE(desktop::prefaultHeap(0).joinable());

    auto* held = static_cast<char*>(std::malloc(4096));
    std::memset(held, 0x5a, 4096);
    std::jthread preparation = desktop::prefaultHeap(std::size_t(1) << 20);
    if (!preparation.joinable()) GTEST_SKIP() << "this build or system cannot populate pages";
    preparation.join();

    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
    const std::uintptr_t begin = (end - (std::uintptr_t(1) << 20) + page - 1) & ~(page - 1);
    std::vector<unsigned char> resident((end - begin) / page);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()), 0);
    std::size_t in = 0;
    for (const auto flags : resident)
        in += flags & 1;
    EXPECT_EQ(in, resident.size()) << "every page at the heap's top is in memory";

    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(held[i], 0x5a);
    std::free(held);
    // Blocks of a few hundred kilobytes now come from the prepared heap.
    void* block = std::malloc(std::size_t(512) << 10);
    EXPECT_LT(reinterpret_cast<std::uintptr_t>(block), reinterpret_cast<std::uintptr_t>(sbrk(0)));
    std::free(block);
}

} // namespace
