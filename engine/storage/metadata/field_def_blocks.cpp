// The per-thread list of recycled field definition blocks (see
// field_def_blocks.h).
#include "engine/storage/metadata/field_def_blocks.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QY_FIELD_DEF_BLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QY_FIELD_DEF_BLOCKS_ASAN 1
#endif
#endif

#ifdef QY_FIELD_DEF_BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace zod::field_def_blocks {

namespace {

// One thread's waiting blocks; they are freed when the thread ends. The
// list is a separate array, so the blocks themselves stay untouched (and
// poisoned under AddressSanitizer) while they wait.
class FieldDefBlockList {
public:
    ~FieldDefBlockList() {
        for (void* block : blocks_) {
#ifdef QY_FIELD_DEF_BLOCKS_ASAN
            ASAN_UNPOISON_MEMORY_REGION(block, size_);
#endif
            ::operator delete(block);
        }
    }

    void* Pop(std::size_t size) noexcept {
        if (blocks_.empty() || size != size_) return nullptr;
        void* block = blocks_.back();
        blocks_.pop_back();
#ifdef QY_FIELD_DEF_BLOCKS_ASAN
        ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
        return block;
    }

    bool Push(void* block, std::size_t size) noexcept {
        if (size_ == 0) size_ = size;
        if (size != size_ || blocks_.size() >= kKeptFieldDefBlocks) return false;
        try {
            if (blocks_.capacity() == 0) blocks_.reserve(kKeptFieldDefBlocks);
        } catch (...) {
            return false;
        }
        blocks_.push_back(block);
#ifdef QY_FIELD_DEF_BLOCKS_ASAN
        ASAN_POISON_MEMORY_REGION(block, size);
#endif
        return true;
    }

private:
    std::vector<void*> blocks_;
    std::size_t size_ = 0;
};

// Set once the thread's list is gone: definitions freed later in the
// thread's (or the program's) end go straight to the general allocator.
thread_local bool t_fieldDefBlocksGone = false;

struct FieldDefBlockListHolder {
    ~FieldDefBlockListHolder() { t_fieldDefBlocksGone = true; }
    FieldDefBlockList List;
};

FieldDefBlockList* ThreadFieldDefBlocks() noexcept {
    if (t_fieldDefBlocksGone) return nullptr;
    thread_local FieldDefBlockListHolder holder;
    return &holder.List;
}

} // namespace

void* Take(std::size_t size, std::size_t keptSize) {
    if (size == keptSize) {
        if (FieldDefBlockList* list = ThreadFieldDefBlocks()) {
            if (void* block = list->Pop(size)) return block;
        }
    }
    return ::operator new(size);
}

void Give(void* block, std::size_t size, std::size_t keptSize) noexcept {
    if (block == nullptr) return;
    if (size == keptSize) {
        if (FieldDefBlockList* list = ThreadFieldDefBlocks(); list != nullptr && list->Push(block, size)) return;
    }
    ::operator delete(block);
}

} // namespace zod::field_def_blocks
