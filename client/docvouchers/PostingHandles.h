#pragma once
// Field handles of the posting engine: the fields a line helper reads or
// writes, looked up once per dataset layout rather than by name for every
// value. A handle set belongs to one engine. A set stays bound across
// postings: it is bound again when its dataset's layout changed, and a
// dataset made where another was freed (a document's, whose lifetime the
// caller owns) has a layout generation the freed one never had
// (ClientDataSet::FieldsGeneration is unique in the process).

#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingValues.h"

#include <array>
#include <cstdint>

namespace PostingHandles {

// The fields of the names, in ds. Bound to ds (Of) when ds or its layout
// (ClientDataSet::FieldsGeneration) changed since; each name is looked up
// at its first use after that, so a set whose rules read a few of its
// fields looks up only those.
template <std::size_t N>
class Fields {
    static_assert(N <= 64, "the looked-up fields are kept as bits");

public:
    explicit Fields(const std::array<const char*, N>& names) : m_names(names) {}

    Fields& Of(const platform::ClientDataSet& ds)
    {
        if (&ds != m_ds || ds.FieldsGeneration() != m_generation) {
            m_ds = &ds;
            m_generation = ds.FieldsGeneration();
            m_found = 0;
        }
        return *this;
    }
    bool Bound(const platform::ClientDataSet& ds) const
    {
        return &ds == m_ds && ds.FieldsGeneration() == m_generation;
    }
    void Forget() { m_ds = nullptr; }
    // The field; null when the dataset has none.
    platform::Field* Find(std::size_t i) const
    {
        const std::uint64_t bit = std::uint64_t(1) << i;
        if (!(m_found & bit)) {
            m_fields[i] = m_ds->FindField(PostingValues::S(m_names[i]));
            m_found |= bit;
        }
        return m_fields[i];
    }
    // The field; a missing one fails with the dataset's missing-field error.
    platform::Field& Get(std::size_t i) const
    {
        if (platform::Field* f = Find(i))
            return *f;
        return m_ds->FieldByName(PostingValues::S(m_names[i]));
    }
    platform::Field& operator[](std::size_t i) const { return Get(i); }
    bool Has(std::size_t i) const { return Find(i) != nullptr; }

private:
    std::array<const char*, N> m_names;
    mutable std::array<platform::Field*, N> m_fields{};
    mutable std::uint64_t m_found = 0; // bit i: m_fields[i] looked up since Of bound the set
    const platform::ClientDataSet* m_ds = nullptr;
    std::uint64_t m_generation = 0;
};

// The voucher line's fields (cdsVIt) the helpers write.
enum Line : std::size_t {
    LDocEntry, LDocIt, LItExplanation, LItAcctID, LItAcctCode, LItAcctName, LPostDate, LDueDate, LTaxDate,
    LItStatus, LAdjustRate, LCarryForward, LRefEntry, LRefObjType, LItGroupIndex, LItCur, LExchRate, LProject,
    LRef1, LPayMethod, LPayNum, LPayDate, LPayID, LUMCode, LQty, LPrice, LSupplierID, LPOCode, LCustomerID,
    LOGCode, LSOCode, LDeptID, LEmpID, LFTCode, LWHCode, LPartID, LItDesc, LItNum, LItDebit, LItCredit,
    LItTotalFC, LTaxID, LBaseAmount, LOffsettingAcctID, LItExExplanation, LOffsettingDocIt, LOffsettingItDesc,
    LItDebitFC, LItCreditFC, LineCount
};
inline const std::array<const char*, LineCount> kLineNames{
    "DocEntry", "DocIt", "ItExplanation", "ItAcctID", "ItAcctCode", "ItAcctName", "PostDate", "DueDate", "TaxDate",
    "ItStatus", "AdjustRate", "CarryForward", "RefEntry", "RefObjType", "ItGroupIndex", "ItCur", "ExchRate", "Project",
    "Ref1", "PayMethod", "PayNum", "PayDate", "PayID", "UMCode", "Qty", "Price", "SupplierID", "POCode", "CustomerID",
    "OGCode", "SOCode", "DeptID", "EmpID", "FTCode", "WHCode", "PartID", "ItDesc", "ItNum", "ItDebit", "ItCredit",
    "ItTotalFC", "TaxID", "BaseAmount", "OffsettingAcctID", "ItExExplanation", "OffsettingDocIt", "OffsettingItDesc",
    "ItDebitFC", "ItCreditFC"};

// The voucher header's fields (cdsV): those the lines copy, and those
// NewVoucherHeader and the save write.
enum Header : std::size_t {
    HDocEntry, HJrnlMemo, HDocDate, HDueDate, HHandWrtten, HPrinted, HAutoTag, HAccesCount, HApproveTag, HCheckTag,
    HDueTag, HReverse, HAdjustmentTran, HFixedExRate, HObjType, HDocType, HNumCa, HTaxDate, HBaseType, HBaseEntry,
    HBaseRef, HDocCur, HDocRate, HDocDebit, HDocCredit, HUserDocID, HDocStatus, HStatusDesc, HMaker, HMakerID,
    HMakeDate, HHandler, HPeriodID, HNumDesc, HDocNum, HDocSNum, HeaderCount
};
inline const std::array<const char*, HeaderCount> kHeaderNames{
    "DocEntry", "JrnlMemo", "DocDate", "DueDate", "HandWrtten", "Printed", "AutoTag", "AccesCount", "ApproveTag",
    "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate", "ObjType", "DocType", "NumCa", "TaxDate",
    "BaseType", "BaseEntry", "BaseRef", "DocCur", "DocRate", "DocDebit", "DocCredit", "UserDocID", "DocStatus",
    "StatusDesc", "Maker", "MakerID", "MakeDate", "Handler", "PeriodID", "NumDesc", "DocNum", "DocSNum"};

// The account's fields (cdsAcct).
enum Account : std::size_t {
    AAcctID, AAcctCode, AFullName, ACurrCode, AFixPrcnt, ADeciDigit, AIsBank, AQtyEnter, AACItemFormat, AccountCount
};
inline const std::array<const char*, AccountCount> kAccountNames{
    "AcctID", "AcctCode", "FullName", "CurrCode", "FixPrcnt", "DeciDigit", "IsBank", "QtyEnter", "ACItemFormat"};

// The fields a line takes from its source row or the document's header.
enum Source : std::size_t {
    SObjType, SBaseCur, SBaseType, SItDocExchRate, SBDeciDigit, SDocCur, SDocRate, SDeciDigit, SItCur, SExchRate,
    SProject, SDocNum, SPayMethod, SBizNum, SDocDate, SPayID, SUMCode, SPostPrice, SSupplierID, SPOCode,
    SCustomerID, SOGCode, SSOCode, SDeptID, SBuyerID, SSpID, SEmpID, SFTCode, SWHCode, SPartID, SDocEntry,
    STaxID, SJrnlMemo, SPayNum, SJrnlID, SourceCount
};
inline const std::array<const char*, SourceCount> kSourceNames{
    "ObjType", "BaseCur", "BaseType", "ItDocExchRate", "BDeciDigit", "DocCur", "DocRate", "DeciDigit", "ItCur",
    "ExchRate", "Project", "DocNum", "PayMethod", "BizNum", "DocDate", "PayID", "UMCode", "PostPrice", "SupplierID",
    "POCode", "CustomerID", "OGCode", "SOCode", "DeptID", "BuyerID", "SpID", "EmpID", "FTCode", "WHCode", "PartID",
    "DocEntry", "TaxID", "JrnlMemo", "PayNum", "JrnlID"};

// The document lines' fields a line's description names.
enum DescLine : std::size_t {
    DPartCode, DItDesc, DItPartCode, DItPartDesc, DPartDesc, DFTCode, DWHCode, DWHName, DescLineCount
};
inline const std::array<const char*, DescLineCount> kDescLineNames{
    "PartCode", "ItDesc", "ItPartCode", "ItPartDesc", "PartDesc", "FTCode", "WHCode", "WHName"};

// The document lines' fields the cost roundings and the posting-account
// set of a line read and write.
enum CostLine : std::size_t {
    CCoCase, CWHCoCase, CPostPrice, CPostTotal, CPostTotalFC, CFactCostFC, CDeciDigit, CAcctCase, CMCCode, CMCa,
    CItDesc, CostLineCount
};
inline const std::array<const char*, CostLineCount> kCostLineNames{
    "CoCase", "WHCoCase", "PostPrice", "PostTotal", "PostTotalFC", "FactCostFC", "DeciDigit", "AcctCase", "MCCode",
    "MCa", "ItDesc"};

// The sales rules' document-line fields (SalPosting.cpp).
enum SaleLine : std::size_t {
    SLItTotal, SLTaxSum, SLQty, SLFreeQty, SLWastageQty, SLPostTotal, SLBaseTotal, SLBaseRepost, SLPostQty,
    SLPostPrice, SLBaseQty, SLBaseItPrice, SLBaseDebitAcctID, SLDebitAcctID, SLCreditAcctID, SLDocIt, SLPostOpen,
    SLPostOpenQty, SaleLineCount
};
inline const std::array<const char*, SaleLineCount> kSaleLineNames{
    "ItTotal", "TaxSum", "Qty", "FreeQty", "WastageQty", "PostTotal", "BaseTotal", "BaseRepost", "PostQty",
    "PostPrice", "BaseQty", "BaseItPrice", "BaseDebitAcctID", "DebitAcctID", "CreditAcctID", "DocIt", "PostOpen",
    "PostOpenQty"};

// The look-up lists' fields the line rules read: the posting-account set
// (cdsPartAcctConfig), the tax codes (cdsTax), the item classes (cdsMCCode)
// and item groups (cdsMCa).
enum Config : std::size_t {
    PRevenue, PExpenses, PStock, PInstalment, PConsign, PAllocationCosts, POnTheWay, PartConfigCount
};
inline const std::array<const char*, PartConfigCount> kPartConfigNames{
    "Revenue", "Expenses", "Stock", "Instalment", "Consign", "AllocationCosts", "OnTheWay"};
enum Tax : std::size_t { TTaxAcctID, TTaxDesc, TaxCount };
inline const std::array<const char*, TaxCount> kTaxNames{"TaxAcctID", "TaxDesc"};
enum ItemSet : std::size_t { IPartAcctID, IName, ItemSetCount };
inline const std::array<const char*, ItemSetCount> kItemClassNames{"PartAcctID", "MCName"};
inline const std::array<const char*, ItemSetCount> kItemGroupNames{"PartAcctID", "MCaDesc"};

} // namespace PostingHandles

