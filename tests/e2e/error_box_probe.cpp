// Shows the program's error box on the display, so that a test can read its title as the
// window system has it. Run as a copy named like the program: the title is the program file's
// name up to its first full stop.
#include "platform/error_box.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication application(argc, argv);
    platform::showErrorBox(nullptr, QStringLiteral("'7A' ist kein gültiger Integerwert"));
    return 0;
}
