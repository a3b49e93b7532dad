// The line rule of the cashier's lines (the bank journal and statement,
// QX_FINDocBankJournal and QX_FINDocBankRecord; the cash journal and
// running ledger, QX_FINDocCashJournal and QX_FINDocCashWasteBook), run for
// every row of their applies inside the apply's transaction: the line's
// account row in T0211001 is locked by a no-op UPDATE (held to the commit,
// so a cashier closing of the account waits or fails), then the old and the
// new values of the line must lie in a period not before the account's
// cashier period LastPeriod (a running-ledger line: its opening's
// LastPeriod in T0211005, no opening no line); an opening
// item (InitTag) is held instead to the account having no closing yet
// (BeginPeriod = LastPeriod); a reconciled line ("Y") is not deleted; a
// change of the reconciliation fields alone is not held to the period.
// A voucher line (DocEntry, DocIt both 1 or more) enters a line table at
// most once: an inserted line, or a changed line whose voucher reference
// changes, that names a voucher line another line of the table names is
// refused — checked after the account lock, so two imports of one period
// into one account take each voucher line once.
// A refusal fails the whole apply. After an opening item is written (old or
// new values), its account's balance rule is recomputed under the lock.
// Each account is locked and read once per apply: the lock is held to the
// commit, so its row (periods, code, name) cannot change under the apply,
// and a delta of many lines of one account (an import) pays one lock.
//
// The account rows (QX_TillAccount): after each row is written (the
// UPDATE or INSERT holds the row), the balance rule is recomputed from the
// stored opening values and opening items, and with it the statement's
// local opening BankBalance. Both paths lock the account row
// before they read the items, so two sessions cannot leave a stale
// adjusted balance.

#include "server/core/ServiceModule.h"
#include "server/core/ServiceCore.h"

#include "ledger/rules/CashBankRules.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"

#include <QDebug>
#include <array>

using platform::DateTime;
using platform::Decimal;
using platform::Variant;
using platform::sql::Statement;

namespace {

const QStringList& CollationFields()
{
    static const QStringList fields{QStringLiteral("CollateTag"), QStringLiteral("CollateID"),
                                    QStringLiteral("CollateDate"), QStringLiteral("CollatePeriod")};
    return fields;
}

// An account row as the line rule reads it, once per apply.
struct TillAccountRow {
    bool found = false;
    int beginPeriod = 0, lastPeriod = 0;
    Variant postingFrom;
    // The first millisecond of postingFrom's day (DayOf) when postingFrom
    // is not empty: a date lies on a day before it when its milliseconds
    // are less.
    std::int64_t postingFromStart = 0;
    QString periodName, acctCode, acctName;
};

// The day (from the dates' origin) of a date value: what its Date() tells
// apart, without making the QDate.
std::int64_t DayOf(const Variant& value)
{
    const std::int64_t msecs = value.ToDateTime().MSecs();
    return msecs >= 0 ? msecs / DateTime::MSecsPerDay : -((-msecs + DateTime::MSecsPerDay - 1) / DateTime::MSecsPerDay);
}

// Whether a line's collation tag is "Y" (read in place when it is a text).
bool IsCollated(const Variant& tag)
{
    return tag.Type() == platform::VariantType::String ? tag.StringRef() == u"Y" : tag.ToString() == u"Y";
}

// The values of a delta row's side, in the delta (it is not changed while a
// side is read); an absent column reads as unassigned (one value of the
// file's, read without a guard a use).
const Variant noValue;
const Variant& NoValue()
{
    return noValue;
}

struct LineSide {
    const Variant *journalID = &noValue, *acctID = &noValue, *currCode = &noValue, *docDate = &noValue,
                  *initTag = &noValue, *collateTag = &noValue, *docEntry = &noValue, *docIt = &noValue;
};

// The positions of LineSide's fields in a delta (-1: absent), found once
// per delta layout.
struct LineColumns {
    const TQXPacketDataSet* delta = nullptr;
    int fieldCount = -1;
    int journalID = -1, acctID = -1, currCode = -1, docDate = -1, initTag = -1, collateTag = -1, docEntry = -1,
        docIt = -1;
};

const LineColumns& ColumnsOf(TQXPacketDataSet& delta, LineColumns& kept)
{
    if (kept.delta == &delta && kept.fieldCount == delta.FieldCount())
        return kept;
    const auto at = [&](const char* name) { return delta.FieldIndex(QLatin1String(name)); };
    kept = {&delta,       delta.FieldCount(), at("JournalID"),  at("ItAcctID"), at("ItCur"),
            at("DocDate"), at("InitTag"),      at("CollateTag"), at("DocEntry"), at("DocIt")};
    return kept;
}

// The old or the new values of the delta's current row (the new side as
// Value reads it: the new value when one is given, else the old one);
// without links, the voucher line (DocEntry, DocIt) is not read (unassigned).
const Variant* SideValue(TQXPacketDataSet& delta, int i, bool newSide)
{
    if (i < 0)
        return &NoValue();
    if (newSide)
        if (const Variant* v = delta.NewValueIn(i); v && !v->IsUnassigned())
            return v;
    const Variant* old = delta.OldValueIn(i);
    return old ? old : &NoValue();
}

LineSide SideOf(TQXPacketDataSet& delta, const LineColumns& c, bool newSide, bool links = true)
{
    const auto value = [&](int i) { return SideValue(delta, i, newSide); };
    return {value(c.journalID), value(c.acctID),     value(c.currCode),
            value(c.docDate),   value(c.initTag),    value(c.collateTag),
            links ? value(c.docEntry) : &NoValue(), links ? value(c.docIt) : &NoValue()};
}

// What tells the four line tables apart: the words of the refusals and
// the table that holds the cashier period of the line's account.
struct TillLineKind {
    QString table, line, account, periodTable;
};

TillLineKind TillLineKindOf(const QString& table)
{
    if (table == u"T0211200")
        return {table, QStringLiteral("现金日记账记录"), QStringLiteral("现金账户"), QStringLiteral("T0211001")};
    if (table == u"T0211300")
        return {table, QStringLiteral("现金流水账记录"), QStringLiteral("现金流水账"), QStringLiteral("T0211005")};
    return {table, QStringLiteral("银行记录"), QStringLiteral("银行账户"), QStringLiteral("T0211001")};
}

const QString& LockAccountText()
{
    static const QString text = QStringLiteral("UPDATE T0211001 SET IsStop = IsStop WHERE AcctID = ? AND CurrCode = ?");
    return text;
}

} // namespace

