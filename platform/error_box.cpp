/*
 * Shows error and notice texts, each with a full stop appended, in a modal message box, or hands
 * title and text to a presenter function when one is set. Errors and notices each keep their own
 * presenter in a function-local static.
 */
#include "platform/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace platform {

namespace {

ErrorPresenter& presenter()
{
    static ErrorPresenter instance;
    return instance;
}

ErrorPresenter& noticePresenter()
{
    static ErrorPresenter instance;
    return instance;
}

} // namespace

QString applicationTitle()
{
    const QString fileName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Drops everything from the first full stop, so "a.b.exe" gives "a"; a name that starts with a
    // full stop leaves nothing, and the application name stands in.
    const QString title = fileName.section(QLatin1Char('.'), 0, 0);
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void showErrorBox(QWidget* parent, const QString& message)
{
    const QString text = message + QLatin1Char('.');
    if (presenter()) {
        presenter()(applicationTitle(), text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, applicationTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

void setErrorPresenter(ErrorPresenter newPresenter)
{
    presenter() = std::move(newPresenter);
}

void showNotice(QWidget* parent, const QString& title, const QString& message)
{
    const QString text = message + QLatin1Char('.');
    if (noticePresenter()) {
        noticePresenter()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setNoticePresenter(ErrorPresenter newPresenter)
{
    noticePresenter() = std::move(newPresenter);
}

} // namespace platform
