#pragma once
// Counts detached worker threads of one kind, so shut-down can wait (bounded)
// for the last of them before the objects they report to go away.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class DetachedThreadCount {
public:
    // Held by a thread while it runs; the count drops when it is destroyed.
    class Running {
    public:
        explicit Running(DetachedThreadCount& count) : FCount(count) { FCount.change(+1); }
        ~Running() { FCount.change(-1); }
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        DetachedThreadCount& FCount;
    };

    std::unique_ptr<Running> enter() { return std::make_unique<Running>(*this); }

    int count() const {
        std::lock_guard lock(FMutex);
        return FCount;
    }

    // True when none runs any more, false when some still did after ms.
    bool waitForNone(int ms) const {
        std::unique_lock lock(FMutex);
        return FChanged.wait_for(lock, std::chrono::milliseconds(ms), [this] { return FCount == 0; });
    }

private:
    void change(int by) {
        std::lock_guard lock(FMutex);
        FCount += by;
        FChanged.notify_all();
    }

    mutable std::mutex FMutex;
    mutable std::condition_variable FChanged;
    int FCount = 0;
};
