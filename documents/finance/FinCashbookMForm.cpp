// TFinCashbookMForm: the controls, bindings, header check, gates, line
// grid and layout of the income and expenditure entry forms.

#include "documents/finance/FinCashbookMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/FinFormParts.h"
#include "documents/finance/SettleRows.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <algorithm>

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

using finparts::ColumnWidth;
using finparts::RowWidth;
using finparts::Button;
using finparts::Editor;
using finparts::EditorHeight;
using finparts::HandledEdit;
using finparts::Plain;
using finparts::RunHandler;
// Shared caption width, so that the editors beside the captions start at the same x in the header
// and the footer, and on the contact row, which lays out its own caption.
constexpr int LabelWidth = 64;

QLabel* Caption(QWidget* parent, const QString& text)
{
    return finparts::Caption(parent, text, LabelWidth);
}

// Widgets side by side; the one at index stretch takes the room left.
QWidget* Row(QWidget* parent, std::initializer_list<QWidget*> widgets, int stretch = 0)
{
    // The row holds the widgets as one cell, so a caption can sit beside several editors. Its
    // parent is passed in because Add later reads parentWidget() to place the caption.
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    int at = 0;
    for (QWidget* w : widgets) {
        w->setParent(row);
        // Example: {edSourceType, edSourceCode, btCustDoc} with stretch 1 gives the factors 0, 1,
        // 0, so the code editor grows while the kind box and the button keep their size. With the
        // default 0 the first widget grows.
        layout->addWidget(w, at++ == stretch ? 1 : 0);
    }
    return row;
}

using finparts::LineColumn;

// The array order is the column order in the grid. The field name links the column to cdsItem, and
// BuildLines, HookLineFields and PrepareModule find their special columns by the same names, so
// renaming a field here means changing it there too. DocIt, FormatStr and DeciDigit are created
// hidden.
const LineColumn kLineColumns[] = {
    {"DocIt", u"It", 30},     {"ItNum", u"＃", 32},       {"ItAcctCode", u"帐户", 100}, {"ItDesc", u"描述", 220},
    {"ItTotalFC", u"金额", 110}, {"Project", u"项目", 90}, {"FreeTxt", u"备注", 200},  {"FormatStr", u"格式", 50},
    {"DeciDigit", u"小数位", 40},
};

} // namespace

// ------------------------------------------------------------------ kinds

const TFinCashbookMForm::FormKind& TFinCashbookMForm::FormKind::Income()
{
    // Built once, on the first call, and alive until the program ends. The form keeps a reference
    // to the kind and not a copy, so a kind passed to the constructor has to outlive the form, as
    // this static does.
    static const FormKind kind = [] {
        FormKind k;
        k.objectName = QStringLiteral("FinIncomeMForm");
        k.caption = QStringLiteral("收款");
        k.module = &TFinCashbookDM::CashbookKind::Income();
        k.partnerWord = QStringLiteral("付款人");
        // Each letter becomes one row of the partner kind list, in this order: E employee, C
        // customer, S supplier. "ECS" therefore offers customers ahead of suppliers.
        k.sourceOrder = QStringLiteral("ECS");
        k.listForPartner = QStringLiteral("付款人收款");
        k.listForAccount = QStringLiteral("帐户收款");
        k.accountCaption = QStringLiteral("收款帐户");
        k.amountCaption = QStringLiteral("收款金额");
        k.dateCaption = QStringLiteral("收款日期");
        k.methodCaption = QStringLiteral("付款方法");
        k.payRemarkCaption = QStringLiteral("付款说明");
        k.methodText = QStringLiteral("需要选择付款方法。");
        k.amountText = QStringLiteral("必须输入收款金额！");
        return k;
    }();
    return kind;
}

const TFinCashbookMForm::FormKind& TFinCashbookMForm::FormKind::Payout()
{
    static const FormKind kind = [] {
        FormKind k;
        k.objectName = QStringLiteral("FinPayoutMForm");
        k.caption = QStringLiteral("支出");
        k.module = &TFinCashbookDM::CashbookKind::Payout();
        k.partnerWord = QStringLiteral("收款人");
        k.sourceOrder = QStringLiteral("ESC");
        k.listForPartner = QStringLiteral("收款人支出");
        k.listForAccount = QStringLiteral("帐户支出");
        k.accountCaption = QStringLiteral("支出帐户");
        k.amountCaption = QStringLiteral("支出金额");
        k.dateCaption = QStringLiteral("支出日期");
        k.methodCaption = QStringLiteral("支付方法");
        k.payRemarkCaption = QStringLiteral("支付说明");
        k.methodText = QStringLiteral("需要选择支付方法。");
        k.amountText = QStringLiteral("必须输入支出金额！");
        // Makes BuildFooter create edRelatedNum. For the income kind the flag keeps its default
        // false and edRelatedNum stays null, so code that uses that editor has to test it first.
        k.relatedNumber = true;
        return k;
    }();
    return kind;
}

