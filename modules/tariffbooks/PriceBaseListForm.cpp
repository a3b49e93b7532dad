// TPriceBaseListForm and TPriceBaseListMForm: the base list's browse, its
// search and row limit, and the base price editor's save.

#include "modules/tariffbooks/PriceBaseListForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "modules/tariffbooks/TariffEntryDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using platform::ui::GridColumn;

// ------------------------------------------------------------------ browse

TPriceBaseListForm::TPriceBaseListForm()
{
    setObjectName(QStringLiteral("PriceBaseListForm"));
    setWindowTitle(QStringLiteral("销售基础价格清单"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(4, 2, 4, 2);
    ListFormBars::AddCommandButton(this, toolbar, tools, QStringLiteral("修改"), QStringLiteral("sbEdit"),
                                   QStringLiteral("修改存货基础价格"), [this] { EditCurrentItem(); });
    // Every arrow asks this at the moment of the click, through this, because cdsData is created
    // only further down in the constructor. On a closed or empty list the click does nothing.
    const auto has = [this] { return cdsData->Active() && !cdsData->IsEmpty(); };
    ListFormBars::AddArrowButtons(
        toolbar, tools, [this, has] { if (has()) First(); }, [this, has] { if (has()) Prior(); },
        [this, has] { if (has()) Next(); }, [this, has] { if (has()) Last(); });
    tools->addStretch(1);
    layout->addWidget(toolbar);

    const ListFormBars::SearchRow search = ListFormBars::AddSearchRow(this, layout, QStringLiteral("查找销售存货 - "));
    edValue = search.value;
    edTop = search.top;

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("PLItem"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    struct Col {
        const char* field;
        const char* caption;
        int width;
    };
    // Field names are plain ASCII, while the captions are UTF-8 bytes and need fromUtf8 below;
    // read as Latin-1 they would show as garbage.
    for (const Col& c : {Col{"PartCode", "存货编码", 100}, Col{"PartDesc", "存货描述", 180}, Col{"UMName", "计量单位", 64},
                         Col{"Price", "基础价格", 90}, Col{"TaxPrcnt", "税率", 60}, Col{"TaxPrice", "含税价格", 90},
                         Col{"SubDisc", "分量折扣", 64}, Col{"SalPricLimit", "最低限价", 80},
                         Col{"Remark", "自由文本", 140}}) {
        GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
    }
    // The break flag as a check box of "Y" / "N".
    if (GridColumn* flag = tvData->ColumnByFieldName(QStringLiteral("SubDisc"))) {
        flag->SetEditorKind(platform::ui::EditorKind::CheckBox);
        // The properties are changed in a local value, so they take effect only through the
        // SetProperties call at the end.
        platform::ui::EditorProperties p = flag->Properties();
        p.valueChecked = platform::Variant(QStringLiteral("Y"));
        p.valueUnchecked = platform::Variant(QStringLiteral("N"));
        flag->SetProperties(p);
    }
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    connect(tvData, &QAbstractItemView::doubleClicked, this,
            [this] { ListFormBars::Run(this, [this] { EditCurrentItem(); }); });
    // editingFinished comes on Return and also when the box loses the focus. Leaving an untouched
    // empty box therefore reaches Search too, which returns without a load.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { Search(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        edValue->setFocus();
        ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); });
    });
}

TPriceBaseListForm::~TPriceBaseListForm() = default;

