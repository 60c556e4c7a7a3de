#pragma once
// A step that might hang (a named pipe, an endless device) run with a bound on its time.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace bio::test {

// Runs fn on a thread and gives it ten seconds; a step still running then ends the whole test
// program with a message rather than holding the run for ever (a hung thread cannot be stopped).
// An exception of fn is passed on.
inline void withinSeconds(const std::string& what, const std::function<void()>& fn)
{
    std::packaged_task<void()> task(fn);
    auto done = task.get_future();
    std::thread(std::move(task)).detach();
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::cerr << what << ": still running after 10 s" << std::endl;
        std::_Exit(1);
    }
    done.get();
}

// The same for a step that must run on the calling thread (a window's): a watchdog thread ends
// the test program when the step has not returned after ten seconds.
inline void withinSecondsHere(const std::string& what, const std::function<void()>& fn)
{
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(m);
        if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
            std::cerr << what << ": still running after 10 s" << std::endl;
            std::_Exit(1);
        }
    });
    struct Finish {
        std::mutex& m;
        std::condition_variable& cv;
        bool& done;
        std::thread& watchdog;
        ~Finish()
        {
            {
                std::lock_guard<std::mutex> lock(m);
                done = true;
            }
            cv.notify_one();
            watchdog.join();
        }
    } finish{m, cv, done, watchdog};
    fn();
}

} // namespace bio::test
