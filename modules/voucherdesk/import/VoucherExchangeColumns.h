#pragma once
// The columns of the voucher exchange files: one row per voucher line, the
// header texts equal to the captions below. The export (FinVoucherExportForm)
// writes the visible columns in ExportOrder; the import (DefVoucherImportForm)
// shows them in the table's order and matches a sheet column to the field
// whose caption (or field name) equals its header, case and blanks around it
// ignored. Both run over QX_FINDocVoucherItList.

#include <QString>
#include <QStringList>

namespace VoucherExchangeColumns {

struct Column {
    const char* field;
    const char* caption;
    int width;
};

// The import grid's order; the export leaves out the four hidden ones.
inline constexpr Column Columns[] = {
    {"DocDate", "记账日期", 80},         {"DocTaxDate", "业务日期", 80},      {"NumDesc", "凭证字", 50},
    {"DocNum", "凭证号", 60},            {"ItNum", "行号", 40},               {"Handler", "经办人", 60},
    {"DocIndex", "序号", 50},            {"AccesCount", "附件数", 50},        {"ItExplanation", "摘要", 150},
    {"ItAcctCode", "科目代码", 80},      {"ItAcctName", "科目名称", 120},     {"ItDesc", "分录描述", 160},
    {"ItDebit", "借方", 90},             {"ItCredit", "贷方", 90},            {"ItCur", "货币", 50},
    {"ExchRate", "汇率", 60},            {"ItDebitFC", "借方(外币)", 90},     {"ItCreditFC", "贷方(外币)", 90},
    {"Price", "单价", 70},               {"Qty", "数量", 70},                 {"UMCode", "计量单位代码", 70},
    {"UMName", "计量单位名称", 70},      {"TaxDate", "计税日期", 80},         {"PayDate", "结算日期", 80},
    {"PayMethod", "结算方法", 70},       {"PayNum", "结算票号", 80},          {"BaseAmount", "基础金额", 80},
    {"TaxID", "税", 50},                 {"TaxPrcnt", "税率", 50},            {"Ref1", "行参考1", 70},
    {"Ref2", "行参考2", 70},             {"Ref3", "行参考3", 70},             {"FTCode", "场所", 50},
    {"WHCode", "仓库代码", 60},          {"WHName", "仓库名称", 90},          {"SuppCode", "供应商代码", 70},
    {"SuppName", "供应商名称", 120},     {"CustCode", "客户代码", 70},        {"CustName", "客户名称", 120},
    {"EmpCode", "职员代码", 60},         {"EmpName", "职员名称", 70},         {"DeptCode", "部门代码", 60},
    {"DeptName", "部门名称", 90},        {"PartCode", "存货代码", 80},        {"PartDesc", "存货名称", 120},
    {"DefRef1Code", "辅助项1代码", 70},  {"DefRef1Name", "辅助项1名称", 90},  {"DefRef2Code", "辅助项2代码", 70},
    {"DefRef2Name", "辅助项2名称", 90},  {"DefRef3Code", "辅助项3代码", 70},  {"DefRef3Name", "辅助项3名称", 90},
    {"DefRef4Code", "辅助项4代码", 70},  {"DefRef4Name", "辅助项4名称", 90},  {"DefRef5Code", "辅助项5代码", 70},
    {"DefRef5Name", "辅助项5名称", 90},  {"DefRef6Code", "辅助项6代码", 70},  {"DefRef6Name", "辅助项6名称", 90},
    {"DefRef7Code", "辅助项7代码", 70},  {"DefRef7Name", "辅助项7名称", 90},  {"DefRef8Code", "辅助项8代码", 70},
    {"DefRef8Name", "辅助项8名称", 90},  {"POCode", "采购部代码", 70},        {"POName", "采购部名称", 90},
    {"OGCode", "事业部代码", 70},        {"OGName", "事业部名称", 90},        {"SOCode", "销售部代码", 70},
    {"SOName", "销售部名称", 90},
};

// Columns of the import grid after the table: the project and the texts.
inline constexpr Column TailColumns[] = {
    {"ProjCode", "项目代码", 70},
    {"ProjTitle", "项目名称", 120},
    {"RefInfo1", "参考信息1", 90},
    {"RefInfo2", "参考信息2", 90},
    {"Remark", "备注", 120},
};

// Written by the import but never shown or exported.
inline bool HiddenInImport(const QString& field)
{
    return field == QLatin1String("BaseAmount") || field == QLatin1String("TaxID") || field == QLatin1String("TaxPrcnt");
}

// The export's column order: the table's without the line number, which
// follows the references; ItDesc and the three hidden ones are not written.
inline QStringList ExportOrder()
{
    QStringList fields;
    for (const Column& c : Columns) {
        const QString f = QLatin1String(c.field);
        if (f == QLatin1String("ItNum") || f == QLatin1String("ItDesc") || HiddenInImport(f))
            continue;
        fields << f;
        if (f == QLatin1String("Ref3"))
            fields << QStringLiteral("ItNum");
    }
    for (const Column& c : TailColumns)
        fields << QLatin1String(c.field);
    return fields;
}

// The caption of a field of either table; the field name for any other.
inline QString CaptionOf(const QString& field)
{
    for (const Column& c : Columns)
        if (field == QLatin1String(c.field))
            return QString::fromUtf8(c.caption);
    for (const Column& c : TailColumns)
        if (field == QLatin1String(c.field))
            return QString::fromUtf8(c.caption);
    return field;
}

} // namespace VoucherExchangeColumns
