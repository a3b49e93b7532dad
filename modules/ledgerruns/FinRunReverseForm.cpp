/*
 * Supplies the reversal run's half of the shared run form: the settings in RunKind and three
 * overrides that TLedgerRunForm calls. Loaded runs after each load that leaves the list open.
 * During a run, ChangedSinceLoad is asked first for each ticked row, and RunRow follows only if it
 * returns an empty text. RunRow saves the draft and sets the marks on the stored row, while
 * posting that row, sending it and committing are left to the base class.
 */
#include "modules/ledgerruns/FinRunReverseForm.h"

#include "framework/QXDllExportHelpers.h"
#include "modules/ledgerruns/LedgerRunRules.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

// Static, so the constructor can call it before the base class exists; the base keeps its own copy
// in m_kind.
TLedgerRunForm::Kind TFinRunReverseForm::RunKind()
{
    Kind k;
    k.objType = 2161;
    k.name = QStringLiteral("FinRunReverseForm");
    k.title = QStringLiteral("冲销凭证");
    k.listProvider = QStringLiteral("QX_FINDocVoucher");
    k.linesProvider = QStringLiteral("QX_FINDocVoucherIt");
    // The filter below demands Reverse = 1, so the same column that brings a row into the list
    // also shows it ticked at first. Unticking it leaves the row out of this run and changes
    // nothing on the server.
    k.selectField = QStringLiteral("Reverse");
    // User drafts only when system-made; cancelled vouchers never.
    k.fixedWhere = QStringLiteral("((DocStatus <> 'CG' OR AutoTag = 'Y') AND DocStatus <> 'CA' AND Reverse = 1 AND "
                                  "ReverseDate <= GETDATE())");
    k.fixedOrder = QStringLiteral("ORDER BY ReverseDate, DocEntry");
    k.searchLabel = QStringLiteral("查找待冲销凭证 - ");
    k.showCaption = QStringLiteral("查阅凭证");
    k.showHint = QStringLiteral("查阅待冲销的凭证");
    k.question = QStringLiteral("确定自动产生选择凭证的冲销凭证？");
    k.sourceButton = true;
    k.columns = {
        {"DocEntry", "内码", 56},        {"AccesCount", "附件数", 44},  {"Reverse", "冲销", 36},
        {"PeriodID", "期间", 40},        {"RefInfo1", "参考信息1", 80}, {"RefInfo2", "参考信息2", 80},
        {"DocSNum", "凭证字号", 80},     {"HandWrtten", "手工编号", 56}, {"ApproveTag", "审核", 36},
        {"CheckTag", "复核", 36},        {"DueTag", "登帐", 36},        {"AutoTag", "系统产生", 56},
        {"DocType", "类型", 40},         {"DocStatus", "状态码", 48},   {"DocDate", "凭证日期", 84},
        {"DueDate", "到期日", 84},       {"TaxDate", "税务日期", 84},   {"DocDebit", "金额", 100},
        {"VTempletDesc", "凭证模板", 100}, {"ObjName", "源", 80},      {"BaseRef", "原始单号", 80},
        {"ReverseTag", "已冲销", 44},    {"ReverseDate", "冲销日期", 84}, {"Handler", "经办人", 60},
        {"Printed", "打印", 36},         {"PurseBearer", "记帐人", 60}, {"CancelDate", "冲销执行日", 84},
        {"StatusDesc", "状态", 80},      {"Checker", "复核人", 60},     {"CheckerDate", "复核日期", 84},
        {"Ratifier", "审核人", 60},      {"ApproveDate", "审核日期", 84}, {"Maker", "制单人", 60},
        {"MakeDate", "制单日期", 84},    {"CashierName", "出纳", 60},
    };
    k.search = ledgerruns::ReversalSearch;
    return k;
}

TFinRunReverseForm::TFinRunReverseForm(QWidget* parent) : TLedgerRunForm(RunKind(), parent) {}

