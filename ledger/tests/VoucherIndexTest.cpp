// The voucher index rule (ledger/rules/VoucherIndex.h) on a set with gaps
// and an empty period, asked of the server as the clients ask it (its
// GetFieldMaxValue with the scope's condition), on both backends.

#include "ledger/rules/VoucherIndex.h"
#include "platform/core/Variant.h"
#include "platform/remote/ServerConnection.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::Variant;
using tallytest::Backend;

class VoucherIndexRule : public tallytest::AdminSetTest {
protected:
    void AddVoucher(int docEntry, int periodID, int docIndex)
    {
        Set().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocIndex, DocStatus, "
                                     "DueTag, ApproveTag, AutoTag, Maker) VALUES (?, 1, '记', ?, ?, ?, 'CG', 0, 0, 'N', '张三')"),
                      {Variant(docEntry), Variant(QString::number(docEntry)), Variant(periodID), Variant(docIndex)});
    }

    // What a client takes: the largest of the scope's condition, asked of
    // the server as the clients ask it.
    int ClientNext(const VoucherIndex::Scope& scope)
    {
        return VoucherIndex::Next(session->Call(QStringLiteral("GetFieldMaxValue"),
                                                {Variant(QStringLiteral("T0210100")), Variant(QStringLiteral("DocIndex")),
                                                 Variant(scope.Where())}));
    }
};

TEST_P(VoucherIndexRule, LargestPlusOneInItsScope)
{
    Set().Execute(QStringLiteral("DELETE FROM T0210100"));
    // Period 1 holds 1, 2 and 5 (3 and 4 deleted), period 2 holds 3,
    // period 3 none.
    AddVoucher(1, 1, 1);
    AddVoucher(2, 1, 2);
    AddVoucher(3, 1, 5);
    AddVoucher(4, 2, 3);
    const struct {
        bool perPeriod;
        int periodID;
        int next;
    } cases[] = {
        {false, 1, 6},  // the whole set: its largest, whatever the period
        {false, 3, 6},
        {true, 1, 6},   // per period: the gap stays, the largest counts
        {true, 2, 4},
        {true, 3, 1},   // an empty period starts at 1
    };
    for (const auto& c : cases) {
        const VoucherIndex::Scope scope{c.perPeriod, c.periodID};
        SCOPED_TRACE(testing::Message() << "perPeriod " << c.perPeriod << ", period " << c.periodID);
        EXPECT_EQ(ClientNext(scope), c.next);
    }

    // A set without vouchers starts at 1 in either scope.
    Set().Execute(QStringLiteral("DELETE FROM T0210100"));
    for (const bool perPeriod : {false, true})
        EXPECT_EQ(ClientNext({perPeriod, 1}), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherIndexRule, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
