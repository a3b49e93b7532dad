// TFinPaymentMForm / TFinPayrefMForm: the sides, the toolbar, header, line
// grid, summary and footer, the header check, the currency lock, the
// numbering widgets, the pick gate, the account and explanation pickers,
// the line cells' hand-over to the data module and the line focus rules.

#include "modules/owedledger/FinPaymentMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/finance/FinPaymentDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/owedledger/PayFinders.h"
#include "client/QXListDataDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QDialog>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

constexpr int EditorHeight = 22;
constexpr int HeaderWidth = 847;

struct LineColumn {
    const char* field;
    const char16_t* caption;
    int width;
};

// Every line column: the side's lineOrder puts its fields first, in its
// order; the rest follow in this order.
const std::vector<LineColumn> kColumns = {
    {"ItNum", u"＃", 36},
    {"ItStatus", u"行状态", 60},
    {"ItCase", u"款项类别", 80},
    {"ItAcctCode", u"记帐科目", 90},
    {"ItAcctDesc", u"科目名称", 130},
    {"ItExplanation", u"摘要", 160},
    {"SuppCode", u"供应商代码", 80},
    {"ItTotalFC", u"本次结算", 90},
    {"ItTotal", u"本次结算(本币)", 100},
    {"ItSuppBalance", u"供应商欠款", 90},
    {"SuppName", u"供应商名称", 140},
    {"BaseType", u"基础凭证类别", 90},
    {"BaseRef", u"基础凭证单号", 100},
    {"BaseCur", u"基础凭证货币", 80},
    {"BaseTotalFC", u"基础凭证总计", 90},
    {"BaseTotal", u"基础凭证总计(本币)", 110},
    {"BaseBalanceFC", u"基础凭证余额", 90},
    {"BaseBalance", u"基础凭证余额(本币)", 110},
    {"BaseExchRate", u"基础凭证汇率", 80},
    {"DiscPrcnt", u"折扣 %", 60},
    {"DiscSumFC", u"折扣金额", 80},
    {"DiscSum", u"折扣金额(本币)", 100},
    {"ItDocTotalFC", u"基础凭证结算金额", 110},
    {"ItDocExchRate", u"基础凭证当前汇率", 110},
    {"ItDocTotal", u"基础凭证结算金额(本币)", 140},
    {"Qty", u"数量", 60},
    {"ItBalanceFC", u"未销余额", 80},
    {"ItBalance", u"未销余额(本币)", 100},
    {"BaseGain", u"汇兑损益", 80},
    {"ItDocDate", u"业务日期", 84},
    {"ItTaxDate", u"到期日", 84},
    {"ItBank", u"对方银行", 100},
    {"ItBankNo", u"对方账号", 100},
    {"FreeTxt", u"自由文本", 100},
    {"CustCode", u"客户代码", 80},
    {"CustName", u"客户名称", 120},
    {"EmpName", u"职员", 70},
    {"DeptName", u"部门", 80},
    {"WHName", u"仓库", 80},
    {"ItPartDesc", u"存货", 120},
    {"DefRef1Name", u"核算项1", 80},
    {"DefRef2Name", u"核算项2", 80},
    {"DefRef3Name", u"核算项3", 80},
    {"DefRef4Name", u"核算项4", 80},
    {"DefRef5Name", u"核算项5", 80},
    {"DefRef6Name", u"核算项6", 80},
    {"DefRef7Name", u"核算项7", 80},
    {"DefRef8Name", u"核算项8", 80},
    {"POCode", u"采购部门", 80},
    {"OGCode", u"销售组织", 80},
    {"SOCode", u"销售部门", 80},
    {"Project", u"项目", 80},
    {"TargetType", u"目标凭证类别", 90},
    {"TargetRef", u"目标凭证单号", 100},
    {"DocIt", u"", 40},
    {"ItCur", u"", 40},
    {"ExchRate", u"", 60},
    {"ItOrdDate", u"", 80},
    {"ItOrdNum", u"", 80},
    {"FormatStr", u"", 60},
    {"DeciDigit", u"", 40},
    {"BFormatStr", u"", 60},
    {"BDeciDigit", u"", 40},
};

bool IsOneOf(const QString& field, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (field == QLatin1String(name))
            return true;
    return false;
}

// Typed line cells the data module handles.
bool EditableColumn(const QString& field)
{
    return IsOneOf(field, {"ItCase", "ItAcctCode", "ItExplanation", "SuppCode", "ItTotalFC", "ItTotal", "DiscPrcnt",
                           "DiscSumFC", "DiscSum", "ItDocTotalFC", "ItDocExchRate", "ItDocTotal", "ItBank", "ItBankNo",
                           "FreeTxt"});
}

bool HiddenColumn(const QString& field)
{
    return IsOneOf(field, {"DocIt", "ItCur", "ExchRate", "ItOrdDate", "ItOrdNum", "FormatStr", "DeciDigit", "BFormatStr",
                           "BDeciDigit"});
}

ClientDataSet* ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

QString Trimmed(const ClientDataSet& ds, const char* field)
{
    const Field* f = EntryData::HasRow(ds) ? ds.FindField(QLatin1String(field)) : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

void BindList(LookupComboBox* edit, ClientDataSet* list, const char* key, const char* shown)
{
    edit->SetListDataSet(list);
    edit->SetKeyFieldNames(QLatin1String(key));
    edit->SetListFieldNames(QLatin1String(shown));
    edit->SetResultFieldName(QLatin1String(shown));
}

// Runs a value handler with a typed text; a refusal raises its text, so
// the cell keeps the text and shows it.
void RunHandler(const std::function<void(Variant&, QString&, bool&)>& handler, const QString& text)
{
    Variant value = text.isEmpty() ? Variant::Null() : Variant(text);
    QString errorText;
    bool error = false;
    handler(value, errorText, error);
    if (error)
        throw platform::Error(errorText);
}

// A header editor whose value goes through a handler of the data module
// (which stores what it accepts), not straight into the field.
template <class Base>
class THandledEdit : public Base {
public:
    using Base::Base;
    std::function<void(Field&, const Variant&)> Write;

protected:
    void WriteField(Field& field, const Variant& value) override
    {
        if (Write)
            Write(field, value);
        else
            Base::WriteField(field, value);
    }
};

// Write for a handler with the validation contract: a refusal raises its text.
std::function<void(Field&, const Variant&)> Handled(std::function<void(Variant&, QString&, bool&)> handler)
{
    return [handler = std::move(handler)](Field&, const Variant& typed) {
        Variant value = typed;
        QString errorText;
        bool error = false;
        handler(value, errorText, error);
        if (error)
            throw platform::Error(errorText);
    };
}

} // namespace

