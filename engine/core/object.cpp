/*
 * Gives each object an identity that can still be checked after its death, and runs callbacks when
 * it dies. The constructor takes a slot and keeps its index and generation as the handle; Ref
 * later asks IsAlive whether that pair is still current. The destructor first runs the destroy
 * listeners, kept in a side table under the slot index, and then frees the slot. That order
 * matters, because a freed slot may go at once to a new object.
 */
#include "engine/core/object.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/errors.hpp"
#include "engine/core/object_arena.hpp"
#include "engine/core/type_info.hpp"

namespace engine {

namespace {

// The slot table behind handles. Slots live in fixed-size chunks that never
// move, so a reader needs no lock; only taking and freeing slots locks.
class SlotTable {
public:
    // A slot index splits into a chunk number (high bits) and a place in the chunk (low 12 bits):
    // index 5000 is chunk 1, place 904.
    static constexpr std::uint32_t kChunkBits = 12;
    static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr std::uint32_t kMaxChunks = 1u << 12; // 16 million live objects

    // Reuses the slot freed last, or opens the next new one, and raises its generation by one
    // either way. A slot's first object gets generation 1 and the next one 2, so a handle {5, 1}
    // no longer matches once slot 5 is at 2.
    ObjectHandle Acquire() {
        std::lock_guard lock(mutex_);
        std::uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = next_++;
            const std::uint32_t chunk = index >> kChunkBits;
            if (chunk >= kMaxChunks) throw InvalidOperationError("Too many live objects.");
            if (!chunks_[chunk]) chunks_[chunk] = std::make_unique<Chunk>();
        }
        Slot& slot = SlotAt(index);
        const std::uint32_t generation = slot.generation.load(std::memory_order_relaxed) + 1;
        slot.generation.store(generation, std::memory_order_release);
        // Set after the generation, so a reader that sees this flag also sees the new number.
        slot.alive.store(true, std::memory_order_release);
        return {index, generation};
    }

    // The generation stays as it is here; clearing the flag is enough to make the handle dead
    // until Acquire raises the number.
    void Release(ObjectHandle handle) {
        std::lock_guard lock(mutex_);
        Slot& slot = SlotAt(handle.index);
        slot.alive.store(false, std::memory_order_release);
        free_.push_back(handle.index);
    }

    [[nodiscard]] bool IsAlive(ObjectHandle handle) const noexcept {
        if (handle.index == 0 || handle.index >= next_.load(std::memory_order_acquire)) return false;
        const Chunk* chunk = chunks_[handle.index >> kChunkBits].get();
        if (!chunk) return false;
        const Slot& slot = chunk->slots[handle.index & (kChunkSize - 1)];
        return slot.alive.load(std::memory_order_acquire) &&
               slot.generation.load(std::memory_order_acquire) == handle.generation;
    }

private:
    struct Slot {
        std::atomic<std::uint32_t> generation{0};
        std::atomic<bool> alive{false};
    };
    struct Chunk {
        std::array<Slot, kChunkSize> slots;
    };

    Slot& SlotAt(std::uint32_t index) { return chunks_[index >> kChunkBits]->slots[index & (kChunkSize - 1)]; }

    std::mutex mutex_;
    std::array<std::unique_ptr<Chunk>, kMaxChunks> chunks_{};
    std::vector<std::uint32_t> free_;
    // Starts at 1 so that index 0 stays free for the null handle.
    std::atomic<std::uint32_t> next_{1};
};

SlotTable& Slots() {
    // Never destroyed: objects with static lifetime may die after main returns.
    static SlotTable* table = new SlotTable();
    return *table;
}

// Destroy listeners by object slot; an object's flag says whether to look.
class DestroyListeners {
public:
    struct Listener {
        std::uint32_t id;
        std::function<void()> fn;
    };
    std::uint32_t Add(std::uint32_t slot, std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        const std::uint32_t id = next_++;
        bySlot_[slot].push_back({id, std::move(fn)});
        return id;
    }
    void Remove(std::uint32_t slot, std::uint32_t id) {
        std::lock_guard lock(mutex_);
        auto it = bySlot_.find(slot);
        if (it == bySlot_.end()) return;
        std::erase_if(it->second, [id](const Listener& l) { return l.id == id; });
    }
    // Moves the list out under the lock, so the callbacks run with the mutex free. Otherwise a
    // listener that adds another would lock a mutex its own thread already holds.
    std::vector<Listener> Take(std::uint32_t slot) {
        std::lock_guard lock(mutex_);
        auto it = bySlot_.find(slot);
        if (it == bySlot_.end()) return {};
        std::vector<Listener> out = std::move(it->second);
        bySlot_.erase(it);
        return out;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::uint32_t, std::vector<Listener>> bySlot_;
    std::uint32_t next_ = 1;
};

DestroyListeners& Listeners() {
    static DestroyListeners* listeners = new DestroyListeners();
    return *listeners;
}

} // namespace

Object::Object() : handle_(Slots().Acquire()) {}

Object::~Object() {
    NotifyDestroyed();
    Slots().Release(handle_);
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

void* Object::operator new(std::size_t bytes) { return ObjectArena::Allocate(bytes); }
void Object::operator delete(void* block, std::size_t bytes) noexcept { ObjectArena::Free(block, bytes); }

bool Object::IsAlive(ObjectHandle handle) noexcept { return Slots().IsAlive(handle); }

std::uint32_t Object::AddDestroyListener(std::function<void()> listener) {
    hasDestroyListeners_ = true;
    return Listeners().Add(handle_.index, std::move(listener));
}

void Object::RemoveDestroyListener(std::uint32_t id) {
    // The flag spares objects without listeners the lock and the lookup.
    if (hasDestroyListeners_) Listeners().Remove(handle_.index, id);
}

void Object::NotifyDestroyed() {
    if (destroyNotified_) return;
    // Set before any listener runs, so that a nested call, or the later one from the destructor,
    // returns at once.
    destroyNotified_ = true;
    if (!hasDestroyListeners_) return;
    hasDestroyListeners_ = false;
    // A listener may add or remove others while we run; take the list first.
    for (auto& l : Listeners().Take(handle_.index)) l.fn();
}

std::string Object::ToString() const { return fmt::format("{} ({})", GetName(), GetType().Name()); }

// A Ref keeps its handle after the object dies, which is how wasSet tells a dead reference from
// one never set.
void ThrowDeadReference(std::string_view typeName, bool wasSet) {
    if (wasSet)
        throw InvalidOperationError(fmt::format(
            "The object of type '{}' has been destroyed but is still being accessed.", typeName));
    throw InvalidOperationError(fmt::format("The reference to an object of type '{}' is not set.", typeName));
}

} // namespace engine
