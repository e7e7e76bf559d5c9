// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

namespace kestrin {

// The number of cores this process may run on.
inline int coreCount() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs tasks 0..count-1 on worker threads and hands each one's result back on the calling
// thread, in task order, so that what is written comes out as one thread would write it.
// A task works in a Slot, which holds its result until it is handed back and is then used
// again by a later task: with at most two tasks more than there are workers in flight, the
// memory the run needs does not grow with the number of tasks. work(task, slot, worker) must touch
// nothing shared but what it only reads; worker (0..jobs-1) picks the worker's own state. deliver
// returns false to end the run early (the tasks already started still finish). With one job
// everything runs on the calling thread.
template <typename Slot> class OrderedPool {
public:
    using Work = std::function<void(int task, Slot& slot, int worker)>;
    using Deliver = std::function<bool(int task, Slot& slot)>;

    static void run(int count, int jobs, const Work& work, const Deliver& deliver) {
        jobs = std::max(1, std::min(jobs, count));
        if (jobs <= 1) {
            Slot slot;
            for (int t = 0; t < count; ++t) {
                work(t, slot, 0);
                if (!deliver(t, slot))
                    return;
            }
            return;
        }
        // Room for a task or two beyond one per worker, so that a worker the system holds up
        // for a moment does not stop the others; no more, as each slot may hold a file's
        // whole output.
        const int window = jobs + 2;
        std::vector<Slot> slots(static_cast<size_t>(window));
        std::vector<int> doneTask(static_cast<size_t>(window),
                                  -1); // the task whose result the slot holds
        std::mutex m;
        std::condition_variable ready, room;
        int next = 0;      // the next task to start
        int delivered = 0; // tasks handed back
        bool stop = false;
        std::vector<std::thread> workers;
        workers.reserve(size_t(jobs));
        for (int w = 0; w < jobs; ++w) {
            workers.emplace_back([&, w] {
                for (;;) {
                    int t;
                    {
                        std::unique_lock lock(m);
                        room.wait(lock, [&] {
                            return stop || next >= count || next < delivered + window;
                        });
                        if (stop || next >= count)
                            return;
                        t = next++;
                    }
                    work(t, slots[size_t(t % window)], w);
                    {
                        std::lock_guard lock(m);
                        doneTask[size_t(t % window)] = t;
                    }
                    ready.notify_one();
                }
            });
        }
        for (int t = 0; t < count; ++t) {
            {
                std::unique_lock lock(m);
                ready.wait(lock, [&] { return doneTask[size_t(t % window)] == t; });
            }
            const bool more = deliver(t, slots[size_t(t % window)]);
            {
                std::lock_guard lock(m);
                delivered = t + 1;
                if (!more)
                    stop = true;
            }
            room.notify_all();
            if (!more)
                break;
        }
        for (std::thread& w : workers)
            w.join();
    }
};

} // namespace kestrin
