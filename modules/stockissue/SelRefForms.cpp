/*
 * Builds two picker dialogs, one for whole source documents and one for single source lines, each
 * shaped by a PartnerOutKind record that supplies titles, providers and field names. In both,
 * showing the dialog runs Load, which lets the base form's LoadData fill cdsData, and the grid
 * displays that set. The document picker hands its result over as a condition text and a remark
 * text, while the line picker leaves the selected rows to be read through SelectedRowIDs. Settings
 * that Load reads, such as CopyMode, FilterText, OpenLessOut and the quantity column, therefore
 * have to be in place before the dialog is shown.
 */
#include "modules/stockissue/SelRefForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/DocumentCore.h"
#include "framework/QXDllExport.h"
#include "framework/common/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// One row of a grid's column table. Its position in the table matters, because the constructors
// fetch a column again by that index.
struct Column {
    const char* field;
    const char16_t* caption;
    int width;
    bool visible;
};

// Creates the grid with its view and registers both, with the data set, at the form. Columns
// marked invisible are still created, since keys such as DocEntry and RowID are read from the
// selected rows though the user doesn't see them.
platform::ui::GridView* MakeGrid(TDocFindForm* form, QVBoxLayout* layout, ClientDataSet* data, const char* key,
                                 std::initializer_list<Column> columns)
{
    auto* grid = new platform::ui::Grid(form);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(QLatin1String(key));
    view->SetEditing(false);
    view->SetRowSelect(true);
    view->SetMultiSelect(true);
    for (const Column& c : columns) {
        GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf16(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    layout->addWidget(grid, 1);
    form->AttachGrid(grid);
    form->SetGridView(view);
    form->SetMainDataSet(data);
    return view;
}

TQXBitBtn* Button(QWidget* parent, QHBoxLayout* row, const QString& caption, const char* name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(QLatin1String(name));
    // Qt lets Enter press an auto-default button of a dialog. With that off, Enter in the search
    // box only starts the search and doesn't also press a button such as OK or Cancel.
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Runs a step of a dialog and shows its failure.
template <class Step>
void Guarded(Step step)
{
    // Wraps the loads and searches started by Qt signals and show events, since an exception must
    // not travel through Qt's event handling. Only platform::Error is turned into a message; other
    // exception types pass through.
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

QLabel* TitleLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lbTitle"));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// ------------------------------------------------------------------ documents

TSelRefDocForm::TSelRefDocForm(const PartnerOutKind& kind, QWidget* parent) : TDocFindForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("SelRefdocForm"));
    setWindowTitle(kind.docPickerTitle);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(kind.docPickerProvider);
    cdsData->SetCommandText(QStringLiteral("TOP 50 WHERE 1=1 ORDER BY DocDate"));
    OrderText = QStringLiteral("DocDate, DocEntry");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = TitleLabel(this, kind.docPickerTitle);
    top->addWidget(lbTitle);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("查找内容"), this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(180);
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Guarded([this] { Search(); }); });
    top->addWidget(edValue);
    layout->addLayout(top);

    auto* kinds = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    // The radio buttons are appended in the order of kind.kinds, so one index serves both lists.
    // CheckedKind relies on this.
    for (const SourceKind& k : kind.kinds) {
        auto* radio = new QRadioButton(k.caption, this);
        radio->setObjectName(k.radio);
        group->addButton(radio);
        kinds->addWidget(radio);
        radios << radio;
        connect(radio, &QRadioButton::clicked, this, [this] { Guarded([this] { Load(); }); });
    }
    kinds->addStretch(1);
    layout->addLayout(kinds);
    // Checking a button from code emits no clicked signal, so this starts no Load. That matters
    // here, as tvData and colName don't exist yet.
    SetCheckedIndex(kind.startKind);

    tvData = MakeGrid(this, layout, cdsData, "DocEntry",
                      {{"DocEntry", u"凭证", 60, false}, {"Printed", u"打印", 40, false}, {"DocNum", u"＃", 120, true},
                       {"DocDate", u"凭证日期", 90, true}, {"DocCustName", u"客户名称", 160, true},
                       {"Remark", u"备注", 180, true}, {"PONum", u"参考单号", 100, true},
                       {"StatusDesc", u"状态", 80, true}});
    // Index 4 is DocCustName in the table above. Load later points this column at another field,
    // so a column inserted before it needs the index changed too.
    colName = tvData->Columns(4);
    colName->SetCaption(kind.findPartnerCaption);
    // Choose closes the dialog as cancelled when nothing is selected, so a double click on an
    // empty grid is ignored here instead.
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            Choose();
    });

    auto* buttons = new QHBoxLayout;
    btnSelectAll = Button(this, buttons, QStringLiteral("全选"), "btnSelectAll");
    btnUnselectAll = Button(this, buttons, QStringLiteral("全清"), "btnUnselectAll");
    buttons->addStretch(1);
    btnOk = Button(this, buttons, QStringLiteral("确定"), "btnOk");
    btnCancel = Button(this, buttons, QStringLiteral("取消"), "btnCancel");
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(820, 420);
}

