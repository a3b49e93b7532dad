#include "server/core/rights/RightMapBatch.h"

#include "platform/core/Errors.h"
#include "platform/sql/SqlRewriter.h"
#include "platform/sql/SqlTokenizer.h"

#include <QRegularExpression>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace ast = platform::sql::ast;
using platform::sql::Token;
using platform::sql::TokenKind;

namespace RightMap {

namespace {

void AddOnce(QStringList& list, const QString& value)
{
    if (!list.contains(value))
        list.append(value);
}

QList<int> TypeList(const QString& text)
{
    QList<int> types;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int type = part.trimmed().toInt(&ok);
        if (ok && type > 0 && !types.contains(type))
            types.append(type);
    }
    return types;
}

// Tables whose rows a server rule guards on their provider's applies (the
// cheques' state rule, ServiceCheques.cpp): a batch writes them only in
// the forms listed here, each one statement of fixed shape whose literals
// cannot reach a guarded column. The cheques: the unused ranges of one
// book deleted (the rule allows their delete); the cheque books: one
// book's print template set.
struct GuardedForm {
    const char* table;          // lower case
    ast::StmtKind kind;         // Update or Delete
    const char* set;            // Update: the one column set, to a string literal or NULL
    const char* stateColumn;    // a WHERE term "<column> = '<state>'" (or none)
    const char* state;
    const char* idColumn;       // the WHERE term "<column> = <integer>"
    const char* text;           // what the batch may do, for the refusal
};

constexpr GuardedForm GuardedForms[] = {
    {"t0211800", ast::StmtKind::Delete, nullptr, "DocStatus", "00", "CheckGroupID",
     "只能删除一本支票的未使用号码（DELETE FROM T0211800 WHERE DocStatus = '00' AND CheckGroupID = 支票本号）"},
    {"t0211810", ast::StmtKind::Update, "PrintTemplateID", nullptr, nullptr, "CheckGroupID",
     "只能设置一本支票的打印模板（UPDATE T0211810 SET PrintTemplateID = '模板' WHERE CheckGroupID = 支票本号）"},
};

const char* GuardedFormText(const QString& table)
{
    for (const GuardedForm& f : GuardedForms)
        if (table == QLatin1String(f.table))
            return f.text;
    return nullptr;
}

// Walks a parsed batch and collects its permanent tables.
class Walker {
public:
    Walker(const ast::Batch& batch, const std::vector<std::pair<int, int>>& skipped,
           const QHash<QString, QString>& typeColumns)
        : m_batch(batch), m_skipped(skipped), m_typeColumns(typeColumns)
    {
    }

    // The common table expressions of a statement name tables in that
    // statement only: a later statement's name is the table's.
    void Statement(const ast::Stmt* s)
    {
        if (!s)
            return;
        QSet<QString> outer = std::exchange(m_ctes, {});
        if (s->kind != ast::StmtKind::If)
            CollectCtes(s);
        StatementOwn(s);
        m_ctes = std::move(outer);
    }

    void StatementOwn(const ast::Stmt* s)
    {
        switch (s->kind) {
        case ast::StmtKind::Select:
            Query(s->query);
            break;
        case ast::StmtKind::Insert:
            m_rowTypes = InsertedTypes(s);
            Write(s->target);
            m_rowTypes.reset();
            Query(s->query);
            for (const std::vector<ast::Expr*>& row : s->values)
                for (const ast::Expr* e : row)
                    Expr(e);
            Statement(s->execSource);
            break;
        case ast::StmtKind::Update:
        case ast::StmtKind::Delete:
            m_linkOnly = s->kind == ast::StmtKind::Update && LinkOnly(s->sets);
            m_markOnly = s->kind == ast::StmtKind::Update && MarkOnly(s->sets);
            // The ledger's current period (the close) or the cashier's (the
            // cashier closing), each set alone.
            m_periodOnly = s->kind == ast::StmtKind::Update &&
                           (SetsOnly(s->sets, {"GLNowPeriodID"}) || SetsOnly(s->sets, {"CashierNowPeriodID"}));
            m_lockOnly = s->kind == ast::StmtKind::Update && s->from.empty() && SetsThemselves(s->sets);
            m_rowTypes = ReachedTypes(s);
            m_guardedForm = InGuardedForm(s);
            if (s->kind == ast::StmtKind::Update && m_markOnly && SignsOff(s))
                AddOnce(use.approvalWrites, Permanent(Resolved(s->target, s->from), false));
            if (s->kind == ast::StmtKind::Update)
                Signers(s);
            Write(Resolved(s->target, s->from));
            m_linkOnly = false;
            m_markOnly = false;
            m_periodOnly = false;
            m_lockOnly = false;
            m_guardedForm = false;
            m_rowTypes.reset();
            for (const ast::SetItem& item : s->sets)
                Expr(item.value);
            for (const ast::TableRef* t : s->from)
                Table(t);
            Expr(s->where);
            break;
        case ast::StmtKind::CreateTable:
        case ast::StmtKind::CreateIndex:
        case ast::StmtKind::AlterColumn:
        case ast::StmtKind::AlterTable:
        case ast::StmtKind::Truncate:
        case ast::StmtKind::Analyze:
            Write(s->target);
            for (const ast::ColumnDef& c : s->columnDefs)
                Expr(c.defaultValue);
            break;
        case ast::StmtKind::Drop:
            Write(s->target);
            for (const ast::Name& n : s->dropNames)
                Write(n);
            break;
        case ast::StmtKind::If:
            Expr(s->condition);
            Statement(s->thenStmt);
            Statement(s->elseStmt);
            break;
        case ast::StmtKind::Declare:
            for (const ast::DeclareItem& d : s->declares)
                Expr(d.init);
            break;
        case ast::StmtKind::Exec:
            if (!s->procedure.Empty())
                AddOnce(use.procedures, Text(s->procedure.Last()).toLower());
            for (const ast::ExecArg& a : s->execArgs)
                Expr(a.value);
            break;
        }
    }

