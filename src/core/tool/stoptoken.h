#pragma once

#include <atomic>
#include <memory>

// How work is asked to stop, handed to the job and to the runner of its tools alike. A stop lets
// the entry in work finish (jobs look between entries); an end also ends the tool that runs now,
// which closes its file. A token made from another (`child`) ends when that one ends, so one
// end of the program reaches every job, preview and scan it started, while a job's own stop
// stays its own. Copies share their state; setting it is safe from a signal handler.
class StopToken
{
public:
    StopToken();

    // A token of its own that also ends, or stops, when this one does.
    StopToken child() const;

    // Finish the entry in work, then stop.
    void requestStop() const;
    // Stop at once: the running tool is ended.
    void requestEnd() const;

    // Asked to stop or to end.
    bool stopRequested() const;
    bool endRequested() const;

private:
    struct State
    {
        std::atomic<bool> stop{false};
        std::atomic<bool> end{false};
        std::shared_ptr<const State> parent;
    };
    static_assert(std::atomic<bool>::is_always_lock_free);

    std::shared_ptr<State> m_state;
};
