// An engine operation that runs over several frames (loading or unloading a
// scene, reading a file) and reports its progress. Whoever starts it keeps
// a shared_ptr; the engine advances it once per frame in FrameStart.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    // 0 to 1. Scene loads stop at 0.9 while activation is held back.
    [[nodiscard]] float Progress() const noexcept { return progress_; }
    [[nodiscard]] bool IsDone() const noexcept { return done_; }
    // Set when the operation ended without doing its work; empty otherwise.
    [[nodiscard]] const std::string& Error() const noexcept { return error_; }

    // False holds a finished load back before it becomes visible (it then
    // waits at progress 0.9); true lets it complete.
    [[nodiscard]] bool AllowActivation() const noexcept { return allowActivation_; }
    void SetAllowActivation(bool allow) noexcept { allowActivation_ = allow; }

    // Runs on the main thread when the operation is done (at once if it already is).
    void OnCompleted(std::function<void()> callback) {
        if (done_) {
            callback();
            return;
        }
        completed_.push_back(std::move(callback));
    }

protected:
    void SetProgress(float progress) noexcept { progress_ = progress; }
    void Finish(std::string error = {}) {
        if (done_) return;
        error_ = std::move(error);
        progress_ = 1.0f;
        done_ = true;
        auto callbacks = std::move(completed_);
        completed_.clear();
        for (auto& c : callbacks) c();
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    std::string error_;
    std::vector<std::function<void()>> completed_;
};

} // namespace engine
