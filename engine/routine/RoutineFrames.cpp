#include "engine/routine/RoutineFrames.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A returned frame stays poisoned while it is free, so a use after free or a second free is still reported.
#define ROUTINE_FRAME_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define ROUTINE_FRAME_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define ROUTINE_FRAME_POISON(p, n) ((void)(p), (void)(n))
#define ROUTINE_FRAME_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine::RoutineFrames {

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kMaxPooled = 1024; // larger frames are rare: they come from the general heap
constexpr std::size_t kClasses = kMaxPooled / kGrain;
constexpr std::size_t kSlabBytes = 16 * 1024;

// A free frame holds the link to the next free one of its class.
struct FreeFrame {
    FreeFrame* next;
};

struct SizeClass {
    FreeFrame* free = nullptr;
    std::byte* next = nullptr; // the untouched rest of the newest slab
    std::byte* end = nullptr;
};

struct Pool {
    std::array<SizeClass, kClasses> classes;
    std::vector<std::byte*> slabs;
    std::size_t live = 0;
};

// Never destroyed: frames of routines held by static objects may be returned after every other static is
// gone. The slabs stay reachable from here, so nothing is reported as leaked.
Pool& ThePool() {
    static Pool* const pool = new Pool;
    return *pool;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

} // namespace

void* Allocate(std::size_t size) {
    Pool& pool = ThePool();
    if (size == 0 || size > kMaxPooled) {
        void* p = ::operator new(size);
        ++pool.live;
        return p;
    }
    const std::size_t index = ClassOf(size);
    const std::size_t bytes = (index + 1) * kGrain;
    SizeClass& c = pool.classes[index];
    void* p;
    if (c.free) {
        FreeFrame* f = c.free;
        ROUTINE_FRAME_UNPOISON(f, bytes);
        c.free = f->next;
        p = f;
    } else {
        if (c.next == c.end) {
            const std::size_t slab = std::max(kSlabBytes / bytes, std::size_t{1}) * bytes;
            c.next = static_cast<std::byte*>(::operator new(slab));
            c.end = c.next + slab;
            pool.slabs.push_back(c.next);
        }
        p = c.next;
        c.next += bytes;
    }
    ++pool.live;
    return p;
}

void Free(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Pool& pool = ThePool();
    --pool.live;
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(frame);
        return;
    }
    const std::size_t index = ClassOf(size);
    SizeClass& c = pool.classes[index];
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = c.free;
    c.free = f;
    ROUTINE_FRAME_POISON(f, (index + 1) * kGrain);
}

std::size_t LiveCount() {
    return ThePool().live;
}

} // namespace Engine::RoutineFrames
