/*
 * Keeps the user's choice of several items as a boolean field in the rows themselves, not as a
 * grid selection. Clicks and the two mark buttons write that field through the data set's cursor,
 * while the cell styles and MarkedPartIDs read it by row index without moving the cursor. The
 * customer variant also copies property rows out of an entry dialog into an in-memory data set of
 * its own.
 */
#include "framework/common/pickers/SelPartGForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/common/doctools/EnterPartPropForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShowEvent>

using platform::Variant;

namespace {

// Names both the check column of the grid and the data set field behind it, so the provider's rows
// must carry this field.
const QString MarkField = QStringLiteral("SelTag");
// The form is never narrowed below this.
constexpr int MinimumWidth = 400;

// Without auto-default, Enter in the dialog does not press one of these buttons just because it
// has the focus.
TQXBitBtn* AddButton(QWidget* parent, const QString& caption, const QString& name, const QString& hint)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TSelPartGForm::TSelPartGForm(const Side& side, QWidget* parent)
    : TSelListForm(side.title, side.provider, QStringLiteral("RowID"), true, parent, QStringLiteral("查找(&B)- ")),
      m_emptyMessage(side.emptyMessage)
{
    OrderText = QStringLiteral("PartCode");
    // The patterns are joined by OR: typing 10 finds a PartCode that starts with 10 or a PartDesc
    // with 10 anywhere in it, but an EANCode only if it is exactly 10.
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins},  {QStringLiteral("SWWData"), Match::Begins},
                      {QStringLiteral("SearchKey"), Match::Begins}, {QStringLiteral("PartDesc"), Match::Contains},
                      {QStringLiteral("EANCode"), Match::Equals},   {QStringLiteral("MCCode"), Match::Equals},
                      {QStringLiteral("MCName"), Match::Equals}};
    AddColumn(MarkField, QStringLiteral("选择"), 40)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    AddColumn(QStringLiteral("PartCode"), QStringLiteral("存货编码"), 100);
    AddColumn(QStringLiteral("MCName"), QStringLiteral("分类"), 80, false);
    AddColumn(QStringLiteral("PartDesc"), QStringLiteral("存货描述"), 180);
    AddColumn(QStringLiteral("Marque"), QStringLiteral("规格型号"), 100);
    btnOk->SetCaption(QStringLiteral("确认"));

    btnSelAll = AddButton(plBottom, QStringLiteral("选择全部"), QStringLiteral("btnSelAll"), QStringLiteral("选择全部"));
    btnUnSelAll = AddButton(plBottom, QStringLiteral("撤销全部选择"), QStringLiteral("btnUnSelAll"),
                            QStringLiteral("撤销全部选择"));
    m_bottomRow->insertWidget(0, btnSelAll);
    m_bottomRow->insertWidget(1, btnUnSelAll);
    connect(btnSelAll, &QPushButton::clicked, this, [this] { MarkAll(true); });
    connect(btnUnSelAll, &QPushButton::clicked, this, [this] { MarkAll(false); });

    connect(tvData, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // the row clicked, which the press made current
        const int row = index.isValid() ? tvData->Model()->DataSetRow(index.row()) : -1;
        if (row < 0 || !cdsData->Active())
            return;
        // DataSetRow counts from 0 and RecNo from 1: a click that maps to data set row 4 needs
        // RecNo 5. The cursor must stand there first, because ToggleRow works on the current
        // record.
        if (cdsData->RecNo() != row + 1)
            cdsData->SetRecNo(row + 1);
        ToggleRow();
    });
    // The filter lets eventFilter see the grid losing the focus.
    tvData->installEventFilter(this);
    // marked rows in blue, the focused row bold
    auto* marked = new platform::ui::GridStyle(this);
    marked->SetTextColor(Qt::blue);
    auto* focused = new platform::ui::GridStyle(this);
    QFont bold = font();
    bold.setBold(true);
    focused->SetFont(bold);
    auto* markedFocused = new platform::ui::GridStyle(this);
    markedFocused->SetTextColor(Qt::blue);
    markedFocused->SetFont(bold);
    // Runs while the grid paints, so it reads the mark with ValueAt and leaves the cursor alone.
    // The row passed in is a view row: it is compared with FocusedRow as it is, but must be mapped
    // before the data set is read. A null result means no special style.
    tvData->OnGetContentStyle = [this, marked, focused, markedFocused](int row,
                                                                      const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active())
            return nullptr;
        const int dsRow = tvData->Model()->DataSetRow(row);
        platform::Field* mark = cdsData->FindField(MarkField);
        const bool isMarked = dsRow >= 0 && mark && cdsData->ValueAt(dsRow, mark->Index()).ToBool();
        const bool isFocused = row == tvData->FocusedRow();
        if (isFocused)
            return isMarked ? markedFocused : focused;
        return isMarked ? marked : nullptr;
    };
}

