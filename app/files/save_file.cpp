#include "app/files/save_file.h"

#include "core/files/output_file.h"
#include "core/text/printable_text.h"
#include "platform/error_box.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

namespace save_file {

QString& lastFolder()
{
    static QString folder = [] {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }();
    return folder;
}

namespace {

// What the worker that writes a file shares with the window's thread.
struct Job
{
    std::string target;
    std::string content;
    // Set by the window's thread: give up waiting for a reader.
    std::atomic<bool> cancelled{false};
    // Set by the worker: the other end keeps it waiting.
    std::atomic<bool> waiting{false};
    std::atomic<bool> done{false};
    // Written by the worker before done, read by the window's thread after it.
    std::optional<std::string> error;
    std::string notice;
};

void writeJob(Job& job)
{
    auto opened = core::OutputFile::open(job.target, [&job] {
        job.waiting = true;
        return !job.cancelled;
    });
    if (auto* file = std::get_if<core::OutputFile>(&opened)) {
        job.error = file->write(job.content);
        job.notice = file->notice();
    } else {
        job.error = std::get<std::string>(std::move(opened));
    }
    job.done = true;
}

} // namespace

QString suffixOf(const QString& filter)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

Choice askWithFileDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                         const QStringList& filters)
{
    QFileDialog dialog(parent, title, QDir(lastFolder()).filePath(suggestedName));
    // The desktop's own dialog would speak the desktop's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    const auto useFilter = [&dialog, &filters](const QString& filter) {
        const QString suffix = suffixOf(filter);
        dialog.setDefaultSuffix(suffix);
        // The name typed so far takes the new filter's suffix in place of another filter's.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr || suffix.isEmpty())
            return;
        const QString text = name->text();
        for (const QString& other : filters) {
            const QString old = QLatin1Char('.') + suffixOf(other);
            if (old.size() > 1 && text.endsWith(old, Qt::CaseInsensitive)) {
                name->setText(text.chopped(old.size()) + QLatin1Char('.') + suffix);
                return;
            }
        }
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, useFilter);
    if (!filters.isEmpty()) {
        dialog.selectNameFilter(filters.constFirst());
        dialog.setDefaultSuffix(suffixOf(filters.constFirst()));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(path).absolutePath();
    return {path, std::max<int>(0, int(filters.indexOf(dialog.selectedNameFilter())))};
}

int formatOf(const Choice& choice, const QStringList& filters)
{
    const QString suffix = QFileInfo(choice.path).suffix();
    for (int k = 0; k < filters.size(); ++k)
        if (!suffix.isEmpty() && suffix.compare(suffixOf(filters[k]), Qt::CaseInsensitive) == 0)
            return k;
    return choice.filter;
}

bool write(QWidget* parent, const QString& path, std::string_view content)
{
    // Opening and writing may wait as long as a pipe's reader keeps away, so they run on a
    // thread of their own, and the window goes on painting and can be closed meanwhile.
    auto job = std::make_shared<Job>();
    job->target = QFile::encodeName(path).toStdString();
    job->content.assign(content);
    QEventLoop loop;
    std::thread worker([job, &loop] {
        writeJob(*job);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    const QPointer<QWidget> owner(parent);
    std::unique_ptr<QProgressDialog> waitingDialog;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!job->waiting || waitingDialog || job->done)
            return;
        waitingDialog = std::make_unique<QProgressDialog>(
            QStringLiteral("Warte, bis jemand aus „%1“ liest …")
                .arg(QString::fromStdString(core::printableText(job->target))),
            QStringLiteral("Abbrechen"), 0, 0, owner);
        waitingDialog->setWindowTitle(QStringLiteral("Speichern"));
        waitingDialog->setWindowModality(Qt::WindowModal);
        waitingDialog->setMinimumDuration(0);
        // The button, the close box and Escape alike.
        const auto cancel = [job] {
            job->cancelled = true;
        };
        QObject::connect(waitingDialog.get(), &QProgressDialog::canceled, &loop, cancel);
        QObject::connect(waitingDialog.get(), &QDialog::rejected, &loop, cancel);
        waitingDialog->show();
    });
    poll.start(100);
    if (!job->done)
        loop.exec();
    // The loop also ends when the program quits (the window was closed): a worker still
    // waiting for a reader gives up within 100 ms.
    if (!job->done)
        job->cancelled = true;
    worker.join();
    poll.stop();
    waitingDialog.reset();

    if (!job->error) {
        if (!job->notice.empty() && owner)
            QMessageBox::information(owner, QStringLiteral("Gespeichert"),
                                     QString::fromStdString(job->notice) + QLatin1Char('.'));
        return true;
    }
    if (job->cancelled)
        return false;
    platform::showErrorBox(owner, QStringLiteral("Die Datei wurde nicht gespeichert: ") +
                                      QString::fromStdString(*job->error));
    return false;
}

} // namespace save_file
