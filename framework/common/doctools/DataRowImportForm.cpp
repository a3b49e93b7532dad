/*
 * Turns the first sheet of a workbook into item rows that the user can correct in a grid before
 * accepting them. LoadData prepares the rows and captions; ReadExcelFile matches the sheet's
 * headers through those captions, fetches the items and units it names, and posts one row per
 * sheet row. Afterwards the field handlers and pickers change single rows, largely through
 * m_rules. Its updating flag keeps writes made by code from setting off the handlers. The look-ups
 * share cdsPublic, so a result must be used before the next one starts.
 */
#include "framework/common/doctools/DataRowImportForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/doctools/SheetImport.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelTradePartForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QShowEvent>
#include <algorithm>
#include <vector>

using platform::ClientDataSet;
using platform::Variant;

using PartLineRules::PropField;
using PartLineRules::Updating;
using PartLineRules::WaitScope;

namespace {

// Positive and negative numbers have a section each; a 0 stands for a digit that is shown
// regardless, a # for one shown only when needed. So 1234.5 reads 1,234.5 as a quantity and
// 1,234.50 as a price, and both stop at six decimals.
const QString QuantityFormat = QStringLiteral(",0.######;-,0.######");
const QString PriceFormat = QStringLiteral(",0.00####;-,0.00####");

} // namespace

