#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

// The program file's name up to its first full stop ("sortierstatistik").
QString applicationTitle();

// Shows message + "." with the application title, an error icon and an OK button.
void showErrorBox(QWidget* parent, const QString& message);

// Tests replace the modal box with a recorder; an empty function restores the box.
using ErrorPresenter = std::function<void(const QString& title, const QString& text)>;
void setErrorPresenter(ErrorPresenter presenter);

// Shows message + "." under title, with an information icon and an OK button: what a command
// did that the user would not see otherwise.
void showNotice(QWidget* parent, const QString& title, const QString& message);

// As setErrorPresenter, for the notices.
void setNoticePresenter(ErrorPresenter presenter);

} // namespace platform
