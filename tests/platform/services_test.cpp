// Fonts and the error box.
#include "platform/error_box.h"
#include "platform/fonts.h"

#include <QFontInfo>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each case pairs a face name that layout code asks for with the family the font system should
// resolve it to once the substitutes are registered.
struct FaceCase
{
    const char* face;
    const char* family;
};

class FontSubstituteTest : public testing::TestWithParam<FaceCase>
{
};

TEST_P(FontSubstituteTest, LayoutFacesMapToTheLiberationFaces)
{
    // main() registers the substitutes, as the program does at start.
    const QFont font = platform::layoutFont(GetParam().face, 11);
    // QFontInfo reports the family actually matched rather than the one requested, so this fails
    // if the substitute registered in main() did not take effect.
    EXPECT_EQ(QFontInfo(font).family(), GetParam().family);
    EXPECT_EQ(font.pixelSize(), 11);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontSubstituteTest,
                         testing::Values(FaceCase{"MS Sans Serif", "Liberation Sans"},
                                         FaceCase{"Times New Roman", "Liberation Serif"},
                                         FaceCase{"Courier New", "Liberation Mono"}));

TEST(LayoutFont, CarriesWeightAndSlant)
{
    // Both the requested flags and the resolved QFontInfo are checked, so the substitute family
    // must really supply a bold italic face and not just record the request.
    const QFont font = platform::layoutFont("Times New Roman", 20, true, true);
    EXPECT_EQ(font.pixelSize(), 20);
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_TRUE(QFontInfo(font).bold());
    EXPECT_TRUE(QFontInfo(font).italic());
}

TEST(ErrorBox, TitleIsTheProgramFileUpToItsFirstFullStop)
{
    // The expected title is the test program's own name, platform_tests.
    EXPECT_EQ(platform::applicationTitle(), "platform_tests");
}

TEST(ErrorBox, PresenterGetsTitleAndMessageWithAFullStop)
{
    QStringList shown;
    platform::setErrorPresenter(
        [&](const QString& title, const QString& text) { shown << title << text; });
    platform::showErrorBox(nullptr, "'12:3x' ist kein gültiger Integerwert");
    // Resetting to an empty presenter keeps later tests from calling this lambda, which holds a
    // reference to the local list.
    platform::setErrorPresenter({});
    // The title comes first, then the message with a full stop added at its end.
    EXPECT_EQ(shown, QStringList({"platform_tests", "'12:3x' ist kein gültiger Integerwert."}));
}

} // namespace