// ------------------------------------------------------------------ life

TFinCashbookMForm::TFinCashbookMForm(const FormKind& kind, QWidget* parent)
    : TFinMoneyMForm(parent, true, false), m_kind(kind)
{
    setObjectName(kind.objectName);
    SetTitle(kind.caption);
    resize(960, 620);
    // The module has to exist before the Build calls below, because BuildHeader and BuildFooter
    // bind their editors to its cdsEntry. The cast in DM() also rests on this factory returning a
    // TFinCashbookDM.
    CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return new TFinCashbookDM(owner, *kind.module); });

    // A small table in memory that serves as the list behind edSourceType. It is filled here from
    // the kind, and PrepareModule attaches it to the box.
    cdsSourceType = CreateClientDataSet(QStringLiteral("cdsSourceType"));
    cdsSourceType->GetFieldDefs().Add(QStringLiteral("SourceType"), platform::FieldType::WideString, 1);
    cdsSourceType->GetFieldDefs().Add(QStringLiteral("SourceTypeDesc"), platform::FieldType::WideString, 32);
    cdsSourceType->CreateDataSet();
    // Traced for "ESC": the rows are E 职员, S 供应商, C 客户. The last branch takes every letter other
    // than E and C as a supplier, so a new partner kind needs its own case here as well as in
    // BindSourceCode, PickPartner and PartnerEntered.
    for (QChar code : kind.sourceOrder) {
        cdsSourceType->Append();
        cdsSourceType->FieldByName(QStringLiteral("SourceType")).SetAsString(QString(code));
        cdsSourceType->FieldByName(QStringLiteral("SourceTypeDesc"))
            .SetAsString(code == u'E' ? QStringLiteral("职员") : code == u'C' ? QStringLiteral("客户") : QStringLiteral("供应商"));
        cdsSourceType->Post();
    }
    // Folds the appended rows into the table's base data, so they no longer count as pending
    // changes.
    cdsSourceType->MergeChangeLog();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("plToolbar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(2);
    sbListForDept = Button(bar, "sbListForDept", kind.listForPartner);
    QXSpeedButton1 = Button(bar, "QXSpeedButton1", kind.listForAccount);
    barRow->addWidget(sbListForDept);
    barRow->addWidget(QXSpeedButton1);
    barRow->addStretch(1);
    layout->addWidget(bar);
    BuildHeader(layout);
    BuildLines(layout);
    BuildFooter(layout);
    // Runs after the three Build calls because it connects signals of controls they create. A
    // control added to the form has to be built before this point to be connected here.
    BindEditors();
    HookLineFields();
    SetFirstControl(edSourceCode);
}

TFinCashbookMForm::~TFinCashbookMForm()
{
    // The pickers are created without a parent, so Qt does not free them with the form. One that
    // was not opened is still null, and deleting null does nothing.
    delete m_supplierPicker;
    delete m_customerPicker;
    delete m_employeePicker;
}

