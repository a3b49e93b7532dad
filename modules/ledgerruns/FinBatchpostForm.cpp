/*
 * Turns due recurring voucher templates into vouchers, as a set of hooks around the run form it
 * derives from. RunKind describes the list, its filter and its texts to the base constructor;
 * Loaded ticks the rows and ApplyRights fits the columns to the user's level. For a row,
 * ChangedSinceLoad compares the listed template with the stored one, and RunRow writes the voucher
 * and then moves the stored NextDate on. NextDate ties these together: it selects the templates,
 * reveals a run by someone else and records that this one is done.
 */
#include "modules/ledgerruns/FinBatchpostForm.h"

#include "modules/ledgerruns/LedgerRunRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

TLedgerRunForm::Kind TFinBatchpostForm::RunKind()
{
    // Static, since the base constructor needs the result before this object exists.
    Kind k;
    k.objType = 2162;
    k.name = QStringLiteral("FinBatchpostForm");
    k.title = QStringLiteral("经常性记账");
    k.listProvider = QStringLiteral("QX_FINDocVTemplet");
    k.linesProvider = QStringLiteral("QX_FINDocVTempletIt");
    k.selectField = QStringLiteral("SelectTag");
    // A template due today is included, and one with a null NextDate is not, as the comparison
    // with null does not hold.
    k.fixedWhere = QStringLiteral("(DocStatus = 'AC' AND DocType = '02' AND NextDate <= GETDATE())");
    k.fixedOrder = QStringLiteral("ORDER BY NextDate, DocEntry");
    k.searchLabel = QStringLiteral("查找经常性凭证模板 - ");
    k.showCaption = QStringLiteral("查阅模板");
    k.showHint = QStringLiteral("联查记帐凭证模板");
    k.question = QStringLiteral("确定产生经常性登帐凭证模板的记帐凭证？");
    k.columns = {
        {"DocEntry", "内码", 56},       {"SelectTag", "选择", 36},      {"ApproveTag", "审核", 36},
        {"DueTag", "登帐", 36},         {"Printed", "打印", 36},        {"TempletDesc", "模板描述", 160},
        {"VTempletName", "模板类别", 100}, {"RefInfo1", "参考信息1", 80}, {"RefInfo2", "参考信息2", 80},
        {"NextDate", "计划执行日", 84},  {"DocSNum", "凭证字号", 80},    {"HandWrtten", "手工编号", 56},
        {"DocType", "模板类型", 56},     {"DocStatus", "状态码", 48},    {"DocDate", "模板日期", 84},
        {"TaxDate", "税务日期", 84},     {"DocDebit", "金额", 100},      {"Handler", "经办人", 60},
        {"StatusDesc", "状态", 80},      {"Modifier", "修改人", 60},     {"ModifiyDate", "修改日期", 84},
        {"Ratifier", "审核人", 60},      {"ApproveDate", "审核日期", 84}, {"Maker", "制单人", 60},
        {"MakeDate", "制单日期", 84},
    };
    k.editable = {QStringLiteral("ApproveTag"), QStringLiteral("DueTag")};
    k.search = ledgerruns::TemplateSearch;
    return k;
}

TFinBatchpostForm::TFinBatchpostForm(QWidget* parent) : TLedgerRunForm(RunKind(), parent) {}

void TFinBatchpostForm::ApplyRights()
{
    const bool full = RunLevel() == 1;
    for (const char* name : {"ApproveTag", "DueTag"})
        if (platform::ui::GridColumn* c = cxgData->ColumnByFieldName(QLatin1String(name))) {
            // Without full rights the columns are hidden as well as locked; a column missing from
            // the grid is skipped.
            c->SetVisible(full);
            c->SetReadOnly(!full);
        }
}

void TFinBatchpostForm::Loaded()
{
    ClientDataSet& ds = *cdsData;
    if (ds.IsEmpty())
        return;
    // The loop ends past the last row, so the user's position is kept here and restored before the
    // controls are enabled again.
    const int recNo = ds.RecNo();
    Field& select = ds.FieldByName(QStringLiteral("SelectTag"));
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        ds.Edit();
        select.SetAsBoolean(true);
        ds.Post();
    }
    ds.SetRecNo(recNo);
    ds.EnableControls();
}

