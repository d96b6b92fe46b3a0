/*
 * Checks options::planOptionSave, which splits the window's rows into indexes to delete and rows
 * to write again, without a database. It then checks options::writeOptionSave and
 * options::readKitchenOptions against empty test tables. A plan is written whole or not at all,
 * and what it writes is read back by the same lookup the board uses.
 */
#include "options/OptionSave.h"
#include "db/Transaction.h"
#include "options/OptionReader.h"

#include "TestDatabase.h"

#include <gtest/gtest.h>

// Planning and writing a save of the options window, and the one lookup of a stored option.
namespace {

using namespace Qt::Literals::StringLiterals;
using options::TKitchenOp;

// Builds one window row from a literal index; the value fields default to 0 and empty.
TKitchenOp row(const char* idx, bool checked, bool changed, qint32 intValue = 0,
               const QString& strValue = {}) {
    TKitchenOp op;
    op.Idx = QString::fromLatin1(idx);
    op.Checked = checked;
    op.Changed = changed;
    op.IntValue = intValue;
    op.StrValue = strValue;
    return op;
}

TEST(OptionSavePlan, OnlyTouchedRowsAreDeletedAndOnlyTickedOnesWrittenAgain) {
    const std::array rows{
        row("100", true, false),
        row("101", false, true),
        row("102", true, true, 1, u"x"_s),
        row("103", false, false),
        row("104", true, true, 3, u"57600"_s),
    };
    const options::OptionSavePlan plan = options::planOptionSave(rows);
    // Every changed row is deleted, ticked or not. Only changed and ticked rows are written again,
    // with their values. Row 100 is ticked but untouched, so it is in neither list.
    EXPECT_EQ(plan.deleted, (QStringList{u"101"_s, u"102"_s, u"104"_s}));
    ASSERT_EQ(plan.written.size(), 2);
    EXPECT_EQ(plan.written[0].Idx, u"102"_s);
    EXPECT_EQ(plan.written[1].Idx, u"104"_s);
    EXPECT_EQ(plan.written[1].IntValue, 3);
    EXPECT_EQ(plan.written[1].StrValue, u"57600"_s);

    const std::array untouched{row("100", true, false), row("104", false, false)};
    // With no changed row the plan is empty, which lets the window save without sending any
    // statement.
    EXPECT_TRUE(options::planOptionSave(untouched).isEmpty());
}

class OptionStoreTest : public ::testing::Test {
protected:
    // Each test starts on empty tables, so any option row it reads is one it wrote itself.
    void SetUp() override { testdb::connectEmpty(pos); }
    db::Connection pos;
};

TEST_F(OptionStoreTest, APlanIsWrittenWholeAndReadBackByTheOneLookup) {
    // A stored 101 row for K1 that the plan is expected to delete.
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name, op_value_int) "
                          "values ('101', 'K1', 0)"_s);
    const std::array rows{row("101", false, true), row("104", true, true, 2, u"19200"_s)};
    // No error value means the whole plan was written.
    EXPECT_EQ(options::writeOptionSave(pos, u"K1"_s, options::planOptionSave(rows)), std::nullopt);

    const options::KitchenOptionsRead read = options::readKitchenOptions(pos, u"K1"_s);
    ASSERT_EQ(read.error, std::nullopt);
    // Indexes 101 and 104 are the wait-number and print-on-finish options.
    EXPECT_FALSE(read.options.enabled(options::UseWaitNo));
    EXPECT_TRUE(read.options.enabled(options::PrintOnFinish));
    EXPECT_EQ(read.options[options::PrintOnFinish].IntValue, 2);
    EXPECT_EQ(read.options[options::PrintOnFinish].StrValue, u"19200"_s);
}

TEST_F(OptionStoreTest, AFailingPlanWritesNothing) {
    db::executeWrite(pos, u"insert into ss_option_kitchen (op_idx, op_kpc_name, op_value_int) "
                          "values ('101', 'K1', 0)"_s);
    // The second insert is too long for its column: the delete before it is rolled back.
    const std::array rows{row("101", false, true), row("104", true, true, 2, QString(300, u'9'))};
    const std::optional<QString> error =
        options::writeOptionSave(pos, u"K1"_s, options::planOptionSave(rows));
    ASSERT_TRUE(error.has_value());
    // The 101 row is still there, so the delete was undone with the failed insert.
    EXPECT_TRUE(options::readKitchenOptions(pos, u"K1"_s).options.enabled(options::UseWaitNo));
}

} // namespace