void TSelPartGForm::ToggleRow()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    platform::Field& mark = cdsData->FieldByName(MarkField);
    // Null counts as unmarked, so the first click on a fresh row gives true, the second false and
    // the third true again.
    const bool on = mark.IsNull() || !mark.AsBoolean();
    cdsData->Edit();
    mark.SetAsBoolean(on);
    cdsData->Post();
}

void TSelPartGForm::MarkAll(bool marked)
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The loop below moves the cursor through the whole list, so the current record number is kept
    // for the way back.
    const int at = cdsData->RecNo();
    tvData->BeginUpdate();
    cdsData->DisableControls();
    // The destructor does the restoring, so it also happens when an Edit or Post in the loop
    // throws. The cursor goes back while the controls are still disabled, and the two locks are
    // then released in the reverse order of their taking.
    struct Restore {
        TSelPartGForm* form;
        int at;
        ~Restore()
        {
            form->cdsData->SetRecNo(at);
            form->cdsData->EnableControls();
            form->tvData->EndUpdate();
        }
    } restore{this, at};
    platform::Field& mark = cdsData->FieldByName(MarkField);
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        cdsData->Edit();
        mark.SetAsBoolean(marked);
        cdsData->Post();
    }
}

QList<int> TSelPartGForm::MarkedPartIDs() const
{
    QList<int> ids;
    if (!cdsData->Active())
        return ids;
    // Both indexes are looked up once, before the loop. Reading through ValueAt keeps the user's
    // current row, and rows run from 0 to RecordCount - 1 here, unlike the 1-based RecNo.
    const int mark = cdsData->FieldByName(MarkField).Index();
    const int part = cdsData->FieldByName(QStringLiteral("PartID")).Index();
    for (int row = 0; row < cdsData->RecordCount(); ++row) {
        if (cdsData->ValueAt(row, mark).ToBool())
            ids << cdsData->ValueAt(row, part).ToInt();
    }
    return ids;
}

void TSelPartGForm::EmptyList()
{
    // Only the message is shown; the base's closing with Cancel is not called, so the dialog stays
    // open for another search.
    QXUtils::ShowWarningInfo(m_emptyMessage);
}

void TSelPartGForm::RowDoubleClicked()
{
    // with the check column, a double-click is two clicks on it
    platform::ui::GridColumn* mark = tvData->ColumnByFieldName(MarkField);
    // The base's choosing by double-click is reached only when the mark column exists but is
    // hidden.
    if (mark && !mark->Visible())
        TSelListForm::RowDoubleClicked();
}

void TSelPartGForm::showEvent(QShowEvent* event)
{
    TSelListForm::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; the size the user has given the form is then kept.
    if (event->spontaneous())
        return;
    // narrower than the form: the form takes the columns' width
    int total = 2 * tvData->frameWidth() + tvData->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < tvData->ColumnCount(); ++i) {
        if (tvData->Columns(i)->Visible())
            total += tvData->Columns(i)->Width();
    }
    // The surplus of the grid is taken off the form. With a form of 620, a grid of 600 and columns
    // totalling 440, the surplus is 160 and the form becomes 460 wide; a result of 320 would be
    // raised to 400. Columns wider than the grid change nothing.
    if (total < tvData->width())
        resize(std::max(width() - (tvData->width() - total), MinimumWidth), height());
}

