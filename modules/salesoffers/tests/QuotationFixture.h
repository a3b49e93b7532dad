#pragma once
// The sales fixture of the quotation's tests: a logged-in shell with the
// sales master data and the full right on quotations (8105).

#include "documents/tests/TestSales.h"
#include "modules/salesoffers/SalQuotationCForm.h"
#include "modules/salesoffers/SalQuotationDM.h"

#include <memory>

namespace salquotationtest {

class Fixture : public salestest::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8105, '销售报价', 1)")
                    .arg(tallytest::PluginFixture::UserGroup));
        Relogin();
    }
    // A quotation form prepared and started on a new quotation.
    std::unique_ptr<TSalQuotationCForm> NewForm()
    {
        std::unique_ptr<TSalQuotationCForm> form(TQXCustomForm::Create<TSalQuotationCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), platform::Variant());
        return form;
    }
    // The new quotation's customer: 9 (C01), through the code rule.
    static void ChooseCustomer(TSalQuotationDM& dm) { salestest::ChooseCustomer(dm); }
    // A line of 4 A002 at `price` on the next row.
    static void AddLine(TSalQuotationDM& dm, const char* price = "5")
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(2);
        QString text;
        bool error = false;
        platform::Variant qty{QStringLiteral("4")};
        dm.QtyChanged(qty, text, error);
        platform::Variant p{QString::fromLatin1(price)};
        dm.PriceChanged(p, text, error);
    }
    QString Stored(const QString& sql) { return BillEntry::Stored(sql).ToString(); }
};

} // namespace salquotationtest