void TZarnServiceNWA::RecomputeTillBalance(const Variant& acctID, const Variant& currCode)
{
    // The local currency's decimals (CURDIGIT, 2 when the set names no
    // currency row) and whether the row is kept in it.
    Statement row = m_query->OpenStatement(
        QStringLiteral("SELECT T.CAccountID, T.AcctDC, T.BalanceDC, T.ExchRate, ISNULL(L.DeciDigit, 2), "
                       "T.BalanceFC, T.BankBalanceFC, A.IsBank, CASE WHEN T.CurrCode = S.SysCur THEN 1 ELSE 0 END "
                       "FROM T0211001 T LEFT JOIN T0102010 A ON A.AcctID = T.AcctID "
                       "LEFT JOIN T0100000 S ON S.DefID = 1 LEFT JOIN T0100035 L ON L.CurrCode = S.SysCur "
                       "WHERE T.AcctID = ? AND T.CurrCode = ?"),
        {acctID, currCode});
    // Cash rows keep no statement side: the rule is the bank rows'.
    if (!row.Next() || row.Value(7).ToInt() != 1)
        return;
    const Variant key = row.Value(0);
    CashBankRules::AccountOpening a;
    a.acctDC = row.Value(1).ToString();
    a.balanceDC = row.Value(2).ToString();
    a.exchRate = Decimal::FromVariant(row.Value(3));
    a.localDigits = row.Value(4).ToInt();
    a.balanceFC = Decimal::FromVariant(row.Value(5));
    a.bankBalanceFC = Decimal::FromVariant(row.Value(6));
    a.localCurrency = row.Value(8).ToInt() == 1;
    const auto items = [&](const char* table) {
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT SUM(ItDebitFC), SUM(ItCreditFC) FROM %1 WHERE ItAcctID = ? AND ItCur = ? AND InitTag = 1")
                .arg(QLatin1String(table)),
            {acctID, currCode});
        CashBankRules::ItemSums sums;
        if (st.Next()) {
            sums.debitFC = Decimal::FromVariant(st.Value(0)).Round(CashBankRules::StoredDigits);
            sums.creditFC = Decimal::FromVariant(st.Value(1)).Round(CashBankRules::StoredDigits);
        }
        return sums;
    };
    const CashBankRules::AdjustedBalances r = CashBankRules::BalanceRule(a, items("T0211500"), items("T0211400"));
    // The statement's local opening follows its currency opening here too,
    // so no writer leaves a foreign account's BankBalance behind.
    m_query->ExecuteStatement(
        QStringLiteral("UPDATE T0211001 SET BankBalance = ?, AdjustBalanceFC = ?, AdjustBalance = ?, "
                       "AdjustBankBalanceFC = ?, AdjustBankBalance = ?, IsBalance = %1 WHERE CAccountID = ?")
            .arg(r.isBalance ? 1 : 0),
        {r.bankBalance.ToVariant(), r.adjustBalanceFC.ToVariant(), r.adjustBalance.ToVariant(),
         r.adjustBankBalanceFC.ToVariant(), r.adjustBankBalance.ToVariant(), key});
}

void TZarnServiceNWA::GuardTillAccountWrites(TQXDataSetProvider& provider)
{
    provider.AfterUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        if (kind == ukDelete)
            return;
        const int acct = delta.FieldIndex(QStringLiteral("AcctID"));
        const int curr = delta.FieldIndex(QStringLiteral("CurrCode"));
        if (acct < 0 || curr < 0)
            return;
        // The write above holds the row; a key change moves the rule along.
        RecomputeTillBalance(delta.Value(acct), delta.Value(curr));
    };
}

