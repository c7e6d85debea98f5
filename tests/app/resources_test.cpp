// Resources: the store takes memory only where a fill writes, and many working cycles keep the
// resident memory where the first ones left it. Built only without the sanitizers, whose
// shadow memory and quarantine would be measured instead.
#include "cycle_fixture.h"
#include "platform/tab_control.h"

#include <QCoreApplication>
#include <QTest>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

long long residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    long long resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

constexpr long long MiB = 1024 * 1024;

// Right after start the window holds little more than a bare Qt window of its size: the
// store's two tables (80 MB) come from zeroed pages of the system and take memory only once a
// fill writes them, which a full fill of 1000 arrays of 10000 elements does.
TEST(ResidentMemoryTest, TheTablesTakeMemoryOnlyOnceAFillWritesThem)
{
    QWidget qtAlone;
    qtAlone.resize(1369, 708);
    qtAlone.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&qtAlone));
    const long long bare = residentBytes();

    const auto store = std::make_unique<core::ArrayStore>();
    core::Random random;
    platform::DateTimeTexts texts;
    TForm1 form({*store, random, texts, std::uint64_t{1}});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const long long started = residentBytes();

    form.TrackBarDurchlauf->setPosition(1000);
    form.RadioGroupCount->setItemIndex(5);
    form.BitBtnFill->click();
    const long long filled = residentBytes();

    std::printf("resident: bare Qt window %lld MiB, window at start %+lld MiB, after a full "
                "fill %+lld MiB\n",
                bare / MiB, (started - bare) / MiB, (filled - started) / MiB);
    EXPECT_LT(started - bare, 20 * MiB);
    EXPECT_GT(filled - started, 64 * MiB);
}

class ResourcesTest : public testing_support::CycleFixture
{
};

TEST_F(ResourcesTest, FillSortRetryCyclesLeaveTheResidentMemoryAlone)
{
    constexpr int Tabs = 9;
    constexpr int Cycles = 50;
    constexpr long long Tolerance = 5 * MiB;
    form->show();
    setRuns(100);
    ASSERT_GT(residentBytes(), 0);

    long long baseline = 0;
    qsizetype objects = 0;
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        const int tab = cycle % Tabs;
        const bool quadratic = tab == 0 || tab == 1 || tab == 2 || tab == 8;
        form->TabControlAlgorithm->setTabIndex(tab);
        // 100 runs of 1000 elements, 100 for the quadratic tabs, so a cycle takes milliseconds.
        form->RadioGroupCount->setItemIndex(quadratic ? 1 : 4);
        form->RadioGroupPresort->setItemIndex(cycle % 4);
        form->BitBtnFill->click();
        form->ButtonSort->click();
        for (int shown : {100, 37, 1})
            form->ScrollBarArrayNumber->setPosition(shown);
        ASSERT_EQ(form->ListBoxSorted->count(), store->ElementCount) << "cycle " << cycle;
        form->BitBtnRetry->click();
        QCoreApplication::processEvents();
        // Each algorithm's first run may touch pages of the sort's reserved workspace for the
        // first time; from then on nothing should grow.
        if (cycle == Tabs - 1) {
            baseline = residentBytes();
            objects = form->findChildren<QObject*>().size();
        }
    }
    const long long growth = residentBytes() - baseline;
    EXPECT_LT(growth, Tolerance) << "resident memory grew by " << growth / 1024 << " KiB over "
                                 << Cycles - Tabs << " cycles";
    // Small objects left behind by a cycle (timers, boxes, models) hardly show in memory.
    EXPECT_EQ(form->findChildren<QObject*>().size(), objects);
}

} // namespace