// Falls back to the record's start kind when no button is checked, so CheckedKind has an index to
// work with in that case too.
int TSelRefDocForm::CheckedIndex() const
{
    for (int i = 0; i < radios.size(); ++i) {
        if (radios[i]->isChecked())
            return i;
    }
    return m_kind.startKind;
}

const SourceKind& TSelRefDocForm::CheckedKind() const
{
    return m_kind.kinds[static_cast<std::size_t>(CheckedIndex())];
}

// An index outside the list is ignored and leaves the current choice as it is.
void TSelRefDocForm::SetCheckedIndex(int index)
{
    if (index >= 0 && index < radios.size())
        radios[index]->setChecked(true);
}

// The partner name, document number and status match on a part of the text, the partner code only
// on the whole of it. The four values go into a single arg call on purpose: for the text "1" the
// pattern holds %1, which a chain of separate arg calls would take for a placeholder and replace.
QString TSelRefDocForm::SearchCondition(const QString& text) const
{
    if (text.isEmpty())
        return QString();
    const QString contains = DocumentCore::Quoted(u'%' + text + u'%');
    return QStringLiteral("%1 LIKE %2 OR %3 = %4 OR DocNum LIKE %2 OR StatusDesc LIKE %2")
        .arg(m_kind.docPartnerName, contains, m_kind.partnerCode, DocumentCore::Quoted(text));
}

// Reads the documents of the checked source kind. WhereText stays as the last Search left it, so
// changing the kind keeps that search, while text typed since then without Enter has no effect.
void TSelRefDocForm::Load()
{
    setEnabled(false);
    // The destructor enables the dialog again on every way out, also when LoadData throws;
    // otherwise the user would be left with a dead dialog.
    struct Enable {
        QWidget* w;
        ~Enable() { w->setEnabled(true); }
    } enable{this};
    const SourceKind& kind = CheckedKind();
    cdsData->Close();
    cdsData->SetCommandText(QString());
    cdsData->SetProviderName(kind.docProvider);
    // Copy mode replaces the kind's own condition instead of adding to it, so documents which that
    // condition would leave out can be offered for copying.
    ExtraWhereText = CopyMode ? QStringLiteral("DocStatus <> 'CG'") : kind.docCondition;
    colName->SetFieldName(kind.nameFromSource ? QStringLiteral("SourceName") : m_kind.docPartnerName);
    LoadData(true);
}

void TSelRefDocForm::Search()
{
    WhereText = SearchCondition(edValue->text());
    Load();
}

// Turns the selected rows into the two result texts. Entries 12 and 15 with the numbers A1 and A2
// give " DocEntry IN (12,15) " and the kind's prefix followed by "A1, A2, ", with the trailing
// separator kept. In copy mode the remark stays empty.
void TSelRefDocForm::Choose()
{
    RemarkText = CheckedKind().remarkPrefix;
    QStringList entries;
    if (cdsData->Active()) {
        const QList<Variant> chosen = tvData->SelectedValues(QStringLiteral("DocEntry"));
        const QList<Variant> numbers = tvData->SelectedValues(QStringLiteral("DocNum"));
        for (int i = 0; i < chosen.size(); ++i) {
            entries << QString::number(chosen[i].ToInt());
            RemarkText += numbers.value(i).ToString() + QStringLiteral(", ");
        }
    }
    if (CopyMode)
        RemarkText.clear();
    // An empty list would make the invalid condition "IN ()", so no selection counts as cancel.
    // RemarkText may already hold the prefix then and means something only after accept.
    if (entries.isEmpty()) {
        reject();
        return;
    }
    ChosenValue = QStringLiteral(" DocEntry IN (") + entries.join(u',') + QStringLiteral(") ");
    accept();
}

void TSelRefDocForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example on restoring a minimized
    // window, and must not reload the list or drop the selection. A real show clears ChosenValue,
    // so a reused dialog can't return its previous choice after a cancel.
    if (!event->spontaneous()) {
        ChosenValue.clear();
        Guarded([this] { Load(); });
        tvData->setFocus();
    }
    TDocFindForm::showEvent(event);
}

// ------------------------------------------------------------------ lines