// ------------------------------------------------------------------ sides

const TFinPaymentMForm::FormSide& TFinPaymentMForm::FormSide::Payment()
{
    static const FormSide side{"FinPaymentMForm",
                               QStringLiteral("采购付款"),
                               2202,
                               [](TBillEntryForm* owner) -> TFinGatheringDM* { return new TFinPaymentDM(owner); },
                               [](QWidget* owner) -> TDocFindForm* { return TQXCustomForm::Create<TFinPaymentFindForm>(owner); },
                               QStringLiteral("供应商付款"),
                               QStringLiteral("选择待付款"),
                               QStringLiteral("冲销费用"),
                               QStringLiteral("实付金额"),
                               {"ItNum", "ItStatus", "ItCase", "ItAcctCode", "ItAcctDesc", "ItExplanation", "SuppCode",
                                "ItTotalFC", "ItTotal", "ItSuppBalance", "SuppName", "BaseType", "BaseRef", "BaseCur",
                                "BaseTotalFC", "BaseTotal", "BaseBalanceFC", "BaseBalance", "BaseExchRate", "DiscPrcnt",
                                "DiscSumFC", "DiscSum", "ItDocTotalFC", "ItDocExchRate", "ItDocTotal"}};
    return side;
}

const TFinPaymentMForm::FormSide& TFinPaymentMForm::FormSide::Refund()
{
    static const FormSide side{"FinPayrefMForm",
                               QStringLiteral("采购退款"),
                               2203,
                               [](TBillEntryForm* owner) -> TFinGatheringDM* { return new TFinPayrefDM(owner); },
                               [](QWidget* owner) -> TDocFindForm* { return TQXCustomForm::Create<TFinPayrefFindForm>(owner); },
                               QStringLiteral("供应商退款"),
                               QStringLiteral("选择待退款"),
                               QStringLiteral("抵扣费用"),
                               QStringLiteral("实退金额"),
                               {"ItNum", "ItStatus", "ItCase", "ItExplanation", "SuppCode", "SuppName", "ItAcctCode",
                                "ItAcctDesc", "ItSuppBalance", "BaseType", "BaseRef", "BaseCur", "BaseTotalFC", "BaseTotal",
                                "BaseBalanceFC", "BaseBalance", "BaseExchRate", "DiscPrcnt", "DiscSumFC", "DiscSum",
                                "ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocExchRate", "ItDocTotal"}};
    return side;
}

// ------------------------------------------------------------------ life

TFinPaymentMForm::TFinPaymentMForm(QWidget* parent) : TFinPaymentMForm(FormSide::Payment(), parent) {}

TFinPaymentMForm::TFinPaymentMForm(const FormSide& side, QWidget* parent) : TBillEntryForm(parent), m_side(side)
{
    setObjectName(QLatin1String(side.objectName));
    SetTitle(side.caption);
    resize(1000, 640);
    CreateDataModule([&side](TBillEntryForm* owner) -> TBillEntryDM* { return side.makeModule(owner); });
    PayDM().FindFormClass = side.makeFinder;
    Build();
}

TFinGatheringDM& TFinPaymentMForm::PayDM() const
{
    return static_cast<TFinGatheringDM&>(*DataModule());
}

QString TFinPaymentMForm::StateText(const QString& state)
{
    if (state == QLatin1String("0"))
        return QStringLiteral("草稿");
    if (state == QLatin1String("N"))
        return QStringLiteral("未冲销");
    if (state == QLatin1String("Y"))
        return QStringLiteral("部分冲销");
    if (state == QLatin1String("C"))
        return QStringLiteral("已关闭");
    return state;
}

// ------------------------------------------------------------------ building

void TFinPaymentMForm::Build()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plToolbar"));
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    const auto tool = [&](const char* name, const QString& caption) {
        auto* b = new TQXSpeedButton(toolbar);
        b->setObjectName(QLatin1String(name));
        b->SetCaption(caption);
        b->setFixedSize(90, 26);
        bar->addWidget(b);
        return b;
    };
    sbListForDept = tool("sbListForDept", m_side.listButton);
    btnWaitDoc = tool("btnWaitDoc", m_side.pickButton);
    bar->addStretch(1);
    layout->addWidget(toolbar);
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListSupplierDocuments(); });
    connect(btnWaitDoc, &TQXSpeedButton::OnClick, this, [this] { PickOpenItems(); });
    BuildHeader(layout);
    BuildLines(layout);
    BuildFooter(layout);
    HookLineFields();
    BindLists();
    ApplyNumbering();
    SetFirstControl(edSuppCode);
}

