/*
 * Builds the stored rows, forms and dialog answers from which the sales order's tests start. SetUp
 * stores the quotations; a test then takes a form from NewForm or ApprovedOrder and hands that
 * form's data module to the static helpers. ChooseCustomer has to come before CopyAll, since the
 * quotations offered depend on the order's customer, and FillHeader before a save or an approval.
 * Line and SetLine share the data module's line cursor and leave it on the row they used.
 */
#pragma once
// The sales order's fixture: a logged-in shell with the sales master data
// and the stand-in posting engine; customer 9's quotations (90 approved for
// office S2 without an organisation, 91 for organisation G9, 92 a draft,
// 93 customer 10's, 94 for office S1) and the helpers of the order's
// tests: a new order form, the customer, line access, the copy through
// both pickers, the header a save needs and an approved order.

#include "client/DocPosting.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestSales.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/salesbookings/SalOrderCForm.h"
#include "modules/salesbookings/SalOrderDM.h"
#include "modules/salesbookings/SalOrderPickers.h"
#include "platform/data/Field.h"
#include "testing/ModalSteps.h"

#include <QRadioButton>

#include <memory>

namespace salordertest {

using platform::ClientDataSet;
using platform::Variant;

class Fixture : public salestest::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that method, so it is asked
        // for here; otherwise the inserts would run without a prepared shell.
        if (IsSkipped() || HasFatalFailure())
            return;
        billtest::InstallPostingStandIn(failure, seen, "DocStatus");
        // Customer 9's quotations: 90 approved for office S2 without an
        // organisation, 91 for organisation G9, 92 a draft, 93 customer
        // 10's, 94 for office S1.
        Execute(QStringLiteral(
            "INSERT INTO T0810500 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
            "DocCustName, OGCode, SOCode, DocCur, DocTotal, DocTotalFC) VALUES "
            "(90, 8105, 'Q90', '2026-03-01', 'AC', '正文', 9, 'C01', '华东贸易', NULL, 'S2', 'RMB', 30, 30), "
            "(91, 8105, 'Q91', '2026-03-02', 'AC', '正文', 9, 'C01', '华东贸易', 'G9', 'S2', 'RMB', 5, 5), "
            "(92, 8105, 'Q92', '2026-03-02', 'CG', '草稿', 9, 'C01', '华东贸易', NULL, 'S2', 'RMB', 5, 5), "
            "(93, 8105, 'Q93', '2026-03-02', 'AC', '正文', 10, 'C02', '华南商行', NULL, 'S2', 'RMB', 5, 5), "
            "(94, 8105, 'Q94', '2026-03-03', 'AC', '正文', 9, 'C01', '华东贸易', NULL, 'S1', 'RMB', 5, 5)"));
        Execute(QStringLiteral(
            "INSERT INTO T0810520 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, FixPrice, "
            "Price, DiscPrcnt, ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, ItReqDate, FTCode, WHCode, ItCur, DeciDigit, "
            "ExchRate) VALUES "
            "(90, 1, 1, 2, 'A002', '螺母', 'PC', '个', 3, 3, 3.333333, 3.333333, 0, 10, 10, 1, 13, 'N', '2026-03-15', '01', "
            "'W1', 'RMB', 2, 1), "
            "(90, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 10, 4, 2, 2, 0, 20, 20, 1, 13, 'Y', '2026-03-20', '01', 'W1', 'RMB', 2, 1), "
            "(90, 3, 3, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 2, 2, 0, 10, 10, 1, 13, 'C', NULL, '01', 'W1', 'RMB', 2, 1), "
            "(90, 4, 4, 2, 'A002', '螺母', 'PC', '个', 5, 5, 2, 2, 0, 10, 10, 1, 13, 'A', NULL, '01', 'W1', 'RMB', 2, 1), "
            "(94, 1, 1, 2, 'A002', '螺母', 'PC', '个', 1, 1, 5, 5, 0, 5, 5, 1, 13, 'N', NULL, '01', 'W1', 'RMB', 2, 1)"));
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp failed or skipped, so this must also work with
        // nothing installed. The registration is not held by the fixture object and would
        // otherwise reach into the next test.
        DocPosting::RegisterFactory({});
        SalesFixture::TearDown();
    }
    Variant Stored(const QString& sql) { return BillEntry::Stored(sql); }

    // Mode "C" without a document starts a new order, while ApprovedOrder uses "O" with a key. The
    // caller owns the form.
    std::unique_ptr<TSalOrderCForm> NewForm()
    {
        std::unique_ptr<TSalOrderCForm> form(TQXCustomForm::Create<TSalOrderCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        return form;
    }
    static void ChooseCustomer(TSalOrderDM& dm) { salestest::ChooseCustomer(dm); }
    // Moves the line cursor to the row (counted from 1) and leaves it there, so a test must set
    // RecNo again before it acts on another line.
    static QString Line(TSalOrderDM& dm, int row, const char* field)
    {
        dm.cdsItem.SetRecNo(row);
        return billtest::FieldText(dm.cdsItem, field);
    }
    // Writes the values in the order given, without the form's own entry rules, so a test can also
    // store a line that the user could not enter.
    static void SetLine(TSalOrderDM& dm, int row, std::initializer_list<std::pair<const char*, Variant>> values)
    {
        dm.cdsItem.SetRecNo(row);
        PartLineRules::EnsureEdit(dm.cdsItem);
        for (const auto& [field, value] : values)
            dm.cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        dm.cdsItem.Post();
    }
    // The copy: every offered quotation, then every offered line; offered
    // and listed get the pickers' rows.
    bool CopyAll(TSalOrderDM& dm, QStringList* offered = nullptr, QStringList* listed = nullptr, bool currentRate = false)
    {
        // The steps are set up before the copy starts, because the dialogs open inside
        // CopyFromQuotations; they must live until it returns.
        tallytest::ModalSteps steps{
            {QStringLiteral("SelRefdocForm"),
             [offered](QDialog& d) {
                 // The cast is unchecked and relies on the step's dialog name belonging to this
                 // class.
                 auto& picker = static_cast<TSelRefDocForm&>(d);
                 // The rows are appended, so a list should be empty when passed; null skips the
                 // reading.
                 if (offered)
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *offered << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString();
                 picker.tvData->SelectAllRows();
                 picker.Choose();
             }},
            {QStringLiteral("SelRefitForm"), [listed, currentRate](QDialog& d) {
                 // The rate is set in both cases, not left to the dialog's default. With a
                 // quotation line at 1.25, false gives 1.25 and true the order's DocRate.
                 auto& picker = static_cast<TSelRefItForm&>(d);
                 (currentRate ? picker.rbCurrentRate : picker.rbImportRate)->setChecked(true);
                 if (listed)
                     for (picker.cdsData->First(); !picker.cdsData->Eof(); picker.cdsData->Next())
                         *listed << picker.cdsData->FieldByName(QStringLiteral("DocNum")).AsString() + u'/' +
                                        picker.cdsData->FieldByName(QStringLiteral("ItStatus")).AsString();
                 // Nothing is selected first: Choose takes the listed lines as they stand, two for
                 // quotation 90.
                 picker.Choose();
             }}};
        return dm.CopyFromQuotations();
    }
    // An approved order of customer 9 with three lines (the third "C"),
    // opened in a new form.
    std::unique_ptr<TSalOrderCForm> ApprovedOrder(const QString& balances = QStringLiteral("0, 0"))
    {
        // The balances argument fills two columns, DocBalance and OpenDlvBalance, so it must hold
        // two values: "5, 3" means 5 prepaid and 3 of delivery open. The key 70 is fixed; a test
        // that calls this again first deletes the order's rows, as CloseGuardsAndNoRestore does.
        Execute(QStringLiteral(
                    "INSERT INTO T0810100 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, "
                    "DocCustName, SOCode, DocCur, DocRate, DocType, NumCa, DlvDate, DocTotal, DocTotalFC, DocBalance, "
                    "OpenDlvBalance, UserDocID, PLCode, DiscCode, SpID, PayTermText, ShipToID, ShipTo, TrnspCode, PayToID, "
                    "PayTo) VALUES (70, 8101, 'SO70', '2026-03-04', 'AC', '正文', 9, 'C01', '华东贸易', "
                    "'S2', 'RMB', 1, 'A', 1, '2026-03-04', 30, 30, %1, 1, 1, 1, 1, '30天', 2, '上海', 'T1', 1, '上海')")
                    .arg(balances));
        // Each line comes to 10 (2 x 5, 5 x 2, 5 x 2), which matches the header's total of 30.
        Execute(QStringLiteral(
            "INSERT INTO T0810120 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, Price, "
            "ItTotal, ItTotalFC, TaxID, TaxPrcnt, ItStatus, FTCode, WHCode) VALUES "
            "(70, 1, 1, 2, 'A002', '螺母', 'PC', '个', 2, 2, 5, 10, 10, 1, 13, 'N', '01', 'W1'), "
            "(70, 2, 2, 3, 'A003', '垫圈', 'PC', '个', 5, 5, 2, 10, 10, 1, 13, 'N', '01', 'W1'), "
            "(70, 3, 3, 3, 'A003', '垫圈', 'PC', '个', 5, 0, 2, 10, 10, 1, 13, 'C', '01', 'W1')"));
        std::unique_ptr<TSalOrderCForm> form(TQXCustomForm::Create<TSalOrderCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("O"), QString(), Variant(70));
        return form;
    }

    // The header fields a save requires, DlvDate the session's document date.
    static void FillHeader(TSalOrderDM& dm)
    {
        ClientDataSet& e = dm.cdsEntry;
        // A header already being edited or inserted is left in that state. Nothing is posted here,
        // so the record is still in edit when the method returns.
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] :
             {std::pair{"DocType", Variant(QStringLiteral("A"))}, std::pair{"DlvDate", Variant(QStringLiteral("2026-03-05"))},
              std::pair{"PLCode", Variant(1)}, std::pair{"DiscCode", Variant(1)}, std::pair{"SpID", Variant(1)},
              std::pair{"PayTermText", Variant(QStringLiteral("30天"))}, std::pair{"ShipToID", Variant(2)},
              std::pair{"ShipTo", Variant(QStringLiteral("上海"))}, std::pair{"TrnspCode", Variant(QStringLiteral("T1"))},
              std::pair{"PayToID", Variant(1)}, std::pair{"PayTo", Variant(QStringLiteral("上海"))}}) {
            // Values the order already has are kept. DlvDate is the exception: a new order presets
            // it with the system date, so a check for empty would never put the fixed date in.
            if (e.FieldByName(QLatin1String(field)).AsString().isEmpty() || QLatin1String(field) == QLatin1String("DlvDate"))
                e.FieldByName(QLatin1String(field)).SetValue(value);
        }
    }

    QString failure;
    QStringList seen;
};

} // namespace salordertest