// The access level is read once into m_level, and EditCurrentItem decides by the same value.
// Levels 1 and 2 may edit, 3 only moves and views, and any other value leaves the arrows and the
// edit button disabled. The row limit, the fixed condition and the order must be set before
// LoadData, which comes last.
void TPriceBaseListForm::PrepareModule(bool& canShow)
{
    SetObjType(8021);
    m_level = AccessLevel();
    const bool reads = m_level >= 1 && m_level <= 3;
    // The buttons are found by object name, exactly as spelled here. A name that matches no button
    // is passed over in silence, so it must change together with the code that names the buttons.
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        if (QWidget* arrow = findChild<QWidget*>(QLatin1String(name)))
            arrow->setEnabled(reads);
    if (auto* edit = findChild<QToolButton*>(QStringLiteral("sbEdit")))
        edit->setEnabled(m_level == 1 || m_level == 2);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("销售基础价格"));
    SetSubTitle(QStringLiteral("清单"));
    FormatTariffColumns(tvData, false, false);
    // Set after the general tariff formatting, so that this format is the one that stands for the
    // tax column.
    if (GridColumn* c = tvData->ColumnByFieldName(QStringLiteral("TaxPrcnt")))
        c->SetDisplayFormat(QStringLiteral(",0.######%"));
    TopCount = QXFrame::CFindTopCount;
    // setValue on a spin box does not raise editingFinished, so filling the box here does not
    // start another load through ApplyTop.
    edTop->setValue(TopCount);
    // The base list is PLCode 1. TPriceBaseListMForm::Open repeats this number in both of its
    // queries, so the three conditions must stay the same.
    FixedWhereText = QStringLiteral("PLCode = 1");
    FixedOrderText = QStringLiteral("LastSalDate Desc, PartCode");
    LoadData(true);
}

// Builds the condition from the text alone and needs no form state, hence static. Blank text gives
// an empty condition, which Search takes as no filter.
QString TPriceBaseListForm::SearchCondition(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const QString t = text.trimmed();
    // The three texts go in with one arg call, which replaces all markers in a single pass. A
    // typed "%2" is thus kept as text and not filled again, as it would be with chained calls. The
    // third marker stands twice and takes the same quoted text both times.
    return QStringLiteral("PartCode%1 OR PartDesc%2 OR MCCode = %3 OR MCName = %3")
        .arg(EntryData::Begins(t), EntryData::Contains(t), EntryData::Quoted(t));
}

void TPriceBaseListForm::Search(const QString& text)
{
    const QString condition = SearchCondition(text);
    // Empty over empty changes nothing and is not loaded. After a search for "A0", an empty text
    // does pass here, because WhereText is still filled, and brings the unfiltered list back. The
    // same non-empty text again simply reloads.
    if (condition.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = condition;
    LoadData(true);
}

void TPriceBaseListForm::ApplyTop(int count)
{
    // A negative count becomes 0, which means no limit: -5 loads all rows. The box is corrected
    // only when it shows another number.
    TopCount = count < 0 ? 0 : count;
    if (edTop->value() != TopCount)
        edTop->setValue(TopCount);
    LoadData(true);
}

// The editor is created at the first call and then reused, so Open has to reset everything that
// depends on the item. A double-click also arrives here with view-only rights, and the editor then
// opens in browse mode.
int TPriceBaseListForm::EditCurrentItem()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return 0;
    if (!m_editor)
        m_editor = TQXCustomForm::Create<TPriceBaseListMForm>(this);
    m_editor->Open(*cdsData, !(m_level == 1 || m_level == 2));
    const int result = m_editor->exec();
    // SaveItem puts the browse row into edit state to copy the saved values. If the dialog ends
    // without acceptance while that edit is still open, it is dropped here, so that no half-copied
    // row stays in the list.
    if (result != QDialog::Accepted && cdsData->State() != platform::dsBrowse)
        cdsData->Cancel();
    return result;
}

// ------------------------------------------------------------------ editor