void TFinPaymentMForm::BuildHeader(QVBoxLayout* layout)
{
    ClientDataSet& e = PayDM().cdsEntry;
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("plHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const auto column = [&](const char* name) {
        auto* panel = new QWidget(header);
        panel->setObjectName(QLatin1String(name));
        panel->setFixedWidth(270);
        auto* grid = new QGridLayout(panel);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(3);
        grid->setColumnMinimumWidth(0, 60);
        grid->setColumnStretch(1, 1);
        row->addWidget(panel);
        return grid;
    };
    QGridLayout* left = column("plLeft");
    QGridLayout* middle = column("plMiddle");
    QGridLayout* right = column("plRight");
    row->addStretch(1);
    layout->addWidget(header);

    const auto label = [](QWidget* panel, const QString& text) {
        auto* l = new QLabel(text, panel);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    const auto bind = [&](auto* edit, const char* name, const char* field) {
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->SetDataBinding(&e, QLatin1String(field));
        return edit;
    };
    QWidget* lp = left->parentWidget();
    QWidget* mp = middle->parentWidget();
    QWidget* rp = right->parentWidget();
    auto* suppCode = new THandledEdit<platform::ui::ButtonEdit>(lp);
    suppCode->Write = Handled([this](Variant& value, QString& errorText, bool& error) {
        PayDM().CustCodeEntered(value, errorText, error);
        ApplyCurrencyLock();
    });
    edSuppCode = bind(suppCode, "edSuppCode", "SuppCode");
    edSDocBalance = bind(new platform::ui::CurrencyEdit(lp), "edSDocBalance", "SDocBalance");
    edSDocBalance->SetReadOnly(true);
    edDocSuppName = bind(new platform::ui::TextEdit(lp), "edDocSuppName", "DocSuppName");
    edDocSuppName->SetReadOnly(true);
    edJrnlMemo = bind(new platform::ui::TextEdit(lp), "edJrnlMemo", "JrnlMemo");
    btnVoucher = new TQXSpeedButton(lp);
    btnVoucher->setObjectName(QStringLiteral("btnVoucher"));
    btnVoucher->SetCaption(QStringLiteral("凭证"));
    btnVoucher->setFixedSize(36, EditorHeight);
    connect(btnVoucher, &TQXSpeedButton::OnClick, this, [this] { PayDM().ShowVoucher(); });
    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(2);
    memoRow->addWidget(edJrnlMemo, 1);
    memoRow->addWidget(btnVoucher);
    edProject = bind(new LookupComboBox(lp), "edProject", "Project");
    int at = 0;
    for (auto [text, editor] : {std::pair{u"供应商", static_cast<QWidget*>(edSuppCode)}, std::pair{u"欠款", static_cast<QWidget*>(edSDocBalance)},
                                std::pair{u"名称", static_cast<QWidget*>(edDocSuppName)}}) {
        left->addWidget(label(lp, QString::fromUtf16(text)), at, 0);
        left->addWidget(editor, at++, 1);
    }
    left->addWidget(label(lp, QStringLiteral("记帐摘要")), at, 0);
    left->addLayout(memoRow, at++, 1);
    left->addWidget(label(lp, QStringLiteral("项目")), at, 0);
    left->addWidget(edProject, at, 1);

    edPayMethod = bind(new LookupComboBox(mp), "edPayMethod", "PayMethod");
    auto* payInfo = new TQXSpeedButton(mp);
    payInfo->setObjectName(QStringLiteral("btnPayInfo"));
    payInfo->SetCaption(QStringLiteral("..."));
    payInfo->setToolTip(QStringLiteral("支付详细情况"));
    payInfo->setFixedSize(24, EditorHeight);
    connect(payInfo, &TQXSpeedButton::OnClick, this, [this] { PayDM().ShowPayInfo(); });
    auto* payRow = new QHBoxLayout;
    payRow->setSpacing(2);
    payRow->addWidget(edPayMethod, 1);
    payRow->addWidget(payInfo);
    edBizNum = bind(new platform::ui::TextEdit(mp), "edBizNum", "BizNum");
    auto* acctCode = new THandledEdit<platform::ui::ButtonEdit>(mp);
    acctCode->Write = Handled([this](Variant& value, QString& errorText, bool& error) {
        TFinGatheringDM& m = PayDM();
        ClientDataSet& h = m.cdsEntry;
        const QString text = value.IsEmpty() ? QString() : value.ToString().trimmed();
        if (text.isEmpty()) {
            if (h.State() == platform::dsBrowse)
                h.Edit();
            for (const char* name : {"DocAcctID", "AcctCode", "AcctName", "AcctCurr"})
                h.FieldByName(QLatin1String(name)).Clear();
            ApplyCurrencyLock();
            return;
        }
        m.FindAccount(text);
        if (!EntryData::HasRow(m.cdsPublic)) {
            error = true;
            errorText = QStringLiteral("输入会计科目不存在");
            return;
        }
        CopyAccount(false);
    });
    edAcctCode = bind(acctCode, "edAcctCode", "AcctCode");
    edAcctName = bind(new platform::ui::TextEdit(mp), "edAcctName", "AcctName");
    edAcctName->SetReadOnly(true);
    middle->addWidget(label(mp, QStringLiteral("结算方式")), 0, 0);
    middle->addLayout(payRow, 0, 1);
    middle->addWidget(label(mp, QStringLiteral("票　　号")), 1, 0);
    middle->addWidget(edBizNum, 1, 1);
    middle->addWidget(label(mp, QStringLiteral("结算科目")), 2, 0);
    middle->addWidget(edAcctCode, 2, 1);
    middle->addWidget(label(mp, QStringLiteral("科目名称")), 3, 0);
    middle->addWidget(edAcctName, 3, 1);
    middle->setRowStretch(4, 1);

    edDocNum = bind(new platform::ui::TextEdit(rp), "edDocNum", "DocNum");
    cbHandWrtten = new platform::ui::CheckBox(QStringLiteral("手工编号"), rp);
    cbHandWrtten->setObjectName(QStringLiteral("cbHandWrtten"));
    cbHandWrtten->SetDataBinding(&e, QStringLiteral("HandWrtten"));
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(4);
    numberRow->addWidget(edDocNum, 1);
    numberRow->addWidget(cbHandWrtten);
    lbNumCa = label(rp, QStringLiteral("序列"));
    edNumCa = bind(new LookupComboBox(rp), "edNumCa", "NumCa");
    auto* date = new THandledEdit<platform::ui::DateEdit>(rp);
    date->Write = Handled([this](Variant& value, QString& errorText, bool& error) { PayDM().SetDocDate(value, errorText, error); });
    edDocDate = bind(date, "edDocDate", "DocDate");
    edDocCur = bind(new LookupComboBox(rp), "edDocCur", "DocCur");
    auto* rate = new THandledEdit<platform::ui::CurrencyEdit>(rp);
    rate->Write = Handled([this](Variant& value, QString& errorText, bool& error) {
        if (!PayDM().DocRateChanged(value)) {
            error = !PayDM().MessageText().isEmpty();
            errorText = PayDM().MessageText();
        }
    });
    edDocRate = bind(rate, "edDocRate", "DocRate");
    edDocRate->SetDecimalPlaces(6);
    edDocRate->setFixedWidth(80);
    auto* curRow = new QHBoxLayout;
    curRow->setSpacing(4);
    curRow->addWidget(edDocCur, 1);
    curRow->addWidget(edDocRate);
    right->addWidget(label(rp, QStringLiteral("编号")), 0, 0);
    right->addLayout(numberRow, 0, 1);
    right->addWidget(lbNumCa, 1, 0);
    right->addWidget(edNumCa, 1, 1);
    right->addWidget(label(rp, QStringLiteral("结算日期")), 2, 0);
    right->addWidget(edDocDate, 2, 1);
    right->addWidget(label(rp, QStringLiteral("币种")), 3, 0);
    right->addLayout(curRow, 3, 1);
    right->setRowStretch(4, 1);

    TFinGatheringDM& dm = PayDM();
    connect(edSuppCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) {
        if (!edSuppCode->EffectiveReadOnly()) {
            PayDM().PickCustomer();
            ApplyCurrencyLock();
        }
    });
    connect(edAcctCode, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickHeaderAccount(); });
    connect(edNumCa, &LookupComboBox::EditValueChanged, this, [&dm] {
        const Field& numCa = dm.cdsEntry.FieldByName(QStringLiteral("NumCa"));
        if (!numCa.IsNull())
            dm.NumCaChanged(numCa.AsInteger());
    });
    connect(edDocDate, &platform::ui::DateEdit::EditValueChanged, this, [&dm] {
        const Field& docDate = dm.cdsEntry.FieldByName(QStringLiteral("DocDate"));
        if (!docDate.IsNull())
            dm.DocDateChanged(docDate.AsDateTime());
    });
    connect(cbHandWrtten, &platform::ui::CheckBox::EditValueChanged, this, [this] { HandNumberClicked(); });
    connect(edDocCur, &LookupComboBox::EditValueChanged, this, [this] { CurrencyChosen(); });
}

