#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace tavio {

// One thread that lives as long as its owner and runs the tasks handed to it, one at a time:
// a job's checks and deletions, group after group, without a new thread for each group.
class TaskThread {
public:
    TaskThread() = default;
    // Finishes the task under way, then ends the thread.
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // Runs `task` on the thread once the task before it is done; the thread starts with the
    // first task. When no thread can be had, runs it on the caller's.
    void Run(std::function<void()> task);
    // Waits until every task handed over is done.
    void Wait();

private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::function<void()> m_task;  // handed over, not yet taken
    bool m_busy = false;           // a task is handed over or running
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace tavio
