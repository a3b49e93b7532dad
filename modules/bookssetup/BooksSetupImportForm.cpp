/*
 * Imports opening account balances from a sheet and turns the codes in each row into the ids the
 * books use. StoreField and RowRules normalise the cells, AfterRows then runs RowFault over the
 * rows to fill in ids and official names, and Choose closes the dialog only when the base's
 * CheckRows accepts them. RowFault both checks and writes, so the ids in a row are those found up
 * to its first fault. The shared state is the current row of cdsData, which the methods read and
 * change in place.
 */
#include "modules/bookssetup/BooksSetupImportForm.h"
#include "modules/bookssetup/OpeningRows.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "ledger/BookBatch.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/workbook/Workbook.h"

#include <QUuid>

#include <memory>

using platform::ClientDataSet;
using platform::Variant;
using OpeningRows::Text;

namespace {


// A null amount counts as zero, so an empty cell and a typed 0 are treated alike.
bool IsZero(const ClientDataSet& ds, const QString& field)
{
    const platform::Field& f = ds.FieldByName(field);
    return f.IsNull() || platform::Decimal::FromVariant(f.Value()).IsZero();
}

// The first row of a provider under a condition (null when none).
std::unique_ptr<ClientDataSet> Find(const QString& provider, const QString& where)
{
    // One row is enough, as callers need only to know that a code exists and to read its ids.
    auto rows = OpeningRows::Open(provider, QStringLiteral("TOP 1 WHERE ") + where);
    if (rows->IsEmpty())
        return nullptr;
    return rows;
}

// Makes one comparison for a WHERE clause. The value comes from the sheet and goes through
// SqlLiteral; the field name is inserted as it is, so it must be a name fixed in the code.
QString Eq(const QString& field, const QString& value)
{
    return field + QStringLiteral(" = ") + BookBatch::SqlLiteral(value);
}

} // namespace

namespace bookssetup {

TBooksSetupImportForm::TBooksSetupImportForm(QWidget* parent)
    : TSheetImportForm({QStringLiteral(" 科目期初余额导入"), QStringLiteral("选择需要导入的科目期初余额文件 - "),
                        QStringLiteral("导入期初"), QStringLiteral("打开导入文件失败，无法读取科目期初余额文件！"),
                        QStringLiteral("完成科目期初余额的读取！"), QString(), QString(), QString(), QString()},
                       QStringLiteral("QX_FINGLItemBalanceInit"), QStringLiteral("RowID"), parent)
{
    setObjectName(QStringLiteral("BooksSetupImportForm"));
    setWindowTitle(QStringLiteral("期初导入"));
    CaptionsOnly = true;
    // The sheet's columns in display order. The name columns beside most codes are marked
    // read-only, and RowFault compares such a name with the list when it is present.
    const struct {
        const char* field;
        const char* caption;
        bool readOnly;
    } columns[] = {{"AcctCode", "科目代码", false},       {"FullName", "科目名称", false},
                   {"InitDC", "期初方向", true},          {"InitBalanceQty", "期初数量", false},
                   {"InitBalanceFC", "期初外币", false},  {"InitBalance", "期初金额", false},
                   {"YearDebitQty", "累计借方数量", false}, {"YearDebit", "累计借方金额", false},
                   {"YearDebitFC", "累计借方外币", false}, {"YearCreditQty", "累计贷方数量", false},
                   {"YearCredit", "累计贷方金额", false}, {"YearCreditFC", "累计贷方外币", false},
                   {"SuppCode", "供应商代码", false},     {"SuppName", "供应商名称", true},
                   {"CustCode", "客户代码", false},       {"CustName", "客户名称", true},
                   {"EmpCode", "职员代码", false},        {"EmpName", "职员名称", true},
                   {"POCode", "采购部门", false},         {"OGCode", "销售事业部", false},
                   {"SOCode", "销售部门", false},         {"DeptCode", "部门代码", false},
                   {"DeptName", "部门名称", true},        {"PartCode", "存货编码", false},
                   {"PartDesc", "存货描述", true},        {"FTCode", "场所代码", false},
                   {"WHCode", "仓库代码", false},         {"WHName", "仓库名称", true},
                   {"Project", "项目", false}};
    for (const auto& c : columns)
        AddEditColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), 90, c.readOnly);
    // Eight numbered pairs: n = 3 adds DefRef3Code, which can be edited, and DefRef3Name, which is
    // read-only. RowFault runs over the same range, so both loops must change together.
    for (int n = 1; n <= 8; ++n) {
        AddEditColumn(QStringLiteral("DefRef%1Code").arg(n), QStringLiteral("自定义%1 代码").arg(n), 90);
        AddEditColumn(QStringLiteral("DefRef%1Name").arg(n), QStringLiteral("自定义%1 名称").arg(n), 90, true);
    }
}