    TableUse use;
    // The tables written only by voucher-link updates.
    void FinishLinkWrites()
    {
        for (const QString& t : m_linkTables)
            if (!m_otherWrites.contains(t) && !m_markTables.contains(t))
                use.linkWrites.append(t);
        // GL journal batches: sign-offs and posting marks (links allowed too).
        for (const QString& t : m_markTables)
            if (!m_otherWrites.contains(t))
                use.markWrites.append(t);
        for (const QString& t : m_lockTables)
            if (!m_otherWrites.contains(t) && !m_linkTables.contains(t) && !m_markTables.contains(t) &&
                !m_periodTables.contains(t))
                use.lockWrites.append(t);
        for (const QString& t : m_periodTables)
            if (!m_otherWrites.contains(t) && !m_linkTables.contains(t) && !m_markTables.contains(t))
                use.periodWrites.append(t);
    }

private:
    // An UPDATE or DELETE of a guarded table in one of its forms: the
    // table named itself (no alias, no FROM), the one column set to a
    // string literal or NULL, and a WHERE of exactly the form's terms,
    // each "<bare column> = <literal>" joined by AND.
    bool InGuardedForm(const ast::Stmt* s) const
    {
        const QString table = Permanent(s->target, false);
        const GuardedForm* form = nullptr;
        for (const GuardedForm& f : GuardedForms)
            if (table == QLatin1String(f.table) && s->kind == f.kind)
                form = &f;
        if (!form || !s->from.empty() || s->fromToken >= 0)
            return false;
        const auto bare = [&](const ast::Expr* e, const char* column) {
            return e && e->kind == ast::ExprKind::Column && e->name.parts.size() == 1 &&
                   Text(e->name.Last()).compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
        };
        if (form->set) {
            if (s->sets.size() != 1)
                return false;
            const ast::SetItem& item = s->sets.front();
            const ast::Expr* value = Unwrapped(item.value);
            if (item.variable >= 0 || item.column.parts.size() != 1 ||
                Text(item.column.Last()).compare(QLatin1String(form->set), Qt::CaseInsensitive) != 0 || !value ||
                (value->kind != ast::ExprKind::String && value->kind != ast::ExprKind::Null))
                return false;
        } else if (!s->sets.empty()) {
            return false;
        }
        const std::vector<const ast::Expr*> terms = Conjuncts(s->where);
        if (terms.size() != (form->stateColumn ? 2u : 1u))
            return false;
        bool state = !form->stateColumn, id = false;
        for (const ast::Expr* e : terms) {
            if (e->kind != ast::ExprKind::Binary || Text(e->op) != u"=")
                return false;
            const ast::Expr* value = Unwrapped(e->b);
            if (!state && bare(Unwrapped(e->a), form->stateColumn) && value &&
                value->kind == ast::ExprKind::String && StringLiteral(value) == QLatin1String(form->state))
                state = true;
            else if (!id && bare(Unwrapped(e->a), form->idColumn) && IntLiteral(value))
                id = true;
            else
                return false;
        }
        return state && id;
    }

    // The voucher link JrnlID or the account a posting booked the document
    // on (DocAcctID: a receipt's advance written into its order), or (GL
    // posting) the currency repair of
    // voucher lines: their rate and line-currency amounts set from the
    // local ones, no change of what the voucher books; or (period close)
    // the lines' carry-forward marks cleared.
    bool LinkOnly(const std::vector<ast::SetItem>& sets) const
    {
        static const char* const links[] = {"JrnlID",     "DocAcctID",    "ExchRate",          "ItTotalFC",
                                            "ItDebitFC",  "ItCreditFC",   "CarryForward",      "CarryForwardPeriod"};
        return !sets.empty() && std::all_of(sets.begin(), sets.end(), [&](const ast::SetItem& item) {
                   if (item.variable >= 0 || item.column.Empty())
                       return false;
                   const QString column = Text(item.column.Last());
                   return std::any_of(std::begin(links), std::end(links), [&](const char* name) {
                       return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
                   });
               });
    }

    // GL journal: the voucher sign-off and posting marks only, perhaps with
    // the link (no content).
    bool MarkOnly(const std::vector<ast::SetItem>& sets) const
    {
        static const char* const marks[] = {"Ratifier",  "RatifierID",  "ApproveDate", "ApproveTag", "DocStatus",
                                            "StatusDesc", "Checker",     "CheckerID",   "CheckerDate", "CheckTag",
                                            "CashierID", "DueTag",      "PurseBearer", "JrnlID"};
        return !sets.empty() && std::all_of(sets.begin(), sets.end(), [&](const ast::SetItem& item) {
                   if (item.variable >= 0 || item.column.Empty())
                       return false;
                   const QString column = Text(item.column.Last());
                   return std::any_of(std::begin(marks), std::end(marks), [&](const char* name) {
                       return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
                   });
               });
    }