TDataRowImportForm::TDataRowImportForm(QWidget* parent)
    : TImportFileForm(QStringLiteral(" 存货数据行导入"), QStringLiteral("QX_BMImportRowFormat"), QStringLiteral("RowID"),
                      QStringLiteral("选择需要导入的文件 - "), QStringLiteral("删除全部无效存货行"), parent)
{
    setObjectName(QStringLiteral("DataRowImportForm"));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    cdsTax = CreateClientDataSet(QStringLiteral("cdsTax"));
    cdsTax->SetProviderName(QStringLiteral("QX_DMTax"));
    cdsCaption = CreateClientDataSet(QStringLiteral("cdsCaption"));
    // Pairs of field name and header caption, written by RebuildCaptions and read by Headers. No
    // provider supplies this dataset, so its fields are declared here and CreateDataSet opens it
    // empty.
    cdsCaption->AddField(QStringLiteral("FieldName"), platform::FieldType::String, 64);
    cdsCaption->AddField(QStringLiteral("FieldDesc"), platform::FieldType::String, 64);
    cdsCaption->CreateDataSet();
    // The rules edit the same cdsData and are given cdsPublic as well, so do not count on a
    // look-up's result in cdsPublic surviving a call into them.
    m_rules = std::make_unique<TPartLineRules>(cdsData, cdsPublic, QStringLiteral("CustPDesc"));

    auto addOption = [&](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, plBottom);
        box->setObjectName(name);
        box->setChecked(true);
        // Keeps the boxes in front of the last three items of the row. The count grows with each
        // insertion, so the boxes stay in the order they are added: with five items the first goes
        // to index 2, and the next, now with six, to index 3.
        m_bottomRow->insertWidget(m_bottomRow->count() - 3, box);
        return box;
    };
    ckClearAll = addOption(QStringLiteral("导入存货前删除现有单据行"), QStringLiteral("ckClearAll"));
    ckPrice = addOption(QStringLiteral("导入存货价格"), QStringLiteral("ckPrice"));
    // "导入存货" and the grid's double-click show a refusal instead of passing it on.
    GuardChoose();
    btnOk->SetCaption(QStringLiteral("导入存货"));

    tvData->SetEditing(true);
    tvData->SetRowSelect(false);
    tvData->SetGridLines(platform::ui::GridLines::Both);
    using platform::ui::EditorKind;
    auto column = [this](auto&&... args) { return AddEditColumn(args...); };
    // Takes the column just made plus the action its button runs, so a call reads as
    // button(column(...), action).
    auto button = [this](auto&&... args) { return AddButtonColumn(args...); };
    button(column(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 90), [this] { PickItem(); });
    column(QStringLiteral("ItDesc"), QStringLiteral("存货描述"), 150);
    // The index is captured by value, because the click comes long after the loop variable is
    // gone.
    for (int i = 0; i < 10; ++i)
        button(column(PropField(i), QStringLiteral("属性 %1").arg(i), 70), [this, i] { PickPropValue(i); });
    column(QStringLiteral("PackQty"), QStringLiteral("辅助数量"), 70);
    button(column(QStringLiteral("PackUMName"), QStringLiteral("辅助单位"), 60, true), [this] { PickPackUnit(); });
    column(QStringLiteral("PackUMRate"), QStringLiteral("每辅助单位数量"), 90);
    column(QStringLiteral("Qty"), QStringLiteral("数量"), 70);
    button(column(QStringLiteral("UMName"), QStringLiteral("计量单位"), 60, true), [this] { PickUnit(); });
    column(QStringLiteral("FixPrice"), QStringLiteral("无折扣价格"), 80);
    column(QStringLiteral("Price"), QStringLiteral("单价"), 80);
    column(QStringLiteral("TaxID"), QStringLiteral("税"), 60, true);
    column(QStringLiteral("TaxPrcnt"), QStringLiteral("税率"), 50);
    column(QStringLiteral("FreeTxt"), QStringLiteral("自由文本"), 100);
    for (const QString& hidden : {QStringLiteral("SourceID"), QStringLiteral("MCName"), QStringLiteral("PartID"),
                                  QStringLiteral("UMCode")})
        column(hidden, hidden, 60, false, false);

    // Invalid rows in red.
    auto* red = new platform::ui::GridStyle(this);
    red->SetTextColor(Qt::red);
    // Runs for whichever row is being painted, so it reads values by row number and leaves the
    // dataset's cursor alone. The view row is first translated to a dataset row; a negative result
    // means there is no data row behind it, and the default style applies. The validity test is
    // the same as in RowValid, which reads the current row: change both together, or the rows in
    // red will not be the ones Choose refuses.
    tvData->OnGetContentStyle = [this, red](int viewRow, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        const int dsRow = tvData->Model()->DataSetRow(viewRow);
        if (dsRow < 0)
            return nullptr;
        const Variant part = cdsData->ValueAt(dsRow, cdsData->FieldByName(QStringLiteral("PartID")).Index());
        const Variant unit = cdsData->ValueAt(dsRow, cdsData->FieldByName(QStringLiteral("UMCode")).Index());
        const bool valid = !part.IsEmpty() && part.ToInt() > 0 && !unit.IsEmpty() && !unit.ToString().isEmpty();
        return valid ? nullptr : red;
    };
    resize(934, 533);
}

TDataRowImportForm::~TDataRowImportForm() = default;

// ---- Loading ----------------------------------------------------------------

void TDataRowImportForm::LoadData(bool reload)
{
    TSelListForm::LoadData(reload);
    try {
        HookFields();
        {
            // Clearing the quantities would otherwise run QtyEntered and PackQtyEntered for each
            // row. The inner block releases the flag before the user can type.
            Updating guard(m_rules->updating);
            for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
                cdsData->Edit();
                cdsData->FieldByName(QStringLiteral("Qty")).SetValue(Variant::Null());
                cdsData->FieldByName(QStringLiteral("PackQty")).SetValue(Variant::Null());
                cdsData->Post();
            }
        }
        cdsData->First();
        if (isVisible())
            tvData->setFocus();
        RebuildCaptions();
        for (const QString& name : {QStringLiteral("FixPrice"), QStringLiteral("Price"), QStringLiteral("TaxID"),
                                    QStringLiteral("TaxPrcnt")}) {
            // Price and tax columns show only when a template view is set and has a column for the
            // same field; without a template view all four are hidden.
            if (auto* c = tvData->ColumnByFieldName(name))
                c->SetVisible(TemplateView && TemplateView->ColumnByFieldName(name));
        }
    } catch (const platform::Error&) {
        // The rows stay as the base load left them.
    }
    UpdateNoDataText();
}

