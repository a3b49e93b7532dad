#pragma once
// A statement of a routine that runs once per line: rendered through the
// query's rewriter and prepared on its first run, bound again for every
// later one (the values of later runs must have the types of the first).

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"

#include <QString>

#include <optional>

class RepeatedStatement {
public:
    explicit RepeatedStatement(QString text) : m_text(std::move(text)) {}
    // Rows changed.
    qint64 Run(platform::sql::Connection& connection, platform::sql::GatewayQuery& query,
               const QList<platform::Variant>& values)
    {
        if (!m_statement) {
            const platform::sql::GatewayQuery::Prepared p = query.RenderPositional(m_text, values, false);
            m_statement.emplace(connection.Prepare(p.sql));
            m_order = p.order;
        } else {
            m_statement->Reset();   // every parameter is bound again below
        }
        for (int k = 0; k < m_order.size(); ++k)
            m_statement->Bind(k + 1, values[m_order[k]]);
        return m_statement->Execute();
    }

private:
    QString m_text;
    std::optional<platform::sql::Statement> m_statement;
    QList<int> m_order;
};