    // The column of a SET item, empty for a variable.
    QString SetColumn(const ast::SetItem& item) const
    {
        return item.variable >= 0 || item.column.Empty() ? QString() : Text(item.column.Last());
    }

    bool SetToItself(const ast::SetItem& item) const
    {
        const ast::Expr* value = Unwrapped(item.value);
        return value && value->kind == ast::ExprKind::Column && value->name.parts.size() == 1 &&
               Text(value->name.Last()).compare(SetColumn(item), Qt::CaseInsensitive) == 0;
    }

    QString StringLiteral(const ast::Expr* e) const
    {
        e = Unwrapped(e);
        if (!e || e->kind != ast::ExprKind::String)
            return {};
        const QString text = Text(e->first);
        const qsizetype open = text.indexOf(u'\'');
        return open < 0 ? QString() : text.mid(open + 1, text.size() - open - 2).replace(QLatin1String("''"), QLatin1String("'"));
    }

    // The column, bare or qualified, or ISNULL/COALESCE(column, n).
    bool IsFlag(const ast::Expr* e, const char* column) const
    {
        e = Unwrapped(e);
        if (e && e->kind == ast::ExprKind::Function && e->args.size() == 2 && !e->name.Empty()) {
            const QString f = Text(e->name.Last());
            if (f.compare(QLatin1String("ISNULL"), Qt::CaseInsensitive) == 0 ||
                f.compare(QLatin1String("COALESCE"), Qt::CaseInsensitive) == 0)
                e = Unwrapped(e->args[0]);
        }
        return e && e->kind == ast::ExprKind::Column && !e->name.Empty() &&
               Text(e->name.Last()).compare(QLatin1String(column), Qt::CaseInsensitive) == 0;
    }

    // The terms a WHERE joins with AND, parentheses taken off.
    std::vector<const ast::Expr*> Conjuncts(const ast::Expr* where) const
    {
        std::vector<const ast::Expr*> conjuncts;
        const auto split = [&](const auto& self, const ast::Expr* e) -> void {
            e = Unwrapped(e);
            if (!e)
                return;
            if (e->kind == ast::ExprKind::Binary && Text(e->op).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0) {
                self(self, e->a);
                self(self, e->b);
                return;
            }
            conjuncts.push_back(e);
        };
        split(split, where);
        return conjuncts;
    }

    // A condition of the whole WHERE comparing the flag with a number:
    // op "=" or "<>".
    bool WhereHolds(const ast::Expr* where, const char* column, const char* op, int value) const
    {
        const std::vector<const ast::Expr*> conjuncts = Conjuncts(where);
        const bool unequal = QLatin1String(op) == u"<>";
        return std::any_of(conjuncts.begin(), conjuncts.end(), [&](const ast::Expr* e) {
            if (e->kind != ast::ExprKind::Binary)
                return false;
            const QString o = Text(e->op);
            if (unequal ? (o != u"<>" && o != u"!=") : o != u"=")
                return false;
            const bool left = IsFlag(e->a, column);
            const std::optional<int> number = left ? IntLiteral(e->b) : IntLiteral(e->a);
            return (left || IsFlag(e->b, column)) && number == value;
        });
    }

    // A sign-off of the approval level on a bill header: an UPDATE that
    // sets an approval or check mark, or a state other than closed ("CL")
    // or cancelled ("CA"). Not one: the return of posted bills to the state
    // before the posting, which reaches posted rows only (DueTag = 1, set
    // to 0) and gives "AC" only to rows whose approval mark is set
    // (ApproveTag = 1), "CG" only to rows without it, and sets no mark.
    bool SignsOff(const ast::Stmt* s) const
    {
        static const char* const approvalMarks[] = {"Ratifier", "RatifierID", "ApproveDate", "ApproveTag",
                                                    "Checker",  "CheckerID",  "CheckerDate", "CheckTag"};
        QString state;
        bool unposts = false;
        for (const ast::SetItem& item : s->sets) {
            const QString column = SetColumn(item);
            if (column.isEmpty() || SetToItself(item))
                continue;
            if (std::any_of(std::begin(approvalMarks), std::end(approvalMarks),
                            [&](const char* m) { return column.compare(QLatin1String(m), Qt::CaseInsensitive) == 0; }))
                return true;
            if (column.compare(QLatin1String("DueTag"), Qt::CaseInsensitive) == 0)
                unposts = IntLiteral(item.value) == 0;
            if (column.compare(QLatin1String("DocStatus"), Qt::CaseInsensitive) == 0) {
                state = StringLiteral(item.value);
                if (state.isEmpty())
                    return true;   // a state computed by the statement
            }
        }
        if (state.isEmpty() || state == u"CL" || state == u"CA")
            return false;
        const bool restore = unposts && WhereHolds(s->where, "DueTag", "=", 1) &&
                             ((state == u"AC" && WhereHolds(s->where, "ApproveTag", "=", 1)) ||
                              (state == u"CG" && (WhereHolds(s->where, "ApproveTag", "<>", 1) ||
                                                  WhereHolds(s->where, "ApproveTag", "=", 0))));
        return !restore;
    }

