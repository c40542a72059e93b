/*
 * Starts threads and keeps them in one function-local static, whose destructor joins them at
 * process exit; a mutex guards the list while it grows.
 */
#include "rtl/ProcessThreads.h"

#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct TProcessThreads {
    std::mutex Lock;
    std::vector<std::thread> Threads;
    ~TProcessThreads() {
        // Destroying a std::thread that is still joinable calls std::terminate, so each is joined
        // first.
        for (std::thread& thread : Threads)
            if (thread.joinable()) thread.join();
    }
};

TProcessThreads& ProcessThreads() {
    static TProcessThreads threads;
    return threads;
}

} // namespace

bool StartProcessThread(std::function<void()> work) {
    TProcessThreads& threads = ProcessThreads();
    std::lock_guard<std::mutex> guard(threads.Lock);
    try {
        threads.Threads.emplace_back(std::move(work));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}
