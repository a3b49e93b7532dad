#pragma once
// The gtest base of the check-item batch tests: LedgerBookTest's server,
// session and ledger with the check items of ItemLedgerSeed.h, posted and
// closed by the real runs through closeThrough (set before SetUp; 0 posts
// nothing). A derived SetUp calls this one and returns when the case was
// skipped or the seeding failed.

#include "ledger/tests/ItemLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"

namespace ledgertest {

class ItemLedgerBookTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (IsSkipped())
            return;
        SeedItems(*book);
        if (closeThrough > 0) {
            ASSERT_EQ(book->PostAndClose(*session, closeThrough), closeThrough + 1);
        }
    }
    // Whether the derived SetUp stops here.
    bool SetUpStopped() const { return IsSkipped() || HasFatalFailure(); }

    int closeThrough = 3;   // periods 2 and 3 posted and closed, 4 current
};

} // namespace ledgertest