void TFinPaymentMForm::BuildLines(QVBoxLayout* layout)
{
    TFinGatheringDM& dm = PayDM();
    pcItems = new QTabWidget(this);
    pcItems->setObjectName(QStringLiteral("pcItems"));
    auto* content = new QWidget(pcItems);
    content->setObjectName(QStringLiteral("tsItem"));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 2, 0, 0);
    contentLayout->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    ClientDataSet& e = dm.cdsEntry;
    const auto text = [&](const char* name, const char* field) {
        auto* edit = new platform::ui::TextEdit(content);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->setFixedWidth(180);
        edit->SetDataBinding(&e, QLatin1String(field));
        return edit;
    };
    edDocBank = text("edDocBank", "DocBank");
    edDocBankNo = text("edDocBankNo", "DocBankNo");
    edItShowOnly = new LookupComboBox(content);
    edItShowOnly->setObjectName(QStringLiteral("edItShowOnly"));
    edItShowOnly->setFixedHeight(EditorHeight);
    edItShowOnly->setFixedWidth(120);
    edItShowOnly->SetShowListHeader(false);
    QXFrame::SetTag(edItShowOnly, 1);
    top->addWidget(new QLabel(QStringLiteral("对方银行"), content));
    top->addWidget(edDocBank);
    top->addWidget(new QLabel(QStringLiteral("对方账号"), content));
    top->addWidget(edDocBankNo);
    top->addStretch(1);
    top->addWidget(new QLabel(QStringLiteral("内容列显示为"), content));
    top->addWidget(edItShowOnly);
    contentLayout->addLayout(top);

    std::vector<LineColumn> ordered;
    for (const char* field : m_side.lineOrder)
        for (const LineColumn& c : kColumns)
            if (qstrcmp(c.field, field) == 0)
                ordered.push_back(c);
    for (const LineColumn& c : kColumns) {
        bool listed = false;
        for (const char* field : m_side.lineOrder)
            listed = listed || qstrcmp(c.field, field) == 0;
        if (!listed)
            ordered.push_back(c);
    }
    const auto makeColumns = [&](platform::ui::GridView* view, bool editable) {
        for (const LineColumn& c : ordered) {
            const QString field = QLatin1String(c.field);
            GridColumn* column = view->CreateColumn(field);
            column->setObjectName(view->objectName() + field);
            if (c.caption[0])
                column->SetCaption(QString::fromUtf16(c.caption));
            column->SetWidth(c.width);
            column->SetVisible(!HiddenColumn(field));
            column->SetReadOnly(!editable || !EditableColumn(field));
            if (editable && IsOneOf(field, {"ItAcctCode", "ItExplanation", "SuppCode"})) {
                column->SetEditorKind(platform::ui::EditorKind::Button);
                connect(column, &GridColumn::ButtonClick, this, [this, field](int) {
                    if (field == QLatin1String("ItAcctCode"))
                        PickLineAccount();
                    else if (field == QLatin1String("ItExplanation"))
                        PickExplanation();
                    else if (!edSuppCode->EffectiveReadOnly())
                        PayDM().PickCustomer();
                });
            }
            if (field == QLatin1String("ItCase")) {
                platform::ui::EditorProperties p;
                p.listDataSet = &m_itCase;
                p.keyFieldNames = QStringLiteral("Value");
                p.listFieldNames = QStringLiteral("Desc");
                column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
                column->SetProperties(p);
            }
        }
    };
    grdItem = new platform::ui::Grid(content);
    grdItem->setObjectName(QStringLiteral("grdItem"));
    tvItem = grdItem->CreateView();
    tvItem->setObjectName(QStringLiteral("tvItem"));
    QXFrame::SetTag(tvItem, 1);
    tvItem->SetDataSet(&dm.cdsItem);
    makeColumns(tvItem, true);
    tvItem->installEventFilter(this);
    connect(tvItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { LineFocused(); });
    contentLayout->addWidget(grdItem, 1);
    lbFiller = new QLabel(content);
    lbFiller->setObjectName(QStringLiteral("lbFiller"));
    lbFiller->setFixedHeight(0);
    contentLayout->addWidget(lbFiller);
    pcItems->addTab(content, QStringLiteral("内容"));

    auto* sum = new QWidget(pcItems);
    sum->setObjectName(QStringLiteral("tsSum"));
    auto* sumLayout = new QVBoxLayout(sum);
    sumLayout->setContentsMargins(0, 0, 0, 0);
    sumLayout->addWidget(new QLabel(QStringLiteral("汇总结果"), sum));
    grdSum = new platform::ui::Grid(sum);
    grdSum->setObjectName(QStringLiteral("grdSum"));
    tvSum = grdSum->CreateView();
    tvSum->setObjectName(QStringLiteral("tvSum"));
    QXFrame::SetTag(tvSum, 10);
    tvSum->SetDataSet(&dm.cdsSum);
    tvSum->SetEditing(false);
    makeColumns(tvSum, false);
    sumLayout->addWidget(grdSum, 1);
    pcItems->addTab(sum, QStringLiteral("汇总"));
    connect(pcItems, &QTabWidget::currentChanged, this, [this](int index) {
        PayDM().SummaryView = index == 1;
        if (index == 1)
            PayDM().SummarizeLines();
    });
    connect(edItShowOnly, &LookupComboBox::EditValueChanged, this, [this] {
        const Variant mode = edItShowOnly->EditValue();
        if (!mode.IsEmpty()) {
            QXFrame::SetTag(tvItem, mode.ToInt());
            BuildItemColumns();
        }
    });
    layout->addWidget(pcItems, 1);
    AttachGrid(grdItem);
    SetItemView(tvItem);
    SetSumView(tvSum);
}

