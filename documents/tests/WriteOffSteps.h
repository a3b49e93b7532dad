#pragma once
// The write-off modules of both sides (the receivables' 2309, the
// payables' 2209: the write-off engine with a side's kind) in their
// tests, on the fixture of the side's settlement documents. What the two
// sides' tests share lives here once: a form owning a new write-off, the
// pickers of the two pick lists, a value handler on a line, the line of a
// source, and the checks both sides run with their own tables (a
// settlement typed in part and back whole, the balancing line of the
// other side's cases). For the entry form (TFinSettleMForm with a
// write-off kind, opened by its module code on the money forms' steps):
// the toolbar, cases, header check and pick gate of either side.

#include "controls/widgets/QXCtrls.h"
#include "documents/finance/FinSettleMForm.h"
#include "documents/finance/FinWriteOffDM.h"
#include "documents/tests/MoneyFormSteps.h"
#include "documents/tests/SettleSteps.h"
#include "platform/core/Decimal.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>

#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace writeofftest {

using moneyformtest::Click;
using moneyformtest::Type;
using platform::ClientDataSet;
using platform::Variant;
using settletest::SelectAndAccept;
using Handler = void (TFinWriteOffDM::*)(Variant&, QString&, bool&);

// A test form owning a write-off module of type DM.
template <class DM>
class TWriteOffTestForm : public TBillEntryForm {
public:
    TWriteOffTestForm()
    {
        CreateDataModule([](TBillEntryForm* owner) -> TBillEntryDM* { return new DM(owner); });
    }
    ~TWriteOffTestForm() override { DeleteDataModule(); }
    DM& Module() { return *static_cast<DM*>(DataModule()); }
};

// The name of a pick list's dialog: the suppliers' (payable) or the
// customers'.
inline QString PickerName(bool payable)
{
    return payable ? QStringLiteral("SelForPaymentItForm") : QStringLiteral("SelForGatheringItForm");
}

// Picks the items whose numbers are given (all listed when none) from the
// supplier (payable) or customer pick list; answers the listed.
inline QStringList PickItems(TFinWriteOffDM& dm, bool payable, const QStringList& numbers = {})
{
    QStringList listed;
    tallytest::ModalSteps steps{
        {PickerName(payable), [&](QDialog&) { listed = SelectAndAccept(*dm.ItemPicker(payable), numbers); }}};
    if (payable)
        dm.PickOpenPayables();
    else
        dm.PickOpenReceivables();
    EXPECT_TRUE(steps.Finished());
    return listed;
}

// Runs a value handler on line row; answers the error text.
inline QString RunHandler(TFinWriteOffDM& dm, int row, Handler handler, const Variant& typed)
{
    dm.cdsItem.SetRecNo(row);
    Variant value = typed;
    QString text;
    bool error = false;
    (dm.*handler)(value, text, error);
    return error ? text : QString();
}

// The line of a source reference ("8103.1"), by BaseType and BaseEntry.
inline int RowOf(TFinWriteOffDM& dm, int baseType, int baseEntry)
{
    ClientDataSet& l = dm.cdsItem;
    for (int i = 1; i <= dm.LineCount(); ++i) {
        l.SetRecNo(i);
        if (l.FieldByName(QStringLiteral("BaseType")).AsInteger() == baseType &&
            l.FieldByName(QStringLiteral("BaseEntry")).AsInteger() == baseEntry)
            return i;
    }
    ADD_FAILURE() << "no line of " << baseType << "." << baseEntry;
    return 1;
}

// A picked source: its type, entry and the fields its line shows.
using SourceLine = std::tuple<int, int, const char*>;

// Entering a part of each source's settlement keeps the line's side and
// gives back what was typed; entering the whole balance restores the line.
inline void ExpectSettlementTypedBack(TFinWriteOffDM& dm, const std::vector<SourceLine>& sources)
{
    for (const auto& [type, entry, fields] : sources) {
        const int row = RowOf(dm, type, entry);
        dm.cdsItem.SetRecNo(row);
        const QString before = billtest::FieldTexts(dm.cdsItem, {"ItDebit", "ItCredit", "ItTotal"});
        const QString whole = billtest::FieldText(dm.cdsItem, "ItDocTotalFC");
        EXPECT_EQ(RunHandler(dm, row, &TFinWriteOffDM::ItDocTotalFCEntered, Variant(10)), QString()) << type;
        EXPECT_EQ(billtest::FieldText(dm.cdsItem, "ItDocTotalFC"), QStringLiteral("10")) << type;
        EXPECT_EQ(RunHandler(dm, row, &TFinWriteOffDM::ItDocTotalFCEntered, Variant(whole.toDouble())), QString()) << type;
        dm.cdsItem.SetRecNo(row);
        EXPECT_EQ(billtest::FieldTexts(dm.cdsItem, {"ItDebit", "ItCredit", "ItTotal"}), before) << type;
    }
}

