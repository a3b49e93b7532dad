#pragma once
// The sales fixture of the return's tests: a logged-in shell with the sales
// master data and the stand-in posting engine, through which approvals post.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"

namespace salreturntest {

class Fixture : public salestest::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        billtest::InstallPostingStandIn(failure, seen, "DocStatus");
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        SalesFixture::TearDown();
    }

    QString failure;
    QStringList seen;
};

} // namespace salreturntest