void TFinPaymentMForm::BuildFooter(QVBoxLayout* layout)
{
    ClientDataSet& e = PayDM().cdsEntry;
    auto* footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("plFooter"));
    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    const auto money = [&](const char* name, const char* field, bool readOnly) {
        auto* edit = new platform::ui::CurrencyEdit(footer);
        edit->setObjectName(QLatin1String(name));
        edit->setFixedHeight(EditorHeight);
        edit->SetDataBinding(&e, QLatin1String(field));
        edit->SetReadOnly(readOnly);
        return edit;
    };
    edNetTotalFC = money("edNetTotalFC", "NetTotalFC", true);
    edFeeSumFC = money("edFeeSumFC", "FeeSumFC", true);
    auto* paid = new THandledEdit<platform::ui::CurrencyEdit>(footer);
    paid->Write = [this](Field&, const Variant& value) { PayDM().DocTotalEntered(value); };
    paid->setObjectName(QStringLiteral("edDocTotalFC"));
    paid->setFixedHeight(EditorHeight);
    paid->SetDataBinding(&e, QStringLiteral("DocTotalFC"));
    edDocTotalFC = paid;
    edPayMarginFC = money("edPayMarginFC", "PayMarginFC", true);
    edDocBalanceFC = money("edDocBalanceFC", "DocBalanceFC", true);
    btnFee = new TQXSpeedButton(footer);
    btnFee->setObjectName(QStringLiteral("btnFee"));
    btnFee->SetCaption(QStringLiteral("..."));
    btnFee->setToolTip(QStringLiteral("显示冲销费用窗口"));
    btnFee->setFixedSize(24, EditorHeight);
    auto* feeRow = new QHBoxLayout;
    feeRow->setSpacing(2);
    feeRow->addWidget(edFeeSumFC, 1);
    feeRow->addWidget(btnFee);
    edPOCode = new LookupComboBox(footer);
    edPOCode->setObjectName(QStringLiteral("edPOCode"));
    edPOCode->setFixedHeight(EditorHeight);
    edPOCode->SetDataBinding(&e, QStringLiteral("POCode"));
    edBuyer = new LookupComboBox(footer);
    edBuyer->setObjectName(QStringLiteral("edBuyer"));
    edBuyer->setFixedHeight(EditorHeight);
    edBuyer->SetDataBinding(&e, QStringLiteral("BuyerID"));
    edRemark = new platform::ui::TextEdit(footer);
    edRemark->setObjectName(QStringLiteral("edRemark"));
    edRemark->setFixedHeight(EditorHeight);
    edRemark->SetDataBinding(&e, QStringLiteral("Remark"));
    const auto label = [&](const QString& text) {
        auto* l = new QLabel(text, footer);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(label(QStringLiteral("采购金额")), 0, 0);
    grid->addWidget(edNetTotalFC, 0, 1);
    grid->addWidget(label(m_side.feeCaption), 0, 2);
    grid->addLayout(feeRow, 0, 3);
    grid->addWidget(label(m_side.paidCaption), 0, 4);
    grid->addWidget(edDocTotalFC, 0, 5);
    grid->addWidget(label(QStringLiteral("差额")), 0, 6);
    grid->addWidget(edPayMarginFC, 0, 7);
    grid->addWidget(label(QStringLiteral("采购部门")), 1, 0);
    grid->addWidget(edPOCode, 1, 1);
    grid->addWidget(label(QStringLiteral("采购员")), 1, 2);
    grid->addWidget(edBuyer, 1, 3);
    grid->addWidget(label(QStringLiteral("未销余额")), 1, 4);
    grid->addWidget(edDocBalanceFC, 1, 5);
    grid->addWidget(label(QStringLiteral("备注")), 1, 6);
    grid->addWidget(edRemark, 1, 7);
    for (int c : {1, 3, 5, 7})
        grid->setColumnStretch(c, 1);
    layout->addWidget(footer);

    connect(btnFee, &TQXSpeedButton::OnClick, this, [this] { EnterFees(); });
    // A double-click on the paid amount (its inner editor takes the clicks)
    // fills it from the lines.
    edDocTotalFC->installEventFilter(this);
    for (QWidget* inner : edDocTotalFC->findChildren<QWidget*>())
        inner->installEventFilter(this);
    connect(edPOCode, &LookupComboBox::EditValueChanged, this,
            [this] { PayDM().SOCodeChanged(Trimmed(PayDM().cdsEntry, "POCode"), edPOCode->DisplayText()); });
    connect(edBuyer, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& buyer = PayDM().cdsEntry.FieldByName(QStringLiteral("BuyerID"));
        PayDM().SalespersonChanged(buyer.IsNull() ? 0 : buyer.AsInteger());
    });
}