void TBooksSetupImportForm::NewRowDefaults(int)
{
    // RowID is the key field named to the base, so each row gets a fresh unique value here instead
    // of one from the sheet.
    cdsData->FieldByName(QStringLiteral("RowID")).SetAsString(QUuid::createUuid().toString());
    cdsData->FieldByName(QStringLiteral("DataType")).SetAsInteger(0);
}

// Handles the balance direction itself and leaves the other fields to the base.
bool TBooksSetupImportForm::StoreField(const QString& field, const Variant& cell)
{
    if (field != u"InitDC")
        return TSheetImportForm::StoreField(field, cell);
    // The cell is trimmed and put in upper case before comparing, so " d " and 借 both give D, and
    // c and 贷 give C. Anything else, a blank cell included, becomes E.
    const QString t = platform::Workbook::CellText(cell).trimmed().toUpper();
    cdsData->FieldByName(field).SetAsString(t == u"借" || t == u"D"   ? QStringLiteral("D")
                                            : t == u"贷" || t == u"C" ? QStringLiteral("C")
                                                                      : QStringLiteral("E"));
    return true;
}

// Completes a row from its own values, without asking the server. It splits a code out of the
// name, sets the default direction and currency, and pairs home and foreign amounts.
void TBooksSetupImportForm::RowRules(int)
{
    ClientDataSet& d = *cdsData;
    if (d.FieldByName(QStringLiteral("InitDC")).IsNull())
        d.FieldByName(QStringLiteral("InitDC")).SetAsString(QStringLiteral("E"));
    QString code = Text(d, QStringLiteral("AcctCode"));
    QString name = Text(d, QStringLiteral("FullName"));
    // Used only when the code column is empty. In "1001 - 库存现金" the separator is at 4, so the code
    // is the left 4 characters, 1001, and the name starts at 4 + 3 = 7.
    if (code.isEmpty() && name.contains(QStringLiteral(" - "))) {
        const int at = int(name.indexOf(QStringLiteral(" - ")));
        code = name.left(at).trimmed();
        name = name.mid(at + 3).trimmed();
    }
    // The second form has the code in brackets. In "库存现金(1001)" the brackets are at 4 and 9, so 9
    // - 4 - 1 = 4 characters give 1001 and the name is what stands before the bracket. Empty
    // brackets, or none, leave the name whole and the code empty.
    if (code.isEmpty()) {
        const int open = int(name.indexOf(u'('));
        const int close = open < 0 ? -1 : int(name.indexOf(u')', open));
        if (open >= 0 && close > open + 1) {
            code = name.mid(open + 1, close - open - 1).trimmed();
            name = name.left(open).trimmed();
        }
    }
    d.FieldByName(QStringLiteral("AcctCode")).SetAsString(code);
    d.FieldByName(QStringLiteral("FullName")).SetAsString(name);
    // The same text goes into both name fields, because the sheet may carry either the short or
    // the full name; RowFault accepts a match with either.
    d.FieldByName(QStringLiteral("AcctName")).SetAsString(name);
    if (Text(d, QStringLiteral("CurrCode")).isEmpty())
        d.FieldByName(QStringLiteral("CurrCode")).SetAsString(QXDllExport::SysValues.SysCur);
    // When just one of a home and foreign pair is zero, it takes the other's value unchanged. An
    // InitBalanceFC of 500 with an empty InitBalance gives 500 in both. Two filled amounts are
    // left alone even if they differ.
    for (const char* base : {"InitBalance", "YearDebit", "YearCredit"}) {
        const QString home = QLatin1String(base);
        const QString fc = home + QStringLiteral("FC");
        if (IsZero(d, home) && !IsZero(d, fc))
            d.FieldByName(home).SetAsVariant(d.FieldByName(fc).Value());
        else if (IsZero(d, fc) && !IsZero(d, home))
            d.FieldByName(fc).SetAsVariant(d.FieldByName(home).Value());
    }
}

