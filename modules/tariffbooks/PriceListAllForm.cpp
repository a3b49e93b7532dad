// TPriceListAllForm and TPriceListSubAllForm: the price catalogue of a list
// and its break viewer.

#include "modules/tariffbooks/PriceListAllForm.h"

#include "controls/QXPriceRules.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "modules/tariffbooks/TariffBreakForm.h"
#include "modules/tariffbooks/TariffEntryDM.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

// Builds the row-select, non-editing grid that both forms use, binds it to the given dataset and
// adds one column for each field and caption pair. The dataset is handed over by address, so it
// must stay in place while the grid shows it.
platform::ui::GridView* ListView(QWidget* parent, QVBoxLayout* layout, ClientDataSet& data,
                                 std::initializer_list<std::pair<const char*, const char*>> columns)
{
    auto* grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(&data);
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const auto& [field, caption] : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(field));
        column->SetCaption(QString::fromUtf8(caption));
        // The string_view makes this a comparison of characters; two const char pointers would
        // compare addresses. Descriptions get 160, other columns 80.
        column->SetWidth(field == std::string_view("PartDesc") ? 160 : 80);
    }
    layout->addWidget(grid, 1);
    return view;
}

QLabel* Heading(QWidget* parent, QVBoxLayout* layout, const QString& text)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    return label;
}

} // namespace

TPriceListSubAllForm::TPriceListSubAllForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("PriceListSubAllForm"));
    setWindowTitle(QStringLiteral("清单"));
    resize(560, 300);
    auto* layout = new QVBoxLayout(this);
    lbHeading = Heading(this, layout, QStringLiteral("价目表存货数量折扣清单"));
    tvData = ListView(this, layout, cdsData,
                      {{"ItNum", "＃"}, {"MinQty", "最小数量"}, {"SalPrice", "销售定价"}, {"DiscRat", "折扣 %"},
                       {"Price", "折扣价格"}, {"TaxPrice", "折扣税价"}, {"FreeTxt", "自由文本"}});
    FormatTariffColumns(tvData, true, true);
    auto* close = new TQXBitBtn(this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->SetCaption(QStringLiteral("关闭"));
    layout->addWidget(close, 0, Qt::AlignRight);
    // The filter is dropped before the dialog closes; ShowItem sets a new one for the next item.
    connect(close, &QPushButton::clicked, this, [this] {
        cdsData.SetFiltered(false);
        accept();
    });
}

// Works on a cloned cursor: the records are shared with breaks, but filter, index and row position
// belong to the clone, so the caller's dataset keeps its own.
void TPriceListSubAllForm::ShowItem(ClientDataSet& breaks, int partID, const QString& partDesc, const QString& unitName)
{
    // The viewer is reused from item to item, so the clone of the previous call is closed first.
    cdsData.Close();
    cdsData.CloneCursor(breaks, true);
    // For part 57 the filter reads "PartID = 57 AND MinQty <> 0", which leaves out rows with a
    // minimum quantity of zero.
    cdsData.SetFilter(QStringLiteral("PartID = %1 AND MinQty <> 0").arg(partID));
    cdsData.SetFiltered(true);
    cdsData.SetIndexFieldNames(QStringLiteral("ItNum"));
    lbHeading->setText(QStringLiteral("价目表存货数量折扣清单  ") + partDesc + QStringLiteral("  ") + unitName);
}

