/*
 * Shows the lines of seven kinds of sales document on tabs, each with its own search box, row
 * count, grid and data set. The constructor builds the pages from one table, PrepareModule loads
 * the order page, and the other pages load when first brought to the front. The base form works on
 * one current grid, data set, object type and row count, so MakePageCurrent has to point these at
 * a page before LoadData or RestoreLayout runs. WhereText is shared by all the pages. Layouts are
 * saved on destruction, for opened pages only.
 */
#include "modules/salesplus/SalListBForm.h"

#include "client/IQXShell.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumns.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

using platform::ClientDataSet;
using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

struct PageSpec {
    const char* sheet;
    const char* caption;
    const char* value;
    const char* top;
    // Names the view and, with the provider, forms part of the layout key, so renaming either one
    // detaches the layouts already saved.
    const char* view;
    const char* data;
    const char* provider;
    int objType;
    // The form title while the page is in front; caption is the shorter text on the tab.
    const char* title;
    // Caption of the Qty column, the one common column whose heading comes from this table.
    const char* qtyCaption;
};

// The row index is also the tab index, the index into m_pages and the value of the enum below, so
// rows and enum must keep the same order. Too few rows would still compile and leave null names in
// the last pages.
const PageSpec Pages[TSalListBForm::PageCount] = {
    {"tsOrder", "订单明细", "edPOValue", "edPOTop", "grdOrder", "cdsOrder", "QX_SALDocOrderList", 8181, "销售订单明细表", "订单数量"},
    {"tsDlv", "发货明细", "edPDValue", "edPDTop", "grdDlv", "cdsDlv", "QX_SALDocDeliveryList", 8182, "销售发货明细表", "发货数量"},
    {"tsInvoice", "账单明细", "edPIValue", "edPITop", "grdInvoice", "cdsInvoice", "QX_SALDocInvoiceList", 8183, "销售账单明细表", "开票数量"},
    {"tsReturn", "退货明细", "edPTValue", "edPTTop", "grdReturn", "cdsReturn", "QX_SALDocReturnList", 8184, "销售退货明细表", "退货数量"},
    {"tsLoan", "贷项明细", "edPLValue", "edPLTop", "grdLoanNote", "cdsLoanNote", "QX_SALDocLoanNoteList", 8187, "销售贷项明细表", "数量"},
    {"tsRfq", "报价明细", "edPQValue", "edPQTop", "grdRfq", "cdsRfq", "QX_SALDocQuotationList", 8185, "销售报价明细表", "数量"},
    {"tsRetail", "零售明细", "edPBValue", "edPBTop", "grdRetail", "cdsRetail", "QX_SALDocRetailList", 8189, "零售明细表", "数量"},
};

enum { Order, Delivery, Invoice, Return, LoanNote, Quotation, Retail };

const ValueTerm ValueTerms[] = {
    {"DocNum", Match::Equal},      {"CustCode", Match::Equal},    {"SOCode", Match::Equal},
    {"OGCode", Match::Equal},      {"SPCode", Match::Equal},      {"SPName", Match::Equal},
    {"ItStatus", Match::Equal},    {"SerialNum", Match::Equal},   {"PartCode", Match::Prefix},
    {"ItDesc", Match::Contains},   {"DocCustName", Match::Contains}, {"MCName", Match::Contains}};

