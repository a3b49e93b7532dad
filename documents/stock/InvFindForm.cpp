/*
 * Drives one finder dialog from a static table with a row for each kind of stock bill. CreateFor
 * turns an object type into the matching dialog class; that class passes its own type number to
 * the shared constructor, which looks the row up with MemberOf and has KindOf turn it into the
 * KeyFinderKind the base dialog is built from. A new bill kind therefore needs a table row, a
 * class and a case in CreateFor, all with the same number. The table is built on first use and not
 * changed afterwards, so references into it stay valid.
 */
#include "documents/stock/InvFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/core/Errors.h"

namespace {

using Column = TInvFindForm::Column;
using Member = TInvFindForm::Member;

// DocEntry decides between bills of the same date, which DocDate alone would leave in no fixed
// order. Members() copies this string and the next on its first call, so that call must come after
// this file's constants are set up.
const QString NewestFirst = QStringLiteral("DocDate Desc, DocEntry Desc");
// The first condition of the four partner bills (3522, 3523, 3512, 3513); the other rows start
// with an empty one.
const QString NotClosed = QStringLiteral("DocStatus <> 'CL'");

// The columns of the other issue and the other receipt.
std::vector<Column> OtherColumns()
{
    // Each entry is field, caption, width and visible, and KindOf hands the entries on in this
    // order. A column with visible false, such as Custos here, is still handed on with its flag
    // instead of being left out.
    return {{"Printed", QStringLiteral("打印"), 40, true},       {"DocNum", QStringLiteral("＃"), 110, true},
            {"DocDate", QStringLiteral("凭证日期"), 90, true},   {"WHName", QStringLiteral("仓库"), 110, true},
            {"SourceName", QStringLiteral("部门"), 110, true},   {"Remark", QStringLiteral("备注"), 160, true},
            {"DocTotal", QStringLiteral("总价值"), 120, true},   {"StatusDesc", QStringLiteral("状态"), 80, true},
            {"Custos", QStringLiteral("保管员"), 80, false}};
}

// The columns of a partner bill: with the keeper shown (the supplier's
// bills) the warehouse, keeper, remark and state follow the partner, and
// there is no total; otherwise remark, the total (shown or not), warehouse,
// state and the hidden keeper.
std::vector<Column> PartnerColumns(const QString& dateCaption, const QString& partnerCaption, bool keeperShown,
                                   bool totalShown)
{
    // These four lead every partner list; only the two captions passed in differ between bills.
    // Supplier receipts, for example, caption DocDate as "入仓日期", the other three as "凭证日期".
    std::vector<Column> c{{"Printed", QStringLiteral("打印"), 40, true},
                          {"DocNum", QStringLiteral("＃"), 110, true},
                          {"DocDate", dateCaption, 90, true},
                          {"SourceName", partnerCaption, 150, true}};
    const Column remark{"Remark", QStringLiteral("备注"), 160, true};
    const Column warehouse{"WHName", QStringLiteral("仓库"), 110, true};
    const Column keeper{"Custos", QStringLiteral("保管员"), 80, keeperShown};
    const Column status{"StatusDesc", QStringLiteral("状态"), 80, true};
    // totalShown counts only in the second branch, because the first adds no DocTotal at all. So
    // 3523 (true, false) gets 4 + 4 = 8 columns, and 3522 (false, false) gets 4 + 5 = 9, two of
    // them hidden: DocTotal and Custos.
    if (keeperShown)
        c.insert(c.end(), {warehouse, keeper, remark, status});
    else
        c.insert(c.end(), {remark, {"DocTotal", QStringLiteral("总价值"), 120, totalShown}, warehouse, status, keeper});
    return c;
}

// The production bills' columns: date and number captioned by the bill,
// the production department, warehouse, remark, the hidden total, state
// and the hidden keeper.
std::vector<Column> ProductionColumns(const QString& dateCaption, const QString& numberCaption)
{
    // The date stands before the number here, the reverse of the other column sets, and the number
    // has a caption of its own instead of "＃".
    return {{"Printed", QStringLiteral("打印"), 40, true},          {"DocDate", dateCaption, 90, true},
            {"DocNum", numberCaption, 110, true},                   {"SourceName", QStringLiteral("生产部门"), 120, true},
            {"WHName", QStringLiteral("仓库"), 110, true},          {"Remark", QStringLiteral("备注"), 160, true},
            {"DocTotal", QStringLiteral("总价值"), 120, false},     {"StatusDesc", QStringLiteral("状态"), 80, true},
            {"Custos", QStringLiteral("保管员"), 80, false}};
}

// The table behind MemberOf. It is a function static, so it is filled once, on the first call, and
// the rows are never moved afterwards; MemberOf depends on that when it returns a reference to a
// row.
const std::vector<Member>& Members()
{
    // The values are positional, in the field order of Member: type, object name, title, provider,
    // order, first condition, columns, then caption and search fields. A row that ends after its
    // columns keeps the last two empty; only 3503 and 3504 fill them.
    static const std::vector<Member> members{
        {3521, QStringLiteral("InvOutFindForm"), QStringLiteral(" 仓库出库单"), QStringLiteral("QX_INVDocOut"),
         QStringLiteral("DocDate DESC"), QString(), OtherColumns()},
        {3522, QStringLiteral("InvCustOutFindForm"), QStringLiteral(" 销售出仓单"), QStringLiteral("QX_INVDocCustOut"),
         NewestFirst, NotClosed, PartnerColumns(QStringLiteral("凭证日期"), QStringLiteral("客户名称"), false, false)},
        {3523, QStringLiteral("InvSuppOutFindForm"), QStringLiteral(" 采购出仓单"), QStringLiteral("QX_INVDocSuppOut"),
         NewestFirst, NotClosed, PartnerColumns(QStringLiteral("凭证日期"), QStringLiteral("供应商名称"), true, false)},
        {3511, QStringLiteral("InvIntoFindForm"), QStringLiteral(" 仓库入库单"), QStringLiteral("QX_INVDocInto"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(), OtherColumns()},
        {3512, QStringLiteral("InvSuppIntoFindForm"), QStringLiteral(" 采购入仓单"), QStringLiteral("QX_INVDocSuppInto"),
         NewestFirst, NotClosed, PartnerColumns(QStringLiteral("入仓日期"), QStringLiteral("供应商名称"), true, false)},
        {3513, QStringLiteral("InvCustIntoFindForm"), QStringLiteral(" 销售入仓单"), QStringLiteral("QX_INVDocCustInto"),
         NewestFirst, NotClosed, PartnerColumns(QStringLiteral("凭证日期"), QStringLiteral("客户名称"), false, false)},
        // --- production bills (TProductIntoFindForm, TLineUseFindForm, TLineReturnFindForm)
        {3517, QStringLiteral("ProductIntoFindForm"), QStringLiteral(" 产品入库单"), QStringLiteral("QX_INVDocProductInto"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(), ProductionColumns(QStringLiteral("入库日期"), QStringLiteral("入库单号"))},
        {3526, QStringLiteral("LineUseFindForm"), QStringLiteral(" 生产领料单"), QStringLiteral("QX_INVDocLineUse"),
         QStringLiteral("DocDate DESC"), QString(), ProductionColumns(QStringLiteral("领料日期"), QStringLiteral("领料单号"))},
        {3516, QStringLiteral("LineReturnFindForm"), QStringLiteral(" 生产退料单"), QStringLiteral("QX_INVDocLineReturn"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(), ProductionColumns(QStringLiteral("退料日期"), QStringLiteral("退料单号"))},

        // --- stock transfer and stock count (TInvMovementFindFrom, TInvStockCheckFindFrom)
        {3503, QStringLiteral("InvMovementFindFrom"), QStringLiteral(" 库存转储单"), QStringLiteral("QX_INVDocMovement"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(),
         {{"Printed", QStringLiteral("打印"), 40, true},      {"DocNum", QStringLiteral("＃"), 110, true},
          {"DocDate", QStringLiteral("凭证日期"), 90, true},  {"WHName", QStringLiteral("源仓库"), 110, true},
          {"DeptName", QStringLiteral("部门"), 110, true},    {"Remark", QStringLiteral("备注"), 160, true},
          {"DocTotal", QStringLiteral("总价值"), 120, true},  {"StatusDesc", QStringLiteral("状态"), 80, true},
          {"Custos", QStringLiteral("保管员"), 80, true}},
         QStringLiteral("从清单选择"),
         {{QStringLiteral("DeptName"), TSelListForm::Match::Contains}, {QStringLiteral("WHName"), TSelListForm::Match::Contains},
          {QStringLiteral("DocNum"), TSelListForm::Match::Equals}, {QStringLiteral("StatusDesc"), TSelListForm::Match::Contains},
          {QStringLiteral("Remark"), TSelListForm::Match::Contains}}},
        {3504, QStringLiteral("InvStockCheckFindFrom"), QStringLiteral(" 库存盘点单"), QStringLiteral("QX_INVDocStockCheck"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(),
         {{"Printed", QStringLiteral("打印"), 40, true},       {"DocNum", QStringLiteral("＃"), 110, true},
          {"DocDate", QStringLiteral("凭证日期"), 90, true},   {"WHName", QStringLiteral("盘点仓库"), 110, true},
          {"DeptName", QStringLiteral("部门"), 110, true},     {"Remark", QStringLiteral("备注"), 160, true},
          {"DocTotal", QStringLiteral("盈 / 亏总金额"), 120, true}, {"StatusDesc", QStringLiteral("状态"), 80, true},
          {"Custos", QStringLiteral("保管员"), 80, false}},
         QStringLiteral("从清单选择"),
         {{QStringLiteral("DeptName"), TSelListForm::Match::Contains}, {QStringLiteral("WHName"), TSelListForm::Match::Contains},
          {QStringLiteral("DocNum"), TSelListForm::Match::Contains}, {QStringLiteral("StatusDesc"), TSelListForm::Match::Contains},
          {QStringLiteral("Remark"), TSelListForm::Match::Contains}}},

        // The opening stock: no department column.
        {3509, QStringLiteral("InitIntoFindForm"), QStringLiteral(" 初始库存量"), QStringLiteral("QX_InitDocInto"),
         QStringLiteral("DocDate DESC, DocEntry DESC"), QString(),
         {{"Printed", QStringLiteral("打印"), 40, true},     {"DocNum", QStringLiteral("＃"), 110, true},
          {"DocDate", QStringLiteral("凭证日期"), 90, true}, {"WHName", QStringLiteral("仓库"), 110, true},
          {"Remark", QStringLiteral("备注"), 160, true},     {"DocTotal", QStringLiteral("总价值"), 120, true},
          {"StatusDesc", QStringLiteral("状态"), 80, true},  {"Custos", QStringLiteral("保管员"), 80, false}}},
    };
    return members;
}

} // namespace

// Goes through the rows in order and returns the first with this type, so a second row with the
// same number would never be reached. A type without a row ends in a DataError, and callers need
// no check for a missing result.
const TInvFindForm::Member& TInvFindForm::MemberOf(int objType)
{
    for (const Member& m : Members())
        if (m.objType == objType)
            return m;
    throw platform::DataError(QStringLiteral("对象类别 %1 没有查找窗体。").arg(objType));
}

TDocFindForm* TInvFindForm::CreateFor(int objType, QWidget* parent)
{
    // Each class fixes its own object type in its constructor, so a case must name the class that
    // carries the same number; otherwise the dialog would open with another bill's provider and
    // columns.
    switch (objType) {
    case 3521:
        return TQXCustomForm::Create<TInvOutFindForm>(parent);
    case 3522:
        return TQXCustomForm::Create<TInvCustOutFindForm>(parent);
    case 3523:
        return TQXCustomForm::Create<TInvSuppOutFindForm>(parent);
    case 3511:
        return TQXCustomForm::Create<TInvIntoFindForm>(parent);
    case 3512:
        return TQXCustomForm::Create<TInvSuppIntoFindForm>(parent);
    case 3513:
        return TQXCustomForm::Create<TInvCustIntoFindForm>(parent);
    case 3509:
        return TQXCustomForm::Create<TInitIntoFindForm>(parent);
    case 3517:
        return TQXCustomForm::Create<TProductIntoFindForm>(parent);
    case 3526:
        return TQXCustomForm::Create<TLineUseFindForm>(parent);
    case 3516:
        return TQXCustomForm::Create<TLineReturnFindForm>(parent);
    case 3503:
        return TQXCustomForm::Create<TInvMovementFindFrom>(parent);
    case 3504:
        return TQXCustomForm::Create<TInvStockCheckFindFrom>(parent);
    default:
        // MemberOf is called only for its exception, which names the unknown type. The null return
        // would be reached only by a type that has a table row but no case above; at present every
        // row has one.
        MemberOf(objType);   // throws
        return nullptr;
    }
}

// Translates a table row into the base dialog's description. It is static and uses nothing but the
// row, so it can run before any dialog exists, as the constructor and SearchCondition need.
KeyFinderKind TInvFindForm::KindOf(const Member& member)
{
    KeyFinderKind kind;
    kind.objectName = member.objectName;
    kind.title = member.title;
    kind.caption = member.caption;
    kind.provider = member.provider;
    kind.where = member.initialWhere;
    kind.order = member.order;
    kind.searchLabel = QStringLiteral("查找内容");
    kind.okCaption = QStringLiteral("确定");
    for (const Column& c : member.columns)
        kind.columns.push_back({c.field, c.caption, c.width, c.visible});
    // Set for every kind, also for 3523 and 3512, whose columns have no DocTotal. The part after
    // the semicolon is for negative amounts; both parts show at least two decimals and up to six.
    kind.formats = {{QStringLiteral("DocTotal"), QStringLiteral(",#.00#### RMB;-,#.00#### RMB")}};
    kind.search = member.search;
    // Only a row without search fields of its own gets these five. 3503 and 3504 keep theirs,
    // which look in DeptName instead of SourceName; 3503 also compares DocNum as a whole, so
    // typing part of a number does not match it there.
    if (kind.search.isEmpty())
        for (const char* field : {"SourceName", "WHName", "DocNum", "StatusDesc", "Remark"})
            kind.search << TSelListForm::SearchField{QLatin1String(field), TSelListForm::Match::Contains};
    return kind;
}

// The row is looked up while the base's argument is being made, so an unknown type throws before
// any part of the dialog has been constructed.
TInvFindForm::TInvFindForm(int objType, QWidget* parent) : TKeyFindForm(KindOf(MemberOf(objType)), parent), m_objType(objType) {}

QString TInvFindForm::SearchCondition(const QString& text)
{
    // 3521 stands for the rows without search fields of their own, so the condition is built on
    // the five default fields whatever bill the caller lists. The kind is kept in a static because
    // it depends on the fixed table alone.
    static const KeyFinderKind kind = KindOf(MemberOf(3521));
    return TKeyFindForm::SearchCondition(kind, text);
}
