/*
 * Sets up a server, a user and tables so that a test controls exactly which voucher lines the
 * posting engine receives. PostingEnv registers the user, arranges the data, logs in and then
 * builds the engine, and the engine's rule factories hand out ListedRules objects. Those objects
 * refer to the environment's line list and hooks instead of copying them, so what a test assigns
 * before posting is what the next build books. NewDoc stores a document through SQL and reads it
 * back through the shell's connection, which gives PostDocument a header and lines that came from
 * the server.
 */
#pragma once
// The posting engine on a logged-in shell of the in-process server: a test
// document (tables TPostDoc/TPostDocIt behind QX_TestPostDoc and
// QX_TestPostDocIt, writable under every posting type), the twelve periods
// of 2026 (PeriodID 1..12), a few accounts, full rights of the user's
// group, and a rule object that books the lines a test lists.
//
//   PostingEnv env(GetParam());
//   env.Lines({{1001, "100", ""}, {1122, "", "100"}});   // account, debit, credit
//   ClientDataSet& doc = env.NewDoc(8103);                // a stored document, open
//   env.engine->PostDocument(doc, &env.docLines, nullptr);

#include "client/ChildShell.h"
#include "client/QXListDataDM.h"
#include "client/docvouchers/DocPostingDM.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "testing/ShellFixture.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace postingtest {

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

inline const QString User = QStringLiteral("记账员");
inline const QString Password = QStringLiteral("pw");
// The same group number is given to the user at AddUser and to the rows in T0010021, so the rights
// reach the user only while both use this constant.
constexpr int UserGroup = 1;
constexpr int EmpID = 31;

// The year is fixed to 2026 to match the periods Arrange inserts: Day(3, 5) is 2026-03-05 and
// falls in PeriodID 3.
inline Variant Day(int month, int day)
{
    return Variant(platform::DateTime::FromDate(QDate(2026, month, day)));
}