// Lays out the window and connects its controls but loads no rows; that waits for Setup, which
// brings the header the prices depend on.
TPriceListAllForm::TPriceListAllForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("PriceListAllForm"));
    setWindowTitle(QStringLiteral("清单"));
    resize(820, 480);
    auto* layout = new QVBoxLayout(this);
    Heading(this, layout, QStringLiteral("价目表价格清单"));
    auto* bar = new QHBoxLayout;
    lbList = new QLabel(QStringLiteral("价目表:"), this);
    bar->addWidget(lbList);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("查找 - "), this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    bar->addWidget(edValue);
    edTop = ListFormBars::AddTopBox(this, bar);
    cbSpecial = new QCheckBox(QStringLiteral(" 仅显示特殊价格行"), this);
    cbSpecial->setObjectName(QStringLiteral("cbSpecial"));
    bar->addWidget(cbSpecial);
    layout->addLayout(bar);
    cdsData.SetRemoteServer(QXDllExport::AppServer);
    cdsData.SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    tvData = ListView(this, layout, cdsData,
                      {{"PartCode", "存货编码"}, {"PartDesc", "存货描述"}, {"UMName", "计量单位"},
                       {"SalBasePrice", "基础价格"}, {"DiscRat", "因子"}, {"Price", "销售定价"},
                       {"TaxPrice", "含税单价"}, {"SubDisc", "分量折扣"}, {"MCName", "分类"}});
    FormatTariffColumns(tvData, false, false);
    // Rows with breaks, but the focused one, in the desktop colour.
    m_breakRow = new platform::ui::GridStyle(this);
    m_breakRow->SetColor(QApplication::palette().color(QPalette::AlternateBase));
    // Called for the rows being drawn. It tests the stored "Y", not the translated text that Load
    // gives the column, and reads it by row number without moving the cursor. Returning nullptr
    // leaves the row in its normal style.
    tvData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        const platform::Field* flag = cdsData.Active() ? cdsData.FindField(QStringLiteral("SubDisc")) : nullptr;
        if (!flag || row == tvData->FocusedRow())
            return nullptr;
        return cdsData.ValueAt(row, flag->Index()).ToString() == u"Y" ? m_breakRow : nullptr;
    };
    auto* close = new TQXBitBtn(this);
    close->setObjectName(QStringLiteral("btnClose"));
    close->SetCaption(QStringLiteral("关闭"));
    layout->addWidget(close, 0, Qt::AlignRight);
    edTop->setValue(m_top);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(cbSpecial, &QCheckBox::toggled, this, [this](bool on) { SetSpecialOnly(on); });
    // The search runs when editing ends, on Enter or on leaving the box, so single keystrokes do
    // not query the server.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { SetSearch(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        edValue->setFocus();
        ListFormBars::Run(this, [this] { SetTop(edTop->value()); });
    });
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] { ListFormBars::Run(this, [this] { ShowBreaks(); }); });
}

// Keeps plain pointers to the caller's datasets, which must therefore outlive the use of this
// window. Search text and tick are reset for each list, while the row limit of the last use stays.
void TPriceListAllForm::Setup(ClientDataSet& header, ClientDataSet& lines, ClientDataSet& breaks)
{
    m_header = &header;
    m_lines = &lines;
    m_breaks = &breaks;
    // Posts a line still being edited, so that Load reads its current values.
    EntryData::PostIf(lines);
    lbList->setText(QStringLiteral("价目表:") + EntryData::TextOf(header, "PLDesc"));
    m_search.clear();
    edValue->clear();
    // Unticking a ticked box fires toggled and runs SetSpecialOnly at once, which is why m_header
    // has to be set before this.
    cbSpecial->setChecked(false);
    Load();
}

