/*
 * Holds a per-kind table of posting rule factories and the base class whose helpers write voucher
 * lines through m_engine. BuildVoucher keeps the document's data sets and hands over to BuildRule.
 * A line is opened by StartLine, filled by the tax and amount helpers, and posted by FinishLine.
 * FoldFirstWith first tries to add an amount to the line remembered in m_joinable, and only makes
 * a line when that fails.
 */
#include "client/docvouchers/PostingRules.h"
#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingHandles.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <array>
#include <bit>
#include <cstdint>

namespace {
std::array<PostingRules::Factory, 4>& Table()
{
    // Local to the function, so it is built on first use and can take registrations made during
    // static initialisation. Kind values index it directly and must stay within 0 to 3.
    static std::array<PostingRules::Factory, 4> table;
    return table;
}
} // namespace

bool PostingRules::Register(Kind kind, Factory factory)
{
    // A second registration for the same kind replaces the first.
    Table()[std::size_t(kind)] = std::move(factory);
    return true;
}

// Returns a reference to the table's own slot; for a kind not yet registered that is a
// default-constructed Factory.
const PostingRules::Factory& PostingRules::Registered(Kind kind)
{
    return Table()[std::size_t(kind)];
}

QString PostingRules::KindName(Kind kind)
{
    switch (kind) {
    case Kind::Finance:
        return QStringLiteral("财务单据");
    case Kind::Purchase:
        return QStringLiteral("采购单据");
    case Kind::Sales:
        return QStringLiteral("销售单据");
    case Kind::Inventory:
        return QStringLiteral("库存单据");
    }
    // Reached only by a value outside the cases above, which yields a null string.
    return QString();
}

void TPostingRuleBase::BuildVoucher(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                                    platform::ClientDataSet* expns)
{
    // The sets are borrowed, not owned, and must outlive the use of this rule. They are stored
    // before BuildRule runs because DocNum reads m_head.
    m_head = &head;
    m_lines = lines;
    m_expns = expns;
    BuildRule(head.FieldByName(QStringLiteral("ObjType")).AsInteger());
}

int TPostingRuleBase::LineDigits() const
{
    return m_engine.LineDigits;
}

void TPostingRuleBase::SetLineDigits(int digits)
{
    m_engine.LineDigits = digits;
}

void TPostingRuleBase::GetLineDesc(platform::ClientDataSet* src, QString& desc)
{
    m_engine.BuildLineDesc(src, desc);
}

platform::Decimal TPostingRuleBase::AmountOf(const platform::Field& field)
{
    try {
        return field.AsDecimal();
    } catch (const platform::RangeError&) {
        // A stored double that is no finite number: read again by Exact,
        // which names the field in its refusal.
        return PostingValues::Exact(&field);
    }
}

void TPostingRuleBase::StartLine(int number)
{
    m_engine.BeginLine();
    m_engine.SetLineValue(m_engine.LineField(PostingHandles::LItNum), platform::Variant(number));
    m_engine.InitVoucherLine();
}

void TPostingRuleBase::StoreLineTax(const platform::Variant& taxID, const platform::Decimal* base)
{
    // An unassigned tax id or a null base leaves its field as it stands.
    if (!taxID.IsUnassigned())
        m_engine.SetLineValue(m_engine.LineField(PostingHandles::LTaxID), taxID);
    if (base)
        m_engine.StoreLineAmount(m_engine.LineField(PostingHandles::LBaseAmount), *base);
}

// Needs the exchange rate on the line beforehand. An amount of 700 at rate 7 goes to the chosen
// side and gives 100 in LItTotalFC, to LineDigits decimals.
void TPostingRuleBase::StoreSideAmount(bool debit, const platform::Decimal& amount)
{
    using namespace PostingHandles;
    // The line's fields bound once for the three writes and two reads.
    const auto& it = m_engine.FieldHandles().line.Of(m_engine.cdsVIt);
    platform::Field& side = it[debit ? LItDebit : LItCredit];
    m_engine.StoreLineAmount(side, amount);
    const platform::Decimal& rate = LineRate(it[LExchRate]);
    // Stops a zero or negative rate before the division; Fail throws, so nothing below runs.
    if (rate.Sign() <= 0)
        Fail(QStringLiteral("单据 '%1' 的凭证分录汇率必须大于0，记账失败！").arg(DocNum()));
    m_engine.StoreLineAmount(it[LItTotalFC],
                             platform::Decimal::Divide(m_engine.LineAmount(&side), rate, LineDigits()));
}

