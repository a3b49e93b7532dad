#include "documents/finance/AccountSave.h"

#include "documents/finance/FinanceQueries.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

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

ChartAccount RowOf(const ClientDataSet& ds)
{
    ChartAccount row;
    row.acctID = ds.FieldByName(QStringLiteral("AcctID")).AsInteger();
    row.acctCode = Text(ds, "AcctCode");
    row.acctName = Text(ds, "AcctName");
    row.fullName = Text(ds, "FullName");
    row.levelCode = Text(ds, "LevelCode");
    row.pLevelCode = Text(ds, "PLevelCode");
    row.acctType = ds.FieldByName(QStringLiteral("AcctType")).AsInteger();
    row.levels = ds.FieldByName(QStringLiteral("Levels")).AsInteger();
    row.inFull = Flag(ds, "InFull");
    row.isNode = Flag(ds, "IsNode");
    return row;
}

// The whole chart, its fields looked up once (a chart has thousands of rows).
QList<ChartAccount> ChartRows(ClientDataSet& chart)
{
    const auto field = [&](const char* name) { return &chart.FieldByName(QLatin1String(name)); };
    const platform::Field* id = field("AcctID");
    const platform::Field* code = field("AcctCode");
    const platform::Field* name = field("AcctName");
    const platform::Field* fullName = field("FullName");
    const platform::Field* levelCode = field("LevelCode");
    const platform::Field* pLevelCode = field("PLevelCode");
    const platform::Field* type = field("AcctType");
    const platform::Field* levels = field("Levels");
    const platform::Field* inFull = field("InFull");
    const platform::Field* isNode = field("IsNode");
    QList<ChartAccount> rows;
    rows.reserve(chart.RecordCount());
    for (chart.First(); !chart.Eof(); chart.Next()) {
        ChartAccount row;
        row.acctID = id->AsInteger();
        row.acctCode = code->AsString();
        row.acctName = name->AsString();
        row.fullName = fullName->AsString();
        row.levelCode = levelCode->AsString();
        row.pLevelCode = pLevelCode->AsString();
        row.acctType = type->AsInteger();
        row.levels = levels->AsInteger();
        row.inFull = inFull->AsBoolean();
        row.isNode = isNode->AsBoolean();
        rows.append(std::move(row));
    }
    return rows;
}

void SetTree(ClientDataSet& ds, const ChartAccount& row)
{
    ds.FieldByName(QStringLiteral("AcctCode")).SetAsString(row.acctCode);
    ds.FieldByName(QStringLiteral("FullName")).SetAsString(row.fullName);
    ds.FieldByName(QStringLiteral("LevelCode")).SetAsString(row.levelCode);
    ds.FieldByName(QStringLiteral("PLevelCode")).SetAsString(row.pLevelCode);
    ds.FieldByName(QStringLiteral("AcctType")).SetAsInteger(row.acctType);
    ds.FieldByName(QStringLiteral("Levels")).SetAsInteger(row.levels);
    ds.FieldByName(QStringLiteral("IsNode")).SetAsBoolean(row.isNode);
}

// The display columns are the provider's texts, never written.
bool Writable(const platform::Field& field)
{
    return !field.ReadOnly() && field.FieldName().compare(QLatin1String("AcctCodeAndName"), Qt::CaseInsensitive) != 0 &&
           field.FieldName().compare(QLatin1String("PositionDesc"), Qt::CaseInsensitive) != 0;
}

// The chart row of the saved account takes every writable field of the
// edited record (both have the provider's layout), then its tree values.
void CopyAccount(const ClientDataSet& account, ClientDataSet& chart, const ChartAccount& placed)
{
    for (int i = 0; i < account.FieldCount() && i < chart.FieldCount(); ++i) {
        if (Writable(chart.Fields(i)))
            chart.Fields(i).SetValue(account.Fields(i).Value());
    }
    SetTree(chart, placed);
}

bool IsNew(const ClientDataSet& account)
{
    return account.FieldByName(QStringLiteral("AcctID")).AsInteger() <= 0;
}

} // namespace

QString ParentPrefix(ClientDataSet& chart, const QString& levelCode)
{
    if (levelCode.isEmpty() || !chart.Locate(QStringLiteral("LevelCode"), Variant(levelCode)))
        return QString();
    return NamePrefix(Text(chart, "FullName"), Text(chart, "AcctName"), Flag(chart, "InFull"));
}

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

    // The parent's contribution and, for a leaf parent that receives its
    // first child, whether it is still unused.
    QString prefix;
    if (chart.Locate(QStringLiteral("LevelCode"), Variant(context.pLevelCode))) {
        prefix = NamePrefix(Text(chart, "FullName"), Text(chart, "AcctName"), Flag(chart, "InFull"));
        if (Flag(chart, "IsNode") && (isNew || context.pLevelCode != context.loadedPLevelCode) &&
            !IsAccountUnused(chart.FieldByName(QStringLiteral("AcctID")).AsInteger()))
            throw AccountSaveRefused(AccountSaveRefused::Focus::Parent,
                                     QStringLiteral("选择的父项科目") + context.parentText +
                                         QStringLiteral("已经输入凭证或期初余额，已经不可以直接添加该科目下的明细科目科目！"));
    }

    QXDllExport::ServerBeginTrans();
    try {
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

        AccountPlacement placement;
        placement.account = RowOf(account);
        placement.isNew = isNew;
        placement.loadedLevelCode = context.loadedLevelCode;
        placement.loadedPLevelCode = context.loadedPLevelCode;
        placement.loadedAcctCode = context.loadedAcctCode;
        placement.loadedPrefix = context.loadedPrefix;
        placement.loadedLevels = context.loadedLevels;
        placement.loadedParentID = context.loadedParentID;
        placement.afterEntry = context.afterEntry;

        QList<ChartAccount> rows = ChartRows(chart);
        const QString levelCode = ApplyLevelCodes(rows, placement);
        for (const ChartAccount& row : rows) {
            if (!row.changed && row.acctID != placement.account.acctID)
                continue;
            if (row.acctID == placement.account.acctID) {
                if (isNew)
                    chart.Append();
                else {
                    chart.Locate(QStringLiteral("AcctID"), Variant(row.acctID));
                    chart.Edit();
                }
                CopyAccount(account, chart, row);
            } else {
                chart.Locate(QStringLiteral("AcctID"), Variant(row.acctID));
                chart.Edit();
                SetTree(chart, row);
            }
            chart.Post();
        }
        QXDllExport::ApplyUpdatesChecked(chart, false);
        QXDllExport::ExecuteBatch(StatementLinksStatement(levelCode));
        const QString serverError = QXDllExport::GetServerErrorText();
        if (!serverError.isEmpty())
            throw platform::Error(serverError);
        QXDllExport::ServerCommitTrans();

        chart.MergeChangeLog();
        account.Edit();
        account.FieldByName(QStringLiteral("LevelCode")).SetAsString(levelCode);
        for (const ChartAccount& row : rows) {
            if (row.acctID == placement.account.acctID) {
                account.FieldByName(QStringLiteral("FullName")).SetAsString(row.fullName);
                account.FieldByName(QStringLiteral("Levels")).SetAsInteger(row.levels);
                account.FieldByName(QStringLiteral("IsNode")).SetAsBoolean(row.isNode);
            }
        }
        account.Post();
        account.MergeChangeLog();
        return account.FieldByName(QStringLiteral("AcctID")).AsInteger();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The transaction's own failure is the one to report.
        }
        if (chart.State() != platform::dsBrowse)
            chart.Cancel();
        chart.CancelUpdates();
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

} // namespace finance
