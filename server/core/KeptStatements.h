#pragma once
// Statements a session keeps for its connection, by key: each use runs the
// kept statement again from its start, bound to new values, instead of
// taking one from the connection's pool and making a statement object of it
// every time. SQLite prepares a kept statement again by itself after a
// schema change, so a kept text stays right while its tables stand; a text
// whose table is gone fails as the statement made anew would.
//
// The table of a session's kept statements lives in its hook stash
// (KeptStatements::In), which lets them go before the connection goes; one
// table per name, so two users of the stash never meet each other's keys.
//
// A use (KeptStatements::Use) lets go of the statement's row when it ends,
// however it ends: a write left stepping would hold the commit, and a read
// left on its row would hold its snapshot.

#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "server/core/hooks/DocumentHooks.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

class KeptStatements {
public:
    // A kept statement in use: bound from its start; reset when the use
    // ends. Moves, never copies (one reset for one use).
    class Use {
    public:
        Use() = default;
        explicit Use(platform::sql::Statement& st) : m_st(&st) {}
        Use(Use&& other) noexcept : m_st(std::exchange(other.m_st, nullptr)) {}
        Use& operator=(Use&& other) noexcept
        {
            if (this != &other) {
                Done();
                m_st = std::exchange(other.m_st, nullptr);
            }
            return *this;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        ~Use() { Done(); }

        platform::sql::Statement& operator*() const { return *m_st; }
        platform::sql::Statement* operator->() const { return m_st; }
        platform::sql::Statement* get() const { return m_st; }
        explicit operator bool() const { return m_st != nullptr; }

    private:
        void Done()
        {
            if (m_st)
                m_st->Reset();
            m_st = nullptr;
        }
        platform::sql::Statement* m_st = nullptr;
    };

    // A native text and the value each of its parameters takes, by its
    // position among the values a use gives.
    struct Text {
        QString sql;
        QList<int> order;
    };

    // The session's table under the name, made on the first ask.
    static KeptStatements& In(DocumentHooks::HookStash& stash, const QString& name);

    // The statement kept under its native text, prepared from it on the
    // first use, bound to the values in order.
    Use Run(platform::sql::Connection& c, const QString& sql, const QList<platform::Variant>& values);

    // The statement kept under the key, prepared from what make() gives
    // (a Text) on the first use, bound to the values in the text's order;
    // an unassigned value binds NULL. `bound` is the caller's list kept
    // with its room (the values in native order are put in it).
    template <typename Make>
    Use Run(platform::sql::Connection& c, const QString& key, Make&& make, const QList<platform::Variant>& values,
            QList<platform::Variant>& bound)
    {
        auto it = m_byKey.find(key);
        if (it == m_byKey.end()) {
            Text text = make();
            it = m_byKey.insert(key, Kept{std::make_shared<platform::sql::Statement>(c.Prepare(text.sql)),
                                          std::move(text.order), true});
        }
        return Bind(*it, values, bound);
    }

    qsizetype Count() const { return m_byKey.size(); }

private:
    struct Kept {
        std::shared_ptr<platform::sql::Statement> statement;
        QList<int> order;
        bool ordered = false;   // bound by `order` (else the values in order)
    };
    static Use Bind(const Kept& kept, const QList<platform::Variant>& values, QList<platform::Variant>& bound);
    QHash<QString, Kept> m_byKey;
};
