#include "platform/fonts.h"

#include <QApplication>
#include <QStyleFactory>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The look the program runs with, so that the style's hit areas match.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    platform::registerFontSubstitutes();
    return RUN_ALL_TESTS();
}