// Gives each field of cdsData the header text under which a sheet may carry it: the template
// view's caption, or the field name itself where that view has no such column. Emptying first
// keeps repeated loads from piling up pairs.
void TDataRowImportForm::RebuildCaptions()
{
    cdsCaption->EmptyDataSet();
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        const QString name = cdsData->Fields(i).FieldName();
        const platform::ui::GridColumn* c = TemplateView ? TemplateView->ColumnByFieldName(name) : nullptr;
        cdsCaption->AppendRecord({Variant(name), Variant(c ? c->Caption() : name)});
    }
}

// Builds the map afresh from cdsCaption on each call, so it follows the latest RebuildCaptions.
// Though const, it moves the cursor of cdsCaption and leaves it at the end.
SheetImport::HeaderMap TDataRowImportForm::Headers() const
{
    SheetImport::HeaderMap map;
    for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next())
        map.Add(cdsCaption->FieldByName(QStringLiteral("FieldName")).AsString(),
                cdsCaption->FieldByName(QStringLiteral("FieldDesc")).AsString());
    return map;
}

// Sets display formats and handlers on the current fields of cdsData. ReadExcelFile calls it again
// after reopening the dataset. Assigning replaces the earlier handler, so repeated calls do not
// stack them.
void TDataRowImportForm::HookFields()
{
    auto hook = [this](const QString& name, std::function<void(platform::Field&)> change) {
        platform::Field& f = cdsData->FieldByName(name);
        // The flag is tested when the change happens, not when the handler is hooked, so one set
        // of handlers serves both typing and bulk writes. The change function is copied into the
        // handler because the parameter ends with this call.
        f.OnChange = [this, change](platform::Field& field) {
            if (!m_rules->updating)
                change(field);
        };
        return &f;
    };
    for (const QString& name : {QStringLiteral("Qty"), QStringLiteral("PackUMRate")})
        cdsData->FieldByName(name).SetDisplayFormat(QuantityFormat);
    for (const QString& name : {QStringLiteral("PackQty"), QStringLiteral("Price"), QStringLiteral("FixPrice")})
        cdsData->FieldByName(name).SetDisplayFormat(PriceFormat);
    hook(QStringLiteral("Qty"), [this](platform::Field& f) { QtyEntered(f.Value()); });
    hook(QStringLiteral("PackQty"), [this](platform::Field& f) { PackQtyEntered(f.Value()); });
    platform::Field* rate = hook(QStringLiteral("PackUMRate"), [this](platform::Field& f) {
        QString text;
        bool error = false;
        PackRateEntered(f.Value(), text, error);
    });
    // Validation runs before the new rate is stored, the change handler after it. Rates written by
    // code under the updating flag skip this check as well.
    rate->OnValidate = [this](platform::Field& f) {
        if (!m_rules->updating)
            m_rules->CheckPackRate(f.Value());
    };
    for (int i = 0; i < 10; ++i)
        hook(PropField(i), [this, i](platform::Field& f) { m_rules->PropValueEntered(i, f.AsString()); });
    hook(QStringLiteral("PartCode"), [this](platform::Field& f) {
        const QString text = f.AsString();
        if (!text.isEmpty())
            TakeItemCode(text);
    });
}

// ---- Reading the workbook ---------------------------------------------------

