// Build-time helper: turns the window icon into the PNG that is installed for the desktop.
#include <QImage>

int main(int argc, char* argv[])
{
    if (argc != 3)
        return 2;
    QImage icon(QString::fromLocal8Bit(argv[1]));
    return !icon.isNull() && icon.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
