#pragma once

#include <QObject>

#include <coroutine>
#include <deque>

namespace kelvarn {

// Lets coroutines of the UI thread take turns: each waits until every turn requested before it
// has ended, then runs alone. A turn ends when its Turn object goes, also when the work failed.
class OperationQueue {
public:
    class Turn {
    public:
        explicit Turn(OperationQueue* queue)
            : queue_(queue) {}
        ~Turn();
        Turn(Turn&& other) noexcept
            : queue_(std::exchange(other.queue_, nullptr)) {}
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        Turn& operator=(Turn&&) = delete;

    private:
        OperationQueue* queue_;
    };

    class Waiter {
    public:
        explicit Waiter(OperationQueue& queue)
            : queue_(queue) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> awaiting) {
            queue_.waiting_.push_back(awaiting);
        }
        Turn await_resume() noexcept { return Turn(&queue_); }

    private:
        OperationQueue& queue_;
    };

    // co_await queue.nextTurn() gives a Turn once the earlier ones have ended.
    Waiter nextTurn() { return Waiter(*this); }

private:
    void endTurn();

    QObject resumeContext_;
    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiting_;
};

} // namespace kelvarn
