#pragma once
// A step that might hang (a named pipe, an endless device) run with a bound on its time.
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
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

} // namespace bio::test
