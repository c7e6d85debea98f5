#include "app/files/array_loading.h"

#include "app/files/save_file.h"
#include "platform/error_box.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>
#include <variant>

namespace array_loading {

namespace {

// What the reading thread shares with the window's thread.
struct Job
{
    std::string path;
    std::string text;
    core::ArrayLimits limits;
    // Set by the window's thread: stop reading.
    std::atomic<bool> cancelled{false};
    // Set by the reader as it goes: bytes done of how many (0: unknown, as for a pipe).
    std::atomic<std::size_t> doneBytes{0};
    std::atomic<std::size_t> totalBytes{0};
    std::atomic<bool> done{false};
    // Written by the reader before done, read by the window's thread after it.
    std::variant<core::ArrayData, core::ReadProblem> result;
};

void readJob(Job& job)
{
    const core::ReadProgress progress = [&job](std::size_t done, std::size_t total) {
        job.doneBytes = done;
        job.totalBytes = total;
        return !job.cancelled;
    };
    job.result = job.path.empty() ? core::parseArrays(job.text, job.limits, progress)
                                  : core::readArrayFile(job.path, job.limits, progress);
    job.done = true;
}

// How the loop that waits for the reader ends; 0 is the program's own quit.
enum LoopEnd { ProgramQuits = 0, DialogDue = 1, ReaderDone = 2 };

} // namespace

std::optional<core::ArrayData> read(QWidget* parent, const Source& source,
                                    const core::ArrayLimits& limits, int dialogDelayMs)
{
    auto job = std::make_shared<Job>();
    job->path =
        source.path.isEmpty() ? std::string() : QFile::encodeName(source.path).toStdString();
    job->text = source.text;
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

    if (job->cancelled || end == ProgramQuits)
        return std::nullopt;
    if (const auto* problem = std::get_if<core::ReadProblem>(&job->result)) {
        if (!problem->cancelled)
            platform::showErrorBox(
                owner, QString::fromStdString(core::describeProblem(
                           source.subject.toStdString(), source.place.toStdString(), *problem)));
        return std::nullopt;
    }
    return std::get<core::ArrayData>(std::move(job->result));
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

save_file::Choice askForFileToOpen(QWidget* parent, const QString& title,
                                   const QString& /*suggestedName*/, const QStringList& filters)
{
    QFileDialog dialog(parent, title, save_file::lastFolder());
    dialog.setNameFilters(filters);
    // The desktop's own dialog would speak the desktop's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    save_file::lastFolder() = QFileInfo(path).absolutePath();
    return {path, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

} // namespace array_loading