// The columns of a page: the common ones with the page's own quantities,
// dates and texts; the rest of the provider's fields stay reachable
// through the column set-up.
void AddPageColumns(platform::ui::GridView& view, int page, const PageSpec& spec)
{
    std::vector<ColumnSpec> c;
    c.push_back({"DocNum", "凭证编号", 90, false});
    c.push_back({"ItNum", "行号", 40, false});
    c.push_back({"PartCode", "存货编码", 90});
    c.push_back({"ItDesc", "存货描述", 150});
    c.push_back({"UMName", "计量单位", 60});
    c.push_back({"Qty", spec.qtyCaption, 80});
    c.push_back({"Price", "单价", 80});
    // Added on every page but hidden for quotations, so it can still be switched on there.
    c.push_back({"ItTotal", "总计（本币）", 100, page != Quotation});
    switch (page) {
    case Order:
        c.push_back({"ItReqDate", "预交日期", 80});
        c.push_back({"OpenQty", "未清数量", 80});
        break;
    case Delivery:
        c.push_back({"InvoiceQty", "开票数量", 80});
        c.push_back({"OpenQty", "未清数量", 80});
        break;
    case Invoice:
        c.push_back({"DeliveryQty", "发货数量", 80});
        c.push_back({"OpenQty", "未清数量", 80});
        break;
    case Return:
        c.push_back({"InvoiceQty", "贷项数量", 80});
        c.push_back({"OpenQty", "未清数量", 80});
        break;
    case Quotation:
        c.push_back({"ItReqDate", "交货日期", 80});
        break;
    // Loan notes and retail lines get no further quantity or date columns.
    default:
        break;
    }
    c.push_back({"DocDate", page == Quotation ? "询价日期" : "凭证日期", 80});
    // Retail lines show the customer's name in place of the code. That is why the hidden
    // DocCustName further down is added only for the other pages; otherwise retail would have the
    // column twice.
    if (page == Retail)
        c.push_back({"DocCustName", "客户名称", 150});
    else
        c.push_back({"CustCode", "客户代码", 80});
    if (page == LoanNote || page == Quotation || page == Retail)
        c.push_back({"FreeTxt", "自由文本", 120});
    c.push_back({"ItStatus", "状态", 60, page != Retail});
    // Hidden at start.
    if (page != Retail)
        c.push_back({"DocCustName", "客户名称", 150, false});
    for (const ColumnSpec hidden : {ColumnSpec{"SOCode", "销售部门", 70, false}, ColumnSpec{"OGCode", "销售组织", 70, false},
                                    ColumnSpec{"SPCode", "销售员代码", 70, false}, ColumnSpec{"SPName", "销售员", 70, false},
                                    ColumnSpec{"SerialNum", "序列号", 90, false}, ColumnSpec{"MCName", "存货分类", 90, false},
                                    ColumnSpec{"ItTotalFC", "总计", 100, false}})
        c.push_back(hidden);
    platform::ui::AddColumns(view, QLatin1String(spec.view), c);
}

} // namespace