    static bool OneOf(const QString& column, std::initializer_list<const char*> names)
    {
        return std::any_of(names.begin(), names.end(),
                           [&](const char* n) { return column.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
    }

    // The signers an UPDATE sets, and whether it approves.
    void Signers(const ast::Stmt* s)
    {
        const QString table = Permanent(Resolved(s->target, s->from), false);
        if (table.isEmpty())
            return;
        bool approves = false;
        for (const ast::SetItem& item : s->sets) {
            const QString column = SetColumn(item);
            if (column.isEmpty() || SetToItself(item))
                continue;
            const ast::Expr* value = Unwrapped(item.value);
            const bool null = value && value->kind == ast::ExprKind::Null;
            if (OneOf(column, {"Ratifier", "RatifierID"}))
                approves = approves || !null;
            if (OneOf(column, {"ApproveTag"}))
                approves = approves || IntLiteral(item.value) != 0;
            if (OneOf(column, {"DocStatus"})) {
                const QString state = StringLiteral(item.value);
                approves = approves || (state != u"CG" && state != u"CL" && state != u"CA");
            }
            if (!OneOf(column, {"Ratifier", "RatifierID", "Checker", "CheckerID", "CashierID"}))
                continue;
            TableUse::Signer signer;
            signer.table = table;
            signer.column = column;
            signer.null = null;
            if (value && value->kind == ast::ExprKind::String) {
                signer.literal = true;
                signer.value = StringLiteral(value);
            } else if (value && value->kind == ast::ExprKind::Number) {
                signer.literal = true;
                signer.value = Text(value->first);
            }
            use.signers.append(signer);
        }
        if (approves && SignsOff(s))
            use.approvals.emplace_back(s, table);
    }

    // Every column set to itself: the statement only locks its rows.
    bool SetsThemselves(const std::vector<ast::SetItem>& sets) const
    {
        return !sets.empty() && std::all_of(sets.begin(), sets.end(), [&](const ast::SetItem& item) {
                   const ast::Expr* value = Unwrapped(item.value);
                   return item.variable < 0 && !item.column.Empty() && value && value->kind == ast::ExprKind::Column &&
                          value->name.parts.size() == 1 &&
                          Text(value->name.Last()).compare(Text(item.column.Last()), Qt::CaseInsensitive) == 0;
               });
    }

    bool SetsOnly(const std::vector<ast::SetItem>& sets, std::initializer_list<const char*> columns) const
    {
        return !sets.empty() && std::all_of(sets.begin(), sets.end(), [&](const ast::SetItem& item) {
                   if (item.variable >= 0 || item.column.Empty())
                       return false;
                   const QString column = Text(item.column.Last());
                   return std::any_of(columns.begin(), columns.end(), [&](const char* name) {
                       return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
                   });
               });
    }

    // The type column of a table shared by object types; empty for others.
    QString TypeColumn(const ast::Name& target) const
    {
        const QString table = Permanent(target, false);
        return table.isEmpty() ? QString() : m_typeColumns.value(table);
    }

    static const ast::Expr* Unwrapped(const ast::Expr* e)
    {
        while (e && e->kind == ast::ExprKind::Paren)
            e = e->a;
        return e;
    }

    std::optional<int> IntLiteral(const ast::Expr* e) const
    {
        e = Unwrapped(e);
        if (!e || e->kind != ast::ExprKind::Number)
            return std::nullopt;
        bool ok = false;
        const int value = Text(e->first).toInt(&ok);
        return ok ? std::optional<int>(value) : std::nullopt;
    }

    // The column itself, bare or named with the written table or its alias.
    bool IsColumn(const ast::Expr* e, const QString& column, const QStringList& qualifiers) const
    {
        e = Unwrapped(e);
        if (!e || e->kind != ast::ExprKind::Column || e->name.Empty() ||
            Text(e->name.Last()).compare(column, Qt::CaseInsensitive) != 0)
            return false;
        if (e->name.parts.size() == 1)
            return true;
        const QString qualifier = Text(e->name.parts[e->name.parts.size() - 2]);
        return qualifiers.contains(qualifier, Qt::CaseInsensitive);
    }

    // The types a condition of the whole WHERE names for the column.
    std::optional<QList<int>> TypesOfWhere(const ast::Expr* where, const QString& column,
                                           const QStringList& qualifiers) const
    {
        const std::vector<const ast::Expr*> conjuncts = Conjuncts(where);
        for (const ast::Expr* e : conjuncts) {
            if (e->kind == ast::ExprKind::Binary && Text(e->op) == u"=") {
                const bool left = IsColumn(e->a, column, qualifiers);
                const std::optional<int> value = left ? IntLiteral(e->b) : IntLiteral(e->a);
                if ((left || IsColumn(e->b, column, qualifiers)) && value)
                    return QList<int>{*value};
            } else if (e->kind == ast::ExprKind::InList && !e->negated && IsColumn(e->a, column, qualifiers)) {
                QList<int> types;
                for (const ast::Expr* arg : e->args) {
                    const std::optional<int> value = IntLiteral(arg);
                    if (!value) {
                        types.clear();
                        break;
                    }
                    types.append(*value);
                }
                if (!types.isEmpty())
                    return types;
            }
        }
        return std::nullopt;
    }

    // UPDATE / DELETE of a shared table: the types its WHERE keeps it to;
    // an UPDATE that sets the type column reaches any type.
    std::optional<QList<int>> ReachedTypes(const ast::Stmt* s) const
    {
        const ast::Name target = Resolved(s->target, s->from);
        const QString column = TypeColumn(target);
        if (column.isEmpty())
            return std::nullopt;
        for (const ast::SetItem& item : s->sets)
            if (item.variable < 0 && !item.column.Empty() &&
                Text(item.column.Last()).compare(column, Qt::CaseInsensitive) == 0)
                return std::nullopt;
        QStringList qualifiers{Text(target.Last())};
        if (!s->target.Empty())
            qualifiers.append(Text(s->target.Last()));
        return TypesOfWhere(s->where, column, qualifiers);
    }

    // INSERT … VALUES into a shared table: the types of its rows.
    std::optional<QList<int>> InsertedTypes(const ast::Stmt* s) const
    {
        const QString column = TypeColumn(s->target);
        if (column.isEmpty() || s->query || s->execSource || s->values.empty())
            return std::nullopt;
        int at = -1;
        for (size_t i = 0; i < s->columns.size(); ++i)
            if (Text(s->columns[i]).compare(column, Qt::CaseInsensitive) == 0)
                at = int(i);
        if (at < 0)
            return std::nullopt;
        QList<int> types;
        for (const std::vector<ast::Expr*>& row : s->values) {
            const std::optional<int> value = size_t(at) < row.size() ? IntLiteral(row[size_t(at)]) : std::nullopt;
            if (!value)
                return std::nullopt;
            if (!types.contains(*value))
                types.append(*value);
        }
        return types;
    }

    bool Skipped(int token) const
    {
        const int pos = m_batch.tokens[size_t(token)].pos;
        return std::any_of(m_skipped.begin(), m_skipped.end(),
                           [pos](const std::pair<int, int>& r) { return pos >= r.first && pos < r.second; });
    }

    QString Text(int token) const
    {
        const Token& t = m_batch.tokens[size_t(token)];
        return t.kind == TokenKind::QuotedName ? platform::sql::QuotedNameValue(m_batch.text, t)
                                               : platform::sql::TokenText(m_batch.text, t).toString();
    }

    // The permanent table a name stands for; empty for temporary tables,
    // common table expressions and the put-in provider SQL.
    QString Permanent(const ast::Name& name, bool read = true) const
    {
        if (name.Empty() || Skipped(name.Last()))
            return {};
        if (m_batch.tokens[size_t(name.parts.front())].kind == TokenKind::TempName ||
            m_batch.tokens[size_t(name.Last())].kind == TokenKind::TempName)
            return {};
        QString table;
        for (int part : name.parts)
            table += (table.isEmpty() ? QString() : QStringLiteral(".")) + Text(part).toLower();
        // "dbo.T" is T; another schema keeps its prefix (and so names no
        // table of the map).
        if (table.startsWith(QLatin1String("dbo.")))
            table = table.mid(4);
        // A common table expression is only ever read: a statement that
        // writes a name writes the table of that name.
        if (read && name.parts.size() == 1 && m_ctes.contains(table))
            return {};
        return table;
    }

    // UPDATE a SET ... FROM T a: the alias stands for T.
    ast::Name Resolved(const ast::Name& target, const std::vector<ast::TableRef*>& from) const
    {
        if (target.parts.size() != 1)
            return target;
        const QString alias = Text(target.Last());
        ast::Name found = target;
        const auto look = [&](const auto& self, const ast::TableRef* t) -> void {
            if (!t)
                return;
            if (t->kind == ast::TableRef::Kind::Join) {
                self(self, t->left);
                self(self, t->right);
            } else if (t->kind == ast::TableRef::Kind::Named && t->alias >= 0 &&
                       Text(t->alias).compare(alias, Qt::CaseInsensitive) == 0) {
                found = t->name;
            }
        };
        for (const ast::TableRef* t : from)
            look(look, t);
        return found;
    }

    void Write(const ast::Name& name)
    {
        const QString table = Permanent(name, false);
        if (table.isEmpty())
            return;
        AddOnce(use.writes, table);
        if (!m_guardedForm && GuardedFormText(table))
            AddOnce(use.guardedWrites, table);
        // A statement that sets columns to themselves locks its rows; when
        // those columns are also sign-off marks or the voucher link, it is
        // such a write as well (the GL journal holds a draft this way).
        if (m_lockOnly) {
            m_lockTables.insert(table);
            if (m_markOnly)
                m_markTables.insert(table);
            else if (m_linkOnly)
                m_linkTables.insert(table);
        } else if (m_periodOnly)
            m_periodTables.insert(table);
        else if (m_linkOnly)
            m_linkTables.insert(table);
        else if (m_markOnly)
            m_markTables.insert(table);
        else
            m_otherWrites.insert(table);
        if (m_typeColumns.contains(table)) {
            if (m_rowTypes) {
                QList<int>& types = use.rowTypes[table];
                for (int type : *m_rowTypes)
                    if (!types.contains(type))
                        types.append(type);
            } else {
                AddOnce(use.unrestrictedRows, table);
            }
        }
    }

    void Read(const ast::Name& name)
    {
        const QString table = Permanent(name);
        if (!table.isEmpty())
            AddOnce(use.reads, table);
    }

    void CollectCtes(const ast::Stmt* s)
    {
        if (s)
            CollectCtes(s->query);
    }
    void CollectCtes(const ast::Query* q)
    {
        if (!q)
            return;
        for (const ast::Cte& c : q->ctes)
            if (c.nameToken >= 0)
                m_ctes.insert(Text(c.nameToken).toLower());
    }

    void Query(const ast::Query* q)
    {
        if (!q)
            return;
        for (const ast::Cte& c : q->ctes) {
            if (c.nameToken >= 0)
                m_ctes.insert(Text(c.nameToken).toLower());
            Query(c.query);
        }
        for (const ast::QueryTerm& term : q->terms) {
            Query(term.paren);
            Spec(term.spec);
        }
        for (const ast::OrderItem& o : q->orderBy)
            Expr(o.expr);
    }

    void Spec(const ast::QuerySpec* s)
    {
        if (!s)
            return;
        Expr(s->top);
        for (const ast::SelectItem& item : s->items) {
            Expr(item.expr);
            Expr(item.identitySeed);
            Expr(item.identityStep);
        }
        Write(s->into);
        for (const ast::TableRef* t : s->from)
            Table(t);
        Expr(s->where);
        for (const ast::Expr* e : s->groupBy)
            Expr(e);
        Expr(s->having);
    }

    void Table(const ast::TableRef* t)
    {
        if (!t)
            return;
        switch (t->kind) {
        case ast::TableRef::Kind::Named: Read(t->name); break;
        case ast::TableRef::Kind::Derived: Query(t->query); break;
        case ast::TableRef::Kind::Join:
            Table(t->left);
            Table(t->right);
            Expr(t->on);
            break;
        }
    }

    void Expr(const ast::Expr* e)
    {
        if (!e)
            return;
        Expr(e->a);
        Expr(e->b);
        Expr(e->c);
        for (const ast::Expr* arg : e->args)
            Expr(arg);
        Query(e->query);
        if (e->over) {
            for (const ast::Expr* p : e->over->partition)
                Expr(p);
            for (const ast::OrderItem& o : e->over->order)
                Expr(o.expr);
        }
    }

    const ast::Batch& m_batch;
    const std::vector<std::pair<int, int>>& m_skipped;
    const QHash<QString, QString>& m_typeColumns;
    QSet<QString> m_ctes;
    bool m_linkOnly = false;
    bool m_markOnly = false;
    bool m_periodOnly = false;
    bool m_lockOnly = false;
    bool m_guardedForm = false;   // the statement being written is a form of its guarded table
    QSet<QString> m_lockTables;
    std::optional<QList<int>> m_rowTypes;   // the types the statement being written reaches
    QSet<QString> m_linkTables, m_markTables, m_periodTables, m_otherWrites;
};

} // namespace

bool IsHookProcedure(const QString& lowerName)
{
    static const QStringList hooks{QStringLiteral("p0010001"), QStringLiteral("p0010002"), QStringLiteral("p0011001"),
                                   QStringLiteral("p0011002"), QStringLiteral("p0012001"), QStringLiteral("p0012002")};
    return hooks.contains(lowerName);
}

BatchHeader ReadBatchHeader(const QString& text)
{
    static const QRegularExpression line(QStringLiteral("^\\s*--\\s*(rights|writes)\\s*:(.*)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    BatchHeader header;
    for (const QStringView raw : QStringView(text).split(u'\n')) {
        const QString l = raw.toString().trimmed();
        if (l.isEmpty())
            continue;
        if (!l.startsWith(QLatin1String("--")))
            break;   // the first statement ends the head
        const QRegularExpressionMatch m = line.match(l);
        if (!m.hasMatch())
            continue;
        const QString value = m.captured(2);
        if (m.captured(1).compare(QLatin1String("rights"), Qt::CaseInsensitive) == 0) {
            for (int type : TypeList(value))
                if (!header.types.contains(type))
                    header.types.append(type);
        } else {
            for (const QString& part : value.split(u',', Qt::SkipEmptyParts))
                AddOnce(header.writes, part.trimmed().toLower());
        }
    }
    return header;
}

TableUse TablesOfBatch(const ast::Batch& batch, const std::vector<std::pair<int, int>>& skipped,
                       const QHash<QString, QString>& typeColumns)
{
    Walker walker(batch, skipped, typeColumns);
    for (const ast::Stmt* s : batch.statements)
        walker.Statement(s);
    walker.FinishLinkWrites();
    return walker.use;
}

QStringList TablesOfSql(const platform::sql::SqlRewriter& rewriter, const QString& sql)
{
    try {
        const std::unique_ptr<ast::Batch> parsed = rewriter.Parse(sql);
        TableUse use = TablesOfBatch(*parsed);
        for (const QString& t : use.writes)
            AddOnce(use.reads, t);
        return use.reads;
    } catch (const platform::Error&) {
    }
    // A text the parser does not take: the names after FROM and JOIN.
    QStringList tables;
    try {
        const std::vector<Token> tokens = platform::sql::Tokenize(sql);
        for (size_t i = 0; i + 1 < tokens.size(); ++i) {
            const Token& t = tokens[i];
            if (t.kind != TokenKind::Word)
                continue;
            const QString word = platform::sql::TokenText(sql, t).toString().toUpper();
            if (word != u"FROM" && word != u"JOIN" && word != u"UPDATE" && word != u"INTO")
                continue;
            const Token& n = tokens[i + 1];
            if (n.kind == TokenKind::Word || n.kind == TokenKind::QuotedName)
                AddOnce(tables, (n.kind == TokenKind::QuotedName ? platform::sql::QuotedNameValue(sql, n)
                                                                 : platform::sql::TokenText(sql, n).toString())
                                    .toLower());
        }
    } catch (const platform::Error&) {
    }
    return tables;
}

void BatchMap::Add(const Provider& p)
{
    m_providerTables.insert(p.name.toLower(), p.sqlTables);
    const ProviderRights& r = p.rights;
    // Rows that carry their type, or the user group they belong to, are read
    // only inside their provider's SQL, which keeps the session's own.
    if ((r.guarded && !r.column.isEmpty()) || !r.groupColumn.isEmpty())
        for (const QString& t : p.sqlTables)
            m_rowTyped.insert(t);
    const bool typed = r.mapped && !r.types.isEmpty();
    const bool openReads = !r.guarded && r.groupColumn.isEmpty();   // unmapped and "open" providers read as before
    for (const QString& t : p.sqlTables) {
        if (openReads) {
            m_openReads.insert(t);
        } else if (typed) {
            m_readTypes[t].append(r.types);
            // A level on a read-only type reads the provider's tables too.
            m_readTypes[t].append(r.readOnlyTypes);
        }
        if (p.filtered && !m_filteredBy.contains(t))
            m_filteredBy.insert(t, p.name);
    }
    for (const QString& table : r.readTables) {
        const QString t = table.toLower();
        if (typed) {
            m_readTypes[t].append(r.types);
            m_declaredReadTypes[t].append(r.types);
        } else if (openReads) {
            m_openReads.insert(t);
        }
    }
    // Rows that need checks of their own never change through a batch.
    const bool checkedRows = r.writesRights || r.billHeader || r.billLines || !r.column.isEmpty();
    for (const QString& t : p.updateTables) {
        if (checkedRows)
            m_checkedRows.insert(t);
        else if (typed)
            m_updateWrites[t].append(r.types);
        else if (!r.mapped)
            m_updateWrites[t].append(QList<int>{});   // unmapped: unchecked, as its deltas
        // An open provider naming no type gives batches nothing: its rows
        // change through its deltas (and their rules), or by declared writes.
        // Nor does another provider's type open them to batches (a narrow
        // provider writing a few fields of the same table).
        else if (r.mapped && !r.guarded)
            m_openWritten.insert(t);
    }
    if (r.billLines)
        m_checkedRows.insert(r.billTable.toLower());
    for (const QString& table : r.writeTables) {
        if (!r.column.isEmpty())
            continue;
        m_declaredWrites[table.toLower()].append(typed ? r.types : QList<int>{});
        if (const QString column = r.writeTypeColumns.value(table.toLower()); !column.isEmpty())
            m_typeColumns.insert(table.toLower(), column);
        if (r.billHeader && p.updateTables.contains(table.toLower())) {
            m_markDeclared.insert(table.toLower());
            m_markTypes[table.toLower()].append(r.types);
        }
    }
}

QString BatchMap::Refusal(const TableUse& use, const BatchHeader& header, const SessionLevels& levels,
                          const BatchUser& user) const
{
    for (const QString& p : use.procedures)
        if (IsHookProcedure(p))
            return QStringLiteral("批处理不能调用单据钩子过程“%1”，钩子只能随单据保存运行。").arg(p.toUpper());
    const auto writes = [&](int type) {
        const int level = levels.Level(type);
        return level == FullLevel || level == DraftLevel;
    };
    const auto anyWrites = [&](const QList<int>& types) { return std::any_of(types.begin(), types.end(), writes); };
    const auto anyReads = [&](const QList<int>& types) { return levels.ReadsAny(types); };

    for (const QString& t : use.writes) {
        const QString upper = t.toUpper();
        // A bill's rows change through their providers, except the voucher
        // link a posting writes into the documents it settles: an update of
        // JrnlID or DocAcctID alone, declared by the batch and by a provider
        // of its type.
        // A bill header's sign-off and posting marks likewise, when the
        // bill's own header provider declares its table (the GL journal).
        const bool declaredLink =
            header.writes.contains(t) && ((use.linkWrites.contains(t) && m_declaredWrites.contains(t)) ||
                                          (use.markWrites.contains(t) && m_markDeclared.contains(t)));
        // Server-only tables: the current period of the options row (its
        // lock and the period close) is the one batch write, declared.
        const bool options = t == u"t0100000";
        if (options && use.lockWrites.contains(t))
            continue;   // the options row's lock: nothing changes
        const bool periodWrite = options && use.periodWrites.contains(t) && header.writes.contains(t);
        if (IsServerOnlyTable(t) && !periodWrite)
            return QStringLiteral("批处理不能修改数据表“%1”：它只能由服务器自己的程序修改（账套升级、参数向导、用户和权限的保存）。")
                .arg(upper);
        if (use.guardedWrites.contains(t))
            return QStringLiteral("批处理不能这样修改数据表“%1”：它的数据只能通过数据提供者保存（服务器检查其规则），批处理%2。")
                .arg(upper, QString::fromUtf8(GuardedFormText(t)));
        if (m_checkedRows.contains(t) && !declaredLink)
            return QStringLiteral("批处理不能直接修改数据表“%1”：它的数据只能通过数据提供者保存。").arg(upper);
        // The approval and check of a bill (and their undo, and any state
        // but closed or cancelled) only at the approval level: full right
        // on the bill's own type, named by the batch when it names types.
        if (use.approvalWrites.contains(t) && m_markTypes.contains(t)) {
            const QList<int> own = m_markTypes.value(t);
            const bool approver = std::any_of(own.begin(), own.end(), [&](int type) {
                return levels.Level(type) == FullLevel && (header.types.isEmpty() || header.types.contains(type));
            });
            if (!approver)
                return QStringLiteral("操作权限限制！批处理修改数据表“%1”的审核、复核或单据状态需要单据的全部权限。").arg(upper);
        }
        // A table shared by object types: only rows of types the batch may
        // write (and names, when it names types).
        if (m_typeColumns.contains(t)) {
            const QList<int> reached = use.rowTypes.value(t);
            const bool within = !use.unrestrictedRows.contains(t) && !reached.isEmpty() &&
                                std::all_of(reached.begin(), reached.end(), [&](int type) {
                                    return writes(type) && (header.types.isEmpty() || header.types.contains(type));
                                });
            if (!within)
                return QStringLiteral("操作权限限制！批处理修改数据表“%1”时只能修改有权限的单据类型的行（条件“%2 = 类型”）。")
                    .arg(upper, m_typeColumns.value(t));
        }
        bool allowed = false;
        for (const QList<int>& types : m_openWritten.contains(t) ? QList<QList<int>>{} : m_updateWrites.value(t))
            allowed = allowed || types.isEmpty() || anyWrites(types);
        if (!allowed && header.writes.contains(t)) {
            for (const QList<int>& types : m_declaredWrites.value(t))
                allowed = allowed || (types.isEmpty() ? header.types.isEmpty() || anyWrites(header.types)
                                                      : anyWrites(types) &&
                                                            (header.types.isEmpty() ||
                                                             std::any_of(header.types.begin(), header.types.end(),
                                                                         [&](int type) { return types.contains(type) && writes(type); })));
        }
        if (!allowed) {
            if (!header.writes.contains(t) && m_declaredWrites.contains(t))
                return QStringLiteral("批处理修改数据表“%1”，但没有声明（-- writes: %1）。").arg(upper);
            return QStringLiteral("操作权限限制！批处理不能修改数据表“%1”。").arg(upper);
        }
    }
    // A sign-off names the session user, as the document hooks hold deltas
    // to: the approver and checker by name and id, the cashier by the
    // user's employee id; an undo writes NULL.
    for (const TableUse::Signer& s : use.signers) {
        if (!m_markTypes.contains(s.table) || s.null)
            continue;
        const QString column = s.column;
        const bool cashier = column.compare(QLatin1String("CashierID"), Qt::CaseInsensitive) == 0;
        const bool id = column.endsWith(QLatin1String("ID"), Qt::CaseInsensitive);
        const QString role = cashier ? QStringLiteral("出纳")
                             : column.startsWith(QLatin1String("Ratifier"), Qt::CaseInsensitive) ? QStringLiteral("审核人")
                                                                                                  : QStringLiteral("复核人");
        const QString value = s.value.trimmed();
        const bool own = s.literal && (cashier  ? user.empID > 0 && value == QString::number(user.empID)
                                       : id     ? !value.isEmpty() && value.compare(user.userID.trimmed(), Qt::CaseInsensitive) == 0
                                                : !value.isEmpty() && value == user.userName.trimmed());
        if (!own)
            return cashier ? QStringLiteral("批处理修改数据表“%1”的%2（%3）只能写入当前登录用户的出纳职员号或空值。")
                                 .arg(s.table.toUpper(), role, column)
                           : QStringLiteral("批处理修改数据表“%1”的%2（%3）只能写入当前登录的用户或空值。")
                                 .arg(s.table.toUpper(), role, column);
    }
    for (const QString& t : use.reads) {
        const QString upper = t.toUpper();
        const auto filtered = m_filteredBy.constFind(t);
        if (filtered != m_filteredBy.constEnd()) {
            // Declared batches (GL posting, close, books) read the table whole.
            const QList<int> declared = m_declaredReadTypes.value(t);
            const bool exempt = std::any_of(header.types.begin(), header.types.end(), [&](int type) {
                return declared.contains(type) && levels.Level(type) != NoLevel;
            });
            if (!exempt)
                return QStringLiteral("数据表“%1”受访问限制（数据提供者“%2”），批处理不能直接读取它，请用 (#%2#) 读取。")
                    .arg(upper, filtered.value());
            continue;
        }
        if (m_openReads.contains(t) || anyReads(m_readTypes.value(t)))
            continue;
        // A table the batch may write it may also read.
        if (use.writes.contains(t))
            continue;
        return QStringLiteral("操作权限限制！批处理不能读取数据表“%1”。").arg(upper);
    }
    return {};
}

QString BatchMap::ReadRefusal(const QString& t, const ReadContext& context, const SessionLevels& levels) const
{
    if (context.batchTables.contains(t))
        return {};
    const QString upper = t.toUpper();
    const auto filtered = m_filteredBy.constFind(t);
    if (filtered != m_filteredBy.constEnd()) {
        if (context.providerTables.contains(t))
            return {};
        const QList<int> declared = m_declaredReadTypes.value(t);
        if (std::any_of(context.types.begin(), context.types.end(),
                        [&](int type) { return declared.contains(type) && levels.Level(type) != NoLevel; }))
            return {};
        return QStringLiteral("数据表“%1”受访问限制（数据提供者“%2”），不能直接读取它。").arg(upper, filtered.value());
    }
    if (m_openReads.contains(t) || levels.ReadsAny(m_readTypes.value(t)))
        return {};
    // Rows that carry their type: the provider's SQL keeps the session's types.
    if (m_rowTyped.contains(t) && context.providerTables.contains(t))
        return {};
    return QStringLiteral("操作权限限制！不能读取数据表“%1”。").arg(upper);
}

QString BatchMap::ClientPartRefusal(const QString& t, const SessionLevels& levels) const
{
    if (!m_filteredBy.contains(t) && !m_rowTyped.contains(t))
        return {};
    return ReadRefusal(t, ReadContext{}, levels);
}

} // namespace RightMap