TFinCashbookDM& TFinCashbookMForm::DM() const
{
    return static_cast<TFinCashbookDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

namespace {

// A strip of three columns of 275 px with spacers between them.
struct Strip {
    QWidget* panel;
    // One grid per column, with captions in grid column 0 and editors in grid column 1. The
    // widgets and layouts belong to their Qt parents, so a Strip can be copied and dropped freely.
    QGridLayout* columns[3];
};

// Adds two spacers per strip to the caller's list. Header and footer pass the same list, which
// lets resizeEvent give all of them one width and keep the columns of both strips in line.
Strip MakeStrip(QWidget* parent, const char* name, std::vector<QWidget*>& spacers)
{
    Strip s{new QWidget(parent), {}};
    s.panel->setObjectName(QLatin1String(name));
    auto* row = new QHBoxLayout(s.panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto* spacer = new QWidget(s.panel);
            // The starting width, which is also the lower limit in resizeEvent.
            spacer->setFixedWidth(11);
            spacers.push_back(spacer);
            row->addWidget(spacer);
        }
        auto* column = new QWidget(s.panel);
        column->setFixedWidth(ColumnWidth);
        s.columns[i] = new QGridLayout(column);
        s.columns[i]->setContentsMargins(0, 0, 0, 0);
        s.columns[i]->setHorizontalSpacing(4);
        s.columns[i]->setVerticalSpacing(3);
        s.columns[i]->setColumnStretch(1, 1);
        row->addWidget(column, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    return s;
}

void Add(QGridLayout* grid, const QString& caption, QWidget* editor, QLabel* label = nullptr)
{
    // A fresh QGridLayout already reports one row, so the first call places its pair in row 1, the
    // next in row 2, and so on. Row 0 stays free, and the footer uses it for cbPrinted.
    const int at = grid->rowCount();
    // A caller that needs the caption later passes its own label, as with lbNumCa. Otherwise one
    // is created under the editor's parent, so the editor must have a parent by now.
    QLabel* l = label ? label : Caption(editor->parentWidget(), caption);
    if (label)
        label->setText(caption);
    grid->addWidget(l, at, 0);
    grid->addWidget(editor, at, 1);
}

} // namespace

void TFinCashbookMForm::BuildHeader(QVBoxLayout* layout)
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    Strip s = MakeStrip(this, "plHeader", m_spacers);
    QWidget* p = s.panel;

    edSourceType = Editor<LookupComboBox>(p, "edSourceType", e, "SourceType");
    auto* code = Editor<HandledEdit<platform::ui::ButtonEdit>>(p, "edSourceCode", e, "EmpCode");
    // A typed code goes through PartnerEntered instead of straight into a field, because the
    // partner kind decides which of the module's handlers takes it. EmpCode above is just the
    // first binding; BindSourceCode moves the editor to the field of the current kind.
    code->Write = [this](Field&, const Variant& value) {
        RunHandler([this](Variant& v, QString& t, bool& err) { PartnerEntered(v, t, err); }, value);
    };
    edSourceCode = code;
    // Lets eventFilter send the focus to the kind box while no partner kind is chosen.
    edSourceCode->installEventFilter(this);
    btCustDoc = Button(p, "btCustDoc", QStringLiteral("…"), 22, EditorHeight);
    edSourceType->setFixedWidth(64);
    Add(s.columns[0], m_kind.partnerWord, Row(p, {edSourceType, edSourceCode, btCustDoc}, 1));
    edSourceName = Editor<platform::ui::TextEdit>(p, "edSourceName", e, "SourceName", -1);
    Add(s.columns[0], QStringLiteral("名称"), edSourceName);
    edLinkMan = Editor<LookupComboBox>(p, "edLinkMan", e, "LinkManID", 1);
    btnLinkMan = Button(p, "btnLinkMan", QStringLiteral("…"), 22, EditorHeight);
    edLinkPhone = Editor<platform::ui::TextEdit>(p, "edLinkPhone", e, "LinkPhone", -1);
    edLinkPhone->setFixedWidth(86);
    // Caption, contact, button and phone share one panel, so BindSourceCode can show or hide the
    // whole row with a single call.
    plLinkMan = new QWidget(p);
    plLinkMan->setObjectName(QStringLiteral("plLinkMan"));
    {
        auto* row = new QHBoxLayout(plLinkMan);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* label = Caption(plLinkMan, QStringLiteral("联系人"));
        row->addWidget(label);
        for (QWidget* w : {static_cast<QWidget*>(edLinkMan), static_cast<QWidget*>(btnLinkMan), static_cast<QWidget*>(edLinkPhone)}) {
            w->setParent(plLinkMan);
            row->addWidget(w, w == edLinkMan ? 1 : 0);
        }
    }
    // The panel spans both grid columns because it carries its own caption. It is placed by hand,
    // since Add would put a second caption beside it.
    s.columns[0]->addWidget(plLinkMan, s.columns[0]->rowCount(), 0, 1, 2);
    edProject = Editor<LookupComboBox>(p, "edProject", e, "Project");
    Add(s.columns[0], QStringLiteral("项目"), edProject);

    edAcctCode = MakeAccountEditor(p);
    Add(s.columns[1], m_kind.accountCaption, edAcctCode);
    ckTempAcct = new platform::ui::CheckBox(QStringLiteral("暂存帐户"), p);
    ckTempAcct->setObjectName(QStringLiteral("ckTempAcct"));
    ckTempAcct->SetDataBinding(e, QStringLiteral("TempAcct"));
    // The box has no place in a column and is hidden, but it stays bound to TempAcct, and
    // UpdateState reads that field to lock the account editor.
    ckTempAcct->setVisible(false);
    edAcctName = Editor<platform::ui::TextEdit>(p, "edAcctName", e, "AcctName", -1);
    Add(s.columns[1], QStringLiteral("帐户名称"), edAcctName);
    edDocTotal = MakeAmountEditor(p);
    Add(s.columns[1], m_kind.amountCaption, edDocTotal);
    edPayMethod = Editor<LookupComboBox>(p, "edPayMethod", e, "PayMethod");
    btnPayMethod = Button(p, "btnPayMethod", QStringLiteral("…"), 22, EditorHeight);
    btnPayMethod->setToolTip(QStringLiteral("支付详细情况"));
    Add(s.columns[1], m_kind.methodCaption, Row(p, {edPayMethod, btnPayMethod}));

    edDocNum = Editor<platform::ui::TextEdit>(p, "edDocNum", e, "DocNum", -1);
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), p);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(e, QStringLiteral("HandWrtten"));
    Add(s.columns[2], QStringLiteral("编号"), Row(p, {edDocNum, cbHandWrtten}));
    lbNumCa = Caption(p, QStringLiteral("序列"));
    lbNumCa->setObjectName(QStringLiteral("lbNumCa"));
    edNumCa = Editor<LookupComboBox>(p, "edNumCa", e, "NumCa");
    edNumCa->SetDropDownRows(18);
    Add(s.columns[2], QStringLiteral("序列"), edNumCa, lbNumCa);
    auto* date = Editor<HandledEdit<platform::ui::DateEdit>>(p, "edDocDate", e, "DocDate");
    // The date is handed to the module's SetDocDate, which can report an error text through
    // RunHandler.
    date->Write = [this](Field&, const Variant& value) {
        RunHandler([this](Variant& v, QString& t, bool& err) { DM().SetDocDate(v, t, err); }, value);
    };
    edDocDate = date;
    Add(s.columns[2], m_kind.dateCaption, edDocDate);
    edDocCur = Editor<LookupComboBox>(p, "edDocCur", e, "DocCur");
    edDocRate = MakeRateEditor(p);
    Add(s.columns[2], QStringLiteral("币种"), Row(p, {edDocCur, edDocRate}));
    // Stretches the row after the last one, so spare height collects below the editors and does
    // not spread between them. It has to follow the last Add of the strip, because it enlarges the
    // row count that Add uses to place its pair.
    for (QGridLayout* g : s.columns)
        g->setRowStretch(g->rowCount(), 1);
    layout->addWidget(p);
}