void TFinPaymentMForm::BindLists()
{
    m_itCase.Close();
    m_itCase.AddField(QStringLiteral("Value"), platform::FieldType::Integer);
    m_itCase.AddField(QStringLiteral("Desc"), platform::FieldType::String, 128);
    m_itCase.CreateDataSet();
    for (auto [value, desc] : {std::pair{11, u"应付款"}, std::pair{12, u"预付款"}, std::pair{21, u"其他费用"},
                               std::pair{22, u"手续费"}, std::pair{23, u"利息"}}) {
        m_itCase.Append();
        m_itCase.FieldByName(QStringLiteral("Value")).SetAsInteger(value);
        m_itCase.FieldByName(QStringLiteral("Desc")).SetAsString(QString::fromUtf16(desc));
        m_itCase.Post();
    }
    TFinGatheringDM& dm = PayDM();
    if (ClientDataSet* list = ShellList(QStringLiteral("Project")))
        BindList(edProject, list, "ProjCode", "ProjName");
    if (ClientDataSet* list = ShellList(QStringLiteral("PayMethod")))
        BindList(edPayMethod, list, "PayMethod", "PayMthDesc");
    if (ClientDataSet* list = ShellList(QStringLiteral("DocCur")))
        BindList(edDocCur, list, "CurrCode", "CurrName");
    if (ClientDataSet* list = ShellList(QStringLiteral("POCode")))
        BindList(edPOCode, list, "POCode", "POName");
    BindList(edBuyer, &dm.cdsSp, "BuyerID", "BuyerName");
    BindList(edNumCa, &dm.cdsNumCa, "NumCa", "NumDesc");
    BindList(edItShowOnly, &dm.cdsItShow, "ItShow", "ItShowDesc");
}

void TFinPaymentMForm::HookLineFields()
{
    ClientDataSet& lines = PayDM().cdsItem;
    lines.AfterOpen = [this](ClientDataSet& ds) {
        TFinGatheringDM& dm = PayDM();
        using Handler = void (TFinGatheringDM::*)(Variant&, QString&, bool&);
        for (const auto& [name, handler] :
             {std::pair<const char*, Handler>{"ItTotalFC", &TFinGatheringDM::ItTotalFCEntered},
              {"ItTotal", &TFinGatheringDM::ItTotalChanged},
              {"ItDocTotalFC", &TFinGatheringDM::ItDocTotalFCEntered},
              {"ItDocTotal", &TFinGatheringDM::ItDocTotalEntered},
              {"ItDocExchRate", &TFinGatheringDM::ItDocExchRateEntered},
              {"DiscPrcnt", &TFinGatheringDM::DiscPrcntEntered},
              {"DiscSumFC", &TFinGatheringDM::DiscSumFCEntered},
              {"DiscSum", &TFinGatheringDM::DiscSumEntered}}) {
            if (Field* f = ds.FindField(QLatin1String(name)))
                f->OnSetText = [&dm, handler = handler](Field&, const QString& text) {
                    RunHandler([&dm, handler](Variant& v, QString& t, bool& e) { (dm.*handler)(v, t, e); }, text);
                };
        }
        if (Field* f = ds.FindField(QStringLiteral("ItCase"))) {
            // The kind column's list hands over the kind's number; a typed
            // text is the kind's name.
            f->OnSetText = [this, &dm](Field&, const QString& text) {
                bool number = false;
                const int value = text.toInt(&number);
                QString name = text;
                if (number && m_itCase.Locate(QStringLiteral("Value"), Variant(value)))
                    name = m_itCase.FieldByName(QStringLiteral("Desc")).AsString();
                dm.ItCaseEntered(name);
            };
            f->OnGetText = [](Field& field, QString& text, bool) {
                switch (field.IsNull() ? 0 : field.AsInteger()) {
                case 11: text = QStringLiteral("应付款"); break;
                case 12: text = QStringLiteral("预付款"); break;
                case 21: text = QStringLiteral("其他费用"); break;
                case 22: text = QStringLiteral("手续费"); break;
                case 23: text = QStringLiteral("利息"); break;
                default: text.clear();
                }
            };
        }
        if (Field* f = ds.FindField(QStringLiteral("ItStatus")))
            f->OnGetText = [](Field& field, QString& text, bool) { text = StateText(field.AsString()); };
        if (Field* f = ds.FindField(QStringLiteral("ItAcctCode"))) {
            f->OnSetText = [this, &dm](Field&, const QString& text) {
                dm.FindAccount(text.trimmed());
                if (text.trimmed().isEmpty() || !EntryData::HasRow(dm.cdsPublic))
                    throw platform::Error(QStringLiteral("输入会计科目不存在"));
                CopyAccount(true);
            };
        }
    };
    if (lines.Active())
        lines.AfterOpen(lines);
    // Closed lines in grey text, partly settled ones in the active caption
    // colour.
    m_closedStyle = new platform::ui::GridStyle(this);
    m_closedStyle->SetTextColor(QPalette().color(QPalette::Disabled, QPalette::Text));
    m_partlyStyle = new platform::ui::GridStyle(this);
    m_partlyStyle->SetTextColor(QPalette().color(QPalette::Active, QPalette::Highlight));
    tvItem->OnGetContentStyle = [this](int row, const GridColumn*) -> platform::ui::GridStyle* {
        ClientDataSet& ds = PayDM().cdsItem;
        const Field* state = ds.Active() ? ds.FindField(QStringLiteral("ItStatus")) : nullptr;
        if (!state || row < 0 || row >= ds.RecordCount())
            return nullptr;
        const QString s = ds.ValueAt(row, state->Index()).ToString();
        return s == QLatin1String("C") ? m_closedStyle : s == QLatin1String("Y") ? m_partlyStyle : nullptr;
    };
}

// ------------------------------------------------------------------ state

void TFinPaymentMForm::PrepareModule(bool& canShow)
{
    SetObjType(m_side.objType);
    TBillEntryForm::PrepareModule(canShow);
    const QString currency = QXDllExport::SysValues.CurFormat;
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        for (const char* name : {"ItTotal", "ItSuppBalance", "BaseTotal", "DiscSum", "ItDocTotal", "ItBalance", "BaseGain"})
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !currency.isEmpty())
                c->SetDisplayFormat(currency);
    }
    edSDocBalance->SetDecimalPlaces(QXDllExport::SysValues.CurDigit);
}

void TFinPaymentMForm::UpdateState()
{
    TBillEntryForm::UpdateState();
    if (!HasModule() || !edDocNum)
        return;
    ApplyNumbering();
    const ClientDataSet& e = PayDM().cdsEntry;
    const Field* jrnl = EntryData::HasRow(e) ? e.FindField(QStringLiteral("JrnlID")) : nullptr;
    btnVoucher->setVisible(jrnl && jrnl->AsInteger() > 0);
    ApplyCurrencyLock();
    edDocRate->setVisible(Trimmed(e, "DocCur") != QXDllExport::SysValues.SysCur);
}

