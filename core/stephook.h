#pragma once

// A test seam that threaded work calls at its steps (an import, a pack, an
// export): a test sets or clears it at any time from any thread, also while
// the work runs and while a call of the earlier hook holds. The hook is copied
// out under the lock and called outside it, so a step may hold for as long as
// the test wants and the function it runs lives until that call returns. A
// standard mutex, so that a thread checker sees the order it gives.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

template <typename... Args>
class StepHook
{
public:
    // The hook is given the work's cancel flag: one that waits must return once it turns.
    using Function = std::function<void(Args..., const std::atomic<bool> &cancel)>;

    void set(const Function &hook)
    {
        std::shared_ptr<const Function> copy = hook ? std::make_shared<const Function>(hook) : nullptr;
        const std::lock_guard<std::mutex> locker(m_lock);
        m_hook.swap(copy);
        // The earlier hook goes here, outside the lock, unless a call still holds it.
    }

    // Work without a cancel flag of its own passes none: the hook sees one that never turns.
    void reach(Args... args, const std::atomic<bool> *cancel) const
    {
        std::shared_ptr<const Function> hook;
        {
            const std::lock_guard<std::mutex> locker(m_lock);
            hook = m_hook;
        }
        if (!hook)
            return;
        static const std::atomic<bool> never{false};
        (*hook)(args..., cancel ? *cancel : never);
    }

private:
    mutable std::mutex m_lock;
    std::shared_ptr<const Function> m_hook;
};
