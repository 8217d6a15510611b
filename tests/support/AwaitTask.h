#pragma once

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

// QCoro::waitFor never returns when the awaited task throws; this drives the task to its end and
// rethrows its exception in the test body, where gtest can check it.
template <typename T> T awaitTask(QCoro::Task<T>&& task) {
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            try {
                co_await task;
            } catch (...) {
                error = std::current_exception();
            }
        }());
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> result;
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            try {
                result.emplace(co_await task);
            } catch (...) {
                error = std::current_exception();
            }
        }());
        if (error)
            std::rethrow_exception(error);
        return std::move(*result);
    }
}