// The items and units a sheet names, read in a few look-ups before its
// rows are matched; the rows then take them as the row-by-row look-ups
// would (codes and names compared by the databases' text rule).
struct TDataRowImportForm::ImportCache {
    // One item as read from QX_BMListMateriel. The code is kept apart as the key for sorting and
    // searching; the values are held by field name so that FillItem can ask for them as it asks a
    // dataset.
    struct Item {
        QString code;
        QHash<QString, Variant> values;
    };
    // The name serves comparison. The code and the stored name are what a row receives, so the row
    // ends up with the database's spelling rather than the sheet's.
    struct Unit {
        QString name;
        Variant code;
        Variant storedName;
    };
    QSet<QString> codes;                   // the codes asked for
    QSet<QString> names;                   // the unit names asked for
    std::vector<Item> items;               // sorted by code
    QHash<int, QList<Unit>> own;           // by item, in ALTID order
    QList<Unit> general;                   // in ALTID order

    // A binary search, valid only while items is sorted by the same CompareText; Prefetch sorts
    // before any row is matched. The pointer points into the vector, so it must not outlive the
    // cache or an addition to items.
    const Item* FindItem(const QString& code) const
    {
        auto it = std::lower_bound(items.begin(), items.end(), code, [](const Item& a, const QString& b) {
            return platform::sql::CompareText(a.code, b) < 0;
        });
        return it != items.end() && platform::sql::CompareText(it->code, code) == 0 ? &*it : nullptr;
    }
    // The item's own units win over the general ones. If item 12 has its own "BOX" and a general
    // "BOX" exists too, item 12 gets its own, and item 15 without one gets the general. Taking the
    // first hit in ALTID order gives the same unit as the TOP 1 query in MatchUnits.
    const Unit* FindUnit(int partID, const QString& name) const
    {
        const auto it = own.constFind(partID);
        if (it != own.cend())
            for (const Unit& u : *it)
                if (platform::sql::CompareText(u.name, name) == 0)
                    return &u;
        for (const Unit& u : general)
            if (platform::sql::CompareText(u.name, name) == 0)
                return &u;
        return nullptr;
    }
};


// Collects the distinct codes and unit names of the whole sheet and fetches them in bulk, so that
// the row loop seldom has to query. The items are read first because their PartIDs select the
// units to read. The sets of requested texts are kept too: they let a row tell "asked for and not
// found" from "never asked for".
void TDataRowImportForm::Prefetch(const platform::WorkbookSheet& sheet, const QStringList& fields)
{
    m_cache = std::make_unique<ImportCache>();
    const qsizetype codeColumn = fields.indexOf(QStringLiteral("PartCode"));
    // indexOf gives -1 for a column the sheet lacks, and a row may have fewer cells than there are
    // headers; both are tested before a cell is read.
    const qsizetype unitColumns[] = {fields.indexOf(QStringLiteral("UMName")), fields.indexOf(QStringLiteral("PackUMName"))};
    for (const platform::VariantArray& cells : sheet.rows) {
        if (codeColumn >= 0 && codeColumn < cells.size()) {
            const QString code = platform::Workbook::CellText(cells[codeColumn]);
            if (!code.isEmpty())
                m_cache->codes.insert(code);
        }
        for (qsizetype c : unitColumns) {
            if (c >= 0 && c < cells.size()) {
                const QString name = platform::Workbook::CellText(cells[c]);
                if (!name.isEmpty())
                    m_cache->names.insert(name);
            }
        }
    }

    const QStringList codes(m_cache->codes.begin(), m_cache->codes.end());
    QList<int> ids;
    SheetImport::ReadByKeys(*cdsPublic, QStringLiteral("QX_BMListMateriel"), QStringLiteral("PartCode"), codes, QString(),
                            [&](ClientDataSet& ds) {
                                ImportCache::Item item;
                                item.code = ds.FieldByName(QStringLiteral("PartCode")).AsString();
                                for (const char* name : {"PartID", "PartCode", "PartDesc", "UMCode", "UMName", "CuxUM",
                                                         "CuxUMName", "DynamicUM"}) {
                                    const QString n = QString::fromLatin1(name);
                                    item.values.insert(n, ds.FieldByName(n).Value());
                                }
                                // Collected for the query of own units further down.
                                ids << ds.FieldByName(QStringLiteral("PartID")).AsInteger();
                                m_cache->items.push_back(std::move(item));
                            });
    std::sort(m_cache->items.begin(), m_cache->items.end(), [](const ImportCache::Item& a, const ImportCache::Item& b) {
        return platform::sql::CompareText(a.code, b.code) < 0;
    });

    // With no unit named, the IN list would be empty, which is not valid SQL, and there is nothing
    // to look up anyway.
    if (m_cache->names.isEmpty())
        return;
    const QStringList names(m_cache->names.begin(), m_cache->names.end());
    const QString inNames = QStringLiteral("UMName IN (") + SheetImport::QuotedList(names, 0, names.size()) + u')';
    auto unit = [](ClientDataSet& ds) {
        return ImportCache::Unit{ds.FieldByName(QStringLiteral("UMName")).AsString(),
                                 ds.FieldByName(QStringLiteral("UMCode")).Value(),
                                 ds.FieldByName(QStringLiteral("UMName")).Value()};
    };
    SheetImport::ReadByIds(*cdsPublic, QStringLiteral("QX_BMListUMAll"), QStringLiteral("PartID"), ids,
                           inNames + QStringLiteral(" ORDER BY ALTID"), [&](ClientDataSet& ds) {
                               m_cache->own[ds.FieldByName(QStringLiteral("PartID")).AsInteger()] << unit(ds);
                           });
    // General units belong to no item, so one query outside the per-item reading covers them. Case
    // "Q" is excluded here exactly as in MatchUnits; the NULL test is needed because NULL <> 'Q'
    // is not true in SQL.
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListUMAll"));
    cdsPublic->SetCommandText(QStringLiteral("WHERE ") + inNames +
                              QStringLiteral(" AND PartID IS NULL AND (UMCase IS NULL OR UMCase <> 'Q') ORDER BY ALTID"));
    cdsPublic->Open();
    for (cdsPublic->First(); !cdsPublic->Eof(); cdsPublic->Next())
        m_cache->general << unit(*cdsPublic);
}