void TFinPaymentMForm::ApplyNumbering()
{
    const ClientDataSet& e = PayDM().cdsEntry;
    const bool hand = EntryData::HasRow(e) && e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean();
    lbNumCa->setVisible(!hand);
    edNumCa->setVisible(!hand);
    const bool readOnly = !(hand && EditMode() == emEdit);
    edDocNum->SetReadOnly(readOnly);
    edDocNum->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

void TFinPaymentMForm::HandNumberClicked()
{
    ApplyNumbering();
    edDocNum->setFocus();
    const Field& numCa = PayDM().cdsEntry.FieldByName(QStringLiteral("NumCa"));
    if (!numCa.IsNull())
        PayDM().NumCaChanged(numCa.AsInteger());
}

void TFinPaymentMForm::ApplyCurrencyLock()
{
    const ClientDataSet& e = PayDM().cdsEntry;
    const QString acctCurr = Trimmed(e, "AcctCurr");
    const bool locked = (!acctCurr.isEmpty() && acctCurr != QLatin1String("ALLCUR")) || edDocDate->EffectiveReadOnly();
    edDocCur->SetReadOnly(locked);
    edDocCur->SetStyleController(locked ? GetReadStyle() : GetWriteStyle());
}

void TFinPaymentMForm::CurrencyChosen()
{
    TFinGatheringDM& dm = PayDM();
    const QString code = Trimmed(dm.cdsEntry, "DocCur");
    if (code.isEmpty())
        return;
    edDocRate->setVisible(code != QXDllExport::SysValues.SysCur);
    dm.OpenCurrency(code);
    if (EntryData::HasRow(dm.cdsPublic)) {
        const int digits = dm.cdsPublic.FieldByName(QStringLiteral("DeciDigit")).AsInteger();
        const QString format = dm.cdsPublic.FieldByName(QStringLiteral("FormatStr")).AsString();
        for (platform::ui::CurrencyEdit* edit : {edDocTotalFC, edDocBalanceFC, edNetTotalFC, edFeeSumFC, edPayMarginFC}) {
            edit->SetDecimalPlaces(digits);
            edit->SetDisplayFormat(format);
        }
    }
    if (!dm.DocCurChanged(code) && !dm.MessageText().isEmpty())
        QXUtils::ShowWarningInfo(dm.MessageText());
}

bool TFinPaymentMForm::ValidateInput()
{
    const ClientDataSet& e = PayDM().cdsEntry;
    const Field* margin = e.FindField(QStringLiteral("PayMarginFC"));
    const struct {
        bool failed;
        QWidget* editor;
        const char16_t* text;
    } checks[] = {
        {Trimmed(e, "DocCur").isEmpty(), edDocCur, u"没有选择币种！"},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, u"没有输入凭证编号！"},
        {Trimmed(e, "DocDate").isEmpty(), edDocDate, u"没有输入凭证日期！"},
        {Trimmed(e, "PayMethod").isEmpty(), edPayMethod, u"需要选择结算方式。"},
        {Trimmed(e, "DocTotalFC").isEmpty(), edDocTotalFC, u"必须输入结算金额！"},
        {Trimmed(e, "JrnlMemo").isEmpty(), edJrnlMemo, u"必须输入记账摘要。"},
        {margin && !margin->IsNull() && margin->AsFloat() != 0, edDocTotalFC, u"结算差额必须等于零！"},
    };
    for (const auto& check : checks) {
        if (!check.failed)
            continue;
        QXDllExport::EndWait(true);
        check.editor->setFocus();
        QXUtils::ShowWarningInfo(QString::fromUtf16(check.text));
        return false;
    }
    return true;
}

void TFinPaymentMForm::BuildItemColumns()
{
    TBillEntryForm::BuildItemColumns();
    if (!tvSum || !tvItem)
        return;
    for (int i = 0; i < tvSum->ColumnCount(); ++i) {
        GridColumn* sum = tvSum->Columns(i);
        if (const GridColumn* line = tvItem->ColumnByFieldName(sum->FieldName())) {
            sum->SetVisible(line->Visible() && sum->FieldName() != QLatin1String("ItStatus"));
            sum->SetCaption(line->Caption());
            sum->SetWidth(line->Width());
        }
    }
}

// ------------------------------------------------------------------ commands

void TFinPaymentMForm::ListSupplierDocuments()
{
    const QString code = Trimmed(PayDM().cdsEntry, "SuppCode");
    if (code.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择供应商！"));
        edSuppCode->setFocus();
        return;
    }
    PayDM().PostPendingEdits();
    PayDM().FindWithText(QStringLiteral("SuppCode = '") + PayFinders::QuoteSqlText(code) + u'\'');
}

bool TFinPaymentMForm::FocusFirstEmpty(bool lines)
{
    (void)lines;
    const ClientDataSet& e = PayDM().cdsEntry;
    if (!EntryData::HasRow(e))
        return false;
    for (auto [field, editor] : {std::pair{"PayMethod", static_cast<QWidget*>(edPayMethod)},
                                 std::pair{"AcctCode", static_cast<QWidget*>(edAcctCode)},
                                 std::pair{"DocCur", static_cast<QWidget*>(edDocCur)},
                                 std::pair{"DocNum", static_cast<QWidget*>(edDocNum)},
                                 std::pair{"DocDate", static_cast<QWidget*>(edDocDate)}}) {
        if (Trimmed(e, field).isEmpty()) {
            editor->setFocus();
            return true;
        }
    }
    return false;
}

void TFinPaymentMForm::PickOpenItems()
{
    if (FocusFirstEmpty(false))
        return;
    PayDM().PickOpenBills();
}

void TFinPaymentMForm::EnterFees()
{
    const ClientDataSet& e = PayDM().cdsEntry;
    if (Trimmed(e, "AcctCode").isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择帐户！"));
        edAcctCode->setFocus();
        return;
    }
    if (Trimmed(e, "DocCur").isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("请选择币种！"));
        edDocCur->setFocus();
        return;
    }
    PayDM().EditFees();
}