void TZarnServiceNWA::GuardTillLineWrites(TQXDataSetProvider& provider, const QString& table)
{
    // The accounts locked and read in the running apply, by account and
    // currency, and the delta's field positions; emptied when an apply
    // begins.
    struct ApplyState {
        QHash<std::pair<QString, QString>, TillAccountRow> accounts;
        LineColumns columns;
        // The account of the last line looked up (the lines of an apply
        // mostly share a few accounts): found again without making its key.
        Variant lastAcctID, lastCurrCode;
        const TillAccountRow* last = nullptr;
    };
    auto state = std::make_shared<ApplyState>();
    const TillLineKind kindOf = TillLineKindOf(table);
    provider.BeforeApplyUpdates = [state, before = provider.BeforeApplyUpdates](TQXCustomProvider& sender,
                                                                                Variant& ownerData) {
        *state = ApplyState();
        if (before)
            before(sender, ownerData);
    };
    // The account row is locked in T0211001 for every kind (the closing
    // locks it there too); the periods are read from the kind's table.
    const QString accountText =
        QStringLiteral("SELECT T.BeginPeriod, T.LastPeriod, L.PostingFrom, L.PeriodName, A.AcctCode, A.AcctName "
                       "FROM %1 T LEFT JOIN T0102000 L ON L.PeriodID = T.LastPeriod "
                       "LEFT JOIN T0102010 A ON A.AcctID = T.AcctID WHERE T.AcctID = ? AND T.CurrCode = ?")
            .arg(kindOf.periodTable);
    const auto lockAccount = [this, state, accountText](const LineSide& s) -> const TillAccountRow& {
        // The same values of the same types make the same key (a whole
        // number and a text, the usual types, compared as such).
        const auto same = [](const Variant& a, const Variant& b) {
            if (a.Type() != b.Type())
                return false;
            switch (a.Type()) {
            case platform::VariantType::Integer: return a.ToInt() == b.ToInt();
            case platform::VariantType::String: return a.StringRef() == b.StringRef();
            default: return a == b;
            }
        };
        if (state->last && same(*s.acctID, state->lastAcctID) && same(*s.currCode, state->lastCurrCode))
            return *state->last;
        const std::pair<QString, QString> key{s.acctID->ToString(), s.currCode->ToString()};
        auto* locked = &state->accounts;
        const auto remember = [&](const TillAccountRow& row) -> const TillAccountRow& {
            state->lastAcctID = *s.acctID;
            state->lastCurrCode = *s.currCode;
            state->last = &row;
            return row;
        };
        if (const auto kept = locked->constFind(key); kept != locked->cend())
            return remember(*kept);
        // Plain SQL of both backends on the connection itself, as the link
        // check below: two statements a line (an account once per apply),
        // where the gateway's rendering of the texts would cost more than
        // the seeks. They go together (on PostgreSQL in one round trip), the
        // lock first; a failing lock fails the row with its own text.
        std::vector<Statement> run = m_connection->RunTogether(
            {{LockAccountText(), {*s.acctID, *s.currCode}, {}}, {accountText, {*s.acctID, *s.currCode}, {}}});
        run[0].Execute();
        Statement& st = run[1];
        TillAccountRow row;
        if (st.Next()) {
            row.found = true;
            row.beginPeriod = st.Value(0).ToInt();
            row.lastPeriod = st.Value(1).ToInt();
            row.postingFrom = st.Value(2);
            if (!row.postingFrom.IsEmpty())
                row.postingFromStart = DayOf(row.postingFrom) * DateTime::MSecsPerDay;
            row.periodName = st.Value(3).ToString();
            row.acctCode = st.Value(4).ToString();
            row.acctName = st.Value(5).ToString();
        }
        return remember(*locked->insert(key, row));   // the insert may move the others: last is this one
    };
    const QString linkText =
        QStringLiteral("SELECT JournalID FROM %1 WHERE DocEntry = ? AND DocIt = ? AND JournalID <> ?").arg(table);
    // The rules of a delete read the line's old values and its account's
    // row, never another line, and the opening balance is summed from the
    // tables afresh: the deletes of an apply may be written together.
    provider.HooksAllowBatchedDeletes = true;
    provider.BeforeUpdateRecord = [this, state, linkText, lockAccount, kindOf](TQXBaseProvider&, TQXPacketDataSet& delta,
                                                                       TUpdateKind kind, bool&) {
        const LineColumns& columns = ColumnsOf(delta, state->columns);
        // A delete's rules never read its voucher line.
        const auto side = [&](bool newSide) { return SideOf(delta, columns, newSide, kind != ukDelete); };

        if (kind == ukModify) {
            bool onlyCollation = true;
            for (int i = 0; i < delta.FieldCount() && onlyCollation; ++i) {
                if (!delta.NewValue(i).IsUnassigned() &&
                    !CollationFields().contains(delta.FieldDef(i).name, Qt::CaseInsensitive))
                    onlyCollation = false;
            }
            if (onlyCollation) {
                // Old lines can still be reconciled; the account is locked all
                // the same, so a closing does not sum under the change.
                lockAccount(side(false));
                return;
            }
        }

        std::array<LineSide, 2> sides;
        int sideCount = 0;
        if (kind != ukInsert)
            sides[sideCount++] = side(false);
        if (kind != ukDelete)
            sides[sideCount++] = side(true);
        if (kind == ukDelete && IsCollated(*sides.front().collateTag))
            RefuseRow(QStringLiteral("%1（序号 %2）已经勾对，不能删除。").arg(kindOf.line, sides.front().journalID->ToString()));

        for (int k = 0; k < sideCount; ++k) {
            const LineSide& s = sides[size_t(k)];
            if (s.acctID->IsEmpty() || s.currCode->IsEmpty())
                RefuseRow(QStringLiteral("%1（序号 %2）没有%3或币种，不能保存。").arg(kindOf.line, s.journalID->ToString(), kindOf.account));
            const TillAccountRow& st = lockAccount(s);
            if (!st.found)
                RefuseRow(QStringLiteral("%1（序号 %2）的%3没有初始化，不能保存。").arg(kindOf.line, s.journalID->ToString(), kindOf.account));
            // Named only in a refusal.
            const auto accountName = [&] { return st.acctCode + u' ' + st.acctName + u'（' + s.currCode->ToString() + u'）'; };
            const QString& periodName = st.periodName;
            if (s.initTag->ToInt() != 0) {
                if (st.beginPeriod != st.lastPeriod)
                    RefuseRow(QStringLiteral("%1%2已经进行出纳结账（当前出纳期间“%3”），不能修改期初未达记录（序号 %4）。")
                                  .arg(kindOf.account, accountName(), periodName, s.journalID->ToString()));
                continue;
            }
            if (st.postingFrom.IsEmpty() || s.docDate->IsEmpty() || s.docDate->ToDateTime().MSecs() < st.postingFromStart)
                RefuseRow(QStringLiteral("%1（序号 %2，日期 %3）早于%4%5的当前出纳期间“%6”，不能保存。")
                              .arg(kindOf.line, s.journalID->ToString(),
                                   s.docDate->IsEmpty() ? QStringLiteral("空")
                                                       : s.docDate->ToDateTime().Date().toString(QStringLiteral("yyyy-MM-dd")),
                                   kindOf.account, accountName(), periodName));
        }

        // The voucher line named once per table (the account is locked).
        if (kind == ukDelete)
            return;
        const LineSide now = side(true);
        if (kind == ukModify) {
            const int e = columns.docEntry;
            const int i = columns.docIt;
            const bool changes = (e >= 0 && !delta.NewValue(e).IsUnassigned()) ||
                                 (i >= 0 && !delta.NewValue(i).IsUnassigned());
            if (!changes)
                return;
        }
        if (now.docEntry->IsEmpty() || now.docIt->IsEmpty() || now.docEntry->ToInt() < 1 || now.docIt->ToInt() < 1)
            return;
        // Plain SQL of both backends on the connection itself: one check a
        // line, so the gateway's rendering of the text would cost more than
        // the index seek.
        Statement taken = m_connection->Query(
            linkText, {*now.docEntry, *now.docIt, now.journalID->IsEmpty() ? Variant(0) : *now.journalID});
        if (taken.Next())
            RefuseRow(QStringLiteral("%1（序号 %2）对应的凭证分录（凭证 %3 第 %4 行）已经由记录（序号 %5）引入，不能重复引入。")
                          .arg(kindOf.line, now.journalID->ToString(), now.docEntry->ToString(), now.docIt->ToString(),
                               taken.Value(0).ToString()));
    };
    // An opening item written, changed or deleted changes its account's
    // adjusted balances (the lock is held since the row was checked).
    provider.AfterUpdateRecord = [this, state](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind) {
        const LineColumns& columns = ColumnsOf(delta, state->columns);
        // Read in place (SideValue: the value Value or OldValue gives).
        const auto isItem = [&](bool newSide) {
            return columns.initTag >= 0 && SideValue(delta, columns.initTag, newSide)->ToInt() != 0;
        };
        if (!(kind != ukInsert && isItem(false)) && !(kind != ukDelete && isItem(true)))
            return;
        QList<std::pair<Variant, Variant>> accounts;
        const auto note = [&](const LineSide& s) {
            if (s.initTag->ToInt() == 0 || s.acctID->IsEmpty() || s.currCode->IsEmpty())
                return;
            const std::pair<Variant, Variant> account{*s.acctID, *s.currCode};
            if (!accounts.contains(account))
                accounts.append(account);
        };
        if (kind != ukInsert)
            note(SideOf(delta, columns, false));
        if (kind != ukDelete)
            note(SideOf(delta, columns, true));
        for (const auto& [acct, curr] : accounts)
            RecomputeTillBalance(acct, curr);
    };
}

