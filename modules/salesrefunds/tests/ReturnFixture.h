#pragma once
// The sales fixture of the return's tests: a logged-in shell with the sales
// master data and the stand-in posting engine, through which approvals post.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"
#include "modules/salesrefunds/SalReturnCForm.h"
#include "modules/salesrefunds/SalReturnDM.h"

#include <memory>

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

    // A return form prepared and started on a new return.
    std::unique_ptr<TSalReturnCForm> NewForm()
    {
        std::unique_ptr<TSalReturnCForm> form(TQXCustomForm::Create<TSalReturnCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        return form;
    }
    // The new return's customer: 9 (C01), through the code rule.
    static void ChooseCustomer(TSalReturnDM& dm) { salestest::ChooseCustomer(dm); }

    QString failure;
    QStringList seen;
};

} // namespace salreturntest
