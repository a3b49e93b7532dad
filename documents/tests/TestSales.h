#pragma once
// The sales module on the test document's tables for the tests: a
// TSalEntryDM over the sales return's header, line and expense providers
// with a settable object type (8102 and 8101 exercise the issuing checks
// and the order rules), the server's hooks switched on by the header's
// before-apply handler; and the master data of a small sales account set
// (items with sales data, tax, warehouse, customers with contacts and
// addresses, sales offices), with the rights and ids of the types used.

#include "documents/sales/SalEntryDM.h"
#include "documents/sales/SalEntryForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/TestDoc.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"

#include <QStringList>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace salestest {

using platform::ClientDataSet;
using platform::Variant;

class TTestSalDM : public TSalEntryDM {
public:
    TTestSalDM(int objType, QObject* owner = nullptr) : TSalEntryDM(owner, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsItem.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsExpns.SetProviderName(QStringLiteral("QX_SALDocReturnExpns"));
        cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { UseServerHooks = true; };
    }
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
    void SetHeader(const char* field, const Variant& value)
    {
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        cdsEntry.Post();
    }
    // A field's texts over the counted lines.
    QStringList Lines(const char* field)
    {
        return doctest::LineTexts(*this, field);
    }
    // Sets a field of line row (1-based).
    void SetLine(int row, const char* field, const Variant& value)
    {
        cdsItem.SetRecNo(row);
        cdsItem.Edit();
        cdsItem.FieldByName(QLatin1String(field)).SetValue(value);
        cdsItem.Post();
    }
    void SetInAudit(bool on) { m_inAudit = on; }
};

// The sales form over the test module: header editors and the line grid
// of the test document form.
class TTestSalForm : public doctest::TModuleTestForm<TSalEntryForm, TTestSalDM> {
public:
    explicit TTestSalForm(int objType)
        : TModuleTestForm(objType, [objType](TDocEntryForm* owner) { return new TTestSalDM(objType, owner); })
    {
    }
};

