#include "documents/finance/AccountSave.h"

#include "documents/finance/CategoryRows.h"
#include "documents/finance/FinanceQueries.h"
#include "documents/finance/SaveSteps.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/core/TextPieces.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/Field.h"
#include "platform/data/RowReader.h"
#include "platform/remote/ServerConnection.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace finance {

using platform::ClientDataSet;
using platform::Variant;

AccountSaveRefused::AccountSaveRefused(Focus focus, const QString& message)
    : std::runtime_error(message.toStdString()), m_focus(focus), m_message(message)
{
}

AccountSaveFailed::AccountSaveFailed(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace {

QString Text(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsString();
}

bool Flag(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsBoolean();
}

QString TextOf(const Variant& v)
{
    if (v.Type() == platform::VariantType::Bytes)
        return QString::fromUtf8(v.ToBytes());
    return v.IsEmpty() ? QString() : v.ToString();
}

// The texts of a row read in place (views) as strings, into kept, which
// holds the row before's: a text equal to the one kept for its column stays
// that string; the others are pieces of one block made for the row (a
// chart row has four texts of its own). A null or empty view gives what
// toString gives.
void RowTexts(const QStringView (&views)[5], QString (&kept)[5])
{
    QStringView fresh[5];
    QString* into[5];
    int n = 0;
    for (int k = 0; k < 5; ++k) {
        const QStringView view = views[k];
        const QString& was = kept[k];
        if (!view.isNull() && !was.isNull() && was.size() == view.size() && QStringView(was) == view)
            continue;
        if (view.isEmpty()) {
            kept[k] = view.toString();
            continue;
        }
        fresh[n] = view;
        into[n++] = &kept[k];
    }
    platform::MakeTextPieces(fresh, into, n);
}

// The rows of the chart a save works on (all of them, or only those under
// the save's scope) with the bookmark of each, read by position without
// moving the cursor; the fields are looked up once (a chart has thousands of
// rows, and most of them are left unread but for their level code).
// Tree columns of a row that held a value when read (Filled bits): a value
// written back unchanged into such a column changes nothing.
enum Filled : quint8 { TypeFilled = 1, LevelsFilled = 2, NodeFilled = 4 };

struct ChartPart {
    QList<ChartAccount> rows;
    QList<platform::Bookmark> marks;
    QList<int> viewRows;   // 0-based positions at the time of reading
    QList<quint8> filled;  // Filled bits of each row

    // Makes row i the current one: by its position while the row is still
    // there, else by its bookmark.
    void Go(ClientDataSet& chart, qsizetype i) const
    {
        if (chart.BookmarkAt(viewRows[i]) == marks[i])
            chart.SetRecNo(viewRows[i] + 1);
        else
            chart.GotoBookmark(marks[i]);
    }
};

ChartPart ChartRows(ClientDataSet& chart, const QStringList& scope, bool whole, int savedID)
{
    const auto column = [&](const char* name) { return chart.FieldByName(QLatin1String(name)).Index(); };
    const int id = column("AcctID");
    const int code = column("AcctCode");
    const int name = column("AcctName");
    const int fullName = column("FullName");
    const int levelCode = column("LevelCode");
    const int pLevelCode = column("PLevelCode");
    const int type = column("AcctType");
    const int levels = column("Levels");
    const int inFull = column("InFull");
    const int isNode = column("IsNode");
    // The texts are read in place where the chart stores them as text (the
    // scope test of every row copies nothing).
    const auto stored = [&](int field) { return platform::IsTextType(chart.Fields(field).DataType()); };
    const bool inPlace = stored(code) && stored(name) && stored(fullName) && stored(levelCode) && stored(pLevelCode);
    // Every read below goes through one reader: the dataset is checked and
    // the fields resolved once, not once a value.
    const platform::RowReader reader(chart);
    // A text equal to the one the row before had in the column is that
    // string shared (the parent's level code of a hundred siblings); the
    // row's other texts are made in one block (RowTexts).
    QString last[5];
    const int textFields[5] = {code, name, fullName, levelCode, pLevelCode};
    const auto texts = [&](const platform::RowReader::Row& row) {
        if (!inPlace) {
            for (int k = 0; k < 5; ++k)
                last[k] = TextOf(row.Value(textFields[k]));
            return;
        }
        QStringView views[5];
        for (int k = 0; k < 5; ++k)
            views[k] = row.Text(textFields[k]);
        RowTexts(views, last);
    };
    ChartPart part;
    const int count = reader.RowCount();
    // The rows in the scope first (the scope test reads every row's level
    // code: where the chart stores it as text, tested in place in one pass
    // over the column), then those rows read whole into lists of their size.
    // The saved account's row belongs to the part wherever it stands.
    std::vector<int> inScope;
    if (whole) {
        inScope.resize(std::size_t(count));
        for (int r = 0; r < count; ++r)
            inScope[std::size_t(r)] = r;
    } else if (inPlace) {
        platform::RowsWithTextPrefix(chart, chart.Fields(levelCode), scope, inScope);
        const auto isSaved = [&](int r) { return reader.At(r).Value(id).ToInt() == savedID; };
        if (savedID > 0 && std::none_of(inScope.begin(), inScope.end(), isSaved)) {
            for (int r = 0; r < count; ++r) {
                if (isSaved(r)) {
                    inScope.insert(std::lower_bound(inScope.begin(), inScope.end(), r), r);
                    break;
                }
            }
        }
    } else {
        for (int r = 0; r < count; ++r) {
            const platform::RowReader::Row row = reader.At(r);
            if (InSaveScope(scope, TextOf(row.Value(levelCode))) || (savedID > 0 && row.Value(id).ToInt() == savedID))
                inScope.push_back(r);
        }
    }
    const qsizetype rows = qsizetype(inScope.size());
    part.rows.reserve(rows + 1);   // ApplyLevelCodes may append the saved account
    part.marks.reserve(rows);
    part.viewRows.reserve(rows);
    part.filled.reserve(rows);
    for (const int r : inScope) {
        const platform::RowReader::Row values = reader.At(r);
        ChartAccount row;
        row.acctID = values.Value(id).ToInt();
        texts(values);
        row.acctCode = last[0];
        row.acctName = last[1];
        row.fullName = last[2];
        row.levelCode = last[3];
        row.pLevelCode = last[4];
        quint8 filled = 0;
        const auto number = [&](int field, Filled bit) {
            const Variant v = values.Value(field);
            if (!v.IsEmpty())
                filled |= bit;
            return v;
        };
        row.acctType = number(type, TypeFilled).ToInt();
        row.levels = number(levels, LevelsFilled).ToInt();
        row.inFull = values.Value(inFull).ToBool();
        row.isNode = number(isNode, NodeFilled).ToBool();
        part.rows.append(std::move(row));
        part.filled.append(filled);
        part.marks.append(chart.BookmarkAt(r));
        part.viewRows.append(r);
    }
    return part;
}

// The tree columns of the chart, looked up once, written on its current row.
struct TreeFields {
    explicit TreeFields(const ClientDataSet& ds)
        : acctCode(ds.FieldByName(QStringLiteral("AcctCode")))
        , fullName(ds.FieldByName(QStringLiteral("FullName")))
        , levelCode(ds.FieldByName(QStringLiteral("LevelCode")))
        , pLevelCode(ds.FieldByName(QStringLiteral("PLevelCode")))
        , acctType(ds.FieldByName(QStringLiteral("AcctType")))
        , levels(ds.FieldByName(QStringLiteral("Levels")))
        , isNode(ds.FieldByName(QStringLiteral("IsNode")))
    {
    }
    void Set(const ChartAccount& row) const
    {
        acctCode.SetAsString(row.acctCode);
        fullName.SetAsString(row.fullName);
        levelCode.SetAsString(row.levelCode);
        pLevelCode.SetAsString(row.pLevelCode);
        acctType.SetAsInteger(row.acctType);
        levels.SetAsInteger(row.levels);
        isNode.SetAsBoolean(row.isNode);
    }
    // Set, but a column that held a value when read (a non-empty text, a
    // Filled number) and keeps it is not written: the record and its delta
    // are the same, without the writes (a renumbering changes the level
    // codes of a hundred siblings and nothing else of them). An empty text
    // or a null is written as Set writes it.
    void SetChanged(const ChartAccount& row, const ChartAccount& read, quint8 filled) const
    {
        const auto text = [](platform::Field& field, const QString& now, const QString& was) {
            if (was.isEmpty() || now != was)
                field.SetAsString(now);
        };
        text(acctCode, row.acctCode, read.acctCode);
        text(fullName, row.fullName, read.fullName);
        text(levelCode, row.levelCode, read.levelCode);
        text(pLevelCode, row.pLevelCode, read.pLevelCode);
        if (!(filled & TypeFilled) || row.acctType != read.acctType)
            acctType.SetAsInteger(row.acctType);
        if (!(filled & LevelsFilled) || row.levels != read.levels)
            levels.SetAsInteger(row.levels);
        if (!(filled & NodeFilled) || row.isNode != read.isNode)
            isNode.SetAsBoolean(row.isNode);
    }
    platform::Field& acctCode;
    platform::Field& fullName;
    platform::Field& levelCode;
    platform::Field& pLevelCode;
    platform::Field& acctType;
    platform::Field& levels;
    platform::Field& isNode;
};

// The display columns are the provider's texts, never written.
bool Writable(const platform::Field& field)
{
    return !field.ReadOnly() && field.FieldName().compare(QLatin1String("AcctCodeAndName"), Qt::CaseInsensitive) != 0 &&
           field.FieldName().compare(QLatin1String("PositionDesc"), Qt::CaseInsensitive) != 0;
}

// The chart row of the saved account takes every writable field of the
// edited record (both have the provider's layout), then its tree values.
void CopyAccount(const ClientDataSet& account, ClientDataSet& chart, const ChartAccount& placed, const TreeFields& tree)
{
    for (int i = 0; i < account.FieldCount() && i < chart.FieldCount(); ++i) {
        if (Writable(chart.Fields(i)))
            chart.Fields(i).SetValue(account.Fields(i).Value());
    }
    tree.Set(placed);
}

bool IsNew(const ClientDataSet& account)
{
    return account.FieldByName(QStringLiteral("AcctID")).AsInteger() <= 0;
}

} // namespace

bool IsAccountUnused(int acctID)
{
    if (acctID <= 0)
        return true;
    for (const UsageProbe& probe : AccountUsageProbes(acctID)) {
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(probe.provider);
        ds.SetCommandText(probe.commandText);
        ds.Open();
        if (!ds.IsEmpty())
            return false;
    }
    return true;
}

int SaveAccount(ClientDataSet& account, ClientDataSet& chart, const AccountSaveContext& context)
{
    account.CheckBrowseMode();
    const bool isNew = IsNew(account);
    const QString code = Text(account, "AcctCode");

    // Unique code, asked before the transaction; the unique index backs it.
    {
        ClientDataSet same;
        same.SetRemoteServer(QXDllExport::AppServer);
        same.SetProviderName(QStringLiteral("QX_DMAccounting"));
        same.SetCommandText(SameAccountCodeCondition(code, isNew ? -1 : account.FieldByName(QStringLiteral("AcctID")).AsInteger()));
        same.Open();
        if (!same.IsEmpty())
            throw AccountSaveRefused(AccountSaveRefused::Focus::Code,
                                     DuplicateCodeText(Text(same, "AcctCode"), Text(same, "FullName")));
    }

    // The rows of the chart the save works on, read once: the parent's
    // contribution and leaf flag come from them too.
    AccountPlacement placement;
    placement.isNew = isNew;
    placement.loadedLevelCode = context.loadedLevelCode;
    placement.loadedPLevelCode = context.loadedPLevelCode;
    placement.loadedAcctCode = context.loadedAcctCode;
    placement.loadedPrefix = context.loadedPrefix;
    placement.loadedLevels = context.loadedLevels;
    placement.loadedParentID = context.loadedParentID;
    placement.afterEntry = context.afterEntry;
    placement.account.acctCode = code;
    placement.account.pLevelCode = context.pLevelCode;
    const int savedID = isNew ? 0 : account.FieldByName(QStringLiteral("AcctID")).AsInteger();
    ChartPart part = ChartRows(chart, SaveScope(placement), NeedsEveryCode(placement), savedID);

    // The parent's contribution and, for a leaf parent that receives its
    // first child, whether it is still unused.
    QString prefix;
    for (const ChartAccount& parent : std::as_const(part.rows)) {
        if (parent.levelCode != context.pLevelCode)
            continue;
        prefix = NamePrefix(parent.fullName, parent.acctName, parent.inFull);
        if (parent.isNode && (isNew || context.pLevelCode != context.loadedPLevelCode) && !IsAccountUnused(parent.acctID))
            throw AccountSaveRefused(AccountSaveRefused::Focus::Parent,
                                     QStringLiteral("选择的父项科目") + context.parentText +
                                         QStringLiteral("已经输入凭证或期初余额，已经不可以直接添加该科目下的明细科目科目！"));
        break;
    }

    try {
        QXDllExport::ServerTransaction transaction;
        account.Edit();
        if (isNew)
            account.FieldByName(QStringLiteral("AcctID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("AccountID"), true));
        account.FieldByName(QStringLiteral("ControlType")).Clear();
        account.FieldByName(QStringLiteral("IsCostRules")).SetAsBoolean(false);
        account.FieldByName(QStringLiteral("CostRulesID")).Clear();
        const bool cash = Flag(account, "IsCash");
        const bool bank = Flag(account, "IsBank");
        account.FieldByName(QStringLiteral("IsCashFlow")).SetAsBoolean(cash || bank || Flag(account, "IsEquivalent"));
        account.FieldByName(QStringLiteral("Journal")).SetAsBoolean(cash || bank);
        const QString name = Text(account, "AcctName");
        account.FieldByName(QStringLiteral("FullName")).SetAsString(prefix.isEmpty() ? name : FullNameUnder(prefix, name));
        account.FieldByName(QStringLiteral("PLevelCode")).SetAsString(context.pLevelCode);
        account.Post();

        placement.account = NodeRow(account, LevelNodeColumns::Accounts());
        const QList<ChartAccount> read = part.rows;   // as read, for SetChanged
        QList<ChartAccount>& rows = part.rows;
        const QString levelCode = ApplyLevelCodes(rows, placement);
        const TreeFields tree(chart);
        int savedRow = -1;
        for (int i = 0; i < rows.size(); ++i) {
            const ChartAccount& row = rows[i];
            const bool saved = row.acctID == placement.account.acctID;
            if (saved)
                savedRow = i;
            if (!row.changed && !saved)
                continue;
            if (saved && isNew) {
                chart.Append();
            } else {
                part.Go(chart, i);
                chart.Edit();
            }
            if (saved)
                CopyAccount(account, chart, row, tree);
            else if (i < read.size())
                tree.SetChanged(row, read[i], part.filled[i]);
            else
                tree.Set(row);
            chart.Post();
        }
        QXDllExport::ApplyUpdatesChecked(chart, false);
        QXDllExport::ExecuteBatch(StatementLinksStatement(levelCode));
        const QString serverError = QXDllExport::GetServerErrorText();
        if (!serverError.isEmpty())
            throw platform::Error(serverError);
        transaction.Commit();

        chart.MergeChangeLog();
        account.Edit();
        account.FieldByName(QStringLiteral("LevelCode")).SetAsString(levelCode);
        if (savedRow >= 0) {
            const ChartAccount& row = rows[savedRow];
            account.FieldByName(QStringLiteral("FullName")).SetAsString(row.fullName);
            account.FieldByName(QStringLiteral("Levels")).SetAsInteger(row.levels);
            account.FieldByName(QStringLiteral("IsNode")).SetAsBoolean(row.isNode);
        }
        account.Post();
        account.MergeChangeLog();
        return account.FieldByName(QStringLiteral("AcctID")).AsInteger();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        finance::DropChanges(chart);
        if (account.State() != platform::dsBrowse)
            account.Cancel();
        if (isNew) {
            account.Edit();
            account.FieldByName(QStringLiteral("LevelCode")).Clear();
            account.FieldByName(QStringLiteral("AcctID")).SetAsInteger(-1);
            account.Post();
        }
        throw AccountSaveFailed(message);
    }
}

QString AccountSubtreeInUse(const QString& levelCode, const QString& fullName)
{
    const auto open = [](const UsageProbe& probe, ClientDataSet& ds) {
        ds.SetRemoteServer(QXDllExport::AppServer);
        ds.SetProviderName(probe.provider);
        ds.SetCommandText(probe.commandText);
        ds.Open();
        return !ds.IsEmpty();
    };
    ClientDataSet references;
    const int kind = open(AccountReferencesProbe(levelCode), references)
                         ? references.FieldByName(QStringLiteral("RefKind")).AsInteger()
                         : -1;
    const QString refused = QStringLiteral("已经存在“") + fullName;
    if (kind == 0)   // voucher lines come first
        return refused + AccountReferenceEnding(kind);
    for (const SubtreeProbe& p : AccountSubtreeProbes(levelCode)) {
        ClientDataSet ds;
        if (open(p.probe, ds))
            return refused + p.ending;
    }
    return kind > 0 ? refused + AccountReferenceEnding(kind) : QString();
}

void DeleteAccountSubtree(ClientDataSet& chart, int acctID)
{
    chart.CheckBrowseMode();
    chart.SetFiltered(false);
    if (!chart.Locate(QStringLiteral("AcctID"), Variant(acctID)))
        throw AccountSaveFailed(QStringLiteral("科目已经不存在，请刷新科目列表。"));
    const QString levelCode = Text(chart, "LevelCode");
    const QString fullName = Text(chart, "FullName").isEmpty() ? Text(chart, "AcctName") : Text(chart, "FullName");
    // Only the parent's subtree changes: the account's subtree goes, its
    // siblings and theirs are renumbered, the parent may become a leaf.
    QString parentCode = Text(chart, "PLevelCode");
    if (parentCode.isEmpty())
        parentCode = ClassRoot(chart.FieldByName(QStringLiteral("AcctType")).AsInteger());
    try {
        QXDllExport::ServerTransaction transaction;
        // Asked again inside the transaction: a use another session added
        // since the list asked stops the delete before any row goes.
        if (const QString refusal = AccountSubtreeInUse(levelCode, fullName); !refusal.isEmpty())
            throw platform::Error(refusal);
        const ChartPart part = ChartRows(chart, {parentCode}, false, acctID);
        // RemoveSubtree takes rows out of its list: the part's positions
        // are found again by id.
        QHash<int, qsizetype> at;
        for (qsizetype i = 0; i < part.rows.size(); ++i)
            at.insert(part.rows[i].acctID, i);
        QList<ChartAccount> rows = part.rows;
        const QList<int> removed = RemoveSubtree(rows, acctID);
        const TreeFields tree(chart);
        for (const ChartAccount& row : rows) {
            if (!row.changed)
                continue;
            const qsizetype i = at.value(row.acctID);
            part.Go(chart, i);
            chart.Edit();
            tree.SetChanged(row, part.rows[i], part.filled[i]);
            chart.Post();
        }
        for (int id : removed) {
            part.Go(chart, at.value(id));
            chart.Delete();
        }
        QXDllExport::ApplyUpdatesChecked(chart, false);
        transaction.Commit();
        chart.MergeChangeLog();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        finance::DropChanges(chart);
        throw AccountSaveFailed(message);
    }
}

} // namespace finance
