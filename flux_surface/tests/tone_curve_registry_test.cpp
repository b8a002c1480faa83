// Ownership of tone-curve tables: which values resolve to a table, and that every table is freed
// exactly once, when the last of its producer and its holders lets go. Lifetimes are watched
// through weak pointers; double frees and leaks are left to the sanitizer build.
#include "tone_curve_hold.h"
#include "tone_curve_registry.h"
#include <qel/tone_curve_producer_api.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <numeric>
#include <vector>

namespace {

using qel::ToneCurveHold;
using qel::ToneCurveRegistry;
using qel::ToneCurveTable;

std::vector<float> rampValues(float start) {
    std::vector<float> values(ToneCurveTable::kValueCount);
    std::iota(values.begin(), values.end(), start);
    return values;
}

class ToneCurveRegistryTest : public ::testing::Test {
protected:
    int registerRamp(float start = 0.0f) {
        return registry.registerTable(rampValues(start).data());
    }
    std::weak_ptr<const ToneCurveTable> watch(int handle) const { return registry.acquire(handle); }
    ToneCurveHold hold(int handle) const { return ToneCurveHold(handle, registry); }

    ToneCurveRegistry registry;
};

TEST_F(ToneCurveRegistryTest, IssuesDistinctPositiveHandlesAndCopiesTheValues) {
    std::vector<float> values = rampValues(10.0f);
    const int first = registry.registerTable(values.data());
    const int second = registry.registerTable(values.data());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    values[3 * 7 + 1] = -1.0f; // the producer's buffer is not the table
    EXPECT_EQ(hold(first).table()->value(7, 1), 10.0f + 3 * 7 + 1);
    EXPECT_EQ(registry.registerTable(nullptr), 0);
}

TEST_F(ToneCurveRegistryTest, ValuesNotIssuedOrRetiredResolveToNothing) {
    const int live = registerRamp();
    const int retired = registerRamp();
    ASSERT_TRUE(registry.release(retired));
    for (const int value : {0, -1, retired, live + 100, INT_MAX, INT_MIN}) {
        EXPECT_EQ(registry.acquire(value), nullptr) << value;
        const ToneCurveHold read = hold(value);
        EXPECT_EQ(read.handle(), value) << "the value read is kept, whatever it is";
        EXPECT_EQ(read.table(), nullptr) << value;
    }
    EXPECT_NE(hold(live).table(), nullptr);
}

TEST_F(ToneCurveRegistryTest, ReleaseRetiresOnceAndHandlesAreNotReused) {
    const int handle = registerRamp();
    EXPECT_TRUE(registry.release(handle));
    EXPECT_FALSE(registry.release(handle));
    EXPECT_FALSE(registry.release(0));
    EXPECT_FALSE(registry.release(12345));
    EXPECT_NE(registerRamp(), handle);
}

TEST_F(ToneCurveRegistryTest, ProducerReleasingFirstLeavesTheHolderItsTable) {
    const int handle = registerRamp(5.0f);
    const auto table = watch(handle);
    {
        const ToneCurveHold node = hold(handle);
        ASSERT_TRUE(registry.release(handle));
        ASSERT_FALSE(table.expired());
        EXPECT_EQ(node.table()->value(1, 0), 8.0f); // still readable
        EXPECT_EQ(hold(handle).table(), nullptr) << "no new read of a retired handle";
    }
    EXPECT_TRUE(table.expired());
}

TEST_F(ToneCurveRegistryTest, NodeLettingGoFirstLeavesTheProducerItsTable) {
    const int handle = registerRamp();
    const auto table = watch(handle);
    { const ToneCurveHold node = hold(handle); }
    EXPECT_FALSE(table.expired());
    EXPECT_NE(hold(handle).table(), nullptr);
    ASSERT_TRUE(registry.release(handle));
    EXPECT_TRUE(table.expired());
}

TEST_F(ToneCurveRegistryTest, TwoHoldersFreeTheTableOnceAfterTheLastLetsGo) {
    const int handle = registerRamp();
    const auto table = watch(handle);
    auto first = std::make_unique<ToneCurveHold>(hold(handle));
    auto copied = std::make_unique<ToneCurveHold>(*first); // e.g. a duplicated node
    ASSERT_TRUE(registry.release(handle));
    first.reset();
    EXPECT_FALSE(table.expired());
    EXPECT_EQ(copied->handle(), handle);
    copied.reset();
    EXPECT_TRUE(table.expired());
}

TEST_F(ToneCurveRegistryTest, ReplacingAHoldLetsGoOfTheOldTableOnly) {
    const int oldHandle = registerRamp(1.0f);
    const int newHandle = registerRamp(2.0f);
    const auto oldTable = watch(oldHandle);
    const auto newTable = watch(newHandle);

    ToneCurveHold node = hold(oldHandle);
    node = hold(oldHandle); // the same handle read again
    ASSERT_TRUE(registry.release(oldHandle));
    EXPECT_FALSE(oldTable.expired());
    node = hold(newHandle);
    EXPECT_TRUE(oldTable.expired());
    EXPECT_EQ(node.table()->value(0, 0), 2.0f);

    ASSERT_TRUE(registry.release(newHandle));
    EXPECT_FALSE(newTable.expired());
    node = hold(0); // the attribute reset to 0: table let go, 0 kept
    EXPECT_TRUE(newTable.expired());
    EXPECT_EQ(node.handle(), 0);
    EXPECT_EQ(node.table(), nullptr);
}

TEST_F(ToneCurveRegistryTest, TablesStillRegisteredAreFreedWithTheRegistry) {
    std::weak_ptr<const ToneCurveTable> table;
    {
        ToneCurveRegistry scoped;
        table = scoped.acquire(scoped.registerTable(rampValues(0.0f).data()));
        EXPECT_FALSE(table.expired());
    }
    EXPECT_TRUE(table.expired());
}

// The exported functions work on the plug-in's own registry, which ToneCurveHold reads by
// default: this is the path from a producer library to a node.
TEST(ToneCurveProducerApi, RegisterAndReleaseThroughTheExportedFunctions) {
    const std::vector<float> values = rampValues(3.0f);
    EXPECT_EQ(QEL_toneCurveRegister(nullptr, ToneCurveTable::kValueCount), 0);
    EXPECT_EQ(QEL_toneCurveRegister(values.data(), ToneCurveTable::kValueCount - 1), 0);
    EXPECT_EQ(QEL_toneCurveRegister(values.data(), ToneCurveTable::kValueCount + 1), 0);
    EXPECT_EQ(QEL_toneCurveRegister(values.data(), 0), 0);

    const int handle = QEL_toneCurveRegister(values.data(), ToneCurveTable::kValueCount);
    ASSERT_GT(handle, 0);
    const ToneCurveHold node(handle);
    ASSERT_NE(node.table(), nullptr);
    EXPECT_EQ(node.table()->value(255, 2), 3.0f + 767);

    EXPECT_EQ(QEL_toneCurveRelease(handle), 1);
    EXPECT_EQ(QEL_toneCurveRelease(handle), 0);
    EXPECT_EQ(QEL_toneCurveRelease(0), 0);
    EXPECT_EQ(ToneCurveHold(handle).table(), nullptr);
    EXPECT_EQ(node.table()->value(255, 2), 3.0f + 767);
}

} // namespace