void TFinPaymentMForm::CopyAccount(bool line)
{
    TFinGatheringDM& dm = PayDM();
    const ClientDataSet& a = dm.cdsPublic;
    if (line) {
        ClientDataSet& l = dm.cdsItem;
        if (l.State() == platform::dsBrowse)
            l.Edit();
        EntryData::CopyIf(l, "ItAcctID", a, "AcctID");
        EntryData::CopyIf(l, "ItAcctCode", a, "AcctCode");
        EntryData::CopyIf(l, "ItAcctDesc", a, "FullName");
        EntryData::CopyIf(l, "ACItemFormat", a, "ACItemFormat");
        return;
    }
    ClientDataSet& h = dm.cdsEntry;
    if (h.State() == platform::dsBrowse)
        h.Edit();
    EntryData::CopyIf(h, "DocAcctID", a, "AcctID");
    EntryData::CopyIf(h, "AcctCode", a, "AcctCode");
    EntryData::CopyIf(h, "AcctName", a, "AcctName");
    EntryData::CopyIf(h, "AcctCurr", a, "CurrCode");
    const QString curr = Trimmed(h, "AcctCurr");
    if (!curr.isEmpty() && curr != QLatin1String("ALLCUR") && curr != Trimmed(h, "DocCur")) {
        h.FieldByName(QStringLiteral("DocCur")).SetAsString(curr);
        CurrencyChosen();
    }
    ApplyCurrencyLock();
}

void TFinPaymentMForm::PickHeaderAccount()
{
    if (edAcctCode->EffectiveReadOnly())
        return;
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_accountPicker->LeafOnly = true;
    if (m_accountPicker->exec() != QDialog::Accepted || m_accountPicker->KeyValue.IsEmpty())
        return;
    PayDM().cdsPublic.Close();
    EntryData::OpenLookup(PayDM().cdsPublic, QStringLiteral("QX_BMListAccounting"),
                          QStringLiteral("WHERE AcctID = %1").arg(m_accountPicker->KeyValue.ToInt()));
    if (EntryData::HasRow(PayDM().cdsPublic))
        CopyAccount(false);
}

void TFinPaymentMForm::PickLineAccount()
{
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>(this);
    m_accountPicker->LeafOnly = true;
    if (m_accountPicker->exec() != QDialog::Accepted || m_accountPicker->KeyValue.IsEmpty())
        return;
    EntryData::OpenLookup(PayDM().cdsPublic, QStringLiteral("QX_BMListAccounting"),
                          QStringLiteral("WHERE AcctID = %1").arg(m_accountPicker->KeyValue.ToInt()));
    if (EntryData::HasRow(PayDM().cdsPublic))
        CopyAccount(true);
}

void TFinPaymentMForm::PickExplanation()
{
    if (!m_explanationPicker)
        m_explanationPicker = TQXCustomForm::Create<TDefExplanationForm>(this);
    auto& list = static_cast<TDefExplanationForm&>(*m_explanationPicker);
    if (list.exec() != QDialog::Accepted || list.ResultValue.IsEmpty())
        return;
    const QString text = list.ResultValue.ToString();
    if (text.isEmpty())
        return;
    TFinGatheringDM& dm = PayDM();
    dm.LineEventGuard = true;
    ClientDataSet& l = dm.cdsItem;
    if (l.State() == platform::dsBrowse)
        l.Edit();
    l.FieldByName(QStringLiteral("ItExplanation")).SetAsString(text);
    const ClientDataSet* row = list.cdsData;
    const int acctID = row && EntryData::HasRow(*row) && row->FindField(QStringLiteral("AcctID"))
                           ? row->FieldByName(QStringLiteral("AcctID")).AsInteger()
                           : 0;
    const Field& itCase = l.FieldByName(QStringLiteral("ItCase"));
    if (acctID > 0 && !itCase.IsNull() && itCase.AsInteger() > 20) {
        EntryData::OpenLookup(dm.cdsPublic, QStringLiteral("QX_BMListAccounting"), QStringLiteral("WHERE AcctID = %1").arg(acctID));
        if (EntryData::HasRow(dm.cdsPublic))
            CopyAccount(true);
    }
}

// ------------------------------------------------------------------ layout and focus

void TFinPaymentMForm::FitGridRows()
{
    if (!HasModule() || !tvItem)
        return;
    const int space = grdItem->height() + lbFiller->height();
    const int fixed = (tvItem->ShowHeader() ? tvItem->HeaderHeight() : 0) + (tvItem->ShowFooter() ? tvItem->FooterHeight() : 0) +
                      2 * grdItem->frameWidth();
    const int rowHeight = std::max(1, tvItem->DataRowHeight());
    const int rows = std::max(0, space - fixed) / rowHeight;
    lbFiller->setFixedHeight(std::max(0, space - fixed) % rowHeight);
    if (rows != DataModule()->VisibleRowCount()) {
        DataModule()->SetVisibleRowCount(rows);
        if (!DataModule()->Loading)
            DataModule()->RefreshItemView();
    }
}

void TFinPaymentMForm::resizeEvent(QResizeEvent* event)
{
    TBillEntryForm::resizeEvent(event);
    (void)HeaderWidth;
    FitGridRows();
}

void TFinPaymentMForm::LineFocused()
{
    if (m_lineFocusing || !HasModule())
        return;
    TFinGatheringDM& dm = PayDM();
    ClientDataSet& lines = dm.cdsItem;
    if (dm.Loading || !dm.LineEventGuard || dm.Updating() || !lines.Active() || lines.State() == platform::dsInsert ||
        !EntryData::HasRow(lines))
        return;
    const QScopedValueRollback<bool> guard(m_lineFocusing, true);
    const Field* number = lines.FindField(QStringLiteral("ItNum"));
    // A blank row below the entry row: the line focused before stays.
    if (lines.RecNo() > dm.LineCount() + 1 || (number && number->IsNull() && lines.RecNo() > dm.LineCount() + 1)) {
        if (m_lineRecNo > 0 && m_lineRecNo <= lines.RecordCount())
            lines.SetRecNo(m_lineRecNo);
        return;
    }
    m_lineRecNo = lines.RecNo();
}

bool TFinPaymentMForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvItem && event->type() == QEvent::FocusIn && HasModule() && !PayDM().Loading && FocusFirstEmpty(true))
        return true;
    const bool paidAmount = watched == edDocTotalFC || (watched->isWidgetType() && edDocTotalFC &&
                                                        edDocTotalFC->isAncestorOf(static_cast<QWidget*>(watched)));
    if (paidAmount && event->type() == QEvent::MouseButtonDblClick && HasModule()) {
        if (PayDM().CanEditLines())
            PayDM().FillDocTotalFromNet();
        return true;
    }
    return TBillEntryForm::eventFilter(watched, event);
}