void TFinCashbookMForm::BuildLines(QVBoxLayout* layout)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plItem"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MakeLineGrid(panel);
    for (const LineColumn& c : kLineColumns) {
        const QString field = QLatin1String(c.field);
        GridColumn* col = tvItem->CreateColumn(field);
        col->setObjectName(QStringLiteral("grdItem") + field);
        col->SetCaption(QString::fromUtf16(c.caption));
        col->SetWidth(c.width);
        // These fields stay in the grid as hidden columns, and the read-only setting below covers
        // them too. ItNum is read-only as well but remains visible.
        const bool hidden = field == QLatin1String("DocIt") || field == QLatin1String("FormatStr") ||
                            field == QLatin1String("DeciDigit");
        col->SetVisible(!hidden);
        if (hidden)
            QXFrame::SetTag(col, -1);
        col->SetReadOnly(field == QLatin1String("ItNum") || hidden);
        if (field == QLatin1String("ItAcctCode")) {
            col->SetEditorKind(platform::ui::EditorKind::Button);
            connect(col, &GridColumn::ButtonClick, this, [this](int) {
                // An exception must not escape from a Qt slot, so a platform error raised while
                // picking the account ends here as a warning.
                try {
                    PickLineAccount();
                } catch (const platform::Error& error) {
                    QXUtils::ShowWarningInfo(error.Message());
                }
            });
        }
    }
    tvItem->SetShowFooter(true);
    if (GridColumn* amount = tvItem->ColumnByFieldName(QStringLiteral("ItTotalFC"))) {
        amount->SetSummary(platform::ui::SummaryKind::Sum);
        amount->SetSummaryFormat(QStringLiteral("#,#.######"));
    }
    column->addWidget(grdItem, 1);
    // Starts with no height. resizeEvent hands it to FitGridRows together with the grid.
    lbFiller = new QLabel(panel);
    lbFiller->setObjectName(QStringLiteral("lbItemLine"));
    lbFiller->setFixedHeight(0);
    column->addWidget(lbFiller);
    // Gives eventFilter the grid's events before the grid handles them, so that LinesRefused can
    // stop them.
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    connect(tvItem, &platform::ui::GridView::FocusedColumnChanged, this, [this] { ColumnFocused(); });
    layout->addWidget(panel, 1);
    AttachGrid(grdItem);
    SetItemView(tvItem);
}