// The text must be a readable number, because the parse result is dereferenced without a test.
// BuildVoucher therefore passes "0" when a line has neither debit nor credit.
inline Decimal Dec(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

// One voucher line the test rule books.
struct LineSpec {
    // Must be present in the engine's cdsAcct, otherwise BuildVoucher throws. Arrange adds 1001,
    // 1122, 2221 and 6001.
    int acctID;
    // Must not be null, since BuildVoucher reads its first character. If both debit and credit
    // hold text, the debit is booked and the credit is ignored.
    const char* debit;    // "" for none
    const char* credit;
    int itNum = 0;        // 0: the line's position
    int group = 0;
    QString explanation{};  // empty: the header's memo
    int offsetAcct = 0;
    // With 0 neither Qty nor UMCode is written, so a unit given without a quantity has no effect.
    double qty = 0;
    QString unit{};
    int partID = 0;
    QString itCur{};        // empty: the engine's currency rules
    const char* totalFC = nullptr;   // nullptr: the amount
};

// Books the listed lines, merges them and writes the credit sum into both
// header totals, as every rule object does; `write` runs on the document
// before the merge (rules write accounts into the document), `rewrite`
// after it (a line edited once merged).
class ListedRules : public IDocPostingRules {
public:
    // Keeps references only: the engine, the list and both hooks must outlive this object. In
    // return, a list changed after construction is seen by the next BuildVoucher.
    ListedRules(TDocPosting& engine, const std::vector<LineSpec>& lines, std::function<void()>& write,
                std::function<void()>& rewrite)
        : m_engine(engine), m_lines(lines), m_write(write), m_rewrite(rewrite)
    {
    }
    // Ignores the three datasets passed in and works on the engine's own cdsAcct, cdsVIt and cdsV.
    // It appends one line per spec, sums the credits, merges, and writes the header totals last.
    void BuildVoucher(ClientDataSet&, ClientDataSet*, ClientDataSet*) override
    {
        // Counted on entry, so a build that throws further down is included.
        ++builds;
        ClientDataSet& v = m_engine.cdsVIt;
        int position = 0;
        for (const LineSpec& spec : m_lines) {
            ++position;
            // Locate also leaves cdsAcct on the line's account before InitVoucherLine runs. A
            // missing account throws before Append, so no half-filled line is left open, though
            // earlier lines are already in cdsVIt.
            if (!m_engine.cdsAcct.Locate(QStringLiteral("AcctID"), Variant(spec.acctID)))
                throw platform::Error(QStringLiteral("科目表中未查找到科目 %1，记账失败！").arg(spec.acctID));
            v.Append();
            // Set before InitVoucherLine, while the other fields follow it so that the spec's
            // values win over anything it filled in. With itNum 0 the third spec gets 3.
            v.FieldByName(QStringLiteral("ItNum")).SetValue(Variant(spec.itNum ? spec.itNum : position));
            m_engine.InitVoucherLine();
            if (!spec.explanation.isEmpty())
                v.FieldByName(QStringLiteral("ItExplanation")).SetValue(Variant(spec.explanation));
            // An empty explanation keeps the memo already on the line, so "-" is the way to ask
            // for a line whose memo is blank. It replaces the "-" stored just above.
            if (spec.explanation == QLatin1String("-"))
                v.FieldByName(QStringLiteral("ItExplanation")).SetValue(Variant(QString()));
            v.FieldByName(QStringLiteral("ItGroupIndex")).SetValue(Variant(spec.group));
            v.FieldByName(QStringLiteral("ItCur")).SetValue(
                Variant(spec.itCur.isEmpty() ? QStringLiteral("RMB") : spec.itCur));
            // The rate is 1 whatever the currency, so a line's ItTotalFC differs from its amount
            // only when the spec gives totalFC.
            v.FieldByName(QStringLiteral("ExchRate")).SetValue(Variant(1.0));
            const bool debit = *spec.debit != 0;
            // {1001, "100", ""} puts 100 into ItDebit and {1122, "", "100"} puts 100 into
            // ItCredit. With both empty the amount is 0, neither field is stored, and ItTotalFC
            // still gets the 0 unless totalFC is set.
            const Decimal amount = Dec(debit ? spec.debit : (*spec.credit ? spec.credit : "0"));
            if (debit)
                PostingValues::Store(v.FieldByName(QStringLiteral("ItDebit")), amount);
            else if (*spec.credit)
                PostingValues::Store(v.FieldByName(QStringLiteral("ItCredit")), amount);
            PostingValues::Store(v.FieldByName(QStringLiteral("ItTotalFC")), spec.totalFC ? Dec(spec.totalFC) : amount);
            if (spec.offsetAcct)
                v.FieldByName(QStringLiteral("OffsettingAcctID")).SetValue(Variant(spec.offsetAcct));
            if (spec.qty != 0) {
                v.FieldByName(QStringLiteral("Qty")).SetValue(Variant(spec.qty));
                v.FieldByName(QStringLiteral("UMCode")).SetValue(Variant(spec.unit));
            }
            if (spec.partID)
                v.FieldByName(QStringLiteral("PartID")).SetValue(Variant(spec.partID));
            // Numbered by position and not by itNum, so two specs that share an itNum still have
            // different descriptions.
            v.FieldByName(QStringLiteral("ItDesc")).SetValue(Variant(QStringLiteral("行%1").arg(position)));
            v.Post();
        }
        // Runs once all lines are posted but before the credits are summed, so a credit changed
        // here counts in the header totals. One changed by the later hook does not.
        if (m_write)
            m_write();
        // Summed before the merge and from the credit side only. Lines of debit 100 and credit 90
        // give 90 in both header totals, so an unbalanced list shows in the lines and not in the
        // header.
        Decimal credit;
        for (v.First(); !v.Eof(); v.Next())
            credit += PostingValues::Exact(v, QStringLiteral("ItCredit"));
        m_engine.MergeVoucherLines();
        if (m_rewrite)
            m_rewrite();
        m_engine.cdsV.Edit();
        PostingValues::Store(m_engine.cdsV.FieldByName(QStringLiteral("DocCredit")), credit);
        PostingValues::Store(m_engine.cdsV.FieldByName(QStringLiteral("DocDebit")), credit);
        m_engine.cdsV.Post();
    }
    // Belongs to one rule object: each factory call makes a new one that starts again at 0.
    int builds = 0;

private:
    TDocPosting& m_engine;
    const std::vector<LineSpec>& m_lines;
    std::function<void()>& m_write;
    std::function<void()>& m_rewrite;
};

// The engine's callbacks capture this object's address, so it must stay where it was constructed
// for as long as the engine lives.
class PostingEnv {
public:
    // Tables, providers and rights are in place before the login, and the engine comes last
    // because it is built on the logged-in shell. A refused login throws, so a test never starts
    // with a half-made environment.
    explicit PostingEnv(platform::sql::Backend backend, tallytest::ConnectionKind kind = tallytest::ConnectionKind::Local)
        : env(kind, backend)
    {
        env.server.AddUser(QStringLiteral("demo"), QStringLiteral("p-1"), User, Variant(Password), EmpID, UserGroup);
        Arrange();
        if (env.Login(User, Password) != 0)
            throw platform::Error(QStringLiteral("测试登录失败"));
        MakeEngine();
    }

    tallytest::AccountSetDb& Set() { return env.server.Set(QStringLiteral("demo")); }
    Variant Stored(const QString& sql, const QList<Variant>& values = {}) { return Set().Value(sql, values); }
    // The argument is everything after FROM, so it can carry a condition, as in "TPostDoc WHERE
    // ObjType = 8103".
    qint64 Count(const QString& sql) { return Stored(QStringLiteral("SELECT COUNT(*) FROM ") + sql).ToInt64(); }

    // A new engine on the shell (as the first posting after a log-in), with
    // the listed rules for every kind and the server date given.
    void MakeEngine()
    {
        // Destroys the old engine before the new one is constructed. Assignment alone would leave
        // two engines alive on the same shell for a moment.
        engine.reset();
        engine = std::make_unique<TDocPosting>(*env.shell, env.shell->GetListData());
        // Reads `today` at each call, so a test can move the server date without making a new
        // engine. Any other name yields an empty Variant.
        engine->VarSource = [this](const QString& name) {
            return name.compare(QLatin1String("DATE"), Qt::CaseInsensitive) == 0 ? today : Variant();
        };
        using K = PostingRules::Kind;
        // Every kind gets the same listed rules, so the document type decides which kind the
        // engine asks for but not which lines are booked.
        for (K kind : {K::Finance, K::Purchase, K::Sales, K::Inventory}) {
            engine->SetRulesFactory(kind, [this](TDocPosting& e) {
                auto rules = std::make_unique<ListedRules>(e, lines, beforeMerge, afterMerge);
                listed = rules.get();
                return rules;
            });
        }
    }

    // A document row stored on the server and loaded into `doc` (header)
    // and `docLines` (its lines, one per line given).
    // The user's group holds the full rights of objType and of the GL
    // voucher (2101) only, from a new log-in, with a new engine.
    void OnlyRights(int objType)
    {
        // Removes the rights Arrange granted as well, so objType and 2101 are the only ones left
        // for the group.
        Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(UserGroup)});
        for (int type : {objType, 2101})
            Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'p', 1)"),
                          {Variant(UserGroup), Variant(type)});
        env.server.core->RightsChanged();   // as a rights save through the server does
        if (env.Login(User, Password) != 0)
            throw platform::Error(QStringLiteral("测试登录失败"));
        MakeEngine();
    }

    // Returns the shared `doc` member, so a reference kept from an earlier call shows the newest
    // document. Each entry of lineTypes makes one line: two entries give DocIt 1 and 2 with
    // TrnsEntry 901 and 902. An empty list gives a single line of type 0.
    ClientDataSet& NewDoc(int objType, const Variant& date = Day(3, 5), const std::vector<int>& lineTypes = {})
    {
        const int entry = ++m_nextEntry;
        Set().Execute(QStringLiteral("INSERT INTO TPostDoc (DocEntry, ObjType, DocNum, DocDate, JrnlMemo, DocCur, "
                                     "DocRate, DeciDigit, SpID, PayID, DocStatus) VALUES (?, ?, ?, ?, '销售商品', 'RMB', 1, 2, ?, ?, 'AC')"),
                      {Variant(entry), Variant(objType), Variant(QStringLiteral("D%1").arg(entry)), date,
                       Variant(EmpID), Variant(QStringLiteral("pay-%1").arg(entry))});
        int it = 0;
        for (int trnsType : lineTypes.empty() ? std::vector<int>{0} : lineTypes) {
            ++it;
            Set().Execute(QStringLiteral("INSERT INTO TPostDocIt (DocEntry, DocIt, ItCur, DeciDigit, TrnsObjType, "
                                         "TrnsEntry, BaseEntry) VALUES (?, ?, 'RMB', 2, ?, ?, ?)"),
                          {Variant(entry), Variant(it), Variant(trnsType), Variant(900 + it), Variant(700)});
        }
        // Both datasets are reused from one document to the next, so they are closed before they
        // are pointed at another.
        for (ClientDataSet* d : {&doc, &docLines}) {
            d->Close();
            d->SetRemoteServer(&env.shell->GetConnection());
        }
        doc.SetProviderName(QStringLiteral("QX_TestPostDoc"));
        // Only a condition is given here; the SELECT it belongs to is the one Arrange registered
        // for the provider.
        doc.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(entry));
        doc.Open();
        docLines.SetProviderName(QStringLiteral("QX_TestPostDocIt"));
        docLines.SetCommandText(QStringLiteral("WHERE DocEntry = %1 ORDER BY DocIt").arg(entry));
        docLines.Open();
        return doc;
    }

    // Option n of CDS_FinOption (the list dataset of the session).
    void SetFinanceOption(int n, bool on)
    {
        ClientDataSet* options = nullptr;
        // A missing list is reported by an exception, which is swallowed here so that `options`
        // stays null and the dataset is made below.
        try {
            options = &env.shell->GetListData().DataSetByName(QStringLiteral("CDS_FinOption"));
        } catch (const platform::Error&) {
        }
        if (!options) {
            auto made = std::make_unique<ClientDataSet>(QStringLiteral("CDS_FinOption"));
            made->AddField(QStringLiteral("BooleanStr"), platform::FieldType::WideString, 60);
            made->CreateDataSet();
            // The blank row gives First and Edit below a record to work on.
            made->Append();
            made->Post();
            // Taken before the move, because `made` is empty once the session's list owns the
            // dataset.
            options = made.get();
            env.shell->GetListData().AddDataSet(std::move(made), QStringLiteral("FinOption"), TQXListData::RunTimeTag);
        }
        options->First();
        // Options are counted from 1, and n must not exceed the text length, which padding makes
        // at least 30. From an empty text, option 3 switched on gives "001" followed by 27 zeros.
        // Options set earlier keep their characters.
        QString text = options->FieldByName(QStringLiteral("BooleanStr")).AsString().leftJustified(30, u'0');
        text[n - 1] = on ? u'1' : u'0';
        options->Edit();
        options->FieldByName(QStringLiteral("BooleanStr")).SetValue(Variant(text));
        options->Post();
    }

    // Declared first and so destroyed last: the engine and the datasets below use its shell and
    // connection.
    tallytest::ShellFixture env;
    std::unique_ptr<TDocPosting> engine;
    std::vector<LineSpec> lines;
    // An empty function is skipped. A hook stays in force for later postings until the test clears
    // it.
    std::function<void()> beforeMerge, afterMerge;
    // Not owned, as the object is handed to the engine. It is null until a factory first runs, and
    // after MakeEngine it must not be used until the new engine has asked for its rules.
    ListedRules* listed = nullptr;
    Variant today = Day(3, 20);
    ClientDataSet doc, docLines;