// Fetches the base rows, prices them with the header's factor, then lays the list's own lines over
// them. The order matters: a line's values must replace the computed ones, and the filter can
// compare factors only when both steps are done.
void TPriceListAllForm::Load()
{
    // With a limit of 200 and no search the command is "TOP 200 WHERE PLCode = 1 AND MinQty = 0
    // ORDER BY LastSalDate Desc, PartCode". A limit of 0 leaves out TOP and fetches all matching
    // rows.
    QString command = m_top > 0 ? QStringLiteral("TOP %1 ").arg(m_top) : QString();
    command += QStringLiteral("WHERE PLCode = 1 AND MinQty = 0");
    if (!m_search.isEmpty()) {
        // The field names stand without an operator, as Begins and Contains deliver it with the
        // value. Both go into one arg call, so a "%2" inside the search text is not taken for a
        // placeholder.
        command += QStringLiteral(" AND (PartCode%1 OR PartDesc%2 OR MCCode%1 OR MCName%2 OR Remark%2)")
                       .arg(EntryData::Begins(m_search), EntryData::Contains(m_search));
    }
    command += QStringLiteral(" ORDER BY LastSalDate Desc, PartCode");
    // The filter must be off while rows are numbered and posted below. Otherwise a row given the
    // list's factor would drop out on Post and shift the record numbers of the loop.
    cdsData.SetFiltered(false);
    EntryData::Reopen(cdsData, command);
    if (platform::Field* flag = cdsData.FindField(QStringLiteral("SubDisc")))
        flag->OnGetText = [](platform::Field& field, QString& text, bool displayText) {
            const QString value = field.AsString();
            // Only display text is translated; an empty value stays empty and a request for the
            // raw text gets the stored letter.
            text = !displayText || value.isEmpty() ? value : value == u"Y" ? QStringLiteral("是") : QStringLiteral("否");
        };
    if (!m_header)
        return;
    const Decimal factor = EntryData::ExactOf(*m_header, "PLDisc");
    const QString method = EntryData::TextOf(*m_header, "RndMthd");
    for (int r = 1; r <= cdsData.RecordCount(); ++r) {
        cdsData.SetRecNo(r);
        cdsData.Edit();
        // A base price of 12.50 with factor 0.9 gives 11.25, which then passes through
        // RoundByMethod and R. TPriceListDM::ListPrice uses the same sequence, so a change to one
        // belongs in the other too.
        const Decimal price = TTariffEntryDM::R(QXUtils::RoundByMethod(method, EntryData::ExactOf(cdsData, "SalBasePrice") * factor));
        cdsData.FieldByName(QStringLiteral("DiscRat")).SetValue(factor.ToVariant());
        cdsData.FieldByName(QStringLiteral("Price")).SetValue(price.ToVariant());
        cdsData.FieldByName(QStringLiteral("TaxPrice"))
            .SetValue(TTariffEntryDM::TaxOf(price, EntryData::ExactOf(cdsData, "TaxPrcnt")).ToVariant());
        // "N" is the starting value; a line of the list may replace it in the pass below.
        cdsData.FieldByName(QStringLiteral("SubDisc")).SetAsString(QStringLiteral("N"));
        cdsData.Post();
    }
    if (m_lines && m_lines->Active()) {
        // m_lines belongs to the caller, so its row is remembered and restored after the loop.
        const int at = m_lines->RecNo();
        for (int r = 1; r <= m_lines->RecordCount(); ++r) {
            m_lines->SetRecNo(r);
            const Variant part = EntryData::ValueOf(*m_lines, "PartID");
            // Lines without an item are skipped, and so are items that the row limit or the search
            // kept out of the catalogue.
            if (part.IsEmpty() || !cdsData.Locate(QStringLiteral("PartID"), part))
                continue;
            cdsData.Edit();
            // The line's stored price and tax are taken over as they are, not computed again. If
            // an item stands on two lines, the later one wins.
            for (const char* name : {"DiscRat", "Price", "TaxID", "TaxPrcnt", "TaxPrice", "SubDisc"})
                EntryData::CopyIf(cdsData, *m_lines, name);
            cdsData.Post();
        }
        if (at >= 1 && at <= m_lines->RecordCount())
            m_lines->SetRecNo(at);
    }
    // Makes the computed values the base data, so the catalogue carries no pending changes.
    cdsData.MergeChangeLog();
    cdsData.First();
    SetSpecialOnly(cbSpecial->isChecked());
}

void TPriceListAllForm::SetTop(int count)
{
    // A negative count becomes 0, which Load takes as no limit.
    m_top = count < 0 ? 0 : count;
    Load();
}

void TPriceListAllForm::SetSearch(const QString& text)
{
    m_search = text.trimmed();
    Load();
}

void TPriceListAllForm::SetSpecialOnly(bool on)
{
    // The tick can change before Setup has supplied a header, and then there is no factor to
    // compare with.
    if (!m_header)
        return;
    if (on) {
        // A PLDisc of 0.9 gives "DiscRat <> 0.9". Only the factor is compared, so an item with its
        // own line but the same factor is hidden as well.
        cdsData.SetFilter(QStringLiteral("DiscRat <> ") + EntryData::ExactOf(*m_header, "PLDisc").ToString());
        cdsData.SetFiltered(true);
    } else {
        cdsData.SetFiltered(false);
    }
}

void TPriceListAllForm::ShowBreaks()
{
    // A double-click can come with no rows loaded or before Setup, so the dataset and m_breaks are
    // tested before use.
    if (!cdsData.Active() || cdsData.IsEmpty() || EntryData::TextOf(cdsData, "SubDisc") == QLatin1String("N") || !m_breaks)
        return;
    // One viewer serves the whole life of this window; ShowItem refills it each time.
    if (!m_viewer)
        m_viewer = TQXCustomForm::Create<TPriceListSubAllForm>(this);
    m_viewer->ShowItem(*m_breaks, EntryData::IntOf(cdsData, "PartID"), EntryData::TextOf(cdsData, "PartDesc"),
                       EntryData::TextOf(cdsData, "UMName"));
    m_viewer->exec();
}
