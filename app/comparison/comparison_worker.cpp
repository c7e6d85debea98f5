#include "app/comparison/comparison_worker.h"

#include <QThread>
#include <chrono>
#include <utility>

ComparisonWorker::ComparisonWorker(const core::ArrayTable& table, core::ComparisonSettings settings,
                                   core::ComparisonHooks hooks, QObject* parent)
    : QObject(parent), m_settings(settings), m_hooks(std::move(hooks))
{
    throttleProgress();
    m_job = [this, &table](const std::atomic<bool>& cancel, const auto&) {
        m_records = core::compareAlgorithms(table, m_settings, cancel, m_hooks);
    };
}

ComparisonWorker::ComparisonWorker(Job job, QObject* parent)
    : QObject(parent), m_job(std::move(job))
{
    throttleProgress();
}

void ComparisonWorker::throttleProgress()
{
    // Emitted on the worker's thread, delivered queued to receivers on the window's. A run of
    // 1000 elements takes microseconds, and each queued signal wakes the window's thread: at
    // most one every 15 ms (a screen's frame) keeps the bar smooth without costing the
    // comparison a third of its time. The last run is always reported.
    m_hooks.progress = [this, last = std::chrono::steady_clock::time_point{}](int done,
                                                                              int total) mutable {
        const auto now = std::chrono::steady_clock::now();
        if (done < total && now - last < std::chrono::milliseconds(15))
            return;
        last = now;
        emit progressed(done, total);
    };
}

ComparisonWorker::~ComparisonWorker()
{
    stop();
}

void ComparisonWorker::start()
{
    if (m_thread)
        return;
    m_cancel = false;
    m_records.clear();
    m_thread.reset(QThread::create([this] { m_job(m_cancel, m_hooks.progress); }));
    connect(m_thread.get(), &QThread::finished, this, [this] {
        // The thread has returned; waiting makes its writes to m_records visible here.
        const std::unique_ptr<QThread> thread = std::move(m_thread);
        thread->wait();
        emit finished();
    });
    m_thread->start();
}

void ComparisonWorker::cancel()
{
    m_cancel = true;
}

void ComparisonWorker::stop()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->disconnect(this);
    m_thread->wait();
    m_thread.reset();
}