void TFinCashbookMForm::BuildFooter(QVBoxLayout* layout)
{
    ClientDataSet* e = &DataModule()->cdsEntry;
    Strip s = MakeStrip(this, "plBottom", m_spacers);
    QWidget* p = s.panel;
    edRemark = Editor<platform::ui::Memo>(p, "edRemark", e, "Remark", 1);
    edRemark->setFixedHeight(2 * EditorHeight + 3);
    Add(s.columns[0], QStringLiteral("备注"), edRemark);
    edJrnlMemo = Editor<platform::ui::TextEdit>(p, "edJrnlMemo", e, "JrnlMemo");
    btnJrnlMemo = Button(p, "btnJrnlMemo", QStringLiteral("凭证"), 36, EditorHeight);
    Add(s.columns[0], QStringLiteral("记帐摘要"), Row(p, {edJrnlMemo, btnJrnlMemo}));

    // Both editors are bound to BizNum, so they are two views of one value: what is stored through
    // one is the content of the other.
    if (m_kind.relatedNumber) {
        edRelatedNum = Editor<platform::ui::TextEdit>(p, "edRelatedNum", e, "BizNum");
        Add(s.columns[1], QStringLiteral("相关单号"), edRelatedNum);
    }
    edBizNum = Editor<platform::ui::TextEdit>(p, "edBizNum", e, "BizNum");
    Add(s.columns[1], QStringLiteral("交易编号"), edBizNum);
    edPayRemark = Editor<platform::ui::Memo>(p, "edPayRemark", e, "PayRemark");
    edPayRemark->setFixedHeight(2 * EditorHeight + 3);
    Add(s.columns[1], m_kind.payRemarkCaption, edPayRemark);

    cbPrinted = new platform::ui::CheckBox(QStringLiteral("已打印"), p);
    cbPrinted->setObjectName(QStringLiteral("cbPrinted"));
    cbPrinted->SetDataBinding(e, QStringLiteral("Printed"));
    cbPrinted->SetReadOnly(true);
    QXFrame::SetTag(cbPrinted, -1);
    // Goes into row 0, which Add leaves free, and so stands above the totals. The box has its own
    // text and needs no caption.
    s.columns[2]->addWidget(cbPrinted, 0, 1);
    edNetTotal = Editor<platform::ui::CurrencyEdit>(p, "edNetTotal", e, "NetTotalFC", -1);
    Add(s.columns[2], QStringLiteral("小计"), edNetTotal);
    edDocTotal2 = Editor<platform::ui::CurrencyEdit>(p, "edDocTotal2", e, "DocTotalFC", -1);
    Add(s.columns[2], m_kind.amountCaption, edDocTotal2);
    edPayMargin = Editor<platform::ui::CurrencyEdit>(p, "edPayMargin", e, "PayMarginFC", -1);
    Add(s.columns[2], QStringLiteral("差额"), edPayMargin);
    for (QGridLayout* g : s.columns)
        g->setRowStretch(g->rowCount(), 1);
    layout->addWidget(p);
}

void TFinCashbookMForm::BindEditors()
{
    TFinCashbookDM& dm = DM();
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForPartner(); });
    connect(QXSpeedButton1, &TQXSpeedButton::OnClick, this, [this] { ListForAccount(); });
    connect(btCustDoc, &TQXSpeedButton::OnClick, this, [this] { DM().ShowPartnerFile(); });
    connect(btnLinkMan, &TQXSpeedButton::OnClick, this, [this] { DM().ShowContact(); });
    connect(edSourceCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickPartner(); });
    connect(edSourceType, &LookupComboBox::EditValueChanged, this, [this] { SourceTypeChanged(); });
    connect(ckTempAcct, &platform::ui::CheckBox::EditValueChanged, this, [this] {
        const bool on = ckTempAcct->isChecked();
        // The module reacts first; UpdateState then works out from the document whether the
        // account editor may be written.
        DM().TempAcctChanged(on);
        UpdateState();
    });
    BindMoneyEditors();
    // The currency follows every change of the header's DocCur: typed, or
    // set by the module from an account or a partner.
    const auto hookHeader = [this](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("DocCur")))
            f->OnChange = [this](Field&) { DocCurChanged(); };
        // Remembers the currency the document was opened with, so DocCurChanged has a value to go
        // back to if the first change is refused.
        m_lastCur = Plain(ds, "DocCur");
        BindSourceCode();
    };
    dm.cdsEntry.AfterOpen = [hookHeader](ClientDataSet& ds) { hookHeader(ds); };
    // AfterOpen fires on the next open, so an entry table that is already open has to be hooked
    // directly. HookLineFields does the same for the lines.
    if (dm.cdsEntry.Active())
        hookHeader(dm.cdsEntry);
}

void TFinCashbookMForm::HookLineFields()
{
    ClientDataSet& lines = DM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        if (Field* f = ds.FindField(QStringLiteral("ItAcctCode")))
            f->OnSetText = [this](Field&, const QString& text) {
                // Text for the account cell is dropped while the partner code editor is read-only,
                // which stands here for a document that cannot be edited, or while the module has
                // switched FieldGuard off.
                if (edSourceCode->EffectiveReadOnly() || !DM().FieldGuard)
                    return;
                RunHandler([this](Variant& v, QString& t, bool& e) { DM().LineAcctCodeEntered(v, t, e); },
                           text.isEmpty() ? Variant() : Variant(text));
            };
        if (Field* f = ds.FindField(QStringLiteral("ItTotalFC"))) {
            f->OnSetText = [this](Field&, const QString& text) {
                RunHandler([this](Variant& v, QString& t, bool& e) { DM().ItTotalEntered(v, t, e); },
                           text.isEmpty() ? Variant() : Variant(text));
            };
            // The line's own currency format (FormatStr).
            finparts::ShowInRowFormat(*f, "FormatStr", this);
        }
    };
    if (lines.Active())
        lines.AfterOpen(lines);
}

// ------------------------------------------------------------------ set-up and state

