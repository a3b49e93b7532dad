// Checks and look-ups of the GL voucher module against the server: the
// voucher word's account rules, the deficit warning of cash, bank,
// supplier and customer lines, the period of the voucher date, and the
// balance popup of the current line.

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "documents/entry/BillEntryForm.h"
#include "modules/voucherdesk/lines/FinShowBalanceForm.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/lines/VoucherBalanceSql.h"
#include "modules/voucherdesk/lines/VoucherWordRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QLabel>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

const QString kNoPeriod = QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。");

Decimal DecimalAt(ClientDataSet& ds, int row, const Field* field)
{
    return field ? Decimal::FromVariant(ds.ValueAt(row, field->Index())) : Decimal();
}

// The check items of a line in the order the balance condition names them.
struct CheckItemColumn {
    const char* field;
    bool text;
};
const CheckItemColumn kBalanceItems[] = {
    {"Project", true},     {"SupplierID", false}, {"CustomerID", false}, {"DeptID", false},  {"EmpID", false},
    {"PartID", false},     {"POCode", true},      {"OGCode", true},      {"SOCode", true},   {"FTCode", true},
    {"WHCode", true},      {"DefRef1", false},    {"DefRef2", false},    {"DefRef3", false}, {"DefRef4", false},
    {"DefRef5", false},    {"DefRef6", false},    {"DefRef7", false},    {"DefRef8", false},
};

// The key of a line's balance combination: a null text counts as the empty
// text and a null id as 0.
QStringList LineKey(ClientDataSet& ds, int row, const QList<const Field*>& fields)
{
    QStringList key;
    for (const Field* f : fields) {
        const Variant v = f ? ds.ValueAt(row, f->Index()) : Variant::Null();
        key << (v.IsEmpty() ? QString() : v.ToString());
    }
    return key;
}

} // namespace

// ------------------------------------------------------------------ words