void TBooksSetupImportForm::AfterRows()
{
    // Each row resolved as far as it checks; its fault is reported by the check.
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        cdsData->Edit();
        RowFault();
        cdsData->Post();
    }
}

// Returns the message of the first fault, or an empty string when the row passes. Ids found before
// the fault stay in the row, and the row is left in edit state for the caller to post. Running it
// again is harmless to the names, since the official ones it writes match on the next run. One row
// can cost up to 20 server lookups, which matters for long sheets.
QString TBooksSetupImportForm::RowFault()
{
    ClientDataSet& d = *cdsData;
    // AfterRows has already opened the row for editing, but a caller may come with a row in browse
    // state, where the writes below would fail.
    if (d.State() == platform::dsBrowse)
        d.Edit();
    const auto set = [&d](const char* field, const Variant& v) { d.FieldByName(QLatin1String(field)).SetAsVariant(v); };
    const QString cur = Text(d, QStringLiteral("CurrCode"));
    if (cur.isEmpty() || !Find(QStringLiteral("QX_BMListCurrency"), Eq(QStringLiteral("CurrCode"), cur)))
        return QStringLiteral("输入货币无效！");
    {
        const auto acct = Find(QStringLiteral("QX_BMListAccounting"), Eq(QStringLiteral("AcctCode"), Text(d, QStringLiteral("AcctCode"))));
        const QString name = Text(d, QStringLiteral("AcctName"));
        // The code alone is not enough: the name must equal the account's short or full name,
        // which catches a code typed for the wrong account. An empty name therefore fails too.
        if (!acct || (name != Text(*acct, QStringLiteral("AcctName")) && name != Text(*acct, QStringLiteral("FullName"))))
            return QStringLiteral("输入分录科目无效。");
        set("AcctID", acct->FieldByName(QStringLiteral("AcctID")).Value());
        set("AcctName", acct->FieldByName(QStringLiteral("AcctName")).Value());
        set("FullName", acct->FieldByName(QStringLiteral("FullName")).Value());
    }
    const QString ft = Text(d, QStringLiteral("FTCode"));
    if (!ft.isEmpty() && !Find(QStringLiteral("QX_BMListPlant"), Eq(QStringLiteral("FTCode"), ft)))
        return QStringLiteral("输入场所代码无效。");
    const QString wh = Text(d, QStringLiteral("WHCode"));
    if (!wh.isEmpty()) {
        QString where = Eq(QStringLiteral("WHCode"), wh);
        // With a site given, the warehouse must belong to it; without one, the warehouse code
        // alone decides.
        if (!ft.isEmpty())
            where += QStringLiteral(" AND ") + Eq(QStringLiteral("FTCode"), ft);
        if (!Find(QStringLiteral("QX_BMListWH"), where))
            return QStringLiteral("输入仓库代码无效。");
    }
    // Partners and staff by code with their names.
    const struct {
        const char* code;
        const char* name;
        const char* provider;
        const char* listCode;
        const char* listName;
        const char* id;
        const char* listId;
        const char* fault;
    } byCode[] = {{"SuppCode", "SuppName", "QX_DMSupplier", "SuppCode", "SuppName", "SupplierID", "SupplierID", "输入供应商无效。"},
                  {"CustCode", "CustName", "QX_DMCustomer", "CustCode", "CustName", "CustomerID", "CustomerID", "输入客户无效。"},
                  {"EmpCode", "EmpName", "QX_DMEmployee", "EmpCode", "EmpName", "EmpID", "EmpID", "输入职员无效。"},
                  {"DeptCode", "DeptName", "QX_DMDept", "DeptCode", "DeptName", "DeptID", "DeptID", "输入部门无效。"}};
    // A row without a code is passed over, even if it has a name. With a code, an empty name is
    // accepted, but a name that is present must match the list exactly. Only then is the id
    // stored.
    for (const auto& c : byCode) {
        const QString code = Text(d, QLatin1String(c.code));
        if (code.isEmpty())
            continue;
        const auto row = Find(QLatin1String(c.provider), Eq(QLatin1String(c.listCode), code));
        const QString name = Text(d, QLatin1String(c.name));
        if (!row || (!name.isEmpty() && name != Text(*row, QLatin1String(c.listName))))
            return QString::fromUtf8(c.fault);
        set(c.id, row->FieldByName(QLatin1String(c.listId)).Value());
    }
    const QString dc = Text(d, QStringLiteral("InitDC"));
    // An empty direction is refused as well; RowRules has replaced a null one with E.
    if (dc != u"D" && dc != u"C" && dc != u"E")
        return QStringLiteral("输入余额方向无效。");
    for (int n = 1; n <= 8; ++n) {
        const QString code = Text(d, QStringLiteral("DefRef%1Code").arg(n));
        if (code.isEmpty())
            continue;
        // The column's number is part of the condition, so the same code can exist under several
        // numbers. For n = 3 the row must have ACheckID = 3, and its DacvID goes into DefRef3.
        const auto row = Find(QStringLiteral("QX_FINBaseACheckItem"),
                              QStringLiteral("ACheckID = %1 AND ").arg(n) + Eq(QStringLiteral("DacvCode"), code));
        const QString name = Text(d, QStringLiteral("DefRef%1Name").arg(n));
        if (!row || (!name.isEmpty() && name != Text(*row, QStringLiteral("DacvName"))))
            return QStringLiteral("输入自定义核算项%1无效。").arg(n);
        d.FieldByName(QStringLiteral("DefRef%1").arg(n)).SetAsVariant(row->FieldByName(QStringLiteral("DacvID")).Value());
    }
    // Offices by code (the sheet carries no name for them).
    const struct {
        const char* field;
        const char* provider;
        const char* fault;
    } offices[] = {{"OGCode", "QX_BMListOG", "输入事业部无效。"},
                   {"SOCode", "QX_BMListSO", "输入销售部门无效。"},
                   {"POCode", "QX_BMListPO", "输入采购部门无效。"}};
    // These codes are only tested for existence; unlike the partners above, no id is written to
    // the row.
    for (const auto& o : offices) {
        const QString code = Text(d, QLatin1String(o.field));
        if (!code.isEmpty() && !Find(QLatin1String(o.provider), Eq(QLatin1String(o.field), code)))
            return QString::fromUtf8(o.fault);
    }
    const QString part = Text(d, QStringLiteral("PartCode"));
    if (!part.isEmpty()) {
        const auto row = Find(QStringLiteral("QX_BMListMateriel"), Eq(QStringLiteral("PartCode"), part));
        const QString desc = Text(d, QStringLiteral("PartDesc"));
        // The same rule as for partners: the description may be empty, but one that is present
        // must equal the list's.
        if (!row || (!desc.isEmpty() && desc != Text(*row, QStringLiteral("PartDesc"))))
            return QStringLiteral("输入存货无效。");
        set("PartID", row->FieldByName(QStringLiteral("PartID")).Value());
    }
    return {};
}

// With no rows loaded the button does nothing. The dialog is accepted only after CheckRows passes,
// so on a fault it stays open with the rows still in it.
void TBooksSetupImportForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (CheckRows())
        accept();
}

} // namespace bookssetup