// A partner a line's case asks for: its column and the texts of the save
// check when it is missing and when the line's account is not kept by it.
struct LinePartner {
    const char* field;
    const char* missing;
    const char* notKept;
};
inline const LinePartner customerOfLine{"CustomerID", "必须指定应收冲销行的客户。", "选择记账科目必须按客户辅助核算。"};
inline const LinePartner supplierOfLine{"SupplierID", "必须指定应付冲销行的供应商。", "选择记账科目必须按供应商辅助核算。"};

// Stores the fields on line row.
inline void SetLine(TFinWriteOffDM& dm, int row, std::initializer_list<std::pair<const char*, Variant>> fields)
{
    ClientDataSet& l = dm.cdsItem;
    l.SetRecNo(row);
    l.Edit();
    for (const auto& [name, value] : fields)
        l.FieldByName(QLatin1String(name)).SetValue(value);
    l.Post();
}

// One item of the side's own pick list and a manual line of the other
// side's case: the line the case gives, the document balanced.
struct BalancingCase {
    const char* item;
    const char* lineCase;
    const char* expected;
};

// The write-off fixture on a side's settlement fixture (SideFixture) with
// the module DM: the other side's partners and items seeded, both
// write-off rights, both trade option lists and the accounts reopened.
template <class SideFixture, class DM>
class WriteOff : public SideFixture {
protected:
    // Runs the statements that seed the other side, then grants and
    // reopens what a write-off reads.
    void Prepare(std::initializer_list<const char*> seed)
    {
        for (const char* sql : seed)
            this->Execute(sql);
        this->env->GrantRight(2309);
        this->env->GrantRight(2209);
        this->Relogin();
        this->UseTwoDecimals();
        for (const char* list : {"CDS_InitSalValue", "CDS_InitPurValue", "CDS_GLAcct"})
            this->env->shell->ReopenListDataSet(QLatin1String(list));
    }
    void TearDown() override
    {
        checkForms.clear();
        SideFixture::TearDown();
    }