void TFinRunReverseForm::Loaded()
{
    ClientDataSet& ds = *cdsData;
    // The inner lambda outlives this call, so it keeps the dataset itself and a pointer to a
    // string literal, both of which last. Only the displayed text changes: with RefInfo1 empty and
    // ObjName "X" the cell shows X, while the field's value stays empty.
    const auto fallBack = [&ds](const char* field, const char* other) {
        if (Field* f = ds.FindField(QLatin1String(field)))
            f->OnGetText = [&ds, other](Field& own, QString& text, bool) {
                text = own.IsNull() ? QString() : own.AsString();
                if (text.isEmpty())
                    if (const Field* o = ds.FindField(QLatin1String(other)))
                        text = o->AsString();
            };
    };
    fallBack("RefInfo1", "ObjName");
    fallBack("RefInfo2", "BaseRef");
}

// Judges the freshly read row, not the list's Reverse, which is merely the user's tick. A run by
// another session clears Reverse and sets ReverseTag, so a voucher already reversed is caught here
// and not reversed twice.
QString TFinRunReverseForm::ChangedSinceLoad(ClientDataSet& list, ClientDataSet& stored)
{
    const auto flag = [](const Field& f) { return !f.IsNull() && f.AsBoolean(); };
    const Field& date = stored.FieldByName(QStringLiteral("ReverseDate"));
    const Field& shown = list.FieldByName(QStringLiteral("ReverseDate"));
    // Two nulls count as equal and one null as a change; the dates are compared only when both are
    // set.
    const bool sameDate = date.IsNull() == shown.IsNull() && (date.IsNull() || date.AsDateTime() == shown.AsDateTime());
    if (!flag(stored.FieldByName(QStringLiteral("Reverse"))) || flag(stored.FieldByName(QStringLiteral("ReverseTag"))) ||
        stored.FieldByName(QStringLiteral("DocStatus")).AsString() == u"CA" || !sameDate)
        return QStringLiteral("凭证“%1”已被其他用户冲销或修改，请刷新列表后重新执行。")
            .arg(list.FieldByName(QStringLiteral("DocSNum")).AsString());
    return {};
}

// The list row is not needed here, hence the unnamed first parameter; everything is taken from the
// stored row that was just checked.
void TFinRunReverseForm::RunRow(ClientDataSet&, ClientDataSet& stored, ledgerruns::VoucherWriter& writer,
                                const ledgerruns::VoucherPlan& base)
{
    // Works on a copy, because base is shared by all rows of the run.
    ledgerruns::VoucherPlan plan = base;
    plan.approved = false;
    plan.statusDesc = QStringLiteral("草稿-自动冲销");
    plan.itStatus = QStringLiteral("0");
    plan.reverse = true;
    const Variant objType = stored.FieldByName(QStringLiteral("ObjType")).Value();
    const Variant entry = stored.FieldByName(QStringLiteral("DocEntry")).Value();
    const Variant sNum = stored.FieldByName(QStringLiteral("DocSNum")).Value();
    // The callback refers to the three locals above, so it is valid only until RunRow returns.
    // BaseType and BaseEntry are the pair btnShowRefClick later uses to open the source document.
    plan.fillHeader = [&](ClientDataSet& header) {
        header.FieldByName(QStringLiteral("BaseType")).SetValue(objType);
        header.FieldByName(QStringLiteral("BaseEntry")).SetValue(entry);
        header.FieldByName(QStringLiteral("BaseRef")).SetValue(sNum);
    };
    writer.Save(stored,
                {QStringLiteral("NumCa"), QStringLiteral("NumDesc"), QStringLiteral("Handler"), QStringLiteral("DocCur"),
                 QStringLiteral("DocRate"), QStringLiteral("DocDebit"), QStringLiteral("DocCredit"),
                 QStringLiteral("JrnlMemo")},
                *cdsSItem, plan);
    // Clearing Reverse takes the voucher out of the list's fixed filter, so the reload after the
    // run no longer shows it. These changes reach the server only when Run applies cdsMarks.
    stored.FieldByName(QStringLiteral("ReverseTag")).SetAsBoolean(true);
    stored.FieldByName(QStringLiteral("Reverse")).SetAsBoolean(false);
    stored.FieldByName(QStringLiteral("ReverseDate")).Clear();
    stored.FieldByName(QStringLiteral("CancelDate")).SetAsDateTime(QXDllExport::GetSysDate());
}
