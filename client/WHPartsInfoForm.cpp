/*
 * Shows the stock of one item at one site, with totals in bound read-only editors, a grid of
 * warehouses and two footer labels. Three datasets feed it: the site list, opened by
 * SetConnection, and the item and warehouse sets, which LoadPart reopens for each site and item.
 * SetConnection must therefore come before LoadPart or ShowPart. Picking another site leads back
 * into LoadPart with the stored item number, and a loading flag keeps LoadPart's own change of the
 * site box from doing the same. RegisterPartInfoDialog gives the shell a factory that builds the
 * dialog and connects it.
 */
#include "client/WHPartsInfoForm.h"

#include "client/ChildShell.h"
#include "client/ShellText.h"

#include "controls/forms/QXFrameSettings.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Header fields: label, field, and the field shown beside it (unit, class).
struct HeaderField {
    const char16_t* label;
    const char* field;
    // Null when the editor has its cell to itself; otherwise a second field that shares the cell.
    const char* beside;
};

// Left and right column of the header, row by row.
const HeaderField kLeft[] = {
    {u"场所", "FTFTCode", nullptr},
    {u"订购中", "FTInOrder", nullptr},
    {u"存货编码", "PartCode", "FTUMName"},
    {u"请购需求", "FTPlanQty", nullptr},
    {u"描述", "PartDesc", "MCName"},
    {u"暂存仓量", "FTTempInto", nullptr},
    {u"最小库存", "FTMinTotal", nullptr},
    {u"出仓备货", "FTTempOut", nullptr},
};
// The array index is the grid row, so entries line up with kLeft by position. This list has seven
// entries against eight, which leaves the last row's right side empty.
const HeaderField kRight[] = {
    {u"可用", "FTUsable", nullptr},
    {u"已承诺", "FTAllocated", nullptr},
    {u"现货量", "FTCurr", nullptr},
    {u"安全库存", "FTSafeStock", nullptr},
    {u"待入仓量", "FTWaitInto", nullptr},
    {u"最大库存", "FTMaxTotal", nullptr},
    {u"待出仓量", "FTWaitOut", nullptr},
};

struct GridField {
    const char* field;
    const char16_t* caption;
    bool visible;
};
// Columns marked false are still created and bound, only hidden, so showing one takes no more than
// a change of this flag.
const GridField kColumns[] = {
    {"InvWHCode", u"仓库代码", true},     {"InvWHName", u"仓库名称", true},   {"InvCurrPack", u"现货辅助量", true},
    {"InvCurr", u"现货量", true},         {"InvUMName", u"计量单位", true},   {"InvLocation", u"货位", true},
    {"InvWaitInto", u"待入仓量", true},   {"InvWaitOut", u"待出仓量", true},  {"InvTempInto", u"暂存仓量", true},
    {"InvTempOut", u"出仓备货", true},    {"InvInDate", u"最近入库", true},   {"InvOutDate", u"最近出库", true},
    {"Overissue", u"可超发", false},      {"InvMaxTotal", u"最大库存", false}, {"InvMinTotal", u"最小库存", false},
    {"InvCntDate", u"最近盘点", false},   {"InvInspDate", u"最近检验", false}, {"InvPeriod", u"周期代码", false},
    {"InvLastDate", u"下一个日期", false}, {"CustosName", u"保管员", false},  {"InvWain", u"警告", false},
    {"WHLock", u"冻结", false},           {"WHPartCode", u"存货号", false},   {"WHPartDesc", u"描述", false},
    {"InvMCName", u"分类", false},
};

// Goes by data type, not by name; integer and text fields fall to the default and keep their own
// format.
bool IsQuantityField(const platform::Field& field)
{
    switch (field.DataType()) {
    case platform::FieldType::Float:
    case platform::FieldType::BCD:
    case platform::FieldType::FMTBcd:
    case platform::FieldType::Currency:
        return true;
    default:
        return false;
    }
}

// Quantities in six decimals; dates without time.
void FormatFields(ClientDataSet& dataSet)
{
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        platform::Field& f = dataSet.Fields(i);
        // The format groups thousands and drops trailing zeros: 1234.5 shows as 1,234.5 and 1234
        // as 1,234.
        if (IsQuantityField(f))
            f.SetDisplayFormat(TWHPartsInfoForm::QuantityFormat);
        else if (f.DataType() == platform::FieldType::DateTime || f.DataType() == platform::FieldType::Date)
            f.SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    }
}

} // namespace