// The fixture: a logged-in shell with the sales master data; full rights
// on 8101, 8102, 8104 and 8106; the ids of every sales type taken from the test
// tables.
class SalesFixture : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Seed();
        Relogin();
        UseTwoDecimals();
    }
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // The header values every sales form requires that a new document of
    // customer 9 lacks (office, type, lists, salesperson, term, addresses,
    // transport), each only where empty; the header left in edit state.
    static void FillRequiredHeader(TSalEntryDM& dm)
    {
        ClientDataSet& e = dm.cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const auto& [field, value] :
             {std::pair{"SOCode", Variant(QStringLiteral("S1"))}, std::pair{"DocType", Variant(QStringLiteral("A"))},
              std::pair{"PLCode", Variant(1)}, std::pair{"DiscCode", Variant(1)}, std::pair{"SpID", Variant(1)},
              std::pair{"PayTermText", Variant(QStringLiteral("30天"))}, std::pair{"ShipToID", Variant(2)},
              std::pair{"ShipTo", Variant(QStringLiteral("上海"))}, std::pair{"TrnspCode", Variant(QStringLiteral("T1"))},
              std::pair{"PayToID", Variant(1)}, std::pair{"PayTo", Variant(QStringLiteral("上海"))}}) {
            if (e.FieldByName(QLatin1String(field)).AsString().isEmpty())
                e.FieldByName(QLatin1String(field)).SetValue(value);
        }
    }
    // A sales option of the session (CDS_InitSalValue), for the test.
    static void SetSalOption(const char* name, const Variant& value)
    {
        ClientDataSet& options = *QXDllExport::InitSalValueData;
        options.Edit();
        options.FieldByName(QLatin1String(name)).SetValue(value);
        options.Post();
    }

    void Seed()
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (8101, 8102, 8104, 8106)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        for (int type : {8101, 8102, 8104, 8106})
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, '销售', 1)"),
                        {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
        // The test types number their documents in the test tables.
        for (int type = 8101; type <= 8109; ++type) {
            if (type == 8104)
                continue;
            Execute(QStringLiteral("DELETE FROM T0000040 WHERE EntryTag = '%1'").arg(type));
            Execute(QStringLiteral("INSERT INTO T0000040 (SysTag, EntryTag, EntryName, FieldName, AutoTag, EntryID) VALUES "
                                   "('QX', '%1', 'T0810400', 'DocEntry', 1, 0)")
                        .arg(type));
        }
        Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType IN (8101, 8102)"));
        Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, NumFormat, NextNum) "
                               "VALUES (8101, 1, '订', 0, 1, 'M', '[C:SO][D:YYMM][N:0000]', 1), "
                               "(8102, 1, '发', 0, 1, 'M', '[C:SD][D:YYMM][N:0000]', 1)"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PC', '个', 'Q'), ('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'BOX', '箱', 'Q', 1, 10, 'PC', 'Q', 10)"));
        Execute(QStringLiteral("INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate) VALUES (1, 'V13', '增值税', 13)"));
        Execute(QStringLiteral("INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, '01', 'W1', '成品库')"));
        // Items 1 to 4: 1 packs in boxes of 10 and requires property 0; 4
        // has no default warehouse.
        Execute(QStringLiteral(
            "INSERT INTO T0101010 (PartID, PartCode, PartDesc, UMCode, CuxUM, DynamicUM, IsSale, PartStatus, PartFTCode, "
            "PartWHCode, QtyDecimal, PriceDecimal, PartDefCheck) VALUES "
            "(1, 'A001', '螺钉', 'PC', 'BOX', 0, 1, 'AC', '01', 'W1', 2, 2, '1000000000'), "
            "(2, 'A002', '螺母', 'PC', NULL, 0, 1, 'AC', '01', 'W1', 2, 2, NULL), "
            "(3, 'A003', '垫圈', 'PC', NULL, 0, 1, 'AC', '01', 'W1', 2, 2, NULL), "
            "(4, 'B001', '扳手', 'PC', NULL, 0, 1, 'AC', '01', NULL, 2, 2, NULL)"));
        Execute(QStringLiteral("INSERT INTO T0101012 (SalPartID, SalUM, SalPackUM, SalBasePrice, PartSalTaxID, LastSalDate) VALUES "
                               "(1, 'PC', 'BOX', 12, 1, '2026-01-04'), (2, 'PC', NULL, 5, 1, '2026-01-03'), "
                               "(3, 'PC', NULL, 2, 1, '2026-01-02'), (4, 'PC', NULL, 30, 1, '2026-01-01')"));
        Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东办'), ('S2', '华南办')"));
        // Customers: 9 without price list or contact of its own, 10 with
        // both; 11 shares 9's name start and buys in dollars (rate 3).
        Execute(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, "
                               "Amt, LastPrcnt, AdjustTag, Active) VALUES ('USD', '2', 2, 3, ',0.00', '美元', '$', '分', 3, 0, 1)"));
        Execute(QStringLiteral(
            "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustStatus, PLCode, DiscCode, LinkManID, SOCode, PayTerm, "
            "DocCur, LastSalDate) VALUES "
            "(9, 'C01', '华东贸易', 'AC', NULL, NULL, NULL, 'S2', '30', 'RMB', '2026-01-03'), "
            "(10, 'C02', '华南商行', 'AC', 4, 2, 3, 'S1', NULL, NULL, '2026-03-03'), "
            "(11, 'D01', '华东五金', 'AC', NULL, NULL, NULL, NULL, NULL, 'USD', NULL)"));
        // Sales pricing: customer 10's price list 4 and discount list 2,
        // approved, so the list check after the customer fill keeps them.
        Execute(QStringLiteral("INSERT INTO T0108130 (PLCode, PLName, PLDisc, RndMthd, DocStatus) VALUES (4, '0004', 1, 'N', 'AC')"));
        Execute(QStringLiteral("INSERT INTO T0108140 (DiscCode, PLCode, DiscObj, DocStatus) VALUES (2, 4, 'A', 'AC')"));
        Execute(QStringLiteral(
            "INSERT INTO T0100096 (LinkManID, CustomerID, ShowName, BsPhone, BsExt) VALUES "
            "(1, 9, '王经理', '021-6000', '8'), (2, 9, '李会计', '021-7000', NULL), (3, 10, '陈总', '020-1000', '')"));
        Execute(QStringLiteral(
            "INSERT INTO T0100095 (AddressID, CustomerID, AddrDesc, DefShipTo, DefPayTo) VALUES "
            "(1, 9, '上海市长宁路1号', 0, 1), (2, 9, '上海市延安路2号', 1, 0), (3, 9, '上海市中山路3号', 1, 1)"));
    }
};