    // A new write-off with the line events on.
    DM& NewWriteOff()
    {
        checkForms.push_back(std::unique_ptr<TWriteOffTestForm<DM>>(TQXCustomForm::Create<TWriteOffTestForm<DM>>()));
        DM& dm = checkForms.back()->Module();
        dm.NewBill();
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    // A value handler on line row: its error text (a member, as the
    // test's own Run() would hide a free one).
    static QString Run(TFinWriteOffDM& dm, int row, Handler handler, const Variant& typed)
    {
        return RunHandler(dm, row, handler, typed);
    }
    // A stored figure as its shortest decimal text.
    QString Open(const char* sql)
    {
        return platform::Decimal::FromVariant(this->Stored(QString::fromUtf8(sql))).ToString();
    }

    // For each case a new write-off of the partner picks the item from the
    // side's own list (payable: the suppliers') and enters the line case
    // on a new line: the line is the expected one and the margin is 0.
    void ExpectBalancingLines(const char* partner, bool payable, std::initializer_list<BalancingCase> cases)
    {
        for (const BalancingCase& c : cases) {
            SCOPED_TRACE(std::string(c.item) + " " + c.lineCase);
            DM& dm = NewWriteOff();
            SideFixture::TypePartner(dm, partner);
            PickItems(dm, payable, {QString::fromUtf8(c.item)});
            ASSERT_NE(SideFixture::F(dm.cdsEntry, "PayMargin"), QStringLiteral("0"));
            SideFixture::ToEntryRow(dm);
            dm.ItCaseEntered(QString::fromUtf8(c.lineCase));
            EXPECT_EQ(SideFixture::Line(dm, 2, {"ItCase", "ItDebit", "ItCredit", "ItTotal"}), QString::fromUtf8(c.expected));
            EXPECT_EQ(SideFixture::Head(dm, {"PayMargin", "PayMarginFC"}), QStringLiteral("PayMargin=0 PayMarginFC=0"));
        }
    }

    // The cells of a manual line (row 2, its side taken) and of a picked
    // one (row 1): typing the manual line's other side is refused; its
    // settlement needs a source balance and its current rate a positive
    // one; with the picked line's own side zeroed its settlement needs a
    // side first; a local credit of 12.5 typed on it gives creditLine.
    void ExpectCellRefusals(DM& dm, Handler manualOtherSide, Handler pickedSide, const char* creditLine)
    {
        EXPECT_EQ(Run(dm, 2, manualOtherSide, Variant(5)), QStringLiteral("不可以同时输入借方与贷方金额。"));
        EXPECT_EQ(Run(dm, 2, &TFinWriteOffDM::ItDocTotalFCEntered, Variant(5)),
                  QStringLiteral("基础凭证余额不等于零时才可以输入基础凭证冲销金额。"));
        EXPECT_EQ(Run(dm, 2, &TFinWriteOffDM::ItDocExchRateEntered, Variant(5)),
                  QStringLiteral("基础凭证余额大于零时才可以输入基础凭证当前汇率。"));
        EXPECT_EQ(Run(dm, 1, pickedSide, Variant(0)), QString());
        EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::ItDocTotalFCEntered, Variant(5)), QStringLiteral("必须首先指定借方或贷方金额。"));
        EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::ItCreditEntered, Variant(12.5)), QString());
        EXPECT_EQ(SideFixture::Line(dm, 1, {"ItDebit", "ItCredit", "ItCreditFC", "ItTotal"}), QString::fromUtf8(creditLine));
    }
    // The save checks of a new line of ownCase (row 1) in their order:
    // without its partner (and account) the partner is asked for before
    // the account, then the account, then an account its partner does not
    // keep; switched to case 13 (the other side's first case) the other
    // partner is asked for, then refused the same way.
    static void ExpectPartnerChecksInOrder(DM& dm, const char* ownCase, const LinePartner& own, const LinePartner& other)
    {
        const auto check = [&]() { return dm.Validate() ? QStringLiteral("ok") : dm.MessageText(); };
        SideFixture::ToEntryRow(dm);
        dm.ItCaseEntered(QString::fromUtf8(ownCase));
        SetLine(dm, 1, {{"ItAcctID", Variant::Null()}});
        EXPECT_EQ(check(), QString::fromUtf8(own.missing));
        SetLine(dm, 1, {{own.field, Variant(1)}});
        EXPECT_EQ(check(), QStringLiteral("必须指定冲销行的记帐科目。"));
        SetLine(dm, 1, {{"ItAcctID", Variant(4)}, {"ACItemFormat", Variant(QString())}});
        EXPECT_EQ(check(), QString::fromUtf8(own.notKept));
        SetLine(dm, 1, {{"ItCase", Variant(13)}});
        EXPECT_EQ(check(), QString::fromUtf8(other.missing));
        SetLine(dm, 1, {{other.field, Variant(1)}});
        EXPECT_EQ(check(), QString::fromUtf8(other.notKept));
    }
    // A picked line (row 1) keeps its partners: neither another customer
    // nor another supplier may be typed on it. A manual line of lineCase
    // (row 2) takes the partner typed into its cell (a text with a quote,
    // found literally), its fields then as shown; an unknown one is
    // refused with unknownText.
    void ExpectLinePartners(DM& dm, const char* customer, const char* supplier, const char* lineCase, Handler partnerCell,
                            const char* typed, std::initializer_list<const char*> fields, const char* shown,
                            const char* unknownText)
    {
        EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::LineCustCodeEntered, Variant(QString::fromUtf8(customer))),
                  QStringLiteral("参照基础凭证行不可以修改客户。"));
        EXPECT_EQ(Run(dm, 1, &TFinWriteOffDM::LineSuppCodeEntered, Variant(QString::fromUtf8(supplier))),
                  QStringLiteral("参照基础凭证行不可以修改供应商。"));
        SideFixture::ToEntryRow(dm);
        dm.ItCaseEntered(QString::fromUtf8(lineCase));
        EXPECT_EQ(Run(dm, 2, partnerCell, Variant(QString::fromUtf8(typed))), QString());
        EXPECT_EQ(SideFixture::Line(dm, 2, fields), QString::fromUtf8(shown));
        EXPECT_EQ(Run(dm, 2, partnerCell, Variant(QStringLiteral("无此'"))), QString::fromUtf8(unknownText));
    }
    // Two write-offs of one bill made before either was approved: the
    // first passes; the second is refused naming its line, nothing of it
    // is stored in headTable, and the bill (its open balance by
    // balanceSql) stays settled.
    void ExpectTheSecondIsRefused(DM& first, DM& second, const char* headTable, const char* balanceSql)
    {
        first.AuditBill();
        ASSERT_EQ(first.StateCode(), 3) << first.MessageText().toStdString();
        const qint64 stored = this->Count(headTable);
        second.AuditBill();
        EXPECT_EQ(second.StateCode(), 1);
        EXPECT_EQ(second.MessageText(), QStringLiteral("第1行本次冲销金额不能大于基础凭证结欠金额！"));
        EXPECT_EQ(this->Count(headTable), stored);
        EXPECT_EQ(Open(balanceSql), QStringLiteral("0"));
    }

    std::vector<std::unique_ptr<TWriteOffTestForm<DM>>> checkForms;
};