// The engine's handle sets: its own line, header and account datasets, and
// the document's rows (three sets: the header, and the sources lines are
// filled from, most recently used first).
struct TDocPosting::Handles {
    PostingHandles::Fields<PostingHandles::LineCount> line{PostingHandles::kLineNames};
    PostingHandles::Fields<PostingHandles::HeaderCount> header{PostingHandles::kHeaderNames};
    PostingHandles::Fields<PostingHandles::AccountCount> account{PostingHandles::kAccountNames};
    PostingHandles::Fields<PostingHandles::DescLineCount> descLines{PostingHandles::kDescLineNames};
    PostingHandles::Fields<PostingHandles::CostLineCount> costLines{PostingHandles::kCostLineNames};
    PostingHandles::Fields<PostingHandles::SaleLineCount> saleLines{PostingHandles::kSaleLineNames};
    PostingHandles::Fields<PostingHandles::PartConfigCount> partConfig{PostingHandles::kPartConfigNames};
    PostingHandles::Fields<PostingHandles::TaxCount> tax{PostingHandles::kTaxNames};
    PostingHandles::Fields<PostingHandles::ItemSetCount> itemClass{PostingHandles::kItemClassNames};
    PostingHandles::Fields<PostingHandles::ItemSetCount> itemGroup{PostingHandles::kItemGroupNames};
    std::array<PostingHandles::Fields<PostingHandles::SourceCount>, 3> sources{
        PostingHandles::Fields<PostingHandles::SourceCount>{PostingHandles::kSourceNames},
        PostingHandles::Fields<PostingHandles::SourceCount>{PostingHandles::kSourceNames},
        PostingHandles::Fields<PostingHandles::SourceCount>{PostingHandles::kSourceNames}};
    std::size_t next = 0;
    // The session values Var read in this posting, by their place in its
    // list (DocPostingDM.cpp); dropped at the start of every posting.
    struct Vars {
        static constexpr std::size_t Count = 7;
        std::array<bool, Count> read{};
        std::array<platform::Variant, Count> values;
    };
    Vars vars;

    // The set of a document row, bound to it: the set already bound to it,
    // else the next set in turn other than keep (a set the caller still
    // holds). A set stays where it is, so references to sets hold.
    PostingHandles::Fields<PostingHandles::SourceCount>&
    Source(const platform::ClientDataSet& ds, const PostingHandles::Fields<PostingHandles::SourceCount>* keep = nullptr)
    {
        for (auto& set : sources)
            if (set.Bound(ds))
                return set;
        if (&sources[next] == keep)
            next = (next + 1) % sources.size();
        auto& set = sources[next];
        next = (next + 1) % sources.size();
        return set.Of(ds);
    }
    // At the start of a posting: the session's values are read again.
    void NewPosting() { vars = Vars{}; }
};