private:
    // Meant to run once per environment, since the CREATE TABLE statements would fail a second
    // time. Business data goes to the account set and provider definitions go through
    // SystemExecute.
    void Arrange()
    {
        auto& set = Set();
        set.Execute(QStringLiteral(
            "CREATE TABLE TPostDoc (DocEntry int NOT NULL PRIMARY KEY, ObjType int NULL, DocNum nvarchar(30) NULL, "
            "DocDate datetime NULL, JrnlMemo nvarchar(256) NULL, JrnlID int NULL, DocCur nvarchar(8) NULL, "
            "DocRate numeric(19,8) NULL, DeciDigit int NULL, SpID int NULL, PayID nvarchar(38) NULL, "
            "DocStatus nvarchar(2) NULL, MakerID nvarchar(38) NULL)"));
        // A line's DebitAcctID of 999 is refused by the table (document 1
        // holds it, the column is unique): a failure late in the save, as
        // the document's lines are applied after the voucher.
        set.Execute(QStringLiteral(
            "CREATE TABLE TPostDocIt (DocEntry int NOT NULL, DocIt int NOT NULL, ItCur nvarchar(8) NULL, "
            "DeciDigit int NULL, TrnsObjType int NULL, TrnsEntry int NULL, BaseEntry int NULL, "
            "DebitAcctID int NULL)"));
        set.Execute(QStringLiteral("CREATE UNIQUE INDEX PK_TPostDocIt ON TPostDocIt (DocEntry, DocIt)"));
        set.Execute(QStringLiteral("CREATE UNIQUE INDEX UX_TPostDocIt_Debit ON TPostDocIt (DebitAcctID)"));
        // This row exists before any test document, so a count over the whole of TPostDocIt starts
        // at 1.
        set.Execute(QStringLiteral("INSERT INTO TPostDocIt (DocEntry, DocIt, DebitAcctID) VALUES (1, 1, 999)"));
        // These types also receive rights for the user's group further down. The types added to
        // postingTypes by the loop make the document writable but grant no right.
        const QString types = QStringLiteral("2101,2202,2302,3304,3312,3511,3512,8102,8103,8107");
        // The test document is writable under every type that posts.
        QString postingTypes = types;
        for (int type = 2202; type <= 8109; ++type) {
            PostingRules::Kind kind;
            // RulesKindOf is used only for its yes or no. Splitting the list compares whole
            // numbers, so no type is matched by a part of another and none is entered twice.
            if (TDocPosting::RulesKindOf(type, kind) && !types.split(u',').contains(QString::number(type)))
                postingTypes += u',' + QString::number(type);
        }
        // Together with SysTag 'QX' each tag forms the provider name NewDoc opens, such as
        // QX_TestPostDoc. The key list of the lines matches their unique index.
        for (const auto& [tag, table, keys, role] :
             {std::tuple{"TestPostDoc", "TPostDoc", "DocEntry", "header"},
              std::tuple{"TestPostDocIt", "TPostDocIt", "DocEntry,DocIt", "lines:TPostDoc"}}) {
            env.server.SystemExecute(
                QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightTypes, "
                               "RightRead, BillRole) VALUES ('QX', ?, 0, ?, 0, ?, 'open', ?)"),
                {Variant(QLatin1String(tag)), Variant(QStringLiteral("SELECT * FROM ") + QLatin1String(table)),
                 Variant(postingTypes), Variant(QLatin1String(role))});
            env.server.SystemExecute(QStringLiteral("INSERT INTO T0000121 (SysTag, SqlTag, TableName, UpdateMode, "
                                                    "KeyFieldList) VALUES ('QX', ?, ?, 0, ?)"),
                                     {Variant(QLatin1String(tag)), Variant(QLatin1String(table)), Variant(QLatin1String(keys))});
        }
        // Look-up lists the account set does not define yet: empty stand-ins.
        for (const auto& [tag, select] :
             {std::pair{"BMListExpns", "SELECT 0 AS ExpnsID, '' AS ExpnsName, 0 AS Revenue WHERE 1=0"},
              std::pair{"BMListMCa", "SELECT 0 AS MCa, '' AS MCaDesc, 0 AS PartAcctID WHERE 1=0"},
              std::pair{"BMListGLAccountingConfigure", "SELECT 0 AS RoundingAccount, 0 AS SalCashDiscount WHERE 1=0"},
              std::pair{"BMListWHMateriels", "SELECT 0 AS PartID, '' AS WHCode WHERE 1=0"},
              std::pair{"BMListFTMateriels", "SELECT 0 AS PartID, '' AS FTCode WHERE 1=0"}}) {
            // Inserts only when the tag is not defined, so an existing definition is kept. That is
            // why the tag is bound twice. WHERE 1=0 delivers the columns without any row.
            env.server.SystemExecute(
                QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag, RightRead) "
                               "SELECT 'QX', ?, 0, ?, 0, 'open' WHERE NOT EXISTS "
                               "(SELECT 1 FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = ?)"),
                {Variant(QLatin1String(tag)), Variant(QLatin1String(select)), Variant(QLatin1String(tag))});
        }
        for (const QString& type : types.split(u','))
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'p', 1)"),
                        {Variant(UserGroup), Variant(type.toInt())});
        // Periods 1..12 of 2026, open, active, unlocked.
        set.Execute(QStringLiteral("DELETE FROM T0102000"));
        // The last day is the first of the next month less one day: month 2 runs from 2026-02-01
        // to 2026-02-28 with code 202602. This leaves no gap between periods.
        for (int month = 1; month <= 12; ++month) {
            const QDate from(2026, month, 1);
            set.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                       "PostingTo, Active, Locked, GLPost) VALUES (?, 2026, ?, ?, ?, ?, ?, 'Y', 'N', 0)"),
                        {Variant(month), Variant(month), Variant(QStringLiteral("2026%1").arg(month, 2, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("%1月").arg(month)),
                         Variant(platform::DateTime::FromDate(from)),
                         Variant(platform::DateTime::FromDate(from.addMonths(1).addDays(-1)))});
        }
        // AcctID and code carry the same number, so a LineSpec can name an account by its familiar
        // code.
        for (const auto& [id, code, name] : {std::tuple{1001, "1001", "库存现金"}, std::tuple{1122, "1122", "应收账款"},
                                             std::tuple{6001, "6001", "主营业务收入"}, std::tuple{2221, "2221", "应交税费"}})
            set.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, IsNode) "
                                       "VALUES (?, ?, ?, ?, 'ALLCUR', 1)"),
                        {Variant(id), Variant(QLatin1String(code)), Variant(QString::fromUtf8(name)),
                         Variant(QString::fromUtf8(name))});
        // Item 7 counted in pieces; a box holds 12.
        set.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('PCS', '个', 'Q', 1)"));
        set.Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase, FixTag) VALUES ('BOX', '箱', 'Q', 0)"));
        set.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                   "VALUES (1, 7, 'PCS', 'Q', 1, 1, 'PCS', 1)"));
        // The box size stands in both Denom and Gene, so a change to it must be made in both.
        set.Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, Gene) "
                                   "VALUES (2, 7, 'BOX', 'Q', 1, 12, 'PCS', 12)"));
    }

    // Incremented before use, so the first document is 101, well clear of document 1 that Arrange
    // inserts.
    int m_nextEntry = 100;
};

// The test's engine posts one listed-rules document of the type; the
// voucher's DocEntry, 0 when none was stored.
inline int PostListed(PostingEnv& p, int objType, const std::vector<LineSpec>& lines)
{
    // Must come before PostDocument, because the rules read p.lines while the voucher is built.
    // The list stays set for later postings.
    p.lines = lines;
    ClientDataSet& doc = p.NewDoc(objType);
    p.engine->PostDocument(doc, &p.docLines, nullptr);
    // NewDoc leaves JrnlID null, so a value found here was written during the posting.
    return doc.FieldByName(QStringLiteral("JrnlID")).AsInteger();
}

} // namespace postingtest
