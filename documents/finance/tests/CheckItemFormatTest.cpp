// The check-item format of an account: reading, writing, the description
// and the duplicate-slot rule.

#include "documents/finance/CheckItemFormat.h"

#include <gtest/gtest.h>

using namespace finance;

namespace {

// The number after "=" in a slot item is looked up here for the description: DR1:Y=3 reads as 项目.
const QHash<int, QString> kTypes{{3, QStringLiteral("项目")}, {12, QStringLiteral("合同")}};

TEST(CheckItemFormat, RoundTrips)
{
    struct Case {
        const char* stored;
        const char* format;
        const char* description;
    };
    // Y items come first in the description, N items after 可选：; the line break between the two
    // parts is written only when both exist.
    const std::vector<Case> cases{
        {"[C:Y]", "C:Y", "客户核算"},
        {"[C:Y;DR1:Y=3;D:N]", "C:Y;DR1:Y=3;D:N", "客户核算;项目  \r\n可选：部门核算"},
        {"[D:N]", "D:N", "可选：部门核算"},
        // The last item's type is read up to the dropped closing bracket.
        {"[S:Y;DR3:Y=12]", "S:Y;DR3:Y=12", "供应商核算;合同"},
        {"[W:N;SO:N;DR2:N=12]", "W:N;SO:N;DR2:N=12", "可选：仓库核算;销售部门核算;合同"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const FormatText text = ReadFormat(LoadFormat(QString::fromUtf8(c.stored)), kTypes);
        EXPECT_EQ(text.format, QString::fromUtf8(c.format));
        EXPECT_EQ(text.description, QString::fromUtf8(c.description));
        EXPECT_EQ(StoredFormat(text.format), QString::fromUtf8(c.stored));
    }
    // QString compares null and empty as equal, so the "" case above can't tell that the result is
    // null; this does.
    EXPECT_TRUE(StoredFormat(QString()).isNull());
}

TEST(CheckItemFormat, WritesItemsInTheFixedOrder)
{
    CheckItemSelection s;
    s.required[std::size_t(StandardItem::Item)] = true;
    s.required[std::size_t(StandardItem::Customer)] = true;
    s.required[std::size_t(StandardItem::SalesOrg)] = true;
    s.optional[std::size_t(StandardItem::SalesOffice)] = true;
    s.optional[std::size_t(StandardItem::Dept)] = true;
    // slotType counts from 0 and the DR names from 1: index 4 is DR5. Filled backwards, the slots
    // still come out by number, after the required standard items and before the optional ones.
    s.slotType[4] = 12;
    s.slotType[0] = 3;
    EXPECT_EQ(ReadFormat(s, kTypes).format, QStringLiteral("C:Y;OG:Y;P:Y;DR1:Y=3;DR5:Y=12;D:N;SO:N"));
}

TEST(CheckItemFormat, LoadedFlagsAndSlots)
{
    const QString stored = QStringLiteral("[PO:Y;DR2:Y=12;E:N;DR6:N=3]");
    const CheckItemSelection s = LoadFormat(stored);
    EXPECT_TRUE(s.required[std::size_t(StandardItem::PurchaseOrg)]);
    EXPECT_FALSE(s.required[std::size_t(StandardItem::Item)]);   // "P" alone is not "PO"
    EXPECT_TRUE(s.optional[std::size_t(StandardItem::Employee)]);
    EXPECT_EQ(s.slotType[1], 12);
    EXPECT_EQ(s.slotType[5], 3);
    EXPECT_TRUE(s.slotOptional[5]);
    EXPECT_FALSE(s.slotType[0].has_value());
    // The slot number counts from 1 here, so 2 is DR2, held in slotType[1].
    EXPECT_TRUE(FormatNamesSlot(stored, 2));
    EXPECT_FALSE(FormatNamesSlot(stored, 1));
    EXPECT_TRUE(FormatHasRequiredItem(stored));
    EXPECT_FALSE(FormatHasRequiredItem(QStringLiteral("[D:N]")));
}

TEST(CheckItemFormat, DuplicateTypesAmongTheFirstFourSlots)
{
    CheckItemSelection s;
    s.slotType[0] = 3;
    s.slotType[2] = 3;
    const auto clash = DuplicateSlot(s);
    ASSERT_TRUE(clash);
    // The later slot of the pair is reported, counted from 1: index 2 gives 3.
    EXPECT_EQ(clash->slot, 3);
    EXPECT_EQ(clash->message, QStringLiteral("核算项1不能与核算项3相同！"));

    CheckItemSelection later;
    later.slotType[1] = 12;
    later.slotType[3] = 12;
    later.slotType[2] = 12;
    // Slots 2, 3 and 4 share type 12; only the first pair, 2 and 3, is named.
    EXPECT_EQ(DuplicateSlot(later)->message, QStringLiteral("核算项2不能与核算项3相同！"));

    CheckItemSelection fiveAndSix;
    fiveAndSix.slotType[4] = 3;
    fiveAndSix.slotType[5] = 3;
    fiveAndSix.slotType[0] = 12;
    // Slots 5 and 6 share type 3 and still pass: the rule ends with slot 4.
    EXPECT_FALSE(DuplicateSlot(fiveAndSix));
}

} // namespace
