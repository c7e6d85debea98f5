#pragma once

#include "core/measuring/comparison.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

// Runs a comparison of all nine algorithms on a thread of its own, so that the window's
// thread stays free to paint and to take the user's "Abbrechen". Reports through signals that
// arrive queued on the thread the worker lives on.
class ComparisonWorker : public QObject
{
    Q_OBJECT
public:
    // The table must stay unchanged until finished() has been emitted. The hooks' beforeSort
    // and afterSort run on the worker's thread; their progress is replaced by the signal.
    ComparisonWorker(const core::ArrayTable& table, core::ComparisonSettings settings,
                     core::ComparisonHooks hooks = {}, QObject* parent = nullptr);
    // Runs job instead of the comparison, with the same thread, cancelling and progress;
    // records() stays empty.
    using Job = std::function<void(const std::atomic<bool>& cancel,
                                   const std::function<void(int done, int total)>& progress)>;
    ComparisonWorker(Job job, QObject* parent = nullptr);
    // Cancels a comparison in progress and waits for its run to end.
    ~ComparisonWorker() override;

    const core::ComparisonSettings& settings() const { return m_settings; }

    // Starts the comparison; does nothing while one runs.
    void start();
    // Asks the comparison to stop after the run in progress; finished() follows.
    void cancel();
    // Cancels and waits until the thread has ended, without emitting finished().
    void stop();

    bool isRunning() const { return m_thread != nullptr; }
    // The finished runs in the order they ran; complete once finished() has been emitted.
    const std::vector<core::RunRecord>& records() const { return m_records; }

signals:
    // After a run, timed or counted, at most one every 15 ms, and after the last.
    void progressed(int done, int total);
    void finished();

private:
    void throttleProgress();

    Job m_job;
    core::ComparisonSettings m_settings;
    core::ComparisonHooks m_hooks;
    std::atomic<bool> m_cancel{false};
    std::vector<core::RunRecord> m_records;
    std::unique_ptr<QThread> m_thread;
};