// With nothing chosen, the path already standing in the edit is read.
void TDataRowImportForm::BrowseFile()
{
    const QString chosen = RunOpenDialog(this);
    if (!chosen.isEmpty())
        edFileName->setText(chosen);
    ReadExcelFile(edFileName->text());
}

void TDataRowImportForm::StoreCell(const QString& field, const Variant& cell)
{
    // A cell its field cannot hold is skipped.
    SheetImport::StoreCell(cdsData->FieldByName(field), cell);
}

// Reads the file before touching cdsData, so a file that cannot be opened leaves the present rows
// in place. For each sheet row the cells are stored first, then the item, the units and the tax
// are matched. That order matters: FillItem fills only what the cells left empty, and MatchUnits
// needs the PartID that the item step sets.
void TDataRowImportForm::ReadExcelFile(const QString& path)
{
    platform::WorkbookSheet sheet;
    bool opened = false;
    {
        // The block ends the wait scope before the message below is shown. A blank path is not
        // tried at all and ends in the same message as an unreadable file.
        WaitScope wait;
        try {
            if (!path.trimmed().isEmpty()) {
                sheet = platform::Workbook::ReadFirstSheet(path);
                opened = true;
            }
        } catch (const platform::WorkbookError&) {
        }
    }
    if (!opened) {
        QXUtils::ShowErrorInfo(QStringLiteral("打开导入文件失败，无法读入存货数据！"));
        return;
    }

    {
        WaitScope wait;
        QStringList fields = Headers().Match(sheet.headers);
        // A sheet carries the tax as text, not as an id. A column headed by the TaxID caption is
        // therefore stored in Tax, from which MatchTax finds the id.
        for (QString& field : fields)
            if (field == QLatin1String("TaxID"))
                field = QStringLiteral("Tax");
        cdsData->Close();
        cdsData->Open();
        HookFields();
        Updating guard(m_rules->updating);
        Prefetch(sheet, fields);
        // Destroyed before the updating guard, as it is declared after it: the cache goes and the
        // controls come back while the handlers are still held off, also when a row throws.
        struct Done {
            TDataRowImportForm* form;
            ~Done()
            {
                form->m_cache.reset();
                form->cdsData->EnableControls();
            }
        } done{this};
        cdsData->DisableControls();
        for (const platform::VariantArray& cells : sheet.rows) {
            // Counted before the append, so the new row does not count itself: the first row of an
            // empty set gets RowID 1, and after three rows the next gets 4.
            const int count = cdsData->RecordCount();
            cdsData->Append();
            cdsData->FieldByName(QStringLiteral("RowID")).SetValue(Variant(count + 1));
            // Stops at the shorter of headers and cells. An empty field name marks a header that
            // matched no field, and its column is skipped.
            for (qsizetype c = 0; c < fields.size() && c < cells.size(); ++c)
                if (!fields[c].isEmpty())
                    StoreCell(fields[c], cells[c]);
            const QString code = cdsData->FieldByName(QStringLiteral("PartCode")).AsString();
            // A code the prefetch asked for needs no query even when no item was found; the row
            // then stays without a PartID and shows as invalid. The single look-up below is for a
            // code whose text in the field differs from the text read from the cell.
            if (!code.isEmpty() && m_cache->codes.contains(code)) {
                if (const ImportCache::Item* item = m_cache->FindItem(code))
                    FillItem([item](const QString& name) { return item->values.value(name); });
            } else if (!code.isEmpty()) {
                MatchItem(QStringLiteral("TOP 1 WHERE PartCode = ") + Quoted(code));
            }
            MatchUnits();
            MatchTax();
            cdsData->Post();
        }
        cdsData->First();
        UpdateNoDataText();
    }
    QXUtils::ShowInformation(QStringLiteral("完成Excel文件读取！"));
}

