/*
 * Keeps one rule factory per kind in a fixed array indexed by the enum value; registering a kind
 * again replaces its factory.
 */
#include "client/posting/PostingRules.h"

#include <array>

namespace {
std::array<PostingRules::Factory, 4>& Table()
{
    // Constructed on the first call, so registration from another unit's namespace-scope
    // initialiser finds it ready.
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
    // An empty function until the kind is registered; calling it then throws
    // std::bad_function_call.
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
