#include "app/array_reading.h"

#include "platform/error_box.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <variant>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace array_reading {

namespace {

// What the reading thread shares with the window's thread.
struct Job
{
    std::string path;
    QString text;
    core::ArrayLimits limits;
    // Set by the window's thread: stop reading.
    std::atomic<bool> cancelled{false};
    // Set by the reader as it goes: bytes done of how many (0: unknown, as for a pipe).
    std::atomic<std::size_t> doneBytes{0};
    std::atomic<std::size_t> totalBytes{0};
    std::atomic<bool> done{false};
    // Written by the reader before done, read by the window's thread after it.
    std::variant<core::ArrayData, core::ReadProblem> result;
    // Reading, or making the text UTF-8, ran out of memory; the result is then a problem
    // without a message, which the window's thread words.
    bool outOfMemory = false;
};

void readJob(Job& job)
{
    const core::ReadProgress progress = [&job](std::size_t done, std::size_t total) {
        job.doneBytes = done;
        job.totalBytes = total;
        return !job.cancelled;
    };
    try {
        if (job.path.empty()) {
            // Taken over, so that the text in UTF-16 goes as soon as its UTF-8 is there.
            const QByteArray text = std::exchange(job.text, QString()).toUtf8();
            job.result = core::parseArrays({text.constData(), std::size_t(text.size())}, job.limits,
                                           progress);
        } else {
            job.result = core::readArrayFile(job.path, job.limits, progress);
        }
    } catch (const std::bad_alloc&) {
        // What reading took is given back by now.
        job.outOfMemory = true;
        job.result = core::ReadProblem{};
    }
    job.done = true;
}

// How the loop that waits for the reader ends; 0 is the program's own quit.
enum LoopEnd { ProgramQuits = 0, DialogDue = 1, ReaderDone = 2 };

} // namespace

Source clipboardSource()
{
    // Fetching it may take a while: from another program on X11, 100 MB take seconds.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Source source{QString(), QApplication::clipboard()->text(),
                  QStringLiteral("Die Zwischenablage"), QStringLiteral("Zwischenablage")};
    QApplication::restoreOverrideCursor();
    return source;
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

std::optional<core::ArrayData> read(QWidget* parent, Source&& source,
                                    const core::ArrayLimits& limits, int dialogDelayMs)
{
    auto job = std::make_shared<Job>();
    job->path =
        source.path.isEmpty() ? std::string() : QFile::encodeName(source.path).toStdString();
    job->text = std::exchange(source.text, QString());
    job->limits = limits;
    QEventLoop loop;
    std::thread reader([job, &loop] {
        readJob(*job);
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.exit(ReaderDone); }, Qt::QueuedConnection);
    });
    const QPointer<QWidget> owner(parent);

    // First without a dialog and without the user's input, which waits until the end, so that a
    // short reading neither flashes a dialog nor lets a click in between.
    QTimer due;
    due.setSingleShot(true);
    QObject::connect(&due, &QTimer::timeout, &loop, [&loop] { loop.exit(DialogDue); });
    due.start(dialogDelayMs);
    int end = loop.exec(QEventLoop::ExcludeUserInputEvents);
    due.stop();

    std::unique_ptr<QProgressDialog> dialog;
    QTimer poll;
    if (end == DialogDue && !job->done) {
        dialog = std::make_unique<QProgressDialog>(QStringLiteral("Lese %1 …").arg(source.place),
                                                   QStringLiteral("Abbrechen"), 0, 0, owner);
        dialog->setObjectName(QStringLiteral("LoadingDialog"));
        dialog->setWindowTitle(QStringLiteral("Felder laden"));
        // Wide enough for its title and a long file name.
        dialog->setMinimumWidth(360);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        // The button, the close box and Escape alike.
        const auto cancel = [job] {
            job->cancelled = true;
        };
        QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop, cancel);
        QObject::connect(dialog.get(), &QDialog::rejected, &loop, cancel);
        QObject::connect(&poll, &QTimer::timeout, dialog.get(), [&dialog, job] {
            const std::size_t total = job->totalBytes;
            if (total == 0)
                return;
            // In thousandths, so that no size overflows the dialog's int.
            dialog->setMaximum(1000);
            dialog->setValue(static_cast<int>(job->doneBytes * 1000 / total));
        });
        poll.start(50);
        dialog->show();
        end = loop.exec();
    }
    // The program is ending (its window was closed): the reader gives up within 100 ms.
    if (end == ProgramQuits && !job->done)
        job->cancelled = true;
    reader.join();
    poll.stop();
    dialog.reset();

    if (auto* data = std::get_if<core::ArrayData>(&job->result);
        data && !job->cancelled && end != ProgramQuits)
        return std::move(*data);
    // Refused or cancelled: what was read goes, before a message waits for the user.
    const core::ReadProblem problem = std::get_if<core::ReadProblem>(&job->result)
                                          ? std::get<core::ReadProblem>(job->result)
                                          : core::ReadProblem{0, 0, {}, true};
    const bool outOfMemory = job->outOfMemory;
    const bool cancelled = job->cancelled || problem.cancelled || end == ProgramQuits;
    job.reset();
    returnFreedMemory();
    if (cancelled)
        return std::nullopt;
    if (outOfMemory)
        platform::showErrorBox(owner,
                               source.subject + QStringLiteral(" lässt sich nicht lesen: "
                                                               "nicht genug Arbeitsspeicher"));
    else
        platform::showErrorBox(
            owner, QString::fromStdString(core::describeProblem(
                       source.subject.toStdString(), source.place.toStdString(), problem)));
    return std::nullopt;
}

void runBesideTheWindow(const std::function<void()>& work)
{
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // The loop also ends when the program quits; the work then finishes all the same.
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
}

} // namespace array_reading