// The result refers to m_rate, which a later call with another rate overwrites.
const platform::Decimal& TPostingRuleBase::LineRate(const platform::Field& field)
{
    // The lines of a voucher mostly share their rate: the decimal read last
    // is taken again while the line holds the same double (a rate written
    // as another type is read again).
    platform::Variant keep;
    const platform::Variant& value = m_engine.LineValueIn(&field, keep);
    const bool same = value.Type() == platform::VariantType::Double &&
                      m_rateValue.Type() == platform::VariantType::Double &&
                      std::bit_cast<std::uint64_t>(value.ToDouble()) == std::bit_cast<std::uint64_t>(m_rateValue.ToDouble());
    if (!same) {
        m_rate = m_engine.LineAmount(&field);
        m_rateValue = value;
    }
    return m_rate;
}

void TPostingRuleBase::FinishLine(const platform::Variant& offsetting, int group)
{
    using namespace PostingHandles;
    const auto& it = m_engine.FieldHandles().line.Of(m_engine.cdsVIt);
    m_engine.SetLineValue(it[LOffsettingAcctID], offsetting);
    m_engine.SetLineValue(it[LItGroupIndex], platform::Variant(group));
    // Comes last, so the offsetting account and group are on the line when it is posted.
    m_engine.PostLine();
}

// A successful join never calls make. Otherwise make can run twice, when a key draft was begun but
// KeyDraftDone returns false, so the callback must be repeatable with the same context.
void TPostingRuleBase::FoldFirstWith(const FoldPlan& plan, void (*make)(void*), void* context)
{
    if (JoinKept(plan))
        return;
    if (m_engine.BeginKeyDraft()) {
        make(context);
        if (!m_engine.KeyDraftDone())
            make(context);
    } else {
        make(context);
    }
    KeepJoinable(plan);
}

namespace {

// Of one type and equal (a text to the case).
bool Same(const platform::Variant& a, const platform::Variant& b)
{
    // The type test comes first, so an integer 1 and a double 1.0 do not match.
    return a.Type() == b.Type() && platform::Variant::Compare(a, b, Qt::CaseSensitive) == 0;
}

} // namespace

bool TPostingRuleBase::JoinKept(const FoldPlan& plan)
{
    const Joinable& kept = m_joinable;
    if (!kept.valid || !plan.source || !m_engine.JoinLikeLines)
        return false;
    PostingRules::JoinInputs inputs;
    // Number and amount may differ from the remembered line; side, presence of a base, group, tax
    // id, offsetting account and inputs must all agree. A false result sends FoldFirstWith on to
    // make a line.
    if (!m_engine.JoinInputsOf(*plan.source, inputs) || !(inputs == kept.inputs) || plan.debit != kept.debit ||
        (plan.base != nullptr) != kept.hasBase || plan.group != kept.group || !Same(plan.taxID, kept.taxID) ||
        !Same(plan.offsetting, kept.offsetting))
        return false;
    return m_engine.JoinFolded(kept.like, plan.number, plan.debit, plan.amount, plan.base, kept.rate, kept.digits,
                               kept.acctID);
}

void TPostingRuleBase::KeepJoinable(const FoldPlan& plan)
{
    Joinable& kept = m_joinable;
    // Cleared first and set again only at the end, so an early return cannot leave the previous
    // line open to joining.
    kept.valid = false;
    if (!plan.source || !m_engine.JoinInputsOf(*plan.source, kept.inputs))
        return;
    kept.like = m_engine.LastFoldedLine();
    if (kept.like < 0)
        return;
    kept.debit = plan.debit;
    kept.hasBase = plan.base != nullptr;
    kept.taxID = plan.taxID;
    kept.offsetting = plan.offsetting;
    kept.group = plan.group;
    // The rate and decimals the line's ItTotalFC was computed with
    // (StoreSideAmount), the account id it was made with (PostLine).
    kept.rate = m_rate;
    kept.digits = LineDigits();
    kept.acctID = m_engine.LastLine().acctID;
    kept.valid = true;
}

bool TPostingRuleBase::LocateAccount(const platform::Variant& id)
{
    // The key field's name made once (the text S would give).
    static const QString acctID = QStringLiteral("AcctID");
    // An integer id is the key as it is (the account ids are integers).
    if (id.Type() == platform::VariantType::Integer)
        return id.ToInt() > 0 && m_engine.LocateKey(m_engine.cdsAcct, acctID, id);
    // Ids of other types go through a decimal and are looked up as an integer, so a double 12.0
    // finds account 12.
    const platform::Decimal v = platform::Decimal::FromVariant(id);
    return v.Sign() > 0 && m_engine.LocateKey(m_engine.cdsAcct, acctID, platform::Variant(int(v.ToDouble())));
}

QString TPostingRuleBase::DocNum() const
{
    return m_head->FieldByName(QStringLiteral("DocNum")).AsString();
}

void TPostingRuleBase::Fail(const QString& text) const
{
    throw platform::Error(text);
}
