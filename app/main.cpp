#include "app/german_qt.h"
#include "app/window/morvelkanti.h"
#include "core/arrays/array_store.h"
#include "core/arrays/random.h"
#include "platform/date_time_texts.h"
#include "platform/fonts.h"

#include <QApplication>
#include <memory>

int main(int argc, char* argv[])
{
    // The classic look the layout was drawn for.
    QApplication::setStyle(QStringLiteral("Windows"));
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(SORTIERSTATISTIK_APP_ID));
    platform::registerFontSubstitutes();
    installGermanQtTranslations(application);

    // The store's two tables take 80 MB: it lives on the heap, for the whole run.
    auto store = std::make_unique<core::ArrayStore>();
    core::Random random;
    platform::DateTimeTexts texts;

    TForm1 window({*store, random, texts, std::nullopt});
    window.show();
    return QApplication::exec();
}