bool TSelPartGForm::eventFilter(QObject* watched, QEvent* event)
{
    // When the focus leaves the grid, the focused column goes back to the check column. The event
    // is not consumed here but handed on to the base.
    if (watched == tvData && event->type() == QEvent::FocusOut) {
        if (platform::ui::GridColumn* mark = tvData->ColumnByFieldName(MarkField); mark && mark->Visible())
            tvData->SetFocusedColumn(mark);
    }
    return TSelListForm::eventFilter(watched, event);
}

// ------------------------------------------------------------------ twins

TSelCustPartGForm::TSelCustPartGForm(QWidget* parent)
    : TSelPartGForm({QStringLiteral(" 客户存货：型号"), QStringLiteral("QX_BMListCustMarque"),
                     QStringLiteral("必须选择客户存货型号。")},
                    parent)
{
    setObjectName(QStringLiteral("SelCustPartGForm"));
    btnProp = AddButton(plBottom, QStringLiteral("指定属性"), QStringLiteral("btnProp"), QStringLiteral("指定存货可输入属性"));
    // Positions 0 and 1 were taken by the mark buttons in the base constructor, so this button
    // lands right after them.
    m_bottomRow->insertWidget(2, btnProp);
    connect(btnProp, &QPushButton::clicked, this, [this] { SpecifyProperties(); });

    // This data set has no provider: its fields are defined here, and CreateDataSet opens it empty
    // in memory. TakeProperties appends values by position, so the order ID, Desc, Value must
    // match there.
    cdsProp = CreateClientDataSet(QStringLiteral("cdsProp"));
    platform::FieldDefs& defs = cdsProp->GetFieldDefs();
    defs.Add(QStringLiteral("ID"), platform::FieldType::Integer);
    defs.Add(QStringLiteral("Desc"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("Value"), platform::FieldType::WideString, 128);
    cdsProp->CreateDataSet();
}

TSelCustPartGForm::~TSelCustPartGForm() = default;

void TSelCustPartGForm::SpecifyProperties()
{
    if (!m_propForm)
        m_propForm = TQXCustomForm::Create<TEnterPartPropForm>(this);
    // Leaving the entry dialog any other way than by OK keeps the property rows taken earlier.
    if (m_propForm->exec() == QDialog::Accepted)
        TakeProperties(*m_propForm->cdsData);
}

void TSelCustPartGForm::TakeProperties(platform::ClientDataSet& entered)
{
    cdsProp->DisableControls();
    // The old rows go first, so the new ones replace them and are not merged in; confirming an
    // entry without rows leaves cdsProp empty.
    cdsProp->EmptyDataSet();
    const int at = entered.RecNo();
    for (entered.First(); !entered.Eof(); entered.Next()) {
        cdsProp->AppendRecord({entered.FieldByName(QStringLiteral("ID")).Value(),
                               entered.FieldByName(QStringLiteral("Desc")).Value(),
                               entered.FieldByName(QStringLiteral("Value")).Value()});
    }
    // The entry's cursor returns to where it was before the copy; without a current record there
    // is no position to restore.
    if (at > 0)
        entered.SetRecNo(at);
    cdsProp->First();
    cdsProp->EnableControls();
}

TSelSuppPartGForm::TSelSuppPartGForm(QWidget* parent)
    : TSelPartGForm({QStringLiteral(" 供应商存货：型号"), QStringLiteral("QX_BMListSuppMarque"),
                     QStringLiteral("必须选择供应商存货型号。")},
                    parent)
{
    setObjectName(QStringLiteral("SelSuppPartGForm"));
}
