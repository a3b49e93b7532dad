// The helpers that build the records of the partner stock bills.

#include "documents/stock/PartnerStockKind.h"

// Fills the records that tell the partner stock bills apart, and supplies the texts they share.
// Source returns a finished source kind by value, while the Set methods write into the record they
// are called on. SetCustomerFields and SetSupplierFields assign the same fields, so the later call
// wins. SetPickerColumns reads waitingCaption and must run after that caption has its final value.
SourceKind PartnerStockKind::Source(const char* radio, const char16_t* caption, const char* docProvider,
                                    const QString& docCondition, const char* lineProvider, const char16_t* lineTitle,
                                    const QString& openColumn, const QString& openCondition, const char16_t* remark)
{
    SourceKind k;
    k.radio = QLatin1String(radio);
    // Captions, titles and remarks arrive as zero-terminated UTF-16, while radio and provider
    // names pass through Latin-1; Chinese text therefore belongs only in the char16_t parameters.
    k.caption = QString::fromUtf16(caption);
    k.docProvider = QLatin1String(docProvider);
    k.docCondition = docCondition;
    k.lineProvider = QLatin1String(lineProvider);
    k.lineTitle = QString::fromUtf16(lineTitle);
    k.openColumn = openColumn;
    k.openCondition = openCondition;
    k.remarkPrefix = QString::fromUtf16(remark);
    return k;
}

void PartnerStockKind::SetPickerColumns()
{
    PartnerStockKind& k = *this;
    k.docColumns = {{"DocEntry", QStringLiteral("凭证"), 60, false},    {"Printed", QStringLiteral("打印"), 40, false},
                    {"DocNum", QStringLiteral("＃"), 120, true},         {"DocDate", QStringLiteral("凭证日期"), 90, true},
                    {"DocCustName", QStringLiteral("客户名称"), 160, true}, {"Remark", QStringLiteral("备注"), 180, true},
                    {"PONum", QStringLiteral("参考单号"), 100, true},    {"StatusDesc", QStringLiteral("状态"), 80, true}};
    // Counts from zero: DocEntry 0, Printed 1, DocNum 2, DocDate 3, DocCustName 4. Inserting or
    // moving a column before it means changing this index too.
    k.docNameColumn = 4;
    // waitingCaption is copied into the OpenWH column at this moment; changing it later leaves the
    // old heading in place.
    k.lineColumns = {{"RowID", QStringLiteral("＃"), 50, false},         {"DocEntry", QStringLiteral("凭证"), 60, false},
                     {"DocNum", QStringLiteral("＃"), 110, true},        {"PartCode", QStringLiteral("存货编码"), 100, true},
                     {"ItDesc", QStringLiteral("存货描述"), 180, true},  {"UMName", QStringLiteral("计量单位"), 70, true},
                     {"OpenWH", waitingCaption, 80, true},     {"FreeTxt", QStringLiteral("自由文本"), 120, true},
                     {"PackNo", QStringLiteral("辅助编号"), 80, true},   {"BaseRef", QStringLiteral("基础凭证"), 100, true}};
    // Also counted from zero, with RowID at 0 and OpenWH at 6, so it must follow any change in the
    // order above.
    k.lineQtyColumn = 6;
}

void PartnerStockKind::SetCustomerFields()
{
    // Cleared explicitly, so a record that held supplier fields before does not go on loading
    // contacts.
    contactsProvider = QString();
    // IsCustomer compares partnerID with exactly this text, so changing it here alone would make
    // customers count as suppliers.
    partnerID = QStringLiteral("CustomerID");
    partnerCode = QStringLiteral("CustCode");
    docPartnerName = QStringLiteral("DocCustName");
    partnerWord = QStringLiteral("客户");
    codeEditor = QStringLiteral("edCustCode");
    fileButton = QStringLiteral("btCustDoc");
    itemNumberField = QStringLiteral("VendeeNum");
    openOnlyCaption = QStringLiteral("仅显示未清客户");
    copyHint = QStringLiteral("复制历史销售出入仓单");
    findPartnerCaption = QStringLiteral("客户名称");
}

void PartnerStockKind::SetSupplierFields()
{
    contactsProvider = QStringLiteral("QX_BMListSLinkMan");
    // Any text other than CustomerID makes IsCustomer false; no separate flag has to be kept in
    // step.
    partnerID = QStringLiteral("SupplierID");
    partnerCode = QStringLiteral("SuppCode");
    docPartnerName = QStringLiteral("DocSuppName");
    partnerWord = QStringLiteral("供应商");
    codeEditor = QStringLiteral("edSuppCode");
    fileButton = QStringLiteral("btSuppDoc");
    itemNumberField = QStringLiteral("VendorNum");
    openOnlyCaption = QStringLiteral("仅显示未清供应商");
    copyHint = QStringLiteral("复制历史采购出入仓单");
    findPartnerCaption = QStringLiteral("供应商名称");
}

const QString& PartnerStockKind::OpenWH()
{
    // Created on the first call, so a record built during static initialisation in another source
    // file can already use it. The returned reference stays valid for later callers.
    static const QString s = QStringLiteral("OpenWH");
    return s;
}

const QString& PartnerStockKind::OpenQty()
{
    static const QString s = QStringLiteral("OpenQty");
    return s;
}

const QString& PartnerStockKind::OReturnQty()
{
    static const QString s = QStringLiteral("OReturnQty");
    return s;
}

const QString& PartnerStockKind::WaitingDocs()
{
    // The OR has no brackets of its own. Joined as "X AND" plus this text, SQL would read (X AND
    // 'N') OR 'Y' and let the 'Y' documents past X, so whoever combines it must bracket it. Rows
    // with a null WHOpening do not match.
    static const QString s = QStringLiteral("WHOpening = 'N' OR WHOpening = 'Y'");
    return s;
}