QString TFinBatchpostForm::ChangedSinceLoad(ClientDataSet& list, ClientDataSet& stored)
{
    // Two null dates count as equal and one null as a change; the dates are compared only when
    // both exist. If another user has run the template since the load, its stored NextDate has
    // moved and the message comes back instead of an empty text.
    const Field& next = stored.FieldByName(QStringLiteral("NextDate"));
    const Field& shown = list.FieldByName(QStringLiteral("NextDate"));
    const bool sameNext = next.IsNull() == shown.IsNull() && (next.IsNull() || next.AsDateTime() == shown.AsDateTime());
    if (stored.FieldByName(QStringLiteral("DocStatus")).AsString() != u"AC" ||
        stored.FieldByName(QStringLiteral("DocType")).AsString() != u"02" || !sameNext)
        return QStringLiteral("凭证模板“%1”已被其他用户修改或执行，请刷新列表后重新执行。")
            .arg(list.FieldByName(QStringLiteral("TempletDesc")).AsString());
    return {};
}

void TFinBatchpostForm::RunRow(ClientDataSet& list, ClientDataSet& stored, ledgerruns::VoucherWriter& writer,
                               const ledgerruns::VoucherPlan& base)
{
    // Reads the list and not the stored template, so the user's changes in the grid count; null is
    // taken as false.
    const auto flag = [&list](const char* name) {
        const Field& f = list.FieldByName(QLatin1String(name));
        return !f.IsNull() && f.AsBoolean();
    };
    const bool approved = flag("ApproveTag") && RunLevel() == 1;
    ledgerruns::VoucherPlan plan = base;
    plan.approved = approved;
    plan.statusDesc = approved ? QStringLiteral("正文-经常性登帐") : QStringLiteral("草稿-经常性登帐");
    // Approved with DueTag gives "C", approved without it "N". Anything else gives "0", even with
    // DueTag ticked.
    plan.itStatus = approved && flag("DueTag") ? QStringLiteral("C") : approved ? QStringLiteral("N") : QStringLiteral("0");
    const Variant templet = stored.FieldByName(QStringLiteral("DocEntry")).Value();
    const Variant desc = stored.FieldByName(QStringLiteral("TempletDesc")).Value();
    // The template keeps no explanation of its own: the voucher's is its
    // first line's, as in a voucher made from a template by hand.
    const Field* explanation = cdsSItem->FindField(QStringLiteral("ItExplanation"));
    // Without lines or without the field the memo stays an empty Variant.
    const Variant memo = explanation && !cdsSItem->IsEmpty() ? cdsSItem->ValueAt(0, explanation->Index()) : Variant();
    // The lambda refers to locals of this call, so the plan must not be used after RunRow returns.
    plan.fillHeader = [&](ClientDataSet& header) {
        header.FieldByName(QStringLiteral("VTempletID")).SetValue(templet);
        header.FieldByName(QStringLiteral("VTempletDesc")).SetValue(desc);
        // Fills a blank memo only; one already in the header stays.
        if (header.FieldByName(QStringLiteral("JrnlMemo")).AsString().isEmpty())
            header.FieldByName(QStringLiteral("JrnlMemo")).SetValue(memo);
    };
    // Comes before the change of NextDate, so a Save that throws leaves the date as it was.
    writer.Save(stored,
                {QStringLiteral("NumCa"), QStringLiteral("NumDesc"), QStringLiteral("JrnlMemo"), QStringLiteral("DocCur"),
                 QStringLiteral("DocRate"), QStringLiteral("DocDebit"), QStringLiteral("DocCredit")},
                *cdsSItem, plan);

    Field& next = stored.FieldByName(QStringLiteral("NextDate"));
    const Field& value = stored.FieldByName(QStringLiteral("FrequencyValue"));
    // A null frequency value is passed on as absent, not as 0.
    std::optional<int> frequencyValue;
    if (!value.IsNull())
        frequencyValue = value.AsInteger();
    std::optional<QDate> step;
    try {
        step = ledgerruns::AdvanceNextDate(stored.FieldByName(QStringLiteral("Frequency")).AsString(), frequencyValue,
                                           next.AsDateTime().Date());
    } catch (const platform::Error& e) {
        // Names the template, as a run may cover several.
        throw platform::Error(QStringLiteral("凭证模板“%1”：%2").arg(desc.ToString(), e.Message()));
    }
    // With no further step NextDate is cleared, and the list's filter then no longer finds the
    // template. Only the field is set here; posting the stored record is left to the caller.
    if (step)
        next.SetAsDateTime(platform::DateTime::FromDate(*step));
    else
        next.Clear();
}