TSalListBForm::TSalListBForm()
{
    setObjectName(QStringLiteral("SalListBForm"));
    setWindowTitle(QStringLiteral("销售凭证行清单"));
    // Only a starting value: MakePageCurrent(0) at the end of the constructor replaces it with the
    // order page's 8181.
    SetObjType(FormObjType);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    btnShow = AddBrowseToolbar(layout, QString(), [this] { ShowDocument(); });
    // The buttons of the line lists are always enabled.
    btnShow->setEnabled(true);
    SetMoveButtonsEnabled(true);

    pgDoc = new QTabWidget(this);
    pgDoc->setObjectName(QStringLiteral("pgDoc"));
    layout->addWidget(pgDoc, 1);
    const QString money = QXDllExport::SysValues.CurFormat;
    for (int i = 0; i < PageCount; ++i) {
        const PageSpec& spec = Pages[i];
        Page& p = m_pages[size_t(i)];
        p.objType = spec.objType;
        p.provider = QLatin1String(spec.provider);
        p.title = QString::fromUtf8(spec.title);
        p.sheet = new QWidget(pgDoc);
        p.sheet->setObjectName(QLatin1String(spec.sheet));
        auto* sheet = new QVBoxLayout(p.sheet);
        sheet->setContentsMargins(0, 0, 0, 0);
        sheet->setSpacing(0);
        const ConditionRow condition = AddConditionRow(p.sheet, sheet, QStringLiteral("查找行 - "),
                                                       QLatin1String(spec.value), QLatin1String(spec.top));
        // The page keeps its own search and row count boxes, so what is typed on one tab does not
        // disturb another.
        p.value = condition.value;
        p.top = condition.top;
        ShowTop(p.top, 200);
        // The framework's layout labels: the page's own, named after the
        // order page's (the framework finds those at its start).
        auto* topLabel = new QLabel(p.sheet);
        topLabel->setObjectName(i == 0 ? QStringLiteral("lbTopSplitter") : QStringLiteral("lbTopSplitter%1").arg(i));
        auto* grid = new platform::ui::Grid(p.sheet);
        grid->setObjectName(QLatin1String(spec.view) + QStringLiteral("Grid"));
        auto* bottomLabel = new QLabel(p.sheet);
        bottomLabel->setObjectName(i == 0 ? QStringLiteral("lbSplitter") : QStringLiteral("lbSplitter%1").arg(i));
        sheet->addWidget(topLabel);
        sheet->addWidget(grid, 1);
        sheet->addWidget(bottomLabel);
        p.data = CreateClientDataSet(QLatin1String(spec.data));
        p.data->SetProviderName(p.provider);
        p.data->SetRemoteServer(QXDllExport::ShellConnection);
        p.grid = grid;
        p.topLabel = topLabel;
        p.bottomLabel = bottomLabel;
        p.view = grid->CreateView();
        p.view->setObjectName(QLatin1String(spec.view));
        p.view->SetDataSet(p.data);
        p.view->SetKeyFieldNames(QStringLiteral("RowID"));
        p.view->SetEditing(false);
        p.view->SetRowSelect(true);
        AddPageColumns(*p.view, i, spec);
        // Retail keeps the column's default format, in line with AfterOpen, which leaves that
        // page's fields alone too.
        if (i != Retail) {
            if (platform::ui::GridColumn* total = p.view->ColumnByFieldName(QStringLiteral("ItTotal")))
                total->SetDisplayFormat(money);
        }
        pgDoc->addTab(p.sheet, QString::fromUtf8(spec.caption));

        // The state's text per page and the price in the row's currency format.
        ClientDataSet* ds = p.data;
        // The text handlers are attached after opening because they are looked up through
        // FindField at that point; a field the provider does not return is skipped. The page index
        // and data set pointer are captured by value, since both are locals of this loop pass.
        ds->AfterOpen = [this, i, ds](ClientDataSet&) {
            if (i == Retail)
                return;
            if (platform::Field* f = ds->FindField(QStringLiteral("ItStatus")))
                f->OnGetText = [i](platform::Field& field, QString& text, bool) {
                    // A null status is passed on as an empty text, which LineStatusText reports as
                    // unknown.
                    text = LineStatusText(i, field.IsNull() ? QString() : field.AsString());
                };
            if (platform::Field* f = ds->FindField(QStringLiteral("Price")))
                f->OnGetText = [this, ds](platform::Field& field, QString& text, bool) {
                    text = field.IsNull() ? QString() : field.AsString();
                    const platform::Field* format = ds->FindField(QStringLiteral("FormatStr"));
                    const QString shown = format ? format->AsString() : QString();
                    // The row's own FormatStr decides how the price looks. When that field is
                    // missing or empty, the fallback asks for thousands separators and two to six
                    // decimals. The raw text set above is the input that gets formatted in place.
                    FormatNumberText(text, shown.isEmpty() ? QStringLiteral(",0.00####;-,0.00####") : shown);
                };
        };
        connect(p.view, &QAbstractItemView::doubleClicked, this, [this] { ShowDocument(); });
        connect(p.value, &QLineEdit::returnPressed, this, [this, i] { ValueValidated(i); });
        QSpinBox* top = p.top;
        QLineEdit* value = p.value;
        connect(top, &QSpinBox::editingFinished, this, [this, i, top, value] {
            // editingFinished comes both on Enter and when the box loses focus, and only on Enter
            // does the box still have focus. This is noted before TopValidated runs, because a
            // reload might move the focus.
            const bool enter = top->hasFocus();
            // Leaving the box unchanged must not count as a new row count: with TopCount at 200, a
            // box still at 200 is ignored and 500 is applied. A box on a page that is no longer in
            // front is ignored as well.
            if (CurrentPage() == i && TopOf(top) != TopCount)
                TopValidated(i);
            if (enter)
                value->setFocus();
        });
    }
    // The signal is connected only after the tabs are added and the first is selected, so building
    // the form does not trigger PageChanged and its queries. The order page is therefore made
    // current by hand below.
    pgDoc->setCurrentIndex(0);
    connect(pgDoc, &QTabWidget::currentChanged, this,
            [this](int index) { ListFormBars::Run(this, [this, index] { PageChanged(index); }); });
    MakePageCurrent(0);
}