// What a side's write-off entry form shows and does before any line.
struct FormTexts {
    const char* className;
    const char* title;
    const char* partnerList;                // the caption of the partner's write-off list
    const char* cases;                      // "value desc" in order, comma separated
    TQXSpeedButton* TFinSettleMForm::*gate; // the side's own pick button
    const char* docNum;
};

// The write-off entry form fixture on a side's settlement fixture: the
// form opened by its module code, typed into and clicked like a user.
template <class SideFixture, class MForm>
class WriteOffForm : public moneyformtest::ModuleForms<SideFixture, MForm> {
    using Base = moneyformtest::ModuleForms<SideFixture, MForm>;

protected:
    // Grants the rights, reopens the side's trade options and the
    // accounts, and registers the module code with its form class.
    void Prepare(std::initializer_list<int> rights, const char* initList, tallytest::ModuleRow module)
    {
        for (int right : rights)
            this->env->GrantRight(right);
        this->Relogin();
        this->UseTwoDecimals();
        this->env->shell->ReopenListDataSet(QLatin1String(initList));
        this->env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
        m_code = module.code;
        this->env->modules << module;
    }
    // The form of the registered module code on a new document.
    MForm& OpenForm() { return Base::OpenForm(m_code); }

    // The side's own pick button (payable: the suppliers' "选择待应付款")
    // picks the numbered items: two lines.
    static void PickThroughTheButton(MForm& form, TFinWriteOffDM& dm, bool payable, const QStringList& numbers)
    {
        tallytest::ModalSteps steps{
            {PickerName(payable), [&](QDialog&) { SelectAndAccept(*dm.ItemPicker(payable), numbers); }}};
        Click(payable ? form.btnWaitDoc : form.btnForRec);
        EXPECT_TRUE(steps.Finished());
        ASSERT_EQ(dm.LineCount(), 2);
    }
    // Saved (a key given) and approved through the form, the question
    // answered yes.
    static void SaveAndApprove(MForm& form, TFinWriteOffDM& dm, billtest::Warnings& w)
    {
        form.Save();
        const int entry = dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).AsInteger();
        ASSERT_GT(entry, 0) << w.texts.join(u'|').toStdString();
        w.Answer({1});
        form.Audit();
        ASSERT_EQ(dm.StateCode(), 3) << w.texts.join(u'|').toStdString();
    }

    // The toolbar, the cases in the side's order, the header check
    // (currency, number, date, memo: the first failing one reported, then
    // the next) and the pick gate (no number: the side's picker does not
    // open).
    void ExpectControlsCasesChecksAndGate(const FormTexts& side)
    {
        billtest::Warnings w;
        MForm& form = OpenForm();
        EXPECT_EQ(QByteArray(form.metaObject()->className()), QByteArray(side.className));
        EXPECT_EQ(form.GetTitle(), QString::fromUtf8(side.title));
        EXPECT_EQ(form.sbListForDept->Caption(), QString::fromUtf8(side.partnerList));
        EXPECT_EQ(form.btnForRec->Caption(), QStringLiteral("选择待应收款"));
        EXPECT_EQ(form.btnWaitDoc->Caption(), QStringLiteral("选择待应付款"));
        EXPECT_TRUE(form.ckReTag->isVisible());
        EXPECT_FALSE(form.edAcctCode->isVisible());
        QStringList cases;
        for (form.cdsItCase->First(); !form.cdsItCase->Eof(); form.cdsItCase->Next())
            cases << form.cdsItCase->FieldByName(QStringLiteral("Value")).AsString() + u' ' +
                         form.cdsItCase->FieldByName(QStringLiteral("Desc")).AsString();
        EXPECT_EQ(cases.join(u','), QString::fromUtf8(side.cases));

        ClientDataSet& e = form.DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        for (const char* field : {"DocCur", "DocNum", "DocDate", "JrnlMemo"})
            e.FieldByName(QLatin1String(field)).SetValue(Variant::Null());
        const auto firstFailure = [&] {
            w.texts.clear();
            EXPECT_FALSE(form.CheckHeader());
            return w.texts.value(0).remove(QStringLiteral("warning:"));
        };
        EXPECT_EQ(firstFailure(), QStringLiteral("没有选择币种！"));
        e.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
        EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证编号！"));
        Click(form.*side.gate);
        EXPECT_EQ(form.DM().LineCount(), 0);
        e.FieldByName(QStringLiteral("DocNum")).SetAsString(QString::fromUtf8(side.docNum));
        EXPECT_EQ(firstFailure(), QStringLiteral("没有输入凭证日期！"));
        e.FieldByName(QStringLiteral("DocDate")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 3, 1))));
        EXPECT_EQ(firstFailure(), QStringLiteral("必须输入记账摘要。"));
        e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("冲销"));
        EXPECT_TRUE(form.CheckHeader());
    }

private:
    QString m_code;
};

} // namespace writeofftest
