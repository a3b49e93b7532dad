// SalSourceRecord::OneKind: the one-kind picker record of the sales
// documents.

#include "documents/sales/SalSourceRecord.h"

namespace SalSourceRecord {

// Fills the record for a picker that offers a single source kind: providers and the line title
// come from that kind, the document title, the OK caption and the display of DocEntry from the
// caller, and the rest is fixed for customer documents. The column positions set further down
// depend on the order of the column lists.
SourcePickerKind OneKind(const SourceKind& kind, const QString& docTitle, const QString& okCaption, bool entryShown)
{
    using Match = TSelListForm::Match;
    SourcePickerKind r;
    r.docPickerTitle = docTitle;
    r.docPickerProvider = kind.docProvider;
    r.linePickerTitle = kind.lineTitle;
    r.linePickerProvider = kind.lineProvider;
    r.dialogCaption = QStringLiteral("从清单选择");
    r.okCaption = okCaption;
    r.partnerCode = QStringLiteral("CustCode");
    r.docPartnerName = QStringLiteral("DocCustName");
    r.partnerWord = QStringLiteral("客户");
    r.findPartnerCaption = QStringLiteral("客户名称");
    r.pickOrder = QStringLiteral("DocDate, DocEntry");
    // The first four fields match anywhere in the text, the two codes only from the start: 23
    // finds a DocNum of 1234 but not an OGCode of 1234.
    r.search = {{QStringLiteral("DocCustName"), Match::Contains}, {QStringLiteral("DocNum"), Match::Contains},
                {QStringLiteral("StatusDesc"), Match::Contains},  {QStringLiteral("Remark"), Match::Contains},
                {QStringLiteral("OGCode"), Match::Begins},        {QStringLiteral("SOCode"), Match::Begins}};
    // entryShown affects this list only; in the line list DocEntry stays hidden.
    r.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, entryShown}, {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},           {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"DocTotal", QStringLiteral("总价值"), 110, true},
                    {"Remark", QStringLiteral("备注"), 180, true},         {"StatusDesc", QStringLiteral("状态"), 80, false}};
    // Counted from 0, position 4 is DocCustName; a column put in before it would shift the number.
    r.docNameColumn = 4;
    r.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},          {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},         {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},   {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenQty", QStringLiteral("数量"), 80, true},       {"Price", QStringLiteral("单价"), 80, true},
                     {"OpenSumFC", QStringLiteral("总额"), 100, true},    {"ItReqDate", QStringLiteral("预交日期"), 90, true},
                     {"OpenLock", QStringLiteral("冻结"), 40, false},     {"ShipDate", QStringLiteral("发运日期"), 90, false},
                     {"ItCur", QStringLiteral("币种"), 50, false},        {"DeciDigit", QStringLiteral("小数位"), 40, false},
                     {"FormatStr", QStringLiteral("格式"), 60, false}};
    // Positions 6, 7 and 8 are OpenQty, Price and OpenSumFC, again counted from 0 and with hidden
    // columns included.
    r.lineQtyColumn = 6;
    r.linePriceColumn = 7;
    r.lineAmountColumn = 8;
    r.rateChoice = true;
    r.kinds = {kind};
    // With one entry in kinds, 0 is the only valid index.
    r.startKind = 0;
    return r;
}

} // namespace SalSourceRecord