// Saving happens here because the pages and their views still exist; by the time the base
// destructors run, m_pages is gone.
TSalListBForm::~TSalListBForm()
{
    SaveOpenLayouts();
}

int TSalListBForm::CurrentPage() const
{
    return pgDoc->currentIndex();
}

// Turns a status letter into the wording of its page. N on an order or invoice means waiting for
// delivery, on a delivery or return waiting for invoicing, and on a loan note simply a regular
// document. Retail text passes through untouched, and a letter not handled here, or an empty text,
// gives unknown.
QString TSalListBForm::LineStatusText(int page, const QString& status)
{
    if (page == Retail)
        return status;
    // Draft and cancelled are tested before the quotation case, so they read the same on every
    // page but retail.
    if (status == u"0")
        return QStringLiteral("草稿");
    if (status == u"A")
        return QStringLiteral("撤销");
    // Quotations have no follow-up state in this list, so N, Y and C all read as a regular
    // document.
    if (page == Quotation)
        return status == u"N" || status == u"Y" || status == u"C" ? QStringLiteral("正文") : QStringLiteral("未知");
    if (status == u"C")
        return QStringLiteral("完成");
    if (status == u"N") {
        switch (page) {
        case Order:
        case Invoice:
            return QStringLiteral("待发货");
        case Delivery:
        case Return:
            return QStringLiteral("待开票");
        default:
            return QStringLiteral("正文");
        }
    }
    if (status == u"Y") {
        switch (page) {
        case Delivery:
        case Return:
            return QStringLiteral("已开票");
        case Invoice:
            return QStringLiteral("已发货");
        // Orders and loan notes end up here, having no more specific wording for Y.
        default:
            return QStringLiteral("执行");
        }
    }
    return QStringLiteral("未知");
}

QString TSalListBForm::ValueText(const QString& value)
{
    return querykit::ValueCondition(ValueTerms, value);
}

// Joins class name, view name and provider, so that each page keeps a separate layout. The
// delivery page gives TSalListBForm_grdDlv_QX_SALDocDeliveryList; a null view leaves the middle
// part empty but keeps both underscores.
void TSalListBForm::GetLayoutKey(const platform::ui::GridView* view, const QString& providerName, QString& key)
{
    key = QString::fromLatin1(metaObject()->className()) + u'_' + (view ? view->objectName() : QString()) + u'_' +
          providerName;
}

// Points the base form's shared state at one page without loading anything. The index is not
// checked, so callers must pass 0 to PageCount - 1; PageChanged tests it first.
void TSalListBForm::MakePageCurrent(int index)
{
    const Page& p = m_pages[size_t(index)];
    SetObjType(p.objType);
    AttachGrid(p.grid);
    SetSplitters(p.topLabel, p.bottomLabel);
    SetGridView(p.view);
    SetMainDataSet(p.data);
    // Takes the row count from the page's own box, so each page loads with its own limit and the
    // comparison in editingFinished is made against the right number.
    TopCount = TopOf(p.top);
    SetTitle(p.title);
}