void TFinCashbookMForm::PrepareModule(bool& canShow)
{
    SetObjType(m_kind.module->objType);
    TBillEntryForm::PrepareModule(canShow);
    const auto& sys = QXDllExport::SysValues;
    if (GridColumn* amount = tvItem->ColumnByFieldName(QStringLiteral("ItTotalFC"))) {
        platform::ui::EditorProperties p = amount->Properties();
        // The system's currency digits and format are the starting values. Once the document has a
        // row, UpdateState replaces them through ApplyCurrencyFormats with those of the document's
        // currency.
        p.decimalPlaces = sys.CurDigit;
        amount->SetProperties(p);
        if (!sys.CurFormat.isEmpty())
            amount->SetDisplayFormat(sys.CurFormat);
    }
    BindList(edSourceType, cdsSourceType, "SourceType", "SourceTypeDesc");
    BindMoneyLists();
    if (GridColumn* project = tvItem->ColumnByFieldName(QStringLiteral("Project"))) {
        // Without a project list in the shell the column keeps its ordinary editor, and the
        // project can be typed as text.
        if (ClientDataSet* list = ShellList(QStringLiteral("Project"))) {
            platform::ui::EditorProperties p = project->Properties();
            p.listDataSet = list;
            p.keyFieldNames = QStringLiteral("ProjCode");
            p.listFieldNames = QStringLiteral("ProjTitle");
            p.resultFieldName = QStringLiteral("ProjTitle");
            project->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            project->SetProperties(p);
        }
    }
    UpdateState();
}

void TFinCashbookMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    // The constructor creates the module before the header, so there is a time when the form has a
    // module but no editors. Both are tested, since the code below uses both.
    if (!HasModule() || !edSourceCode)
        return;
    const ClientDataSet& e = DM().cdsEntry;
    const bool row = EntryData::HasRow(e);
    ckTempAcct->setEnabled(SettleRows::ListInt("CDS_GLAcct", "TempRevenue") > 0);
    // The account can be written in insert mode alone, and not while the document is marked
    // TempAcct. Example: a new document with TempAcct false is writable; set TempAcct, or open a
    // saved document for editing, and the editor turns read-only with the matching style.
    const bool acctWritable = !(row && e.FieldByName(QStringLiteral("TempAcct")).AsBoolean()) && EditMode() == emInsert;
    edAcctCode->SetReadOnly(!acctWritable);
    edAcctCode->SetStyleController(acctWritable ? GetWriteStyle() : GetReadStyle());
    UpdateMoneyState();
    // The code editor follows the document's partner kind (a new or
    // another document).
    BindSourceCode();
    if (row)
        ApplyCurrencyFormats(finparts::CurrencyDigits(e), Plain(e, "FormatStr"));
}

void TFinCashbookMForm::UpdateShellActions()
{
    TBillEntryForm::UpdateShellActions();
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("DataRowAppend"), false, true);
}

void TFinCashbookMForm::ApplyCurrencyFormats(int digits, const QString& format)
{
    for (platform::ui::CurrencyEdit* edit : {edDocTotal, edNetTotal, edDocTotal2, edPayMargin}) {
        // Digits outside 0 to 15 are pulled to the nearer limit: -1 becomes 0 and 20 becomes 15.
        edit->SetDecimalPlaces(std::clamp(digits, 0, 15));
        edit->SetDisplayFormat(format);
    }
    if (GridColumn* amount = tvItem->ColumnByFieldName(QStringLiteral("ItTotalFC"))) {
        platform::ui::EditorProperties p = amount->Properties();
        p.decimalPlaces = std::clamp(digits, 0, 15);
        amount->SetProperties(p);
        // An empty format leaves the column's earlier one in place, while the header and footer
        // editors above take the format even when it is empty.
        if (!format.isEmpty())
            amount->SetDisplayFormat(format);
    }
}

void TFinCashbookMForm::DocCurChanged()
{
    TFinCashbookDM& dm = DM();
    // Putting a refused currency back writes DocCur and so fires this handler again; m_curChanging
    // ends that inner call at once. Changes made while the module loads or has FieldGuard off are
    // left alone too.
    if (m_curChanging || dm.Loading || !dm.FieldGuard)
        return;
    const QString cur = Plain(dm.cdsEntry, "DocCur");
    if (cur.isEmpty())
        return;
    const QScopedValueRollback<bool> guard(m_curChanging, true);
    dm.OpenCurrency(cur);
    // Example: the document holds CNY and the user picks USD. If the module refuses with a
    // message, DocCur is set back to CNY, provided the lines can be edited, and then the warning
    // appears. A refusal without a message leaves the field as it is and shows nothing. In both
    // cases m_lastCur stays CNY.
    if (!dm.DocCurChanged(cur)) {
        if (!dm.MessageText().isEmpty()) {
            // The document keeps its currency: the box shows it again.
            if (!m_lastCur.isEmpty() && m_lastCur != cur && dm.CanEditLines())
                dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(m_lastCur);
            QXUtils::ShowWarningInfo(dm.MessageText());
        }
        return;
    }
    m_lastCur = cur;
    // The rate box is hidden while the document uses the system currency.
    edDocRate->setVisible(cur != QXDllExport::SysValues.SysCur);
    if (EntryData::HasRow(dm.cdsPublic))
        ApplyCurrencyFormats(finparts::CurrencyDigits(dm.cdsPublic), Plain(dm.cdsPublic, "FormatStr"));
}