TPriceBaseListMForm::TPriceBaseListMForm(QWidget* parent) : TTariffBreakForm(BreakKind::BasePrice(), parent)
{
    setObjectName(QStringLiteral("PriceBaseListMForm"));
    setWindowTitle(QStringLiteral("定义存货基础价格"));
    btnOk->SetCaption(QStringLiteral("保存"));
    cdsItem.SetRemoteServer(QXDllExport::AppServer);
    cdsItem.SetProviderName(QStringLiteral("QX_DefPriceListIt"));
    cdsBreaks.SetRemoteServer(QXDllExport::AppServer);
    cdsBreaks.SetProviderName(QStringLiteral("QX_DefPriceListSubIt"));
    auto* header = new QWidget(this);
    auto* g = new QGridLayout(header);
    g->setContentsMargins(0, 0, 0, 0);
    // Binds each editor to the cdsItem member, which is still closed at this point. Open refills
    // the same dataset for each item, so the bindings are made only once.
    const auto text = [this, header](const char* name, const char* field, bool readOnly) {
        auto* edit = new platform::ui::TextEdit(header);
        edit->setObjectName(QLatin1String(name));
        edit->SetDataBinding(&cdsItem, QLatin1String(field));
        edit->SetReadOnly(readOnly);
        return edit;
    };
    edPartCode = text("edPartCode", "PartCode", true);
    edPartDesc = text("edPartDesc", "PartDesc", true);
    edUMName = text("edUMName", "UMName", true);
    edPrice = text("edPrice", "Price", false);
    edRemark = text("edRemark", "Remark", false);
    int row = 0;
    for (auto [caption, edit] : {std::pair{"存货编码", edPartCode}, std::pair{"存货描述", edPartDesc},
                                 std::pair{"计量单位", edUMName}, std::pair{"基础价格", edPrice},
                                 std::pair{"自由文本", edRemark}}) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), header), row, 0);
        g->addWidget(edit, row++, 1);
    }
    // The header goes above what the base form has already laid out. The cast is unchecked and
    // relies on the base constructor having installed a QVBoxLayout; another layout type there
    // would need a change here.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header);
}

void TPriceBaseListMForm::Open(ClientDataSet& browse, bool browseOnly)
{
    // Kept for SaveItem, which writes the saved values into the browse's current row. The browse
    // must therefore outlive the dialog and stay on this row while it is open.
    m_browse = &browse;
    m_failure.clear();
    const int plItem = browse.FieldByName(QStringLiteral("PLItem")).AsInteger();
    const int partID = browse.FieldByName(QStringLiteral("PartID")).AsInteger();
    // The browse row gives only the keys; the values are read again from the server. The line is
    // found by PLItem, its breaks by PartID.
    EntryData::Reopen(cdsItem, QStringLiteral("WHERE PLCode = 1 AND PLItem = %1").arg(plItem));
    EntryData::Reopen(cdsBreaks, QStringLiteral("WHERE PLCode = 1 AND PartID = %1 ORDER BY ItNum").arg(partID));
    // The hook itself stores nothing: BasePriceEntered writes the Price field and reprices the
    // breaks. Typed " 12.5 " is passed on as "12.5", and blank text as 0.
    if (platform::Field* f = cdsItem.FindField(QStringLiteral("Price")))
        f->OnSetText = [this](platform::Field&, const QString& typed) {
            BasePriceEntered(typed.trimmed().isEmpty() ? Variant(0) : Variant(typed.trimmed()));
        };
    edPrice->SetReadOnly(browseOnly);
    edRemark->SetReadOnly(browseOnly);
    btnOk->setEnabled(!browseOnly);
    Setup(cdsItem, cdsItem, cdsBreaks, browseOnly);
    // The dialog is reused, so the focus is put back on the first field at each opening.
    edPartCode->setFocus();
}

// Writes the price to the line, then to each break, whose net price is the new price less its own
// DiscRat. With 100 typed, a break of 10 % gets SalBasePrice and SalPrice 100 and Price 90; its
// TaxPrice is worked out from the 90, not from the 100.
void TPriceBaseListMForm::BasePriceEntered(const Variant& value)
{
    const Decimal price = value.IsEmpty() ? Decimal() : Decimal::FromVariant(value);
    EntryData::EnsureEdit(cdsItem);
    cdsItem.FieldByName(QStringLiteral("Price")).SetValue(price.ToVariant());
    cdsItem.FieldByName(QStringLiteral("TaxPrice"))
        .SetValue(TTariffEntryDM::TaxOf(price, EntryData::ExactOf(cdsItem, "TaxPrcnt")).ToVariant());
    cdsItem.Post();
    // The loop moves the cursor of the breaks, so the current row is remembered and restored at
    // the end. Without breaks the loop does not run, and the range check there skips the restore.
    const int at = cdsSubItem.RecNo();
    for (int r = 1; r <= cdsSubItem.RecordCount(); ++r) {
        cdsSubItem.SetRecNo(r);
        cdsSubItem.Edit();
        cdsSubItem.FieldByName(QStringLiteral("SalBasePrice")).SetValue(price.ToVariant());
        cdsSubItem.FieldByName(QStringLiteral("SalPrice")).SetValue(price.ToVariant());
        // DiscRat and TaxPrcnt are read from the break made current by SetRecNo, so each row keeps
        // its own percents.
        const Decimal net = TTariffEntryDM::LessPercent(price, EntryData::ExactOf(cdsSubItem, "DiscRat"));
        cdsSubItem.FieldByName(QStringLiteral("Price")).SetValue(net.ToVariant());
        cdsSubItem.FieldByName(QStringLiteral("TaxPrice"))
            .SetValue(TTariffEntryDM::TaxOf(net, EntryData::ExactOf(cdsSubItem, "TaxPrcnt")).ToVariant());
        cdsSubItem.Post();
    }
    if (at >= 1 && at <= cdsSubItem.RecordCount())
        cdsSubItem.SetRecNo(at);
}