bool TFinVoucherDM::CheckWordRules()
{
    // Read afresh each time; a server failure goes to the save check.
    PostChanges(cdsItem);
    const QString broken = VoucherWordRules::BrokenRule({cdsPZZ, cdsCheckAcct, cdsItem},
                                                    cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    if (broken.isEmpty())
        return true;
    m_checkErrorText = broken;
    return false;
}

// ---------------------------------------------------------------- deficit

namespace {

// The balance templates of the module, made when first needed.
void EnsureBalanceTemplates(QString& account, QString& items)
{
    if (account.isEmpty())
        account = VoucherBalanceSql::BalanceTemplate(VoucherBalanceSql::BalanceKind::Closing, false);
    if (items.isEmpty())
        items = VoucherBalanceSql::BalanceTemplate(VoucherBalanceSql::BalanceKind::Closing, true);
}

int IdOf(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TextOf(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

bool FlagOf(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

bool TFinVoucherDM::CheckDeficit(const Decimal& amount)
{
    if (!WarnDeficit || !HasRow(cdsItem))
        return true;
    const QString format = TextOf(cdsItem, "ACItemFormat");
    if (!FlagOf(cdsItem, "AcctIsCash") && !FlagOf(cdsItem, "AcctIsBank") && !format.contains(QStringLiteral("S:Y")) &&
        !format.contains(QStringLiteral("C:Y")))
        return true;
    const int supplier = IdOf(cdsItem, "SupplierID");
    const int customer = IdOf(cdsItem, "CustomerID");
    QString condition;
    if (supplier != 0)
        condition = QStringLiteral(" AND (SupplierID = %1)").arg(supplier);
    else if (customer != 0)
        condition = QStringLiteral(" AND (CustomerID = %1)").arg(customer);

    EnsureBalanceTemplates(cmBalanceSQL, cmItemBalanceSQL);
    cmExecSQL = VoucherBalanceSql::FillBalanceTemplate(
        VoucherBalanceSql::BalanceKind::Closing, condition.isEmpty() ? cmBalanceSQL : cmItemBalanceSQL,
        IdOf(cdsItem, "ItAcctID"), IdOf(cdsEntry, "PeriodID"), TextOf(cdsItem, "ItCur"), IdOf(cdsItem, "DocEntry"),
        condition);

    // The session table goes in every case, also after a failure.
    struct DropTable {
        ~DropTable()
        {
            try {
                if (QXDllExport::AppServer)
                    QXDllExport::AppServer->Call(QStringLiteral("ExecuteBatch"),
                                                 {Variant(VoucherBalanceSql::DropBalanceTable())});
            } catch (const platform::Error&) {
                // Unreachable server: the table goes with the session.
            }
        }
    } drop;
    bool result = true;
    try {
        if (!QXDllExport::AppServer)
            throw platform::Error(QStringLiteral("no server"));
        QXDllExport::AppServer->Call(QStringLiteral("ExecuteBatch"), {Variant(cmExecSQL)});
        // The batch's own failure: no warning, the edit goes on.
        if (!QXDllExport::GetServerErrorText().isEmpty())
            return true;
        cdsBalance.Close();
        cdsBalance.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DataType"));
        cdsBalance.Open();
        Decimal b;
        if (!cdsBalance.IsEmpty()) {
            cdsBalance.First();
            b = Decimal::FromVariant(cdsBalance.FieldByName(QStringLiteral("ValueFC")).Value());
        }
        cdsBalance.Close();
        b += amount;
        if (SwappingAmounts)
            return true;
        const QString dc = TextOf(cdsItem, "AcctDC");
        QString side;
        Decimal shown;
        if (dc == QStringLiteral("C") && b.Sign() > 0) {
            side = QStringLiteral("借 ");
            shown = b;
        } else if (dc == QStringLiteral("D") && b.Sign() < 0) {
            side = QStringLiteral("贷 ");
            shown = -b;
        }
        if (side.isEmpty())
            return true;
        QString name = TextOf(cdsItem, "ItAcctName");
        if (supplier != 0)
            name += u'/' + TextOf(cdsItem, "SuppName");
        else if (customer != 0)
            name += u'/' + TextOf(cdsItem, "CustName");
        const QString lineFormat = TextOf(cdsItem, "FormatStr");
        const QString figure =
            lineFormat.isEmpty() ? shown.ToString() : platform::FieldFormat::FormatFloat(lineFormat, shown.ToDouble());
        result = QXUtils::AskQuestion(QStringLiteral("科　　目：") + name + QStringLiteral("\r\n赤字金额：") + side +
                                      figure + QStringLiteral("\r\n是否确认？")) == 1;
    } catch (const platform::Error&) {
        // A warning, not a control: the edit goes on.
        if (QXDllExport::ShellIntf)
            QXDllExport::ShellError(QStringLiteral("访问应用服务器失败，请重新登录！"));
        return true;
    }
    return result;
}

// ------------------------------------------------------------------ period

bool TFinVoucherDM::FindPeriodOfDate(int& periodID, bool held)
{
    const Field* date = HasRow(cdsEntry) ? cdsEntry.FindField(QStringLiteral("DocDate")) : nullptr;
    if (date && !date->IsNull()) {
        const QDate day = date->AsDateTime().Date();
        if ((held && HoldsPeriodRow(day)) || OpenPeriodRow(day)) {
            periodID = cdsPublic.FieldByName(QStringLiteral("PeriodID")).AsInteger();
            m_checkErrorText.clear();
            return true;
        }
    }
    m_checkErrorText = kNoPeriod;
    return false;
}

void TFinVoucherDM::SetDocDate(Variant& value, QString& errorText, bool& error)
{
    TBillEntryDM::SetDocDate(value, errorText, error);
    int periodID = 0;
    if (!FindPeriodOfDate(periodID))
        return;   // PeriodID keeps its value; CheckErrorText says why
    if (cdsEntry.State() == platform::dsBrowse)
        cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("PeriodID")).SetAsInteger(periodID);
}

// ----------------------------------------------------------------- balance

QString TFinVoucherDM::BuildBalanceItemWhere()
{
    QString where;
    if (!HasRow(cdsItem))
        return where;
    for (const CheckItemColumn& item : kBalanceItems) {
        const Field* f = cdsItem.FindField(QLatin1String(item.field));
        if (!f || f->IsNull())
            continue;
        const QString name = QLatin1String(item.field);
        if (item.text) {
            // The value as it stands in the line, as a quoted literal.
            const QString value = f->AsString();
            if (!value.isEmpty())
                where += QStringLiteral(" AND (") + name + QStringLiteral(" = ") + ShellText::Quoted(value) + u')';
        } else if (f->AsInteger() != 0) {
            where += QStringLiteral(" AND (") + name + QStringLiteral(" = ") + QString::number(f->AsInteger()) + u')';
        }
    }
    return where;
}

void TFinVoucherDM::ShowLineBalance()
{
    if (!HasRow(cdsItem) || IdOf(cdsItem, "ItAcctID") < 1) {
        QXUtils::ShowInformation(QStringLiteral("请先填写该凭证的分录。"));
        return;
    }
    if (cdsItem.State() == platform::dsEdit || cdsItem.State() == platform::dsInsert)
        cdsItem.Post();
    if (cdsEntry.State() == platform::dsEdit || cdsEntry.State() == platform::dsInsert)
        cdsEntry.Post();
    int periodID = 0;
    if (!FindPeriodOfDate(periodID)) {
        QXUtils::ShowWarningInfo(m_checkErrorText);
        return;
    }
    const QString periodName = cdsPublic.FieldByName(QStringLiteral("PeriodName")).AsString();

    std::unique_ptr<TFinShowBalanceForm> form(TQXCustomForm::Create<TFinShowBalanceForm>(static_cast<QWidget*>(Form())));
    const QString itDesc = TextOf(cdsItem, "ItDesc");
    const qsizetype slash = itDesc.indexOf(u'/');
    form->lbAcctName->setText(TextOf(cdsItem, "ItAcctName"));
    form->lbItemDesc->setText(slash < 0 ? QString() : itDesc.mid(slash + 1));
    form->lbPeriod->setText(periodName);
    form->lbUnit->setText(TextOf(cdsItem, "UMName"));
    const QString currCode = TextOf(cdsItem, "ItCur");
    QString currName;
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& currencies = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_DocCur"));
            const Field* codeField = currencies.Active() ? currencies.FindField(QStringLiteral("CurrCode")) : nullptr;
            const Field* nameField = currencies.Active() ? currencies.FindField(QStringLiteral("CurrName")) : nullptr;
            for (int row = 0; codeField && nameField && row < currencies.RecordCount(); ++row)
                if (currencies.ValueAt(row, codeField->Index()).ToString() == currCode) {
                    currName = currencies.ValueAt(row, nameField->Index()).ToString();
                    break;
                }
        } catch (const platform::Error&) {
            // No currency list in the session: no name.
        }
    }
    form->lbCurrName->setText(currName);
    form->CurrCode = currCode;
    form->AcctID = IdOf(cdsItem, "ItAcctID");
    form->DocEntry = IdOf(cdsItem, "DocEntry");
    form->PeriodID = periodID;
    form->AcctDC = TextOf(cdsItem, "AcctDC");

    // The voucher's own lines of the current line's combination (the
    // current line included), read in place: the cursor does not move.
    TFinShowBalanceForm::VoucherSums sums;
    if (!FlagOf(cdsEntry, "DueTag")) {
        QList<const Field*> keyFields{cdsItem.FindField(QStringLiteral("ItAcctID")),
                                      cdsItem.FindField(QStringLiteral("ItCur"))};
        for (const CheckItemColumn& item : kBalanceItems)
            keyFields << cdsItem.FindField(QLatin1String(item.field));
        const QStringList current = LineKey(cdsItem, cdsItem.RecNo() - 1, keyFields);
        const Field* d = cdsItem.FindField(QStringLiteral("ItDebit"));
        const Field* dfc = cdsItem.FindField(QStringLiteral("ItDebitFC"));
        const Field* c = cdsItem.FindField(QStringLiteral("ItCredit"));
        const Field* cfc = cdsItem.FindField(QStringLiteral("ItCreditFC"));
        const Field* qty = cdsItem.FindField(QStringLiteral("Qty"));
        for (int row = 0; row < LineCount() && row < cdsItem.RecordCount(); ++row) {
            if (LineKey(cdsItem, row, keyFields) != current)
                continue;
            const Decimal debit = DecimalAt(cdsItem, row, d);
            const Decimal credit = DecimalAt(cdsItem, row, c);
            sums.debit += debit;
            sums.debitFC += DecimalAt(cdsItem, row, dfc);
            sums.credit += credit;
            sums.creditFC += DecimalAt(cdsItem, row, cfc);
            if (!debit.IsZero())
                sums.debitQty += DecimalAt(cdsItem, row, qty);
            if (!credit.IsZero())
                sums.creditQty += DecimalAt(cdsItem, row, qty);
        }
    }
    form->Sums = sums;
    form->ItemWhere = BuildBalanceItemWhere();
    form->exec();
}
