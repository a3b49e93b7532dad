#pragma once
// The contract between the posting engine (TDocPosting) and the rule
// objects that build the voucher lines of one class of documents.
//
// A rule object is made once per engine, the first time a document of its
// class is posted, with the engine it works for; it keeps references to the
// engine's datasets and calls the engine's public operations (the line
// helpers, MergeVoucherLines). Its build operation appends the lines of the
// document to cdsVIt, merges them and writes the header totals into cdsV;
// the engine then saves. Every failure is thrown as platform::Error with a
// Chinese text.
//
// Rule classes register a factory per kind (Register). A kind without a
// registered factory makes the posting of its documents fail with a text
// naming the document, never a silent success.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

class TDocPosting;

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform


class IDocPostingRules {
public:
    virtual ~IDocPostingRules() = default;
    // Appends and merges the voucher lines of the document in head's
    // current row and writes DocDebit/DocCredit of cdsV. lines and expns
    // may be null (documents without lines or without expenses).
    virtual void BuildVoucher(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                              platform::ClientDataSet* expns) = 0;
};

namespace PostingRules {

// The four classes of posting rules, by the documents they serve.
enum class Kind { Finance, Purchase, Sales, Inventory };

using Factory = std::function<std::unique_ptr<IDocPostingRules>(TDocPosting& engine)>;

// Installs the factory of a kind for every engine made afterwards (an
// empty factory removes it). Returns true, so a rule unit can register
// from a namespace-scope initialiser.
bool Register(Kind kind, Factory factory);
const Factory& Registered(Kind kind);

// The kind's name in the failure text of an unbuilt kind.
QString KindName(Kind kind);

// What a voucher line filled from a source row (TDocPosting::FillVoucherLine
// with the document's currency and no quantity) on the account row cdsAcct
// stands on takes from outside the voucher's own values
// (TDocPosting::JoinInputsOf): with the rule's values (its side, tax code,
// counter-account, group) they are all its key in the fold is made of.
// Equal inputs, equal keys.
struct JoinInputs {
    std::uint64_t fold = 0;   // the fold (TDocPosting::FoldLines) the line goes to
    int acctRecNo = 0;
    std::uint64_t acctContents = 0;
    const platform::ClientDataSet* source = nullptr;
    std::uint64_t sourceLayout = 0;
    platform::Variant project;   // the Project the fill writes (the source's, else the header's)
    bool operator==(const JoinInputs& o) const;
};

} // namespace PostingRules

// What the four rule classes (finance, purchase, sales, inventory) share:
// the engine they work for, the document's datasets stored by BuildVoucher,
// the engine's line decimals and description, the account look-up and the
// failure. BuildVoucher stores the datasets and hands the document's
// ObjType to the class's BuildRule; a type the class does not post builds
// nothing.
class TPostingRuleBase : public IDocPostingRules {
public:
    explicit TPostingRuleBase(TDocPosting& engine) : m_engine(engine) {}

    void BuildVoucher(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                      platform::ClientDataSet* expns) final;

    // The engine's decimals of the current line's currency.
    int LineDigits() const;
    void SetLineDigits(int digits);

    // The engine's line description (src null: the account, the line's
    // check items and the header's names).
    void GetLineDesc(platform::ClientDataSet* src, QString& desc);

    // The value of a document row's amount field as PostingValues::Exact
    // reads it (empty: 0; a value that is no finite number fails with its
    // text), read from the row without a Variant (Field::AsDecimal): the
    // line rules read a dozen amounts of every document line.
    static platform::Decimal AmountOf(const platform::Field& field);

protected:
    // Builds the rule of the stored document of type objType.
    virtual void BuildRule(int objType) = 0;

    // Installs Rules as the factory of kind (for a namespace-scope
    // initialiser of the rule unit).
    template <class Rules>
    static bool RegisterRules(PostingRules::Kind kind)
    {
        return PostingRules::Register(kind, [](TDocPosting& engine) { return std::make_unique<Rules>(engine); });
    }

    // The steps of a voucher line the purchase and sales rules share (the
    // rule fills the line between StartLine and the others):
    // StartLine begins the line (the engine's draft), writes its number
    // and the values every line of the voucher starts with; StoreLineTax
    // writes a tax line's code (Unassigned: none) and the amount it was
    // computed on (null: none); StoreSideAmount writes the amount on its
    // side and ItTotalFC = amount / ExchRate rounded to LineDigits (a rate
    // not above 0 fails, naming the document); FinishLine writes the
    // counter-account and group and ends the line (PostLine).
    void StartLine(int number);
    void StoreLineTax(const platform::Variant& taxID, const platform::Decimal* base);
    void StoreSideAmount(bool debit, const platform::Decimal& amount);
    void FinishLine(const platform::Variant& offsetting, int group);
    // What a line that mostly folds into an earlier one (a tax line) is
    // made of: filled from `source` (FillVoucherLine with the document's
    // currency, no quantity) on the account cdsAcct stands on, then these.
    struct FoldPlan {
        platform::ClientDataSet* source = nullptr;
        int number = 0;
        bool debit = false;
        platform::Decimal amount;
        const platform::Decimal* base = nullptr;   // BaseAmount; null: none
        platform::Variant taxID;                   // Unassigned: none
        platform::Variant offsetting;
        int group = 0;
    };
    // Makes such a line with `make` (StartLine to FinishLine). While the
    // lines fold, a line whose inputs (TDocPosting::JoinInputs, the plan's
    // side, tax code, counter-account, group and base) are those of the
    // line made here before it joins that line's key with its amounts only
    // (TDocPosting::JoinFolded); another is made first for the fold only
    // (TDocPosting::BeginKeyDraft), and again in full only when it keeps a
    // row of its own.
    template <class Make>
    void FoldFirst(const FoldPlan& plan, Make&& make)
    {
        using M = std::remove_reference_t<Make>;
        FoldFirstWith(plan, [](void* m) { (*static_cast<M*>(m))(); }, &make);
    }

    // Locates id in the engine's cdsAcct (empty, zero or negative ids are
    // never found).
    bool LocateAccount(const platform::Variant& id);
    // The stored header's DocNum.
    QString DocNum() const;
    [[noreturn]] void Fail(const QString& text) const;

    // The exchange rate of the line being made (its ExchRate) as an exact
    // decimal; read again only when the line holds another value than the
    // line before (StoreSideAmount).
    const platform::Decimal& LineRate(const platform::Field& field);

    TDocPosting& m_engine;
    platform::ClientDataSet* m_head = nullptr;
    platform::ClientDataSet* m_lines = nullptr;
    platform::ClientDataSet* m_expns = nullptr;

private:
    // FoldFirst with `make` called as make(context): no copy of the maker.
    void FoldFirstWith(const FoldPlan& plan, void (*make)(void*), void* context);
    // Joins the plan's line to the kept line's key when their inputs are
    // the same (FoldFirst); KeepJoinable keeps the line just made as the
    // one to compare with, or none.
    bool JoinKept(const FoldPlan& plan);
    void KeepJoinable(const FoldPlan& plan);
    struct Joinable {
        bool valid = false;
        PostingRules::JoinInputs inputs;
        bool debit = false, hasBase = false;
        platform::Variant taxID, offsetting;
        int group = 0;
        int like = -1;   // the line's place in the fold
        platform::Decimal rate;
        int digits = 0;
        platform::Variant acctID;
    };
    Joinable m_joinable;
    platform::Variant m_rateValue;   // the ExchRate value m_rate was read from (a Double), else empty
    platform::Decimal m_rate;
};