// ------------------------------------------------------------------ header check and lists

bool TFinCashbookMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    // The code editor's binding tells which field holds the partner: SuppCode, CustCode or
    // EmpCode. Reading it from there keeps this check in step with BindSourceCode.
    const QString codeField = edSourceCode->DataField();
    // Null when the document has no row, and the margin check is then skipped. A margin of exactly
    // 0 passes.
    const Field* margin = EntryData::HasRow(e) ? e.FindField(QStringLiteral("PayMarginFC")) : nullptr;
    const HeaderCheck checks[] = {
        {Plain(e, "DocCur").isEmpty(), edDocCur, QStringLiteral("没有选择币种！")},
        {Plain(e, codeField.toLatin1().constData()).trimmed().isEmpty(), edSourceCode,
         QStringLiteral("没有选择") + m_kind.partnerWord + QStringLiteral("！")},
        {Plain(e, "DocNum").trimmed().isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号！")},
        {Plain(e, "DocDate").trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入凭证日期！")},
        {Plain(e, "PayMethod").isEmpty(), edPayMethod, m_kind.methodText},
        {Plain(e, "DocTotalFC").isEmpty(), edDocTotal, m_kind.amountText},
        {margin && platform::Decimal::FromVariant(margin->Value()) > platform::Decimal(), edDocTotal,
         m_kind.module->marginText},
    };
    return PassesChecks(checks);
}

bool TFinCashbookMForm::CheckHeaderForLines()
{
    // Held in a local because the table below stores a bare pointer into it; a temporary would be
    // gone before FirstEmptyFocused reads the name.
    const QByteArray code = edSourceCode->DataField().toLatin1();
    const std::pair<const char*, QWidget*> order[] = {
        {code.constData(), edSourceCode}, {"DocCur", edDocCur}, {"DocNum", edDocNum}, {"DocDate", edDocDate}};
    return FirstEmptyFocused(order);
}

void TFinCashbookMForm::ListForPartner()
{
    TFinCashbookDM& dm = DM();
    const QString field = edSourceCode->DataField();
    const QString code = Plain(dm.cdsEntry, field.toLatin1().constData()).trimmed();
    if (code.isEmpty()) {
        edSourceCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择") + m_kind.partnerWord + QStringLiteral("！"));
        return;
    }
    // The field name comes from the editor's binding, so a customer document searches on CustCode
    // and a supplier document on SuppCode.
    FindDocuments(field + QStringLiteral(" = ") + EntryData::Quoted(code));
}

void TFinCashbookMForm::ListForAccount()
{
    TFinCashbookDM& dm = DM();
    if (Plain(dm.cdsEntry, "AcctCode").isEmpty()) {
        edAcctCode->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择帐户！"));
        return;
    }
    // Searches by the account's number and not its code: an id of 42 gives "DocAcctID = 42".
    FindDocuments(QStringLiteral("DocAcctID = %1").arg(EntryData::IntOf(dm.cdsEntry, "DocAcctID")));
}

// ------------------------------------------------------------------ partner

void TFinCashbookMForm::BindSourceCode()
{
    const QString kind = Plain(DM().cdsEntry, "SourceType");
    // Everything other than S and C, an empty kind included, falls to EmpCode, so the editor is
    // bound to a field at all times.
    const QString field = kind == QLatin1String("S")   ? QStringLiteral("SuppCode")
                          : kind == QLatin1String("C") ? QStringLiteral("CustCode")
                                                       : QStringLiteral("EmpCode");
    // UpdateState calls this often, so the editor is bound again only when the field really
    // differs.
    if (edSourceCode->DataField() != field)
        edSourceCode->SetDataBinding(&DM().cdsEntry, field);
    plLinkMan->setVisible(kind == QLatin1String("S") || kind == QLatin1String("C"));
}

void TFinCashbookMForm::SourceTypeChanged()
{
    TFinCashbookDM& dm = DM();
    if (dm.Loading)
        return;
    BindSourceCode();
    dm.SourceTypeChanged();
}

// Each picker is created on first use and kept for the next call; the destructor frees it. A
// cancelled dialog, or one accepted without a key, leaves the partner unchanged.
void TFinCashbookMForm::PickPartner()
{
    if (edSourceCode->EffectiveReadOnly())
        return;
    TFinCashbookDM& dm = DM();
    const QString kind = Plain(dm.cdsEntry, "SourceType");
    if (kind == QLatin1String("S")) {
        if (!m_supplierPicker)
            m_supplierPicker = TQXCustomForm::Create<TSelSupplierForm>(nullptr);
        if (m_supplierPicker->exec() == QDialog::Accepted && !m_supplierPicker->KeyValue.IsEmpty())
            dm.PickSupplier(m_supplierPicker->KeyValue.ToInt());
    } else if (kind == QLatin1String("C")) {
        if (!m_customerPicker)
            m_customerPicker = TQXCustomForm::Create<TSelCustomerForm>(nullptr);
        if (m_customerPicker->exec() == QDialog::Accepted && !m_customerPicker->KeyValue.IsEmpty())
            dm.PickCustomer(m_customerPicker->KeyValue.ToInt());
    } else {
        if (!m_employeePicker)
            m_employeePicker = TQXCustomForm::Create<TSelEmployeeForm>(nullptr);
        if (m_employeePicker->exec() == QDialog::Accepted && !m_employeePicker->KeyValue.IsEmpty())
            dm.PickEmployee(m_employeePicker->KeyValue.ToInt());
    }
    UpdateCurrencyEditable();
}

// The module's handler may change value and fill errorText and error, which go back to RunHandler
// through the references. Whether the currency can be edited is worked out afresh even if the code
// was refused.
void TFinCashbookMForm::PartnerEntered(Variant& value, QString& errorText, bool& error)
{
    TFinCashbookDM& dm = DM();
    const QString kind = Plain(dm.cdsEntry, "SourceType");
    if (kind == QLatin1String("S"))
        dm.SuppCodeEntered(value, errorText, error);
    else if (kind == QLatin1String("C"))
        dm.CustCodeEntered(value, errorText, error);
    else
        dm.EmpCodeEntered(value, errorText, error);
    UpdateCurrencyEditable();
}

// ------------------------------------------------------------------ accounts

void TFinCashbookMForm::PickLineAccount()
{
    TFinCashbookDM& dm = DM();
    if (!dm.CanEditLines())
        return;
    TSelAccountingForm* picker = AccountPicker();
    // Accepting the picker while its table is empty changes nothing, because there is no row to
    // take the account from.
    if (picker->exec() == QDialog::Accepted && EntryData::HasRow(*picker->cdsData))
        dm.SetLineAccount(*picker->cdsData);
}

// ------------------------------------------------------------------ grid focus

void TFinCashbookMForm::LineFocused()
{
    TFinCashbookDM& dm = DM();
    // Moving the record or the column below can raise the focus signal again, and m_lineFocusing
    // stops that second round. The other tests keep the handler quiet while the module itself
    // moves through the lines.
    if (m_lineFocusing || dm.Loading || !dm.LineEventGuard || dm.Updating())
        return;
    ClientDataSet& lines = dm.cdsItem;
    if (!lines.Active() || !EntryData::HasRow(lines) || lines.State() == platform::dsInsert)
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    if (EntryData::IntOf(lines, "ItNum") <= 0) {
        // The cursor stops at the row after the last line.
        if (lines.RecNo() > dm.LineCount() + 1 && m_lineRecNo > 0 && m_lineRecNo <= lines.RecordCount())
            lines.SetRecNo(m_lineRecNo);
        return;
    }
    // Remembered for numbered lines alone, so the way back never leads to a blank row.
    m_lineRecNo = lines.RecNo();
    if (Plain(lines, "ItAcctCode").isEmpty() && tvItem->isVisible())
        FocusColumn(QStringLiteral("ItAcctCode"));
}

void TFinCashbookMForm::ColumnFocused()
{
    KeepLineColumn("ItAcctCode", "ItAcctID");
}

// ------------------------------------------------------------------ layout and events

void TFinCashbookMForm::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    // The 8 is the form's left and right margin of 4 each. The rest of the width beyond RowWidth
    // is split between two spacers: 100 px left over gives 50 each, while 15 would give 7 and is
    // raised to 11.
    const int spacer = std::max(11, (width() - 8 - RowWidth) / 2);
    for (QWidget* s : m_spacers)
        s->setFixedWidth(spacer);
    FitGridRows(grdItem, lbFiller);
}

bool TFinCashbookMForm::eventFilter(QObject* watched, QEvent* event)
{
    // Events can arrive while the constructor is still building the form, so the module and the
    // controls are tested before use.
    if (HasModule() && edDocTotal && tvItem && !DM().Loading) {
        if (LinesRefused(watched, event))
            return true;
        if (watched == edSourceCode && event->type() == QEvent::FocusIn &&
            Plain(DM().cdsEntry, "SourceType").isEmpty()) {
            // The kind decides which field and which handler a code belongs to, so it has to be
            // chosen first. Returning true keeps the code editor from handling the focus event.
            edSourceType->setFocus();
            return true;
        }
        if (AmountDoubleClicked(watched, event))
            return true;
    }
    return TBillEntryForm::eventFilter(watched, event);
}