void TSalListBForm::PrepareModule(bool& canShow)
{
    // The base step comes first, so that the kind, titles, condition and order set below are the
    // ones that remain.
    TQueryBrowseForm::PrepareModule(canShow);
    SetFormKind(3);
    SetTitle(QStringLiteral("销售订单明细表"));
    SetSubTitle(QStringLiteral("查询"));
    // Leaves out drafts. In SQL a null ItStatus fails this comparison too, so such lines do not
    // appear either.
    FixedWhereText = QStringLiteral("ItStatus <> '0'");
    DefaultOrder = QStringLiteral("ORDER BY DocDate Desc, ItNum");
    if (CurrentPage() != 0) {
        // The page change step runs when the order page comes to the front.
        pgDoc->setCurrentIndex(0);
        // Selecting the tab normally loads the page through the change signal. The direct call
        // covers the case where the data set is still closed afterwards, and the test prevents a
        // second load.
        if (!m_pages[0].data->Active())
            PageChanged(0);
        return;
    }
    MakePageCurrent(0);
    LoadData(true);
    RestoreLayout(QStringLiteral("0"), true, true);
}

void TSalListBForm::PageChanged(int index)
{
    // A tab widget reports -1 when it has no current page, which would otherwise index outside
    // m_pages.
    if (index < 0 || index >= PageCount)
        return;
    MakePageCurrent(index);
    Page& p = m_pages[size_t(index)];
    // On its first visit a page takes over the search text typed on the order page. Once its data
    // is open the text is left alone, so a later visit keeps what was typed there. Setting the
    // text does not emit returnPressed, so no search starts from here.
    if (index > 0 && !p.data->Active())
        p.value->setText(m_pages[0].value->text());
    // Loads once; coming back to an opened page shows the rows it already has.
    if (!p.data->Active()) {
        QXDllExport::WaitScope wait;
        p.view->BeginUpdate();
        // Ends the view's update in a destructor, so BeginUpdate is matched even if loading
        // throws. Being declared after wait, it is also released before it.
        struct End {
            platform::ui::GridView* view;
            ~End() { view->EndUpdate(); }
        } end{p.view};
        LoadData(true);
        RestoreLayout(QStringLiteral("0"), true, true);
    }
}

void TSalListBForm::SaveOpenLayouts()
{
    if (!SaveLayouts)
        return;
    for (const Page& p : m_pages) {
        // An unopened page never had its stored layout restored, so saving it would overwrite that
        // layout with the starting columns.
        if (!p.data->Active() || p.view->ColumnCount() == 0)
            continue;
        // SaveLayout receives no view, so the page's view and data set are made current first.
        // Afterwards the base form is left on the last page saved, whichever tab is in front.
        SetGridView(p.view);
        SetMainDataSet(p.data);
        SaveLayout(QStringLiteral("0"), p.provider);
    }
}

void TSalListBForm::ShowDocument()
{
    ListFormBars::Run(this, [this] { OpenDocumentOf(m_pages[size_t(CurrentPage())].data); });
}

void TSalListBForm::TopValidated(int page)
{
    ListFormBars::Run(this, [this, page] {
        // Tested inside the step, so it reflects the tab in front when the step runs and not when
        // it was requested.
        if (page != CurrentPage())
            return;
        ApplyTopBox(m_pages[size_t(page)].top);
    });
}

void TSalListBForm::ValueValidated(int page)
{
    ListFormBars::Run(this, [this, page] {
        if (page != CurrentPage())
            return;
        const QString v = m_pages[size_t(page)].value->text();
        // An empty box drops the search condition but not FixedWhereText, so drafts stay out. Text
        // made of blanks is not empty and goes through ValueText.
        if (v.isEmpty())
            WhereText.clear();
        else
            WhereText = ValueText(v);
        // Runs even when the text has not changed, so pressing Enter again refreshes the page.
        LoadData(true);
    });
}
