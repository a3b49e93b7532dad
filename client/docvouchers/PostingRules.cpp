#include "client/docvouchers/PostingRules.h"
#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

#include <array>

namespace {
std::array<PostingRules::Factory, 4>& Table()
{
    static std::array<PostingRules::Factory, 4> table;
    return table;
}
} // namespace

bool PostingRules::Register(Kind kind, Factory factory)
{
    Table()[std::size_t(kind)] = std::move(factory);
    return true;
}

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
    return QString();
}

void TPostingRuleBase::BuildVoucher(platform::ClientDataSet& head, platform::ClientDataSet* lines,
                                    platform::ClientDataSet* expns)
{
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

bool TPostingRuleBase::LocateAccount(const platform::Variant& id)
{
    // The key field's name made once (the text S would give).
    static const QString acctID = QStringLiteral("AcctID");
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