TSelRefItForm::TSelRefItForm(const PartnerOutKind& kind, QWidget* parent) : TDocFindForm(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("SelRefitForm"));
    setWindowTitle(kind.linePickerTitle);
    TopText.clear();
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(kind.linePickerProvider);
    cdsData->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DocEntry, ItNum"));
    OrderText = QStringLiteral("DocEntry, ItNum, DocIt");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = TitleLabel(this, kind.linePickerTitle);
    top->addWidget(lbTitle);
    top->addStretch(1);
    top->addWidget(new QLabel(kind.partnerWord + u':', this));
    lbPartner = new QLabel(QStringLiteral("无"), this);
    lbPartner->setObjectName(QStringLiteral("lbPartner"));
    top->addWidget(lbPartner);
    layout->addLayout(top);

    tvData = MakeGrid(this, layout, cdsData, "RowID",
                      {{"RowID", u"＃", 50, false}, {"DocEntry", u"凭证", 60, false}, {"DocNum", u"＃", 110, true},
                       {"PartCode", u"存货编码", 100, true}, {"ItDesc", u"存货描述", 180, true},
                       {"UMName", u"计量单位", 70, true}, {"OpenWH", u"待出仓", 80, true},
                       {"FreeTxt", u"自由文本", 120, true}, {"PackNo", u"辅助编号", 80, true},
                       {"BaseRef", u"基础凭证", 100, true}});
    // Index 6 is OpenWH in the table above; SetQtyColumn may point the column at another quantity.
    colQty = tvData->Columns(6);
    if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty())
        colQty->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);

    auto* buttons = new QHBoxLayout;
    ckWH = new QCheckBox(QStringLiteral("仅显示当前仓库存货"), this);
    ckWH->setObjectName(QStringLiteral("ckWH"));
    ckWH->setChecked(true);
    buttons->addWidget(ckWH);
    rbImportRate = new QRadioButton(QStringLiteral(" 导入汇率"), this);
    rbCurrentRate = new QRadioButton(QStringLiteral(" 使用当前汇率"), this);
    rbImportRate->setVisible(false);
    rbCurrentRate->setVisible(false);
    btnSelectAll = Button(this, buttons, QStringLiteral("全选"), "btnSelectAll");
    btnUnselectAll = Button(this, buttons, QStringLiteral("全清"), "btnUnselectAll");
    buttons->addStretch(1);
    btnOk = Button(this, buttons, QStringLiteral("确定"), "btnOk");
    btnCancel = Button(this, buttons, QStringLiteral("取消"), "btnCancel");
    connect(ckWH, &QCheckBox::clicked, this, [this] { ApplyWarehouseFilter(); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tvData->SelectAllRows(); });
    connect(btnUnselectAll, &QPushButton::clicked, this, [this] { tvData->ClearSelection(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(860, 440);
}

// Call this before the dialog is shown: LessOpenOut looks at the column's field during Load to
// decide whether to subtract.
void TSelRefItForm::SetQtyColumn(const QString& field, const QString& caption)
{
    colQty->SetFieldName(field);
    colQty->SetCaption(caption);
}

QString TSelRefItForm::QtyField() const
{
    return colQty->FieldName();
}

// Lowers each line's open quantity by its OpenOut, so OpenQty 10 with OpenOut 4 shows 6. It works
// only when asked for and when the column shows OpenQty. It changes the loaded rows in place, so
// it may run just once per load; a second run would make 2 of the 6.
void TSelRefItForm::LessOpenOut()
{
    if (!OpenLessOut || QtyField() != QLatin1String("OpenQty") || !cdsData->Active())
        return;
    Field* open = cdsData->FindField(QStringLiteral("OpenQty"));
    const Field* out = cdsData->FindField(QStringLiteral("OpenOut"));
    if (!open || !out)
        return;
    // The picker's own copy: nothing of this goes to the server.
    const bool readOnly = open->ReadOnly();
    open->SetReadOnly(false);
    cdsData->DisableControls();
    for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
        const platform::Decimal less = partlines::Exact(out);
        if (less.IsZero())
            continue;
        cdsData->Edit();
        partlines::Store(*open, partlines::Exact(open) - less);
        cdsData->Post();
    }
    // Folds the edits into the loaded data, so they don't remain as pending changes.
    cdsData->MergeChangeLog();
    cdsData->First();
    cdsData->EnableControls();
    open->SetReadOnly(readOnly);
}

// Filters the rows already loaded, without a new read, so the quantities lowered by LessOpenOut
// stay valid. An empty FilterText means no filter even with the box checked.
void TSelRefItForm::ApplyWarehouseFilter()
{
    const bool on = ckWH->isChecked() && !FilterText.isEmpty();
    cdsData->SetFilter(FilterText);
    cdsData->SetFiltered(on);
    if (ckWH->isChecked())
        tvData->SelectAllRows();
    ShowNoDataHint(cdsData->Active() && cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    tvData->setFocus();
}

void TSelRefItForm::Load()
{
    // The filter has to be off until LessOpenOut is done, as its loop sees only visible rows.
    // Lines of other warehouses would otherwise show unreduced quantities once the user clears the
    // box.
    cdsData->SetFiltered(false);
    LoadData(true);
    LessOpenOut();
    cdsData->SetFilter(FilterText);
    cdsData->SetFiltered(ckWH->isChecked() && !FilterText.isEmpty());
    // All visible lines start out selected, so confirming at once takes them all.
    tvData->SelectAllRows();
    tvData->setFocus();
}

QList<Variant> TSelRefItForm::SelectedRowIDs() const
{
    return tvData->SelectedValues(QStringLiteral("RowID"));
}

// Decides by the rows present, not by the selection: with rows in the list but none selected the
// dialog is still accepted, and SelectedRowIDs is then empty.
void TSelRefItForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        reject();
    else
        accept();
}

void TSelRefItForm::showEvent(QShowEvent* event)
{
    TDocFindForm::showEvent(event);
    // After the base's show, so that the selection of every row is made on
    // the rows the shown view holds.
    if (!event->spontaneous())
        Guarded([this] { Load(); });
}