// Runs the condition against the item list and fills the current row from the first hit. Without a
// hit it changes nothing in cdsData and returns false. cdsData must be in edit or insert state, as
// FillItem writes to it.
bool TDataRowImportForm::MatchItem(const QString& condition)
{
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListMateriel"));
    cdsPublic->SetCommandText(condition);
    cdsPublic->Open();
    if (cdsPublic->IsEmpty())
        return false;
    FillItem([this](const QString& name) { return cdsPublic->FieldByName(name).Value(); });
    return true;
}

// Takes a function from field name to value, so cached items and a cdsPublic row go through the
// same steps. PartID, PartCode and DynamicUM are overwritten; description and units are taken only
// where the row has none. If the sheet says "BOX" as UMName, UMCode stays empty for MatchUnits to
// resolve; if it says nothing, code and name both come from the item.
void TDataRowImportForm::FillItem(const std::function<Variant(const QString&)>& item)
{
    auto take = [&](const QString& to, const QString& from) { cdsData->FieldByName(to).SetValue(item(from)); };
    take(QStringLiteral("PartID"), QStringLiteral("PartID"));
    take(QStringLiteral("PartCode"), QStringLiteral("PartCode"));
    if (cdsData->FieldByName(QStringLiteral("ItDesc")).AsString().isEmpty())
        take(QStringLiteral("ItDesc"), QStringLiteral("PartDesc"));
    if (cdsData->FieldByName(QStringLiteral("UMName")).AsString().isEmpty()) {
        take(QStringLiteral("UMCode"), QStringLiteral("UMCode"));
        take(QStringLiteral("UMName"), QStringLiteral("UMName"));
    }
    if (cdsData->FieldByName(QStringLiteral("PackUMName")).AsString().isEmpty()) {
        take(QStringLiteral("PackUM"), QStringLiteral("CuxUM"));
        take(QStringLiteral("PackUMName"), QStringLiteral("CuxUMName"));
    }
    take(QStringLiteral("DynamicUM"), QStringLiteral("DynamicUM"));
}

