#pragma once

// The templates of Database::run and Database::transaction; included at the end of Database.h.

#include "storage/DatabaseWorker.h"

#include <exception>
#include <optional>
#include <utility>

namespace kelvarn {

[[noreturn]] void raiseDatabaseClosed();

// The awaitable of one job: queued on the worker when the coroutine suspends, so the handle is
// known before the job can finish; the result or the exception is kept here until the resume.
template <typename Job> class DatabaseJob {
public:
    using Result = std::invoke_result_t<Job&, std::unique_ptr<SqlConnection>&>;

    DatabaseJob(DatabaseWorker& worker, Job job)
        : worker_(worker)
        , job_(std::move(job)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        worker_.enqueue([this](std::unique_ptr<SqlConnection>& connection) { execute(connection); },
                        awaiting);
    }
    Result await_resume() {
        if (error_)
            std::rethrow_exception(error_);
        if constexpr (!std::is_void_v<Result>)
            return std::move(*value_);
    }

private:
    void execute(std::unique_ptr<SqlConnection>& connection) noexcept {
        try {
            if constexpr (std::is_void_v<Result>)
                job_(connection);
            else
                value_.emplace(job_(connection));
        } catch (...) {
            error_ = std::current_exception();
        }
    }

    struct NoValue {};
    DatabaseWorker& worker_;
    Job job_;
    std::conditional_t<std::is_void_v<Result>, NoValue, std::optional<Result>> value_;
    std::exception_ptr error_;
};

template <typename Job>
auto Database::run(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>> {
    const auto keepOpen = shared_from_this(); // the worker must outlive the wait
    auto onConnection = [job = std::move(job)](std::unique_ptr<SqlConnection>& connection) mutable {
        if (!connection)
            raiseDatabaseClosed();
        return job(*connection);
    };
    co_return co_await DatabaseJob<decltype(onConnection)>(*worker_, std::move(onConnection));
}

// A plain function rather than a coroutine: the wrapping lambda then never stands inside a
// co_await expression, where GCC 12 destroys a capturing temporary twice.
template <typename Job>
auto Database::transaction(Job job) -> QCoro::Task<std::invoke_result_t<Job&, SqlConnection&>> {
    return run([job = std::move(job)](SqlConnection& connection) mutable {
        SqlTransaction transaction(connection);
        if constexpr (std::is_void_v<std::invoke_result_t<Job&, SqlConnection&>>) {
            job(connection);
            transaction.commit();
        } else {
            auto result = job(connection);
            transaction.commit();
            return result;
        }
    });
}

} // namespace kelvarn
