// Counting the map's drawing: culling to the window against drawing everything, and frames that allocate nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/Rect.h"
#include "display/testing/SpriteDrawRecorder.h"
#include "game/cityview/testing/MapDrawingRig.h"

namespace {

// Allocations on this thread while a counter lives.
thread_local std::size_t* t_allocations = nullptr;

void CountAllocation() {
    if (t_allocations != nullptr) ++*t_allocations;
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer brings its own operator new; its allocator reports every
// allocation, operator new's included, to the installed hooks. GCC ships the
// runtime without its interface headers, so the entry point is declared here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void OnMalloc(const volatile void* /*pointer*/, std::size_t /*size*/) { CountAllocation(); }
void OnFree(const volatile void* /*pointer*/) {}

void InstallAllocationHook() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    if (!installed) std::abort();
}

} // namespace
#else
// Without AddressSanitizer this file replaces the plain operator new and delete.
namespace {
void InstallAllocationHook() {}
// Out of line, so that the compiler does not pair an inlined free with the new it sees.
[[gnu::noinline]] void ReleaseBlock(void* block) noexcept { std::free(block); }
} // namespace

void* operator new(std::size_t size) {
    CountAllocation();
    if (void* block = std::malloc(size != 0 ? size : 1)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* block) noexcept { ReleaseBlock(block); }
void operator delete[](void* block) noexcept { ReleaseBlock(block); }
void operator delete(void* block, std::size_t /*size*/) noexcept { ReleaseBlock(block); }
void operator delete[](void* block, std::size_t /*size*/) noexcept { ReleaseBlock(block); }
#endif

namespace CityCore {
namespace {

class AllocationCounter {
public:
    AllocationCounter() : m_outer(t_allocations) {
        InstallAllocationHook();
        t_allocations = &m_count;
    }
    ~AllocationCounter() { t_allocations = m_outer; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const { return m_count; }

private:
    std::size_t* m_outer;
    std::size_t m_count = 0;
};

// 64 × 64 tiles on a 1024 × 768 window: the map is four times wider than the window.
class MapDrawingCountTest : public ::testing::Test {
protected:
    test::MapDrawingRig m_rig;
};

TEST_F(MapDrawingCountTest, VisibleModeDrawsWhatMeetsTheWindowAndFarLessThanAll) {
    const struct {
        const char* where;
        vux::Vec2F middle;
    } cases[] = {
        {"left corner", {512.0f, 600.0f}},
        {"middle", {2048.0f, 700.0f}},
        {"right edge", {3600.0f, 500.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        m_rig.ShowAt(c.middle);
        const vux::Vec2F middle = m_rig.GetScroller().GetMiddlePoint();
        const vux::RectF window(middle.x - 512.0f, middle.y - 384.0f, middle.x + 512.0f, middle.y + 384.0f);

        vux::test::SpriteDrawRecorder all;
        m_rig.Draw(MapDrawMode::Full);
        ASSERT_EQ(all.Count(), m_rig.GetMap().GetTiles().size());
        std::size_t meeting = 0;
        for (const auto& draw : all.Draws()) {
            const vux::RectF quad(draw.Position.x, draw.Position.y, draw.Position.x + draw.Size.x,
                                  draw.Position.y + draw.Size.y);
            if (vux::RectF::Intersect(quad, window)) ++meeting;
        }

        vux::test::SpriteDrawRecorder visible;
        m_rig.Draw(MapDrawMode::Visible);
        EXPECT_EQ(visible.Count(), meeting);
        EXPECT_GT(visible.Count(), 0u);
        EXPECT_LT(visible.Count() * 2, all.Count());
    }
}

TEST_F(MapDrawingCountTest, SteadyFramesAllocateNothing) {
    {
        AllocationCounter probe;
        std::vector<char> block(100);
        block[0] = 1;
        asm volatile("" : : "g"(block.data()) : "memory");
        ASSERT_GE(probe.Count(), 1u) << "the counter must see allocations";
    }
    for (const MapDrawMode mode : {MapDrawMode::Visible, MapDrawMode::Full}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Warm-up: the renderer's lists and the batcher reach their size.
        for (int frame = 0; frame < 30; ++frame) m_rig.Frame(mode);
        const int toursBefore = m_rig.ToursStarted();
        vux::test::SpriteDrawRecorder recorder(vux::test::SpriteRecording::CountsOnly);
        AllocationCounter allocations;
        for (int frame = 0; frame < 150; ++frame) m_rig.Frame(mode);
        EXPECT_EQ(allocations.Count(), 0u);
        EXPECT_GT(recorder.Count(), 0u);
        EXPECT_GT(m_rig.ToursStarted(), toursBefore) << "the view moved over the map meanwhile";
    }
}

} // namespace
} // namespace CityCore