// A unit given by name only: the item's own unit of that name, else a
// general unit of that name that is not of case "Q".
void TDataRowImportForm::MatchUnits()
{
    const int partID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    auto resolve = [&](const QString& codeField, const QString& nameField) {
        const QString name = cdsData->FieldByName(nameField).AsString();
        // A code already present came with its name from the item or the sheet and is kept.
        if (name.isEmpty() || !cdsData->FieldByName(codeField).AsString().isEmpty())
            return;
        if (m_cache && m_cache->names.contains(name)) {
            if (const ImportCache::Unit* u = m_cache->FindUnit(partID, name)) {
                cdsData->FieldByName(codeField).SetValue(u->code);
                cdsData->FieldByName(nameField).SetValue(u->storedName);
            }
            // Returns even when no unit was found, since the prefetch has already asked for this
            // name. UMCode then stays empty, which makes the row invalid.
            return;
        }
        const QString own = QStringLiteral("PartID = ") + QString::number(partID);
        const QString general = QStringLiteral("PartID IS NULL AND (UMCase IS NULL OR UMCase <> 'Q')");
        // The order is the precedence: the general units are queried only when the item has no
        // unit of that name.
        for (const QString& which : {own, general}) {
            cdsPublic->Close();
            cdsPublic->SetProviderName(QStringLiteral("QX_BMListUMAll"));
            cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE UMName = ") + Quoted(name) + QStringLiteral(" AND ") +
                                      which + QStringLiteral(" ORDER BY ALTID"));
            cdsPublic->Open();
            if (!cdsPublic->IsEmpty()) {
                cdsData->FieldByName(codeField).SetValue(cdsPublic->FieldByName(QStringLiteral("UMCode")).Value());
                cdsData->FieldByName(nameField).SetValue(cdsPublic->FieldByName(QStringLiteral("UMName")).Value());
                return;
            }
        }
    };
    resolve(QStringLiteral("PackUM"), QStringLiteral("PackUMName"));
    resolve(QStringLiteral("UMCode"), QStringLiteral("UMName"));
}

// Compares the text exactly, case included, and takes the first match. The tax list is opened at
// the first row that needs it and then stays open for the others. An unknown tax leaves TaxID as
// it was.
void TDataRowImportForm::MatchTax()
{
    const QString tax = cdsData->FieldByName(QStringLiteral("Tax")).AsString();
    if (tax.isEmpty())
        return;
    if (!cdsTax->Active())
        cdsTax->Open();
    for (cdsTax->First(); !cdsTax->Eof(); cdsTax->Next()) {
        if (cdsTax->FieldByName(QStringLiteral("Tax")).AsString() == tax) {
            cdsData->FieldByName(QStringLiteral("TaxID")).SetValue(cdsTax->FieldByName(QStringLiteral("TaxID")).Value());
            return;
        }
    }
}

// ---- Rows -------------------------------------------------------------------

bool TDataRowImportForm::RowValid() const
{
    return cdsData->FieldByName(QStringLiteral("PartID")).AsInteger() > 0 &&
           !cdsData->FieldByName(QStringLiteral("UMCode")).AsString().isEmpty();
}

// Accepts the dialog only after all rows pass RowValid. The pending edit is posted first, so the
// row being typed is checked with its latest values. On a refusal the cursor stays on the first
// invalid row, ready for correction.
void TDataRowImportForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        if (!RowValid()) {
            QXUtils::ShowWarningInfo(QStringLiteral("存在无效存货行数据，无法导入存货。"));
            return;
        }
    }
    cdsData->First();
    accept();
}

// ---- Items, units, quantities, properties -----------------------------------

