#include "storage/OperationQueue.h"

#include <QMetaObject>

namespace kelvarn {

OperationQueue::Turn::~Turn() {
    if (queue_)
        queue_->endTurn();
}

bool OperationQueue::Waiter::await_ready() noexcept {
    if (queue_.busy_)
        return false;
    queue_.busy_ = true;
    return true;
}

void OperationQueue::endTurn() {
    if (waiting_.empty()) {
        busy_ = false;
        return;
    }
    // The queue stays busy: the turn passes straight to the next waiter, resumed from the event
    // loop rather than from inside the coroutine that is ending.
    const auto next = waiting_.front();
    waiting_.pop_front();
    QMetaObject::invokeMethod(
        &resumeContext_, [next] { next.resume(); }, Qt::QueuedConnection);
}

} // namespace kelvarn