// Returns false both when Confirm declines and when saving fails. Only a failure fills m_failure,
// so an empty FailureText after false means that nothing was sent.
bool TPriceBaseListMForm::SaveItem()
{
    m_failure.clear();
    const QXDllExport::WaitScope wait;
    // Values still being typed are posted first. Otherwise they would be missing from the
    // snapshots and from the change counts that decide what is sent.
    EntryData::PostIf(cdsItem);
    EntryData::PostIf(cdsSubItem);
    const platform::DataSetSnapshot line = cdsItem.TakeSnapshot();
    const platform::DataSetSnapshot breaks = cdsBreaks.TakeSnapshot();
    try {
        if (!Confirm())
            return false;
        QXDllExport::ServerTransaction transaction;
        // The line first: the server carries a new base price into the
        // master and the other lists before the breaks are written.
        if (cdsItem.ChangeCount() > 0)
            QXDllExport::ApplyUpdatesChecked(cdsItem, false);
        // Only a dataset with changes is sent. Saving an untouched item sends neither, commits and
        // still returns true.
        if (cdsBreaks.ChangeCount() > 0)
            QXDllExport::ApplyUpdatesChecked(cdsBreaks, false);
        transaction.Commit();
        // The change logs are merged only after Commit has returned. Until then the entries must
        // still count as changes, so that a failed save can be tried again.
        cdsItem.MergeChangeLog();
        cdsBreaks.MergeChangeLog();
    } catch (const std::exception& failure) {
        // Both datasets return to their state from before the apply, so the typed values stay in
        // the editor.
        cdsItem.RestoreSnapshot(line);
        cdsBreaks.RestoreSnapshot(breaks);
        // The raw message is kept for FailureText even when the user sees the fixed text. A
        // conflict is recognised by the English words inside it, case included, so they must match
        // the wording of the error that is raised.
        m_failure = EntryData::MessageOf(failure);
        // A row changed or gone since it was read is told in the fixed
        // text (the raw one in design mode); every other failure in its own.
        const bool conflict = m_failure.contains(QStringLiteral("changed by another user"));
        QXUtils::ShowWarningInfo(conflict && !QXDllExport::SysValues.DesignModule
                                     ? QStringLiteral("数据已被使用，或其他用户已修改数据。")
                                     : m_failure);
        return false;
    }
    // Runs after the commit and outside the try block, so trouble here no longer undoes the save.
    // Values are copied by field name; browse fields that cdsItem does not have keep their old
    // value.
    if (m_browse && m_browse->Active() && !m_browse->IsEmpty()) {
        m_browse->Edit();
        for (int i = 0; i < m_browse->FieldCount(); ++i) {
            platform::Field& f = m_browse->Fields(i);
            if (const platform::Field* from = cdsItem.FindField(f.FieldName()))
                f.SetValue(from->Value());
        }
        m_browse->Post();
        // The values are already on the server through cdsItem. Merging keeps the browse from
        // holding the same change as a pending one of its own.
        m_browse->MergeChangeLog();
    }
    return true;
}