bool TDataRowImportForm::TakeItemCode(const QString& codeStart)
{
    Updating guard(m_rules->updating);
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
    // The typed item replaces the row's item and its units, as the
    // sheet's item step fills them.
    const QString keepDesc = cdsData->FieldByName(QStringLiteral("ItDesc")).AsString();
    // FillItem takes the item's units only where the names are empty, so the old ones must be
    // cleared before the match.
    for (const QString& name : {QStringLiteral("UMCode"), QStringLiteral("UMName"), QStringLiteral("PackUM"),
                                QStringLiteral("PackUMName")})
        cdsData->FieldByName(name).SetValue(Variant::Null());
    const bool found = MatchItem(QStringLiteral("TOP 1 WHERE PartCode LIKE ") + Quoted(codeStart + u'%') +
                                 QStringLiteral(" ORDER BY PartCode"));
    if (!found) {
        // Drops the id of the previous item, so that a row with an unknown code turns invalid
        // instead of keeping that item.
        cdsData->FieldByName(QStringLiteral("PartID")).SetValue(Variant::Null());
        return false;
    }
    if (!keepDesc.isEmpty())
        cdsData->FieldByName(QStringLiteral("ItDesc")).SetValue(Variant(keepDesc));
    return true;
}

void TDataRowImportForm::PickItem()
{
    if (!m_itemPicker)
        m_itemPicker.reset(TQXCustomForm::Create<TSelSalPartForm>());
    // The picker returns an id while TakeItemCode works by code, so the code is read first and the
    // row then changes just as if it had been typed.
    if (m_itemPicker->exec() != QDialog::Accepted || m_itemPicker->KeyValue.IsEmpty())
        return;
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListMateriel"));
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PartID = ") + QString::number(m_itemPicker->KeyValue.ToInt()));
    cdsPublic->Open();
    if (!cdsPublic->IsEmpty())
        TakeItemCode(cdsPublic->FieldByName(QStringLiteral("PartCode")).AsString());
}

void TDataRowImportForm::PickPropValue(int n)
{
    m_rules->PickPropValue(this, tvData, n);
}

void TDataRowImportForm::PickUnit()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (!m_unitPicker)
        m_unitPicker.reset(TQXCustomForm::Create<TSelPartUnitForm>());
    // The picker is created once and shared with PickPackUnit, so the current row's item has to be
    // set before each showing.
    m_unitPicker->SetPart(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger());
    if (m_unitPicker->exec() == QDialog::Accepted && !m_unitPicker->KeyValue.IsEmpty())
        m_rules->ChangeUnit(m_unitPicker->KeyValue.ToString(), m_unitPicker->UMName);
}

void TDataRowImportForm::PickPackUnit()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // An item with DynamicUM set counts its packing unit independently, so the unit may not be
    // changed and the picker is not opened.
    if (cdsData->FieldByName(QStringLiteral("DynamicUM")).AsBoolean()) {
        QXUtils::ShowWarningInfo(QStringLiteral("采用包装单位独立计数时不可以修改包装单位。"));
        return;
    }
    if (!m_unitPicker)
        m_unitPicker.reset(TQXCustomForm::Create<TSelPartUnitForm>());
    m_unitPicker->SetPart(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger());
    if (m_unitPicker->exec() == QDialog::Accepted && !m_unitPicker->KeyValue.IsEmpty())
        m_rules->ChangePackUnit(m_unitPicker->KeyValue.ToString(), m_unitPicker->UMName);
}

void TDataRowImportForm::QtyEntered(const Variant& value)
{
    m_rules->QtyEntered(value);
}

void TDataRowImportForm::PackQtyEntered(const Variant& value)
{
    m_rules->PackQtyEntered(value);
}

// Reports a platform error through the two output parameters instead of throwing. On success
// errorText is left as passed in, so callers must test the flag, not the text; other exceptions
// pass through.
void TDataRowImportForm::PackRateEntered(const Variant& value, QString& errorText, bool& error)
{
    try {
        m_rules->PackRateEntered(value);
        error = false;
    } catch (const platform::Error& e) {
        errorText = e.Message();
        error = true;
    }
}