TWHPartsInfoForm::TWHPartsInfoForm(TChildShell& shell, QWidget* centreOn)
    : TQXCustomForm(nullptr), m_shell(shell), m_centreOn(centreOn), m_plant(std::make_unique<ClientDataSet>()),
      m_item(std::make_unique<ClientDataSet>()), m_warehouses(std::make_unique<ClientDataSet>())
{
    setObjectName(QStringLiteral("WHPartsInfoForm"));
    setWindowTitle(QStringLiteral("存货查询"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_plant->SetName(QStringLiteral("cdsPlant"));
    m_plant->SetProviderName(QStringLiteral("QX_BMListPlant"));
    m_item->SetName(QStringLiteral("cdsFTMateriel"));
    m_item->SetProviderName(QStringLiteral("QX_BMListFTMateriel"));
    // Only a starting condition: LoadPart replaces it before it opens the dataset.
    m_item->SetCommandText(QStringLiteral("Where PartID = 1"));
    m_warehouses->SetName(QStringLiteral("cdsWHMateriel"));
    m_warehouses->SetProviderName(QStringLiteral("QX_BMListWHMateriel"));
    // Keeps the warehouse rows sorted by warehouse code, whatever order the server returns.
    m_warehouses->SetIndexFieldNames(QStringLiteral("InvWHCode"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(6);

    auto* band = new QLabel(QStringLiteral(" 场所存货库存信息"), this);
    band->setObjectName(QStringLiteral("lbTitle"));
    band->setAutoFillBackground(true);
    QPalette bandPal = band->palette();
    bandPal.setColor(QPalette::Window, QColor(0xDD, 0xE6, 0xF2));
    band->setPalette(bandPal);
    band->setFixedHeight(24);
    QFont bandFont = band->font();
    bandFont.setBold(true);
    band->setFont(bandFont);
    root->addWidget(band);

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(6);
    header->setVerticalSpacing(4);
    // Puts the label in the given column and the editor in the next, so the left list fills grid
    // columns 0 and 1 and the right list 2 and 3.
    const auto addField = [&](const HeaderField& hf, int row, int column) {
        header->addWidget(new QLabel(QString::fromUtf16(hf.label), this), row, column);
        QWidget* editor = nullptr;
        // The site is the one field the user may change, so it gets a look-up on m_plant with
        // FTCode as its value and FTName as the text shown. All other fields are read-only views
        // of m_item.
        if (QLatin1String(hf.field) == QLatin1String("FTFTCode")) {
            edFTCode = new platform::ui::LookupComboBox(this);
            edFTCode->setObjectName(QStringLiteral("edFTCode"));
            edFTCode->SetListDataSet(m_plant.get());
            edFTCode->SetKeyFieldNames(QStringLiteral("FTCode"));
            edFTCode->SetListFieldNames(QStringLiteral("FTCode;FTName"));
            edFTCode->SetResultFieldName(QStringLiteral("FTName"));
            QXFrame::SetTag(edFTCode, 1);
            // Also fires when LoadPart sets the value itself; edFTCodeChanged sorts that case out
            // with m_loading.
            connect(edFTCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] { edFTCodeChanged(); });
            editor = edFTCode;
        } else {
            auto* edit = new platform::ui::TextEdit(this);
            edit->setObjectName(QStringLiteral("ed") + QLatin1String(hf.field));
            edit->SetDataBinding(m_item.get(), QLatin1String(hf.field));
            edit->SetReadOnly(true);
            QXFrame::SetTag(edit, -1);
            editor = edit;
        }
        // Main and side field share the cell two to one, for example PartCode with FTUMName next
        // to it.
        if (hf.beside) {
            auto* line = new QHBoxLayout;
            line->addWidget(editor, 2);
            auto* beside = new platform::ui::TextEdit(this);
            beside->setObjectName(QStringLiteral("ed") + QLatin1String(hf.beside));
            beside->SetDataBinding(m_item.get(), QLatin1String(hf.beside));
            beside->SetReadOnly(true);
            QXFrame::SetTag(beside, -1);
            line->addWidget(beside, 1);
            header->addLayout(line, row, column + 1);
        } else {
            header->addWidget(editor, row, column + 1);
        }
    };
    for (int i = 0; i < int(std::size(kLeft)); ++i)
        addField(kLeft[i], i, 0);
    for (int i = 0; i < int(std::size(kRight)); ++i)
        addField(kRight[i], i, 2);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    header->setColumnMinimumWidth(1, 260);
    header->setColumnMinimumWidth(3, 160);
    root->addLayout(header);

    Grid = new platform::ui::Grid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    platform::ui::GridView* view = Grid->CreateView();
    view->setObjectName(QStringLiteral("GridDBTableView1"));
    view->SetEditing(false);
    view->SetGridLines(platform::ui::GridLines::Vertical);
    view->SetRowSelect(true);
    for (const GridField& gf : kColumns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(gf.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(gf.field));
        column->SetCaption(QString::fromUtf16(gf.caption));
        column->SetVisible(gf.visible);
        column->SetReadOnly(true);
        column->SetWidth(80);
    }
    view->SetDataSet(m_warehouses.get());
    Grid->setMinimumHeight(180);
    root->addWidget(Grid, 1);

    auto* footer = new QHBoxLayout;
    lbAvgPrice = new QLabel(QStringLiteral("平均价:"), this);
    lbAvgPrice->setObjectName(QStringLiteral("lbAvgPrice"));
    lbAvgPriceValue = new QLabel(this);
    lbAvgPriceValue->setObjectName(QStringLiteral("lbAvgPriceValue"));
    lbAvgPriceValue->setMinimumWidth(110);
    lbAvgValue = new QLabel(QStringLiteral("现值:"), this);
    lbAvgValue->setObjectName(QStringLiteral("lbAvgValue"));
    lbAvgValueValue = new QLabel(this);
    lbAvgValueValue->setObjectName(QStringLiteral("lbAvgValueValue"));
    lbAvgValueValue->setMinimumWidth(110);
    btnCancel = new QPushButton(QStringLiteral("返回 (&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setDefault(true);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    footer->addWidget(lbAvgPrice);
    footer->addWidget(lbAvgPriceValue);
    footer->addWidget(lbAvgValue);
    footer->addWidget(lbAvgValueValue);
    footer->addStretch();
    footer->addWidget(btnCancel);
    root->addLayout(footer);

    // FormCreate: edit mode 2 makes only the site look-up (tag 1) writable;
    // the price and value show only with a right on 1110 or 2101.
    SetEditMode(emEdit);
    // A non-zero answer for either number is enough. The rights are read once, when the dialog is
    // built, so a later change shows only in a new dialog.
    const bool priceRight = m_shell.CheckRight(1110) != 0 || m_shell.CheckRight(2101) != 0;
    for (QWidget* w : {static_cast<QWidget*>(lbAvgPrice), static_cast<QWidget*>(lbAvgPriceValue),
                       static_cast<QWidget*>(lbAvgValue), static_cast<QWidget*>(lbAvgValueValue)})
        w->setVisible(priceRight);
    resize(900, 520);
}

TWHPartsInfoForm::~TWHPartsInfoForm()
{
    // The views and editors go before the datasets they watch.
    delete Grid;
    Grid = nullptr;
    // Runs after the grid is deleted, so the list found here holds no editor that went with it.
    for (platform::ui::CustomEdit* edit : findChildren<platform::ui::CustomEdit*>())
        delete edit;
}

void TWHPartsInfoForm::SetConnection(platform::remote::ServerConnection& connection)
{
    m_plant->SetRemoteServer(&connection);
    m_item->SetRemoteServer(&connection);
    m_warehouses->SetRemoteServer(&connection);
    // Closing first makes a repeated call reread the sites. The other two datasets stay as they
    // are until LoadPart gives them a condition.
    m_plant->Close();
    m_plant->Open();
}

void TWHPartsInfoForm::LoadPart(const QString& siteCode, int partID)
{
    m_shell.BeginWait();
    // Must be set before SetEditValue below, or the change signal would start a second LoadPart
    // inside this one.
    m_loading = true;
    // The destructor clears the flag and ends the wait on every way out, including an exception
    // from Open, which still travels on to the caller.
    struct End {
        TWHPartsInfoForm& form;
        ~End()
        {
            form.m_loading = false;
            form.m_shell.EndWait(false);
        }
    } end{*this};

    edFTCode->SetEditValue(Variant(siteCode));
    // Both queries share this tail. For item 25 the first becomes WHERE FTFTCode= followed by the
    // quoted site and AND PartID = 25; the second differs only in the name of the site column.
    const QString where = ShellText::Quoted(siteCode) + QStringLiteral(" AND PartID = ") + QString::number(partID);
    for (auto [dataSet, field] : {std::pair{m_item.get(), "WHERE FTFTCode="}, std::pair{m_warehouses.get(), "WHERE InvFTCode="}}) {
        dataSet->DisableControls();
        try {
            dataSet->Close();
            dataSet->SetCommandText(QLatin1String(field) + where);
            dataSet->Open();
            // Done after Open, when the fields of the result are there, and before the controls
            // are enabled, so the grid and editors first paint with the right formats.
            FormatFields(*dataSet);
        } catch (...) {
            // DisableControls must be balanced on failure too, or the bound views would stay
            // frozen. If the item query fails, the warehouse query is not run.
            dataSet->EnableControls();
            throw;
        }
        dataSet->EnableControls();
    }
    // Stored only once both queries have succeeded, so after a failure PartID() still gives the
    // last item loaded.
    m_partID = partID;
    UpdateFooter();
}

void TWHPartsInfoForm::ShowPart(const QString& siteCode, int partID)
{
    // Loading comes first, so a server error leaves through this method without the dialog being
    // shown.
    LoadPart(siteCode, partID);
    exec();
}

void TWHPartsInfoForm::edFTCodeChanged()
{
    // Ignores the change LoadPart makes itself; a user's choice reloads the item last loaded for
    // the new site.
    if (m_loading)
        return;
    LoadPart(edFTCode->EditValue().ToString(), m_partID);
}

void TWHPartsInfoForm::UpdateFooter()
{
    // The footer labels are not bound to the dataset, so they must be filled again after each
    // load. With no CURFORMAT set, 1234.5 shows as 1,234.50.
    const QString format = m_shell.Var(QStringLiteral("CURFORMAT")).ToString();
    const auto text = [&](const char* name) {
        // The dialog may be shown before anything is loaded. A closed or empty dataset, an absent
        // field and a Null value all give a blank label rather than a zero.
        platform::Field* f = m_item->Active() ? m_item->FindField(QLatin1String(name)) : nullptr;
        if (!f || m_item->IsEmpty() || f->IsNull())
            return QString();
        return platform::FieldFormat::FormatFloat(format.isEmpty() ? QStringLiteral(",0.00") : format, f->AsFloat());
    };
    lbAvgPriceValue->setText(text("FTAvgPrice"));
    lbAvgValueValue->setText(text("FTAvgValue"));
}

void TWHPartsInfoForm::showEvent(QShowEvent* event)
{
    TQXCustomForm::showEvent(event);
    UpdateFooter();
    // Whole grid rows: the remainder of the rows' area over the row height
    // comes off the dialog's height.
    const int rowHeight = QXFrame::CGridDataRowHeight;
    // Guards the modulo below against division by zero.
    if (rowHeight > 0) {
        // With a header of 20, a line of 1 and rows of 20, a grid 303 high gives (303 - 20 - 1 -
        // 1) % 20 = 1, so the dialog loses one pixel. The grid has the layout's stretch and takes
        // up the loss. A grid lower than its header gives a negative rest, which is ignored.
        const int rest = (Grid->height() - QXFrame::CGridHeaderHeight - QXFrame::CGridLineWidth - 1) % rowHeight;
        if (rest > 0)
            resize(width(), height() - rest);
    }
    if (m_centreOn) {
        // Comes after the resize so that the final size counts. For a window centred at (960, 540)
        // and a 900 by 520 dialog, whose own centre is (449, 259), the corner goes to (511, 281).
        const QRect o = m_centreOn->frameGeometry();
        move(o.center() - rect().center());
    }
}

void RegisterPartInfoDialog(TChildShell& shell, QWidget* centreOn)
{
    // The factory may run long after this call. QPointer turns null if the window is destroyed
    // meanwhile, and the dialog is then built without a window to centre on.
    QPointer<QWidget> target(centreOn);
    shell.SetPartInfoFactory([target](IQXShell& intf) -> std::unique_ptr<IQXPartInfoDialog> {
        // Valid only because the factory is registered on a TChildShell; the cast itself checks
        // nothing at run time.
        auto& owner = static_cast<TChildShell&>(intf);
        // The form has no parent widget, so this pointer is its sole owner and also frees it if
        // SetConnection throws.
        std::unique_ptr<TWHPartsInfoForm> form(TQXCustomForm::Create<TWHPartsInfoForm>(owner, target.data()));
        form->SetConnection(owner.GetConnection());
        return form;
    });
}
