#pragma once
// The settlement documents' modules (receipts and refunds of the customer
// side, payments and refunds of the supplier side) owned by a bill entry
// form of the tests, on a logged-in shell of the in-process server (the
// set "demo"), and the steps their tests take: a new document, the entry
// row, a typed partner, the open-bill picker, a value handler on a line,
// and the texts of fields. A side's fixture seeds its accounts, partners
// and open bills (Seed) and names the rights it grants; the set-up then
// installs the stand-in posting engine and reopens the side's trade
// options and the account list.

#include "documents/entry/BillEntryForm.h"
#include "documents/finance/FinGatheringDM.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/common/pickers/SelForSettleItForm.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"
#include "testing/QStringPrinter.h"

#include <QDialog>
#include <QItemSelectionModel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace settletest {

using platform::ClientDataSet;
using platform::Variant;

// Selects in an open-bill picker the rows whose numbers are given (all
// when none) and accepts it; answers the numbers listed.
inline QStringList SelectAndAccept(TSelForSettleItForm& picker, const QStringList& numbers = {})
{
    QStringList listed;
    ClientDataSet& rows = *picker.cdsData;
    picker.tvData->ClearSelection();
    const int ref = rows.FieldByName(QStringLiteral("RefNum")).Index();
    for (int r = 0; r < rows.RecordCount(); ++r) {
        const QString num = rows.ValueAt(r, ref).ToString();
        listed << num;
        if (numbers.isEmpty() || numbers.contains(num))
            picker.tvData->selectionModel()->select(picker.tvData->Model()->index(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    picker.accept();
    return listed;
}

// A settlement module with its line count in reach.
class TSettleTestDM : public TFinGatheringDM {
public:
    using TFinGatheringDM::TFinGatheringDM;
    void SetLineCount(int count) { m_lineCount = count; }
};

class TSettleTestForm : public TBillEntryForm {
public:
    explicit TSettleTestForm(const TFinGatheringDM::SettleDocKind& kind)
    {
        CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return new TSettleTestDM(owner, kind); });
    }
    ~TSettleTestForm() override { DeleteDataModule(); }
    TSettleTestDM& DM() { return *static_cast<TSettleTestDM*>(DataModule()); }
};

class Settlement : public billtest::BillEntry {
protected:
    // The side whose options list the set-up reopens and the rights it grants.
    Settlement(const TFinGatheringDM::PartnerSide& side, std::vector<int> rights)
        : m_side(side), m_rights(std::move(rights))
    {
    }
    // The side's accounts, partners and open bills.
    virtual void Seed() = 0;

    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed();
        for (int right : m_rights)
            env->GrantRight(right);
        billtest::InstallPostingStandIn(postingFailure, posted, "DocNum");
        Relogin();
        UseTwoDecimals();
        env->shell->ReopenListDataSet(QLatin1String(m_side.initList));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    }
    void TearDown() override
    {
        forms.clear();
        DocPosting::RegisterFactory({});
        BillEntry::TearDown();
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }

    // A form whose module holds a new document of the kind with the line
    // events on.
    TSettleTestDM& Open(const TFinGatheringDM::SettleDocKind& kind)
    {
        forms.push_back(std::unique_ptr<TSettleTestForm>(TQXCustomForm::Create<TSettleTestForm>(kind)));
        TSettleTestDM& dm = forms.back()->DM();
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    // The entry row after the lines becomes current (as the grid keeps it).
    static void ToEntryRow(TFinGatheringDM& dm)
    {
        ClientDataSet& l = dm.cdsItem;
        if (l.RecordCount() > dm.LineCount()) {
            l.SetRecNo(dm.LineCount() + 1);
        } else {
            l.Last();
            l.Append();
            l.Post();
        }
    }
    // The partner typed into the header.
    static void TypePartner(TFinGatheringDM& dm, const char* code)
    {
        Variant value(QString::fromUtf8(code));
        QString text;
        bool error = false;
        dm.CustCodeEntered(value, text, error);
        ASSERT_FALSE(error) << text.toStdString();
    }
    // Picks the open bills whose numbers are given (all listed ones when
    // none) in the side's picker; answers the numbers listed.
    static QStringList Pick(TFinGatheringDM& dm, const QStringList& numbers = {})
    {
        const bool supplier = &dm.Side() == &TFinGatheringDM::PartnerSide::Supplier();
        QStringList listed;
        tallytest::ModalSteps steps{
            {supplier ? QStringLiteral("SelForPaymentItForm") : QStringLiteral("SelForGatheringItForm"),
             [&](QDialog&) { listed = SelectAndAccept(*dm.OpenBillPicker(), numbers); }}};
        dm.PickOpenBills();
        EXPECT_TRUE(steps.Finished());
        return listed;
    }
    // Runs a value handler on line row of the module; answers the error text.
    template <class Handler>
    static QString Enter(TFinGatheringDM& dm, int row, Handler handler, const Variant& typed, Variant* back = nullptr)
    {
        dm.cdsItem.SetRecNo(row);
        Variant value = typed;
        QString text;
        bool error = false;
        (dm.*handler)(value, text, error);
        if (back)
            *back = value;
        return error ? text : QString();
    }
    static QString F(const ClientDataSet& ds, const char* field) { return billtest::FieldText(ds, field); }
    static QString Line(TFinGatheringDM& dm, int row, std::initializer_list<const char*> fields)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldTexts(dm.cdsItem, fields);
    }
    static QString Head(TFinGatheringDM& dm, std::initializer_list<const char*> fields)
    {
        return billtest::FieldTexts(dm.cdsEntry, fields);
    }

    std::vector<std::unique_ptr<TSettleTestForm>> forms;
    QString postingFailure;
    QStringList posted;

private:
    const TFinGatheringDM::PartnerSide& m_side;
    std::vector<int> m_rights;
};

} // namespace settletest