// The sales fixture for member forms that approve: the posting stand-in
// installed (failure, seen; the status as the key) and removed again; a
// new document of a member's form prepared as the shell opens it.
class PostingSalesFixture : public SalesFixture {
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
    Variant Stored(const QString& sql) { return BillEntry::Stored(sql); }
    template <class Form>
    static std::unique_ptr<Form> NewEntryForm()
    {
        std::unique_ptr<Form> form(TQXCustomForm::Create<Form>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        return form;
    }

    QString failure;
    QStringList seen;
};

// One row of a member's required-field table as a test gives it: the
// header field, a value that passes, the warning when it is empty and the
// page shown then (null: header or footer).
struct RequiredCase {
    const char* field;
    Variant value;
    const char* warning;
    QWidget* page;
};

// The rows every member shares (the frame's CommonRequiredFields, without
// the sales organisation, which is hidden unless OGTag), in their order.
inline std::vector<RequiredCase> CommonRequiredCases(TSalEntryForm& form)
{
    return {
        {"DocCustName", Variant(QStringLiteral("华东贸易")), "需要输入客户。", nullptr},
        {"DocType", Variant(QStringLiteral("A")), "需要选择凭证类型。", nullptr},
        {"SOCode", Variant(QStringLiteral("S1")), "需要选择销售部门。", nullptr},
        {"DocNum", Variant(QStringLiteral("N1")), "需要输入凭证编号。", nullptr},
        {"DocDate", Variant(QStringLiteral("2026-03-09")), "需要输入凭证日期。", nullptr},
        {"DocCur", Variant(QStringLiteral("RMB")), "需要选择货币。", nullptr},
        {"PLCode", Variant(1), "需要选择价目表。", form.tsGeneral},
        {"DiscCode", Variant(1), "需要选择折扣表。", form.tsGeneral},
        {"SpID", Variant(1), "需要选择销售员。", nullptr},
        {"PayTermText", Variant(QStringLiteral("30天")), "需要选择付款条款。", nullptr},
        {"ShipToID", Variant(2), "需要选择发运至地址。", form.tsLogistics},
        {"ShipTo", Variant(QStringLiteral("上海")), "需要输入发运至地址。", form.tsLogistics},
        {"TrnspCode", Variant(QStringLiteral("T1")), "需要选择运输方式。", form.tsLogistics},
        {"PayToID", Variant(1), "需要选择开票至地址。", form.tsFinance},
        {"PayTo", Variant(QStringLiteral("上海")), "需要输入开票至地址。", form.tsFinance},
    };
}

// A member form's required-field table under test: every row filled, the
// form's refusal (its messages, from the summary page), and each row left
// empty in turn refused with its warning on its page.
class RequiredFieldsCheck {
public:
    RequiredFieldsCheck(TSalEntryForm& form, std::vector<RequiredCase> cases) : m_form(form), m_cases(std::move(cases)) {}
    void FillAll()
    {
        ClientDataSet& e = m_form.SalModule()->cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const RequiredCase& c : m_cases)
            e.FieldByName(QLatin1String(c.field)).SetValue(c.value);
    }
    QString Refusal()
    {
        m_form.pcPage->setCurrentWidget(m_form.tsSum);
        billtest::Warnings w;
        EXPECT_FALSE(m_form.CanSave());
        return w.texts.join(u'|');
    }
    void EachLeftEmptyInTurn()
    {
        for (const RequiredCase& c : m_cases) {
            SCOPED_TRACE(c.field);
            FillAll();
            m_form.SalModule()->cdsEntry.FieldByName(QLatin1String(c.field)).Clear();
            EXPECT_EQ(Refusal(), QStringLiteral("warning:") + QString::fromUtf8(c.warning));
            if (c.page) {
                EXPECT_EQ(m_form.pcPage->currentWidget(), c.page);
            }
        }
    }

private:
    TSalEntryForm& m_form;
    std::vector<RequiredCase> m_cases;
};

// Enters the account set's customer C01 on a sales module as its header's
// customer box does; a refusal fails the test with its text.
template <class DM>
void ChooseCustomer(DM& dm)
{
    Variant code{QStringLiteral("C01")};
    QString text;
    bool error = false;
    dm.CustCodeEntered(code, text, error);
    ASSERT_FALSE(error) << text.toStdString();
}

} // namespace salestest
