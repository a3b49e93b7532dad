#include "server/core/KeptStatements.h"

using platform::Variant;

KeptStatements& KeptStatements::In(DocumentHooks::HookStash& stash, const QString& name)
{
    auto kept = std::static_pointer_cast<KeptStatements>(stash.Kept(name));
    if (!kept) {
        kept = std::make_shared<KeptStatements>();
        stash.Keep(name, kept);
    }
    return *kept;
}

KeptStatements::Use KeptStatements::Run(platform::sql::Connection& c, const QString& sql, const QList<Variant>& values)
{
    auto it = m_byKey.find(sql);
    if (it == m_byKey.end())
        it = m_byKey.insert(sql, Kept{std::make_shared<platform::sql::Statement>(c.Prepare(sql)), {}, false});
    QList<Variant> unused;
    return Bind(*it, values, unused);
}

KeptStatements::Use KeptStatements::Bind(const Kept& kept, const QList<Variant>& values, QList<Variant>& bound)
{
    platform::sql::Statement& st = *kept.statement;
    st.Reset();
    if (!kept.ordered) {
        st.BindAll(values);
    } else {
        bound.clear();
        for (const int at : kept.order)
            bound.append(values[at].IsUnassigned() ? Variant::Null() : values[at]);
        st.BindAll(bound);
    }
    return Use(st);
}