// ------------------------------------------------------------------ import

// Journal lines from voucher lines in one statement (ImportJournalLines,
// docs/PROTOCOL.md): the candidate provider's rows, as the session reads
// them, of the chosen period, accounts and terms become lines of the
// journal table by one INSERT … SELECT, inside one transaction of the
// session with the accounts' rows locked first, so two imports of one
// account take each voucher line once (the provider leaves out lines
// already linked, read after the lock) and a failure keeps nothing — the
// block of keys included. The rules the line provider's rule holds for a
// delta hold for the run: every account initialised, no line before its
// account's cashier period, an offsetting rate for every exchanged line.
//
// Day numbers: per account, currency and date the run's lines count on
// from the largest number stored on that date (all accounts), in the order
// of the lines (account, currency, period, voucher index, date, category,
// number, voucher, line).

namespace {

struct ImportTable {
    QString table, lines, candidates, idClass;
    bool bankSide = false;
    QString account;   // the accounts' word in the messages: "银行账户", "现金账户"
};

const ImportTable* ImportTableOf(const QString& table)
{
    static const QList<ImportTable> tables{{QStringLiteral("T0211400"), QStringLiteral("QX_FINDocBankJournal"),
                                            QStringLiteral("QX_FINVoucherImportToJournal"),
                                            QStringLiteral("BankJournalID"), true, QStringLiteral("银行账户")},
                                           {QStringLiteral("T0211200"), QStringLiteral("QX_FINDocCashJournal"),
                                            QStringLiteral("QX_FINVoucherImportToJournal"), QStringLiteral("JournalID"),
                                            false, QStringLiteral("现金账户")}};
    for (const ImportTable& t : tables)
        if (t.table.compare(table.trimmed(), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// A statement built left to right with its positional values.
struct BoundSql {
    QString text;
    QList<Variant> values;
    BoundSql& operator<<(const QString& s)
    {
        text += s;
        return *this;
    }
    BoundSql& Bind(const Variant& v)
    {
        text += u'?';
        values.append(v);
        return *this;
    }
    BoundSql& operator<<(const BoundSql& other)
    {
        text += other.text;
        values += other.values;
        return *this;
    }
};

QString TextArg(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString();
}

} // namespace

Variant TZarnServiceNWA::ImportJournalLines(const platform::VariantArray& args)
{
    if (args.size() != 3)
        throw platform::FormatError(QStringLiteral("ImportJournalLines: %1 arguments, 3 expected").arg(args.size()));
    RequireConnection();
    const ImportTable* target = ImportTableOf(TextArg(args[0]));
    if (!target)
        throw platform::DataError(QStringLiteral("不能向数据表“%1”引入凭证分录。").arg(TextArg(args[0])));
    const platform::VariantArray o = args[1].ToArray();
    if (o.size() != 14)
        throw platform::FormatError(QStringLiteral("ImportJournalLines: %1 options, 14 expected").arg(o.size()));
    const int year = o[0].ToInt(), periodNo = o[1].ToInt(), basis = o[2].ToInt();
    const bool systemDate = o[3].ToBool(), todayOnly = o[4].ToBool();
    const int numCa = o[5].IsEmpty() ? -1 : o[5].ToInt();
    const QString maker = TextArg(o[6]).trimmed(), numFrom = TextArg(o[7]), numTo = TextArg(o[8]);
    const int approve = o[9].ToInt(), posted = o[10].ToInt();
    const QDate today = o[11].IsEmpty() ? QDate() : o[11].ToDateTime().Date();
    const QString sourceOwn = TextArg(o[12]), sourceOffsetting = TextArg(o[13]);
    if (basis != 0 && basis != 1)
        throw platform::FormatError(QStringLiteral("ImportJournalLines: basis %1").arg(basis));
    if ((todayOnly || systemDate) && !today.isValid())
        throw platform::DataError(QStringLiteral("没有系统日期，不能引入。"));
    QList<std::pair<QString, QString>> accounts;
    for (const Variant& a : args[2].ToArray()) {
        const platform::VariantArray pair = a.ToArray();
        if (pair.size() != 2 || TextArg(pair[0]).isEmpty() || TextArg(pair[1]).isEmpty())
            throw platform::FormatError(QStringLiteral("ImportJournalLines: an account without code or currency"));
        accounts.append({TextArg(pair[0]), TextArg(pair[1])});
    }
    if (accounts.isEmpty())
        throw platform::DataError(QStringLiteral("没有选择需要引入的账户。"));

    TQXDataSetProvider* lines = FindProvider(target->lines);
    TQXDataSetProvider* candidates = FindProvider(target->candidates);
    if (!lines || !candidates)
        throw platform::DataError(QStringLiteral("服务器上没有引入凭证分录所需的数据提供者。"));
    // Writing the lines needs the lines provider's delta right; the
    // candidates are read as the session reads that provider.
    CheckDeltaRights(*lines, platform::DataPacket());
    const QString source = ReadableSql(*candidates);

    const bool own = basis == 0;
    const auto c = [](const char* name) { return QStringLiteral("C.") + QLatin1String(name); };
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");

    BeginTrans();
    try {
        // The target period.
        int targetPeriod = 0;
        Variant postingFrom, postingTo;
        {
            Statement p = systemDate
                              ? m_query->OpenStatement(QStringLiteral("SELECT PeriodID, PostingFrom, PostingTo FROM T0102000 "
                                                                      "WHERE PostingFrom <= ? AND PostingTo >= ? ORDER BY PeriodID"),
                                                       {Variant(platform::DateTime::FromDate(today)),
                                                        Variant(platform::DateTime::FromDate(today))})
                              : m_query->OpenStatement(QStringLiteral("SELECT PeriodID, PostingFrom, PostingTo FROM T0102000 "
                                                                      "WHERE [Year] = ? AND [No] = ? ORDER BY PeriodID"),
                                                       {Variant(year), Variant(periodNo)});
            if (!p.Next())
                throw platform::DataError(QStringLiteral("引入凭证期间无效。"));
            targetPeriod = p.Value(0).ToInt();
            postingFrom = p.Value(1);
            postingTo = p.Value(2);
        }
        // Each account's row locked (to the commit) and held to the period.
        struct Locked {
            QString code, curr, name, periodName;
            Variant postingFrom;   // of the account's cashier period
        };
        QList<Locked> locked;
        for (const auto& [code, curr] : accounts) {
            Statement a = m_query->OpenStatement(QStringLiteral("SELECT AcctID, AcctName FROM T0102010 WHERE AcctCode = ?"),
                                                 {Variant(code)});
            if (!a.Next())
                continue;   // no such account: it has no voucher lines either
            const Variant acctID = a.Value(0);
            Locked l{code, curr, code + u' ' + a.Value(1).ToString() + u'（' + curr + u'）', QString(), Variant()};
            m_query->ExecuteStatement(LockAccountText(), {acctID, Variant(curr)});
            Statement t = m_query->OpenStatement(
                QStringLiteral("SELECT T.LastPeriod, L.PeriodName, L.PostingFrom FROM T0211001 T LEFT JOIN T0102000 L ON "
                               "L.PeriodID = T.LastPeriod WHERE T.AcctID = ? AND T.CurrCode = ?"),
                {acctID, Variant(curr)});
            if (!t.Next())
                throw platform::DataError(QStringLiteral("%1%2没有初始化，不能引入。").arg(target->account, l.name));
            l.periodName = t.Value(1).ToString();
            l.postingFrom = t.Value(2);
            if (targetPeriod < t.Value(0).ToInt())
                throw platform::DataError(QStringLiteral("%1%2的当前出纳期间是“%3”，引入期间无效。")
                                              .arg(target->account, l.name, l.periodName));
            locked.append(l);
        }

        // The candidates of the run.
        BoundSql where;
        where << QStringLiteral(" WHERE C.DocStatus <> 'CA' AND C.PeriodYear = %1 AND C.PeriodNo = %2").arg(year).arg(periodNo);
        where << QStringLiteral(" AND (");
        for (int i = 0; i < accounts.size(); ++i) {
            where << (i ? QStringLiteral(" OR (") : QStringLiteral("(")) << (own ? c("ItAcctCode") : c("OffsettingAcctCode"))
                  << QStringLiteral(" = ");
            where.Bind(Variant(accounts[i].first)) << QStringLiteral(" AND ") << (own ? c("ItCur") : c("OffsItCur"))
                                                   << QStringLiteral(" = ");
            where.Bind(Variant(accounts[i].second)) << QStringLiteral(")");
        }
        where << QStringLiteral(")");
        if (todayOnly) {
            where << QStringLiteral(" AND C.DocDate = ");
            where.Bind(Variant(platform::DateTime::FromDate(today)));
        }
        if (numCa != -1)
            where << QStringLiteral(" AND C.NumCa = %1").arg(numCa);
        if (!maker.isEmpty()) {
            where << QStringLiteral(" AND C.Maker = ");
            where.Bind(Variant(maker));
        }
        if (!numFrom.isEmpty() && !numTo.isEmpty()) {
            where << QStringLiteral(" AND (C.DocNum >= ");
            where.Bind(Variant(numFrom)) << QStringLiteral(" AND C.DocNum <= ");
            where.Bind(Variant(numTo)) << QStringLiteral(")");
        } else if (!numFrom.isEmpty()) {
            where << QStringLiteral(" AND C.DocNum = ");
            where.Bind(Variant(numFrom));
        }
        if (approve == 0)
            where << QStringLiteral(" AND C.ApproveTag = 1");
        else if (approve == 1)
            where << QStringLiteral(" AND C.ApproveTag <> 1");
        if (posted == 0)
            where << QStringLiteral(" AND C.DueTag = 1");
        else if (posted == 1)
            where << QStringLiteral(" AND C.DueTag <> 1");
        // Voucher lines the journal already links are not offered again.
        // The test is in the candidates' count and in the numbered keys; the
        // insert's own read of the line columns is held to those keys by the
        // join and repeats no test of the target: an anti-join on the table
        // being written walks the rows the statement has written so far
        // (on PostgreSQL a probe of the (DocEntry, DocIt) index by DocIt
        // alone checked every row written before it: quadratic).
        BoundSql offered = where;
        offered << QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 J WHERE J.DocEntry = C.DocEntry AND J.DocIt = C.DocIt)")
                          .arg(target->table);
        const QString code = own ? c("ItAcctCode") : c("OffsettingAcctCode");
        const QString curr = own ? c("ItCur") : c("OffsItCur");
        // The line's date and period: with the system date, a voucher
        // dated outside the target period takes today in it.
        BoundSql runDate, runPeriod;
        if (systemDate) {
            for (BoundSql* e : {&runDate, &runPeriod}) {
                *e << QStringLiteral("CASE WHEN C.DocDate < ");
                e->Bind(postingFrom) << QStringLiteral(" OR C.DocDate > ");
                e->Bind(postingTo) << QStringLiteral(" THEN ");
            }
            runDate.Bind(Variant(platform::DateTime::FromDate(today))) << QStringLiteral(" ELSE C.DocDate END");
            runPeriod << QStringLiteral("%1 ELSE C.PeriodID END").arg(targetPeriod);
        } else {
            runDate << QStringLiteral("C.DocDate");
            runPeriod << QStringLiteral("C.PeriodID");
        }
        const QString from = QStringLiteral(" FROM (") + source + QStringLiteral(") C");

        if (!own) {
            BoundSql zero;
            zero << QStringLiteral("SELECT TOP 1 C.DocNum, C.DocIt") << from << offered
                 << QStringLiteral(" AND ISNULL(C.OffsExchRate, 0) = 0 ORDER BY C.DocIndex, C.DocEntry, C.DocIt");
            Statement st = m_query->OpenStatement(zero.text, zero.values);
            if (st.Next())
                throw platform::DataError(QStringLiteral("凭证 %1 第 %2 行的对方分录汇率为零或为空，不能引入。")
                                              .arg(st.Value(0).ToString(), st.Value(1).ToString()));
        }
        // One pass over the candidates per account: lines, vouchers and the
        // earliest date (for the answer, the keys and the cashier period).
        struct Group {
            QString code, curr;
            int lines = 0, vouchers = 0;
            QDate first;   // the earliest line date
        };
        QList<Group> groups;
        int count = 0;
        {
            BoundSql n;
            n << QStringLiteral("SELECT ") << code << QStringLiteral(", ") << curr
              << QStringLiteral(", COUNT(*), COUNT(DISTINCT C.DocEntry), MIN(") << runDate << QStringLiteral(")") << from << offered << QStringLiteral(" GROUP BY ") << code
              << QStringLiteral(", ") << curr << QStringLiteral(" ORDER BY ") << code << QStringLiteral(", ") << curr;
            Statement st = m_query->OpenStatement(n.text, n.values);
            while (st.Next()) {
                Group g{st.Value(0).ToString(), st.Value(1).ToString(), st.Value(2).ToInt(), st.Value(3).ToInt(),
                        st.Value(4).ToDateTime().Date()};
                count += g.lines;
                groups.append(g);
            }
        }
        // No line before its account's cashier period.
        for (const Group& g : groups) {
            for (const Locked& l : locked) {
                if (l.code.trimmed().compare(g.code.trimmed(), Qt::CaseInsensitive) != 0 ||
                    l.curr.trimmed().compare(g.curr.trimmed(), Qt::CaseInsensitive) != 0)
                    continue;
                if (!l.postingFrom.IsEmpty() && g.first >= l.postingFrom.ToDateTime().Date())
                    continue;
                throw platform::DataError(QStringLiteral("日期 %1 的凭证分录早于%2%3的当前出纳期间“%4”，不能引入。")
                                              .arg(g.first.toString(dateFormat), target->account, l.name, l.periodName));
            }
        }
        platform::VariantArray results;
        qint64 written = 0;
        if (count > 0) {
            const int first = TakeEntityID(target->idClass, 1, count);

            // The rows numbered per account and day in the run's order (the
            // keys follow account, date and that order) and joined to the
            // line's columns by the voucher line.
            const QString order = QStringLiteral("D.PeriodYear, D.PeriodNo, D.DocIndex, D.DocDate, D.NumCa, D.DocNum, "
                                                 "D.DocEntry, D.DocIt");
            BoundSql inner;
            inner << QStringLiteral("SELECT ") << code << QStringLiteral(" AS RunCode, ") << curr
                  << QStringLiteral(" AS RunCurr, ") << runDate << QStringLiteral(" AS RunDate, ") << runPeriod
                  << QStringLiteral(" AS RunPeriod, ");
            const QString debit = own ? c("ItDebit") : c("ItCredit");
            const QString credit = own ? c("ItCredit") : c("ItDebit");
            inner << debit << QStringLiteral(" AS RunDebit, ") << credit << QStringLiteral(" AS RunCredit, ")
                  << QStringLiteral("CASE WHEN ISNULL(") << debit << QStringLiteral(", 0) <> 0 THEN 1 ELSE 0 END AS RunDebitSide, ")
                  << QStringLiteral("CASE WHEN ISNULL(C.ItTotalFC, 0) = 0 AND ISNULL(C.ItDebitFC, 0) = 0 AND "
                                    "ISNULL(C.ItCreditFC, 0) = 0 THEN 1 ELSE 0 END AS RunLocal, ");
            // By the offsetting line, an amount of another currency is
            // exchanged into the account's at the two lines' rates.
            inner << (own ? c("ItTotalFC")
                          : QStringLiteral("CASE WHEN ISNULL(C.ItCur, '') = ISNULL(C.OffsItCur, '') THEN C.ItTotalFC ELSE "
                                           "ROUND(C.ItTotalFC * C.ExchRate / C.OffsExchRate, ISNULL((SELECT ISNULL(T.DeciDigit, "
                                           "K.DeciDigit) FROM T0211001 T LEFT JOIN T0100035 K ON K.CurrCode = T.CurrCode "
                                           "WHERE T.AcctID = C.OffsettingAcctID AND T.CurrCode = C.OffsItCur), 2)) END"))
                  << QStringLiteral(" AS RunTotalFC");
            // Only the columns the line takes travel through the sort.
            QStringList carried{QStringLiteral("PeriodYear"), QStringLiteral("PeriodNo"), QStringLiteral("PeriodID"),
                                QStringLiteral("DocDate"),    QStringLiteral("NumCa"),    QStringLiteral("DocNum"),
                                QStringLiteral("DocIndex"),   QStringLiteral("DocEntry"), QStringLiteral("DocIt"),
                                QStringLiteral("AccesCount"), QStringLiteral("Handler"),  QStringLiteral("ItDebitFC"),
                                QStringLiteral("ItCreditFC"), QStringLiteral("ItExplanation"),
                                QStringLiteral("ItExExplanation"), QStringLiteral("ItDesc")};
            carried << (own ? QStringList{QStringLiteral("ItAcctID"), QStringLiteral("OffsettingAcctID"),
                                          QStringLiteral("OffsettingAcctCode"), QStringLiteral("OffsettingFullName"),
                                          QStringLiteral("ExchRate"), QStringLiteral("O_ItDesc")}
                            : QStringList{QStringLiteral("ItAcctID"), QStringLiteral("OffsettingAcctID"),
                                          QStringLiteral("ItAcctCode"), QStringLiteral("ItAcctName"),
                                          QStringLiteral("OffsExchRate")});
            const QString pre = own ? QStringLiteral("O_") : QString();
            if (target->bankSide)
                for (const char* f : {"PayDate", "PayNum", "PayMethod", "PayID"})
                    carried << (own ? QString() : QStringLiteral("O_")) + QLatin1String(f);
            for (const QString& f : CashBankRules::LineCheckItems())
                carried << pre + f;
            for (const QString& f : carried)
                inner << QStringLiteral(", C.") << f;
            inner << from << where;

            // The numbering reads only the order's columns; the line's
            // columns are read once, by the final select. The day's largest
            // stored number: SQLite reads the whole select of an insert into
            // the table it reads before it writes, so the look-up stands in
            // the insert's values. PostgreSQL writes as it reads, and a
            // look-up beside the insert steps over the rows this statement
            // has written so far (quadratic in a day's lines); there it is
            // read with the keys and done before the first row is written:
            // the keys are DISTINCT (one row per voucher line already), so
            // they are read as a whole and not merged into the numbering,
            // where the look-up would be made again for the output; and the
            // number is a partition key of the day's numbering (one value per
            // date: the partitions stay the same), so the sort takes it in.
            BoundSql keys;
            const bool pg = m_connection->BackendKind() == platform::sql::Backend::PostgreSQL;
            const QString dayBase = QStringLiteral("ISNULL((SELECT MAX(S.DateIndex) FROM %1 S WHERE S.DocDate = ").arg(target->table);
            keys << (pg ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) << code
                 << QStringLiteral(" AS RunCode, ") << curr << QStringLiteral(" AS RunCurr, ") << runDate
                 << QStringLiteral(" AS RunDate, C.PeriodYear, C.PeriodNo, C.DocIndex, C.DocDate, C.NumCa, C.DocNum, "
                                   "C.DocEntry, C.DocIt");
            if (pg)
                keys << QStringLiteral(", ") << dayBase << runDate << QStringLiteral("), 0) AS DayBase");
            keys << from << offered;
            BoundSql numbered;
            numbered << QStringLiteral("SELECT D.DocEntry AS RunEntry, D.DocIt AS RunIt, ROW_NUMBER() OVER (ORDER BY "
                                       "D.RunCode, D.RunCurr, D.RunDate, ")
                     << order
                     << QStringLiteral(") AS RunRow, ")
                     << (pg ? QStringLiteral("D.DayBase + ROW_NUMBER() OVER (PARTITION BY D.RunCode, D.RunCurr, D.RunDate, D.DayBase ORDER BY ")
                            : QStringLiteral("ROW_NUMBER() OVER (PARTITION BY D.RunCode, D.RunCurr, D.RunDate ORDER BY "))
                     << order << QStringLiteral(") AS DayRow FROM (") << keys << QStringLiteral(") D");

            QStringList columns;
            BoundSql values;
            const auto put = [&](const QString& column, const QString& expression) {
                values << (columns.isEmpty() ? QString() : QStringLiteral(", ")) << expression;
                columns << column;
            };
            const auto bound = [&](const QString& column, const Variant& v) {
                values << (columns.isEmpty() ? QString() : QStringLiteral(", "));
                values.Bind(v);
                columns << column;
            };
            const QString r = QStringLiteral("R.");
            put(QStringLiteral("JournalID"), QStringLiteral("%1 + N.RunRow - 1").arg(first));
            if (target->bankSide) {
                for (const char* f : {"PayDate", "PayNum", "PayMethod", "PayID"})
                    put(QLatin1String(f), r + (own ? QString() : QStringLiteral("O_")) + QLatin1String(f));
                put(QStringLiteral("CollateTag"), QStringLiteral("'N'"));
                put(QStringLiteral("InitTag"), QStringLiteral("0"));
            }
            put(QStringLiteral("ItAcctID"), own ? QStringLiteral("R.ItAcctID") : QStringLiteral("R.OffsettingAcctID"));
            put(QStringLiteral("ItCur"), QStringLiteral("R.RunCurr"));
            put(QStringLiteral("OffsettingAcctID"), own ? QStringLiteral("R.OffsettingAcctID") : QStringLiteral("R.ItAcctID"));
            put(QStringLiteral("OffsettingAcctCode"), own ? QStringLiteral("R.OffsettingAcctCode") : QStringLiteral("R.ItAcctCode"));
            put(QStringLiteral("OffsettingAcctName"), own ? QStringLiteral("R.OffsettingFullName") : QStringLiteral("R.ItAcctName"));
            bound(QStringLiteral("SourceDesc"), Variant(own ? sourceOwn : sourceOffsetting));
            put(QStringLiteral("ItExplanation"),
                own ? QStringLiteral("COALESCE(NULLIF(R.ItExplanation, ''), NULLIF(R.ItExExplanation, ''), "
                                     "NULLIF(R.OffsettingFullName, ''), R.ItDesc)")
                    : QStringLiteral("COALESCE(NULLIF(R.ItExplanation, ''), NULLIF(R.ItExExplanation, ''), R.ItAcctName)"));
            put(QStringLiteral("ExchRate"), own ? QStringLiteral("R.ExchRate") : QStringLiteral("R.OffsExchRate"));
            put(QStringLiteral("OffsettingDesc"), own ? QStringLiteral("R.O_ItDesc") : QStringLiteral("R.ItDesc"));
            for (const QString& f : CashBankRules::LineCheckItems())
                put(f, r + (own ? QStringLiteral("O_") : QString()) + f);
            put(QStringLiteral("DocDate"), QStringLiteral("R.RunDate"));
            put(QStringLiteral("DocPeriodID"), QStringLiteral("R.RunPeriod"));
            put(QStringLiteral("DocPeriodNo"), QStringLiteral("P.[No]"));
            put(QStringLiteral("DocPeriodCode"), QStringLiteral("P.PeriodCode"));
            put(QStringLiteral("DocPeriodName"), QStringLiteral("P.PeriodName"));
            put(QStringLiteral("ItYear"), QStringLiteral("R.PeriodYear"));
            for (const char* f : {"PeriodID", "PeriodNo", "NumCa", "DocNum", "DocEntry", "DocIt"})
                put(QLatin1String(f), r + QLatin1String(f));
            // One side: the local amounts decide it; a voucher line kept in
            // local money only takes its local amount as the line's.
            const QString local = QStringLiteral("CASE WHEN R.RunDebitSide = 1 THEN R.RunDebit ELSE R.RunCredit END");
            const QString side = QStringLiteral("CASE WHEN R.RunLocal = 1 THEN ") + local + QStringLiteral(" ELSE ") +
                                 (own ? QStringLiteral("CASE WHEN R.RunDebitSide = 1 THEN R.ItDebitFC ELSE R.ItCreditFC END")
                                      : QStringLiteral("R.RunTotalFC")) +
                                 QStringLiteral(" END");
            put(QStringLiteral("ItDebit"), QStringLiteral("NULLIF(R.RunDebit, 0)"));
            put(QStringLiteral("ItCredit"), QStringLiteral("NULLIF(R.RunCredit, 0)"));
            put(QStringLiteral("ItDC"), QStringLiteral("CASE WHEN R.RunDebitSide = 1 THEN 'D' ELSE 'C' END"));
            put(QStringLiteral("ItDebitFC"), QStringLiteral("CASE WHEN R.RunDebitSide = 1 THEN NULLIF(") + side +
                                                 QStringLiteral(", 0) END"));
            put(QStringLiteral("ItCreditFC"), QStringLiteral("CASE WHEN R.RunDebitSide = 0 THEN NULLIF(") + side +
                                                  QStringLiteral(", 0) END"));
            put(QStringLiteral("ItTotalFC"), QStringLiteral("NULLIF(CASE WHEN R.RunLocal = 1 THEN ") + local +
                                                 QStringLiteral(" ELSE R.RunTotalFC END, 0)"));
            put(QStringLiteral("DateIndex"), pg ? QStringLiteral("N.DayRow") : dayBase + QStringLiteral("R.RunDate), 0) + N.DayRow"));
            put(QStringLiteral("AccesCount"), QStringLiteral("R.AccesCount"));
            put(QStringLiteral("Handler"), QStringLiteral("R.Handler"));
            put(QStringLiteral("HandWrtten"), QStringLiteral("0"));
            bound(QStringLiteral("Maker"), Variant(m_info.UserName));
            bound(QStringLiteral("MakerID"), Variant(m_info.UserID));
            bound(QStringLiteral("MakeDate"), Variant(m_core.Now()));

            BoundSql insert;
            insert << QStringLiteral("INSERT INTO %1 (").arg(target->table) << columns.join(QStringLiteral(", "))
                   << QStringLiteral(") SELECT ") << values << QStringLiteral(" FROM (") << inner
                   << QStringLiteral(") R JOIN (") << numbered
                   << QStringLiteral(") N ON N.RunEntry = R.DocEntry AND N.RunIt = R.DocIt LEFT JOIN T0102000 P ON "
                                     "P.PeriodID = R.RunPeriod");
            written = m_query->ExecuteStatement(insert.text, insert.values);
            if (written != count) {
                // A run of other accounts linked some of these voucher lines
                // meanwhile: the answer counts what this run wrote.
                groups.clear();
                Statement st = m_query->OpenStatement(
                    QStringLiteral("SELECT A.AcctCode, J.ItCur, COUNT(*), COUNT(DISTINCT J.DocEntry) FROM %1 J LEFT JOIN "
                                   "T0102010 A ON A.AcctID = J.ItAcctID WHERE J.JournalID >= %2 AND J.JournalID <= %3 "
                                   "GROUP BY A.AcctCode, J.ItCur ORDER BY A.AcctCode, J.ItCur")
                        .arg(target->table)
                        .arg(first)
                        .arg(first + count - 1),
                    {});
                while (st.Next())
                    groups.append(Group{st.Value(0).ToString(), st.Value(1).ToString(), st.Value(2).ToInt(),
                                        st.Value(3).ToInt(), QDate()});
            }
            for (const Group& g : groups)
                results.append(Variant(platform::VariantArray{Variant(g.code), Variant(g.curr), Variant(g.vouchers),
                                                              Variant(g.lines)}));
        }
        CommitTrans();
        return Variant(platform::VariantArray{Variant(int(written)), Variant(results)});
    } catch (...) {
        try {
            RollbackTrans();
        } catch (const std::exception& e) {
            qWarning().noquote() << "ImportJournalLines: the roll-back failed:" << e.what();
        }
        throw;
    }
}
