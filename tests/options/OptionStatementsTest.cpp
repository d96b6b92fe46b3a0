/*
 * Pins the exact SQL text that options::statements builds to read, delete and insert a station's
 * option rows, and how rateIndexFor maps a stored rate to an item of the printer window's rate
 * list. The 33-character station name with an apostrophe shows that the name is cut to 30
 * characters and that its quote is doubled.
 */
#include "options/OptionStatements.h"
#include "options/U_PrintSetting.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

// The option statements for a station whose name has a quote and runs past the 30 characters
// that the table keeps.
namespace {

using namespace Qt::Literals::StringLiterals;
namespace statements = options::statements;

const QString longName = u"KITCHEN'S PASS - LEFT SIDE, NO. 2"_s;
// The name is cut before it is quoted, so the doubled quote does not count toward the 30
// characters.
const QString stored = u"'KITCHEN''S PASS - LEFT SIDE, NO'"_s; // the first 30 characters

TEST(OptionStatements, NameTheStationByItsFirstThirtyCharacters) {
    EXPECT_EQ(statements::readOptions(longName),
              u" Select Op_Idx, Op_Kpc_Name, Op_Value_Int, Op_Value_Str  From SS_Option_Kitchen  "
              "Where Op_Kpc_Name = "_s +
                  stored + u"  Order By Op_Idx "_s);
    // The indexes are joined without quotes or spaces between them, giving "( 100,104 )".
    EXPECT_EQ(statements::deleteOptions(longName, {u"100"_s, u"104"_s}),
              u" Delete From SS_Option_Kitchen  Where Op_Kpc_Name = "_s + stored +
                  u"  And Op_Idx in ( 100,104 ) "_s);
    // The stamp is the server's current time cut to 19 characters, with employee "0000" and send
    // flag "N".
    EXPECT_EQ(statements::insertOption(u"104", longName, 3, u"19200"),
              u" Insert Into SS_Option_Kitchen  (Op_Idx, Op_Kpc_Name, Op_Value_Int,   "
              "Op_Value_Str, Op_Upd_Dt, Op_Upd_EmpNo,   Send_Yn)  Values(  '104', "_s +
                  stored +
                  u", 3, '19200', substring(cast(current_timestamp as varchar(32)) from 1 for "
                  "19), '0000', 'N'  )"_s);
}

// An empty or non-numeric rate falls to item 0. A number that is not in the list, such as 4800,
// gives no item.
TEST(PrinterRates, TheStoredRatePreselectsItsItem) {
    const struct {
        QString stored;
        std::optional<int> index;
    } cases[] = {
        {QString(), 0},   {u"9600"_s, 0}, {u"38400"_s, 2},
        {u"115200"_s, 4}, {u"fast"_s, 0}, {u"4800"_s, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rateIndexFor(c.stored), c.index) << c.stored.toStdString();
}

} // namespace
