// The two records of the partner stock receipts and their source kinds.

#include "modules/stockreceive/PartnerIntoKinds.h"

namespace {

// Builds the two records that set the partner stock bill engine up for receiving, one for
// suppliers and one for customers; the data modules, entry forms and source pickers all take the
// same two objects. Each builder fills its own fields, adds the shared receiving words, lists its
// source kinds and then adjusts those by position. The column functions are stored in the records
// and called later with a source's object type and kind. These references are bound while the
// library's statics are initialised, so neither record may be requested before that.
const QString& OpenWH = PartnerStockKind::OpenWH();
const QString& OpenQty = PartnerStockKind::OpenQty();
const QString& OReturnQty = PartnerStockKind::OReturnQty();
const QString& WaitingDocs = PartnerStockKind::WaitingDocs();

// Purchases: receipts and invoices come in by OpenWH, the others by
// OpenQty; a pre-invoice always by OpenQty.
QString SupplierOpenColumn(int objType, const SourceKind& kind)
{
    // Tested before the type, because invoices and pre-invoices share object type 3303: the plain
    // kind gives OpenWH, the pre-invoice kind OpenQty.
    if (kind.preInvoice)
        return OpenQty;
    return objType == 3302 || objType == 3303 ? OpenWH : OpenQty;
}

// Sales: an invoice comes back by OReturnQty, returns and credit notes by
// OpenWH, the others by OpenQty; a refund bill always by OpenQty.
QString CustomerOpenColumn(int objType, const SourceKind& kind)
{
    // Refund bills share type 8107 with credit notes, so the type alone would wrongly give OpenWH
    // for them.
    if (kind.preInvoice)
        return OpenQty;
    if (objType == 8103)
        return OReturnQty;
    // For example 8104 gives OpenWH, while a stock issue, 3522, falls through to OpenQty.
    return objType == 8104 || objType == 8107 ? OpenWH : OpenQty;
}

// What both receipts share: into stock, the words of receiving.
void Receiving(PartnerStockKind& k)
{
    k.bearing = QStringLiteral("A");
    k.waitingCaption = QStringLiteral("待入仓");
    k.verb = QStringLiteral("入仓");
    k.dateCaption = QStringLiteral("入仓日期");
    k.SetPickerColumns();
}

PartnerStockKind MakeSupplier()
{
    PartnerStockKind s;
    s.objType = 3512;
    s.moduleCode = QStringLiteral("WHIS");
    s.formName = QStringLiteral("InvSuppIntoMForm");
    s.caption = QStringLiteral("采购入仓");
    s.headerProvider = QStringLiteral("QX_INVDocSuppInto");
    s.lineProvider = QStringLiteral("QX_INVDocSuppIntoIt");
    s.SetSupplierFields();
    s.docPickerTitle = QStringLiteral(" 待入仓源采购凭证");
    s.docPickerProvider = QStringLiteral("QX_PURDocReceipt");
    s.linePickerTitle = QStringLiteral("待采购入仓行");
    s.linePickerProvider = QStringLiteral("QX_PURDocReceiptList");
    // The header's plant limits the documents here, which is why the line conditions below can
    // leave it out: with plant 01 in the header, a receipt of plant 02 is not offered.
    s.plantInDocCondition = true;
    Receiving(s);
    // The order matters, since the flags below address the kinds by index, so inserting or moving
    // an entry means renumbering them. The column named in an entry should agree with its line
    // condition and with SupplierOpenColumn: a receipt line with OpenQty 10 and OpenWH 7 is picked
    // with 7, and one with OpenWH 0 is not listed.
    s.kinds = {
        PartnerStockKind::Source("rbForReceipt", u"采购收货", "QX_PURDocReceipt", WaitingDocs, "QX_PURDocReceiptList",
                                 u"采购收货", OpenWH, QStringLiteral("OpenWH <> 0"), u"基于 采购收货 "),
        PartnerStockKind::Source("rbForInvoice", u"采购账单", "QX_PURDocInvoice", WaitingDocs, "QX_PURDocInvoiceList",
                                 u"采购账单", OpenWH, QStringLiteral("OpenWH <> 0"), u"基于 采购账单 "),
        PartnerStockKind::Source("rbForPreInvoice", u"预付账单", "QX_PURDocInvoice",
                                 QStringLiteral("DocStatus = 'AC' AND UpdOpening <> 'C'"), "QX_PURDocInvoiceList",
                                 u"预付账单", OpenQty, QStringLiteral("OpenQty <> 0"), u"基于 采购账单 "),
        PartnerStockKind::Source("rbForOrder", u"采购订单", "QX_PURDocOrder",
                                 QStringLiteral("DocStatus = 'AC' AND UpdOpening <> 'C' AND DlvStatus <> 'C'"),
                                 "QX_PURDocOrderList", u"采购订单", OpenQty,
                                 QStringLiteral("OpenQty <> 0 AND ToCustomer = 0"), u"基于 采购订单 "),
        PartnerStockKind::Source("rbForWH", u"采购出仓", "QX_INVDocSuppOut", QStringLiteral("DocStatus = 'AC'"),
                                 "QX_INVDocSuppOutList", u"采购出仓", OpenQty, QStringLiteral("OpenQty <> 0"),
                                 u"基于 采购出仓 "),
    };
    // The documents are the plant's; the lines carry no plant condition.
    for (SourceKind& k : s.kinds)
        k.plantInLines = false;
    // Set after the list is assigned, as the assignment replaces the elements and their flags.
    s.kinds[2].preInvoice = true;
    // An order's line condition then omits the header's warehouse, unlike that of receipts: it
    // adds just OpenQty <> 0 AND ToCustomer = 0.
    s.kinds[3].warehouseFilter = true;
    s.kinds[4].nameFromSource = true;
    s.OpenColumnOf = &SupplierOpenColumn;
    return s;
}

PartnerStockKind MakeCustomer()
{
    PartnerStockKind c;
    c.objType = 3513;
    c.moduleCode = QStringLiteral("WHIC");
    c.formName = QStringLiteral("InvCustIntoMForm");
    c.caption = QStringLiteral("销售入仓单");
    c.headerProvider = QStringLiteral("QX_INVDocCustInto");
    c.lineProvider = QStringLiteral("QX_INVDocCustIntoIt");
    c.SetCustomerFields();
    c.docPickerTitle = QStringLiteral(" 待入仓源销售凭证");
    c.docPickerProvider = QStringLiteral("QX_SALDocReturn");
    c.linePickerTitle = QStringLiteral("待出仓销售存货");
    c.linePickerProvider = QStringLiteral("QX_SALDocReturnList");
    // The reverse of the supplier's record: the plant is tested on the lines, as in FTCode = '01',
    // and not on the documents.
    c.plantInDocCondition = false;
    Receiving(c);
    // Addressed by index below as well, and to be kept in step with CustomerOpenColumn.
    c.kinds = {
        PartnerStockKind::Source("rbForReturn", u"销售退货", "QX_SALDocReturn", WaitingDocs, "QX_SALDocReturnList",
                                 u"销售退货", OpenWH, QStringLiteral("OpenWH <> 0"), u"基于 销售退货 "),
        PartnerStockKind::Source("rbForLoanNote", u"贷项账单", "QX_SALDocLoanNote", WaitingDocs, "QX_SALDocLoanNoteList",
                                 u"销售贷项账单", OpenWH, QStringLiteral("OpenWH <> 0"), u"基于 销售贷项账单 "),
        PartnerStockKind::Source("rbForPreLoanNote", u"退票账单", "QX_SALDocLoanNote",
                                 QStringLiteral("DocStatus <> 'CG' AND (UpdOpening = 'N' OR UpdOpening = 'Y')"),
                                 "QX_SALDocLoanNoteList", u"销售退票账单", OpenQty,
                                 QStringLiteral("(OpenQty-OpenOut) <> 0"), u"基于 销售贷项账单 "),
        PartnerStockKind::Source("rbForInvoice", u"销售账单", "QX_SALDocInvoice",
                                 QStringLiteral("(ReturnOpening = 'N' or ReturnOpening = 'Y')"), "QX_SALDocInvoiceList",
                                 u"销售账单", OReturnQty, QStringLiteral("OReturnQty <> 0"), u"基于 销售账单 "),
        PartnerStockKind::Source("rbForWH", u"销售出仓", "QX_INVDocCustOut", QStringLiteral("DocStatus = 'AC'"),
                                 "QX_INVDocCustOutList", u"销售出仓", OpenQty, QStringLiteral("OpenQty <> 0"),
                                 u"基于 销售出仓 "),
    };
    // The customer's stock issues carry no plant condition.
    c.kinds[2].preInvoice = true;
    // The column function still answers OpenQty for this kind, while its line condition subtracts
    // OpenOut: 10 open with 4 out stays listed, 10 with 10 out does not.
    c.kinds[2].openLessOut = true;
    // Sales invoice lines are limited by plant but not by the header's warehouse.
    c.kinds[3].warehouseFilter = true;
    c.kinds[4].plantInLines = false;
    c.kinds[4].nameFromSource = true;
    c.OpenColumnOf = &CustomerOpenColumn;
    return c;
}

} // namespace

const PartnerStockKind& PartnerIntoKinds::Supplier()
{
    // Built once, on the first call; later calls return the same object.
    static const PartnerStockKind kind = MakeSupplier();
    return kind;
}

const PartnerStockKind& PartnerIntoKinds::Customer()
{
    static const PartnerStockKind kind = MakeCustomer();
    return kind;
}
