// The two records of the partner stock issues and their source kinds.

#include "modules/stockissue/PartnerOutKinds.h"

namespace {

// These references are bound during static initialisation and are read by both Make functions, so
// the first call of Customer() or Supplier() has to come after that, not from another file's
// static initialiser.
const QString& OpenWH = PartnerStockKind::OpenWH();
const QString& OpenQty = PartnerStockKind::OpenQty();
const QString& OReturnQty = PartnerStockKind::OReturnQty();
const QString& WaitingDocs = PartnerStockKind::WaitingDocs();

// Sales: 8102, 8103 and 8105 leave by OpenWH, the others by OpenQty; a
// pre-invoice always by OpenQty.
QString CustomerOpenColumn(int objType, const SourceKind& kind)
{
    // Tested before the object type, so the flag wins even for a type that would otherwise give
    // OpenWH.
    if (kind.preInvoice)
        return OpenQty;
    return objType == 8102 || objType == 8103 || objType == 8105 ? OpenWH : OpenQty;
}

// Purchases: 3303 by OReturnQty, 3304 and 3307 by OpenWH, the others by
// OpenQty; a credit note to be refunded always by OpenQty.
QString SupplierOpenColumn(int objType, const SourceKind& kind)
{
    if (kind.preInvoice)
        return OpenQty;
    if (objType == 3303)
        return OReturnQty;
    // For example, an unflagged 3304 gives OpenWH, while 3305 falls through to OpenQty.
    return objType == 3304 || objType == 3307 ? OpenWH : OpenQty;
}

PartnerStockKind MakeCustomer()
{
    PartnerStockKind c;
    c.objType = 3522;
    c.moduleCode = QStringLiteral("WHOC");
    c.formName = QStringLiteral("InvCustOutMForm");
    c.caption = QStringLiteral("销售出仓单");
    c.headerProvider = QStringLiteral("QX_INVDocCustOut");
    c.lineProvider = QStringLiteral("QX_INVDocCustOutIt");
    c.SetCustomerFields();
    c.docPickerTitle = QStringLiteral(" 待出仓销售源凭证");
    c.docPickerProvider = QStringLiteral("QX_SALDocDelivery");
    c.linePickerTitle = QStringLiteral("待出仓销售源凭证");
    c.linePickerProvider = QStringLiteral("QX_SALDocDeliveryIt");
    c.plantInDocCondition = false;
    c.SetPickerColumns();
    const QString openWH = QStringLiteral("OpenWH <> 0");
    const QString openQty = QStringLiteral("OpenQty <> 0");
    // The order matters: startKind and the flag lines below address the entries by position,
    // counted from 0. An entry inserted in the middle shifts them, and the flags would land on the
    // wrong source.
    c.kinds = {
        PartnerStockKind::Source("rbForBlanket", u"代销发货", "QX_SALDocBlanket", WaitingDocs, "QX_SALDocBlanketList", u"代销发货", OpenWH,
             openWH, u"基于 代销发货 "),
        PartnerStockKind::Source("rbForDelivery", u"销售发货", "QX_SALDocDelivery", WaitingDocs, "QX_SALDocDeliveryList", u"销售发货", OpenWH,
             openWH, u"基于 销售发货 "),
        PartnerStockKind::Source("rbForInvoice", u"销售账单", "QX_SALDocInvoice", WaitingDocs, "QX_SALDocInvoiceList", u"销售账单", OpenWH,
             openWH, u"基于 销售账单 "),
        PartnerStockKind::Source("rbForPreInvoice", u"预开账单", "QX_SALDocInvoice",
             QStringLiteral("DocStatus <> 'CG' AND (UpdOpening = 'N' OR UpdOpening = 'Y')"), "QX_SALDocInvoiceList",
             u"销售预开账单", OpenQty, openQty, u"基于 销售账单 "),
        PartnerStockKind::Source("rbForOrder", u"销售订单", "QX_SALDocOrder", QStringLiteral("DocStatus = 'AC' AND DlvStatus <> 'C'"),
             "QX_SALDocOrderList", u"销售订单", OpenQty, openQty, u"基于 销售订单 "),
        PartnerStockKind::Source("rbForWH", u"销售入仓", "QX_INVDocCustInto", QStringLiteral("DocStatus = 'AC'"), "QX_INVDocCustIntoList",
             u"销售入仓", OpenQty, openQty, u"基于 销售出仓 "),
    };
    // Entry 1 is rbForDelivery, whose provider is also the docPickerProvider set above; change the
    // two together.
    c.startKind = 1;
    // Entry 3 reads the same provider as the ordinary invoice in entry 2. The flag makes
    // CustomerOpenColumn answer OpenQty, which agrees with this entry's own column and its
    // condition OpenQty <> 0.
    c.kinds[3].preInvoice = true;
    c.kinds[4].plantInLines = false;
    c.kinds[4].warehouseFilter = true;
    c.kinds[5].nameFromSource = true;
    c.OpenColumnOf = &CustomerOpenColumn;
    return c;
}

PartnerStockKind MakeSupplier()
{
    PartnerStockKind s;
    s.objType = 3523;
    s.moduleCode = QStringLiteral("WHOS");
    s.formName = QStringLiteral("InvSuppOutMForm");
    s.caption = QStringLiteral("采购出仓");
    s.headerProvider = QStringLiteral("QX_INVDocSuppOut");
    s.lineProvider = QStringLiteral("QX_INVDocSuppOutIt");
    s.SetSupplierFields();
    s.docPickerTitle = QStringLiteral(" 待出仓源采购凭证");
    s.docPickerProvider = QStringLiteral("QX_PURDocReturn");
    s.linePickerTitle = QStringLiteral("待出仓采购存货");
    s.linePickerProvider = QStringLiteral("QX_PURDocReturnIt");
    s.plantInDocCondition = true;
    s.SetPickerColumns();
    // Positions count here as well: the flags below use indexes 2, 3 and 4.
    s.kinds = {
        PartnerStockKind::Source("rbForReturn", u"采购退货", "QX_PURDocReturn", WaitingDocs, "QX_PURDocReturnList", u"采购退货", OpenWH,
             QStringLiteral("OpenWH <> 0"), u"基于 采购退货 "),
        PartnerStockKind::Source("rbForLoanNote", u"贷项账单", "QX_PURDocLoanNote", WaitingDocs, "QX_PURDocLoanNoteList", u"采购贷项账单",
             OpenWH, QStringLiteral("OpenWH <> 0"), u"基于 采购贷项账单 "),
        PartnerStockKind::Source("rbForPreLoanNote", u"退票账单", "QX_PURDocLoanNote",
             QStringLiteral("DocStatus <> 'CG' AND (UpdOpening = 'N' OR UpdOpening = 'Y')"), "QX_PURDocLoanNoteList",
             u"采购贷项账单", OpenQty, QStringLiteral("(OpenQty-OpenOut) <> 0"), u"基于 采购贷项账单 "),
        PartnerStockKind::Source("rbForInvoice", u"采购账单", "QX_PURDocInvoice", QStringLiteral("(ReturnOpening = 'N' or ReturnOpening = 'Y')"),
             "QX_PURDocInvoiceList", u"采购账单", OReturnQty, QStringLiteral("OReturnQty <> 0"), u"基于 采购账单 "),
        PartnerStockKind::Source("rbForWH", u"采购入仓", "QX_INVDocSuppInto", QStringLiteral("DocStatus = 'AC'"), "QX_INVDocSuppIntoList",
             u"采购入仓", OpenQty, QStringLiteral("OpenQty <> 0"), u"基于 采购入仓 "),
    };
    // Has to run after the list is filled, since it changes the entries in place. On the customer
    // side only the order entry is switched off like this.
    for (SourceKind& k : s.kinds)
        k.plantInLines = false;
    s.kinds[2].preInvoice = true;
    // Goes with this entry's condition (OpenQty-OpenOut) <> 0: with OpenQty 10 and OpenOut 4 the
    // line is listed with 6 left, with OpenOut 10 it drops out. Flag and condition must change
    // together.
    s.kinds[2].openLessOut = true;
    // Entry 3 is the purchase invoice, the one source here whose column and condition both use
    // OReturnQty.
    s.kinds[3].warehouseFilter = true;
    s.kinds[4].nameFromSource = true;
    s.OpenColumnOf = &SupplierOpenColumn;
    return s;
}

} // namespace

const PartnerStockKind& PartnerOutKinds::Customer()
{
    // Made on the first call and then shared: the customer data module and entry form both receive
    // this same object, so it must stay unchanged.
    static const PartnerStockKind kind = MakeCustomer();
    return kind;
}

const PartnerStockKind& PartnerOutKinds::Supplier()
{
    static const PartnerStockKind kind = MakeSupplier();
    return kind;
}
