#include "modules/draftbook/DraftBookDialogs.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/draftbook/CheckNumbers.h"
#include "modules/draftbook/DraftBookActions.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/sql/SqlLiteral.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDate>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

QString Text(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

struct Column {
    const char* field;
    const char* caption;
    int width;
};

platform::ui::GridView* AddGrid(QWidget* owner, QBoxLayout* layout, ClientDataSet* data, const char* key,
                                std::initializer_list<Column> columns)
{
    auto* grid = new platform::ui::Grid(owner);
    grid->setObjectName(QStringLiteral("cxgData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdData"));
    view->SetDataSet(data);
    view->SetKeyFieldNames(QLatin1String(key));
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const Column& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("grdData") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
    }
    layout->addWidget(grid, 1);
    return view;
}

void ShowTypeText(ClientDataSet& data)
{
    if (platform::Field* f = data.FindField(QStringLiteral("CheckType")))
        f->OnGetText = [](platform::Field& field, QString& text, bool) {
            text = field.IsNull() ? QString() : draftbook::CheckTypeText(field.AsString());
        };
}

const std::initializer_list<Column>& BookColumns()
{
    static const std::initializer_list<Column> columns{
        {"BankName", "银行名称", 100},  {"BankAccountCode", "银行账号", 110}, {"FormatNum", "支票规则", 90},
        {"CurrName", "币种", 50},       {"CheckType", "支票类型", 70},        {"BuyDate", "购置日期", 80},
        {"BeginNum", "起始号码", 70},   {"EndNum", "结束号码", 70},           {"NumCount", "总张数", 55},
        {"UCount", "已使用", 55},       {"NCount", "未使用", 55},             {"UseCount", "已领用", 55},
        {"WipeOutCount", "已报销", 55}, {"BlankOutCount", "已作废", 55},      {"Maker", "制单", 60}};
    return columns;
}

QHBoxLayout* OkCancel(QDialog* owner, QBoxLayout* layout, const std::function<bool()>& confirm)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确认"), owner);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), owner);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, owner, [owner, confirm] {
        if (confirm())
            owner->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, owner, &QDialog::reject);
    return buttons;
}

} // namespace

// ---- TFinBuyCheckEForm ----------------------------------------------------

TFinBuyCheckEForm::TFinBuyCheckEForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinBuyCheckEForm"));
    setWindowTitle(QStringLiteral("支票购置"));
    resize(560, 460);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 支票购置"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    cdsCheckGroup = CreateClientDataSet(QStringLiteral("cdsCheckGroup"));
    cdsAccount = CreateClientDataSet(QStringLiteral("cdsAccount"));
    cdsTemplates = CreateClientDataSet(QStringLiteral("cdsTemplates"));
    cdsTypes = CreateClientDataSet(QStringLiteral("cdsTypes"));
    cdsTypes->GetFieldDefs().Add(QStringLiteral("Code"), FieldType::WideString, 1);
    cdsTypes->GetFieldDefs().Add(QStringLiteral("Name"), FieldType::WideString, 20);
    cdsTypes->CreateDataSet();
    for (const char* code : {"1", "2", "3"})
        cdsTypes->AppendRecord({Variant(QLatin1String(code)), Variant(draftbook::CheckTypeText(QLatin1String(code)))});
    cdsTypes->MergeChangeLog();

    grdData = AddGrid(this, layout, cdsAccount, "CAccountID",
                      {{"BankName", "银行名称", 170}, {"BankAccountCode", "银行账号", 200}, {"CurrName", "币种", 80}});
    lbAccount = new QLabel(this);
    lbAccount->setObjectName(QStringLiteral("lbAccount"));
    lbAccount->setVisible(false);
    layout->addWidget(lbAccount);

    auto* form = new QFormLayout;
    edCheckType = new platform::ui::LookupComboBox(this);
    edCheckType->setObjectName(QStringLiteral("edCheckType"));
    edCheckType->SetListDataSet(cdsTypes);
    edCheckType->SetKeyFieldNames(QStringLiteral("Code"));
    edCheckType->SetListFieldNames(QStringLiteral("Name"));
    edFormatNum = new platform::ui::TextEdit(this);
    edFormatNum->setObjectName(QStringLiteral("edFormatNum"));
    edBeginNum = new platform::ui::TextEdit(this);
    edBeginNum->setObjectName(QStringLiteral("edBeginNum"));
    edEndNum = new platform::ui::TextEdit(this);
    edEndNum->setObjectName(QStringLiteral("edEndNum"));
    edBuyDate = new platform::ui::DateEdit(this);
    edBuyDate->setObjectName(QStringLiteral("edBuyDate"));
    edTemplate = new platform::ui::LookupComboBox(this);
    edTemplate->setObjectName(QStringLiteral("edTemplate"));
    edTemplate->SetListDataSet(cdsTemplates);
    edTemplate->SetKeyFieldNames(QStringLiteral("TemplatesID"));
    edTemplate->SetListFieldNames(QStringLiteral("TemplatesName"));
    edTemplate->setProperty("Tag", 1);   // writable in edit mode 2 too
    form->addRow(QStringLiteral("支票类型"), edCheckType);
    form->addRow(QStringLiteral("支票规则"), edFormatNum);
    form->addRow(QStringLiteral("起始号码"), edBeginNum);
    form->addRow(QStringLiteral("结束号码"), edEndNum);
    form->addRow(QStringLiteral("购置日期"), edBuyDate);
    form->addRow(QStringLiteral("打印模板"), edTemplate);
    layout->addLayout(form);
    auto* help = new QLabel(QStringLiteral("支票规则可以设定支票号码的固定格式，以*符号来设定支票号码范围，例：00B678**88，"
                                           "起始号码为26，结束号码为50，则表示支票号码范围为00B6782688至00B6785088。"),
                            this);
    help->setObjectName(QStringLiteral("lbHelp"));
    help->setWordWrap(true);
    layout->addWidget(help);
    OkCancel(this, layout, [this] { return Confirm(); });
}

void TFinBuyCheckEForm::Prepare()
{
    Saved = false;
    draftbook::OpenOn(*cdsTemplates, QStringLiteral("ENV_EnvPrintTemplates"),
                      QStringLiteral("WHERE ObjType = 2157 ORDER BY IndexNo"));
    if (cdsTemplates->IsEmpty()) {
        cdsTemplates->Append();
        cdsTemplates->FieldByName(QStringLiteral("TemplatesID")).SetAsString(QString());
        cdsTemplates->FieldByName(QStringLiteral("ObjType")).SetAsInteger(draftbook::ChequeTemplateType);
        cdsTemplates->FieldByName(QStringLiteral("IndexNo")).SetAsInteger(1);
        cdsTemplates->FieldByName(QStringLiteral("TemplatesName")).SetAsString(QStringLiteral("无打印模板"));
        cdsTemplates->Post();
    }
    draftbook::OpenOn(*cdsAccount, QStringLiteral("QX_TillAccount"), QStringLiteral("WHERE IsBank = 1 ORDER BY AcctCode"));
    draftbook::OpenOn(*cdsCheckGroup, QStringLiteral("QX_FINDocCheckGroup"),
                      QStringLiteral("WHERE CheckGroupID = %1").arg(CheckGroupID));
    for (auto [editor, field] : std::initializer_list<std::pair<platform::ui::CustomEdit*, const char*>>{
             {edCheckType, "CheckType"}, {edFormatNum, "FormatNum"}, {edBeginNum, "BeginNum"},
             {edEndNum, "EndNum"}, {edBuyDate, "BuyDate"}, {edTemplate, "PrintTemplateID"}})
        editor->SetDataBinding(cdsCheckGroup, QLatin1String(field));
    const bool used = !cdsCheckGroup->IsEmpty() &&
                      (cdsCheckGroup->FieldByName(QStringLiteral("UseCount")).AsInteger() != 0 ||
                       cdsCheckGroup->FieldByName(QStringLiteral("WipeOutCount")).AsInteger() != 0 ||
                       cdsCheckGroup->FieldByName(QStringLiteral("BlankOutCount")).AsInteger() != 0);
    if (!CanChange || used) {
        SetEditMode(2);
    } else {
        SetEditMode(3);
        if (cdsCheckGroup->IsEmpty()) {
            cdsCheckGroup->Append();
            cdsCheckGroup->FieldByName(QStringLiteral("BuyDate")).SetValue(Variant(QXDllExport::GetSysDate()));
            cdsCheckGroup->FieldByName(QStringLiteral("CheckType")).SetAsString(QStringLiteral("1"));
            // Without cheque templates the one choice "无打印模板" shows.
            if (Text(*cdsTemplates, "TemplatesID").isEmpty())
                cdsCheckGroup->FieldByName(QStringLiteral("PrintTemplateID")).SetAsString(QString());
            cdsCheckGroup->Post();
        }
    }
    if (!cdsCheckGroup->IsEmpty() && CheckGroupID > 0) {
        cdsAccount->Locate(QStringLiteral("AcctID;CurrCode"),
                           Variant(platform::VariantArray{cdsCheckGroup->FieldByName(QStringLiteral("AcctID")).Value(),
                                                          cdsCheckGroup->FieldByName(QStringLiteral("CurrCode")).Value()}));
    }
    const bool fixed = EditMode() == 2;
    grdData->parentWidget()->setVisible(!fixed);
    lbAccount->setVisible(fixed);
    if (fixed)
        lbAccount->setText(Text(*cdsCheckGroup, "BankName") + QStringLiteral("  ") + Text(*cdsCheckGroup, "BankAccountCode") +
                           QStringLiteral("  ") + Text(*cdsCheckGroup, "CurrName"));
}

bool TFinBuyCheckEForm::Confirm()
{
    try {
        if (cdsCheckGroup->State() == platform::dsEdit || cdsCheckGroup->State() == platform::dsInsert)
            cdsCheckGroup->Post();
        if (EditMode() == 2 || !CanChange) {
            if (CanChange && !cdsCheckGroup->IsEmpty())
                draftbook::StoreTemplate(cdsCheckGroup->FieldByName(QStringLiteral("CheckGroupID")).AsInteger(),
                                         Text(*cdsCheckGroup, "PrintTemplateID"));
            return true;
        }
        const bool hasAccount = cdsAccount->Active() && !cdsAccount->IsEmpty();
        if (const draftbook::Check c = draftbook::CheckBook(*cdsCheckGroup, hasAccount)) {
            const char* editors[][2] = {{"CheckType", "edCheckType"}, {"FormatNum", "edFormatNum"},
                                        {"BeginNum", "edBeginNum"},   {"EndNum", "edEndNum"},
                                        {"BuyDate", "edBuyDate"}};
            QWidget* focus = grdData;
            for (const auto& e : editors)
                if (c.field == QLatin1String(e[0]))
                    focus = findChild<QWidget*>(QLatin1String(e[1]));
            if (focus)
                focus->setFocus();
            QXUtils::ShowInformation(c.text);
            return false;
        }
        cdsCheckGroup->Edit();
        cdsCheckGroup->FieldByName(QStringLiteral("AcctID")).SetValue(cdsAccount->FieldByName(QStringLiteral("AcctID")).Value());
        cdsCheckGroup->FieldByName(QStringLiteral("CurrCode")).SetValue(cdsAccount->FieldByName(QStringLiteral("CurrCode")).Value());
        cdsCheckGroup->Post();
        draftbook::SaveBook(*cdsCheckGroup);
        Saved = true;
        return true;
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
}

// ---- TFinBuyCheckBForm ----------------------------------------------------

TFinBuyCheckBForm::TFinBuyCheckBForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinBuyCheckBForm"));
    setWindowTitle(QStringLiteral("支票购置"));
    resize(900, 480);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral(" 支票购置"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("查找 - "), this));
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    bar->addWidget(edValue);
    connect(edValue, &QLineEdit::returnPressed, this, [this] { Search(edValue->text()); });
    const struct {
        const char* text;
        const char* name;
        const char* hint;
        void (TFinBuyCheckBForm::*action)();
    } commands[] = {{"新增", "btnNew", "添加购置的支票", &TFinBuyCheckBForm::NewBook},
                    {"修改", "btnEdit", "修改购置的支票", &TFinBuyCheckBForm::EditBook},
                    {"删除", "btnDelete", "删除购置的支票", &TFinBuyCheckBForm::DeleteBook}};
    for (const auto& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), this);
        b->setObjectName(QLatin1String(c.name));
        b->setToolTip(QString::fromUtf8(c.hint));
        const auto action = c.action;
        connect(b, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        bar->addWidget(b);
    }
    layout->addLayout(bar);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    grdData = AddGrid(this, layout, cdsData, "CheckGroupID", BookColumns());
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] { EditBook(); });
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
}

void TFinBuyCheckBForm::LoadData()
{
    draftbook::OpenOn(*cdsData, QStringLiteral("QX_FINDocCheckGroup"),
                      (WhereText.isEmpty() ? QStringLiteral("WHERE 1 = 1") : QStringLiteral("WHERE ") + WhereText) +
                          QStringLiteral(" ORDER BY AcctCode, CurrName, CheckType, BuyDate"));
    ShowTypeText(*cdsData);
    const bool change = CanChange;
    for (const char* name : {"btnNew", "btnEdit", "btnDelete"})
        findChild<QPushButton*>(QLatin1String(name))->setEnabled(change);
}

void TFinBuyCheckBForm::RunBuyDialog(int id)
{
    if (!BuyDialog)
        BuyDialog = new TFinBuyCheckEForm(this);
    BuyDialog->CheckGroupID = id;
    BuyDialog->CanChange = CanChange;
    BuyDialog->Prepare();
    BuyDialog->exec();
    if (BuyDialog->Saved) {
        LoadData();
        Changed = true;
    }
}

void TFinBuyCheckBForm::NewBook()
{
    RunBuyDialog(-1);
}

void TFinBuyCheckBForm::EditBook()
{
    if (cdsData->Active() && !cdsData->IsEmpty())
        RunBuyDialog(cdsData->FieldByName(QStringLiteral("CheckGroupID")).AsInteger());
}

void TFinBuyCheckBForm::DeleteBook()
{
    if (!CanChange || !cdsData->Active() || cdsData->IsEmpty())
        return;
    try {
        draftbook::DeleteBook(*cdsData);
        Changed = true;
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

QString TFinBuyCheckBForm::SearchCondition(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    for (const char* format : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid())
            return QStringLiteral("DocDate = '%1'").arg(date.toString(QStringLiteral("yyyy-MM-dd")));
    }
    QString value = t;
    if (t == u"现金支票")
        value = QStringLiteral("1");
    else if (t == u"转账支票")
        value = QStringLiteral("2");
    else if (t == u"普通支票")
        value = QStringLiteral("3");
    const QString like = platform::sql::DoubledQuotes(value);
    const QString q = platform::sql::QuotedLiteral(value);
    return QStringLiteral("BankName LIKE '%") + like + QStringLiteral("%' OR BankAccountCode = ") + q +
           QStringLiteral(" OR CurrCode = ") + q + QStringLiteral(" OR CurrName = ") + q + QStringLiteral(" OR CheckType = ") + q;
}

void TFinBuyCheckBForm::Search(const QString& text)
{
    const QString condition = SearchCondition(text);
    if (condition.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = condition;
    try {
        LoadData();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// ---- TFinUseCheckSForm ----------------------------------------------------

TFinUseCheckSForm::TFinUseCheckSForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinUseCheckSForm"));
    setWindowTitle(QStringLiteral("领用支票"));
    resize(710, 520);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 领用支票"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsDocCheck = CreateClientDataSet(QStringLiteral("cdsDocCheck"));
    grdData = AddGrid(this, layout, cdsData, "CheckGroupID",
                      {{"BankName", "银行名称", 100}, {"BankAccountCode", "银行账号", 110}, {"CurrName", "币种", 50},
                       {"CheckType", "支票类型", 70}, {"BuyDate", "购置日期", 80}, {"BeginNum", "起始号码", 70},
                       {"EndNum", "结束号码", 70}, {"NumCount", "总张数", 55}, {"UCount", "已使用", 55},
                       {"NCount", "未使用", 55}, {"Maker", "制单", 60}});
    connect(grdData, &QAbstractItemView::clicked, this, [this] { BookChosen(); });
    lbFormatNum = new QLabel(this);
    lbFormatNum->setObjectName(QStringLiteral("lbFormatNum"));
    layout->addWidget(lbFormatNum);
    auto* form = new QFormLayout;
    const auto text = [&](platform::ui::TextEdit*& e, const char* name, const char* caption) {
        e = new platform::ui::TextEdit(this);
        e->setObjectName(QLatin1String(name));
        form->addRow(QString::fromUtf8(caption), e);
    };
    text(edDocNum, "edDocNum", "支票号码");
    edDocDate = new platform::ui::DateEdit(this);
    edDocDate->setObjectName(QStringLiteral("edDocDate"));
    form->addRow(QStringLiteral("领用日期"), edDocDate);
    edAdvanceDate = new platform::ui::DateEdit(this);
    edAdvanceDate->setObjectName(QStringLiteral("edAdvanceDate"));
    form->addRow(QStringLiteral("预计报销日期"), edAdvanceDate);
    edLimitMoney = new platform::ui::CurrencyEdit(this);
    edLimitMoney->setObjectName(QStringLiteral("edLimitMoney"));
    edLimitMoney->SetDecimalPlaces(6);
    edLimitMoney->SetDisplayFormat(QStringLiteral("#,#.######"));
    form->addRow(QStringLiteral("使用限额"), edLimitMoney);
    text(edDeptName, "edDeptName", "领用部门");
    text(edUserName, "edUserName", "领用人");
    text(edAdvancePurpose, "edAdvancePurpose", "领用用途");
    text(edOffsettingName, "edOffsettingName", "对方单位");
    layout->addLayout(form);
    auto* help = new QLabel(QStringLiteral("支票号码输入说明：连号的支票号码用＂-＂表示；不连号的支票号码用＂,＂分隔。例如，"
                                           "2-5,16,18表示六张支票它们的号码是2,3,4,5,16,18。"),
                            this);
    help->setWordWrap(true);
    layout->addWidget(help);
    OkCancel(this, layout, [this] { return Confirm(); });
}

void TFinUseCheckSForm::Prepare()
{
    Taken = false;
    FirstCheckID = TakenCount = 0;
    draftbook::OpenOn(*cdsData, QStringLiteral("QX_FINDocCheckGroup"),
                      QStringLiteral("WHERE ((NCount <> 0) OR (CheckGroupID = 0)) ORDER BY AcctCode, CurrName, CheckType, "
                                     "BuyDate"));
    ShowTypeText(*cdsData);
    draftbook::OpenOn(*cdsDocCheck, QStringLiteral("QX_FINDocCheck"), QStringLiteral("WHERE CheckID = -1"));
    cdsDocCheck->Append();
    cdsDocCheck->FieldByName(QStringLiteral("DocDate")).SetValue(Variant(QXDllExport::GetSysDate()));
    cdsDocCheck->FieldByName(QStringLiteral("AdvanceDate")).SetValue(Variant(QXDllExport::GetSysDate()));
    cdsDocCheck->Post();
    for (auto [editor, field] : std::initializer_list<std::pair<platform::ui::CustomEdit*, const char*>>{
             {edDocNum, "DocNum"}, {edDocDate, "DocDate"}, {edAdvanceDate, "AdvanceDate"},
             {edLimitMoney, "LimitMoney"}, {edDeptName, "DeptName"}, {edUserName, "UserName"},
             {edAdvancePurpose, "AdvancePurpose"}, {edOffsettingName, "OffsettingName"}})
        editor->SetDataBinding(cdsDocCheck, QLatin1String(field));
    edDocNum->SetReadOnly(!CanTake);
    BookChosen();
}

void TFinUseCheckSForm::BookChosen()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        lbFormatNum->setText(QStringLiteral("支票规则:"));
        return;
    }
    lbFormatNum->setText(QStringLiteral("支票规则:") + Text(*cdsData, "FormatNum"));
    cdsDocCheck->Edit();
    cdsDocCheck->FieldByName(QStringLiteral("DocNum")).SetAsString(Text(*cdsData, "Num"));
    cdsDocCheck->Post();
}

bool TFinUseCheckSForm::Confirm()
{
    if (edDocNum->ReadOnly() || !CanTake)
        return true;
    if (cdsDocCheck->State() == platform::dsEdit || cdsDocCheck->State() == platform::dsInsert)
        cdsDocCheck->Post();
    const struct {
        bool missing;
        QWidget* editor;
        const char* text;
    } checks[] = {{!cdsData->Active() || cdsData->IsEmpty(), grdData, "必须选择购置支票的账户与币种。"},
                  {Text(*cdsDocCheck, "DocNum").isEmpty(), edDocNum, "必须输入支票号码。"},
                  {Text(*cdsDocCheck, "DocDate").isEmpty(), edDocDate, "必须输入领用日期。"},
                  {Text(*cdsDocCheck, "AdvanceDate").isEmpty(), edAdvanceDate, "必须输入预计报销日期。"},
                  {Text(*cdsDocCheck, "DeptName").isEmpty(), edDeptName, "必须输入领用部门。"},
                  {Text(*cdsDocCheck, "UserName").isEmpty(), edUserName, "必须输入领用人。"}};
    for (const auto& c : checks)
        if (c.missing) {
            c.editor->setFocus();
            QXUtils::ShowInformation(QString::fromUtf8(c.text));
            return false;
        }
    draftbook::TakeEntry e;
    e.docDate = cdsDocCheck->FieldByName(QStringLiteral("DocDate")).Value();
    e.advanceDate = cdsDocCheck->FieldByName(QStringLiteral("AdvanceDate")).Value();
    e.limitMoney = cdsDocCheck->FieldByName(QStringLiteral("LimitMoney")).Value();
    e.deptName = Text(*cdsDocCheck, "DeptName");
    e.userName = Text(*cdsDocCheck, "UserName");
    e.advancePurpose = Text(*cdsDocCheck, "AdvancePurpose");
    e.offsettingName = Text(*cdsDocCheck, "OffsettingName");
    try {
        const draftbook::TakeResult r = draftbook::TakeCheques(*cdsData, e, Text(*cdsDocCheck, "DocNum"));
        TakenCount = r.count;
        FirstCheckID = r.firstCheckID;
        Taken = r.count > 0;
    } catch (const platform::Error& failure) {
        edDocNum->setFocus();
        QXUtils::ShowErrorInfo(failure.Message());
        return false;
    }
    QXUtils::ShowInformation(QStringLiteral("领用的支票数：") + QString::number(TakenCount));
    return true;
}

// ---- TFinUseCheckEForm ----------------------------------------------------

namespace {

// The cheque's editors: field, caption, kind (0 text, 1 date, 2 amount).
const struct {
    const char* field;
    const char* caption;
    int kind;
} ChequeEditors[] = {{"DocDate", "领用日期", 1},       {"AdvanceDate", "预计报销日期", 1}, {"LimitMoney", "使用限额", 2},
                     {"DeptName", "领用部门", 0},      {"UserName", "领用人", 0},         {"AdvancePurpose", "领用用途", 0},
                     {"OffsettingName", "对方单位", 0}, {"Payer", "付款人全称", 0},       {"AffixToDate", "签发日期", 1},
                     {"PayeeBank", "收款人开户银行", 0}, {"Payee", "收款人名称", 0},       {"PayeeAcctNo", "收款人银行账号", 0},
                     {"CheckMoney", "金额", 2},          {"Purpose", "用途", 0},           {"TransferDate", "转账日期", 1},
                     {"WipeOutDate", "报销日期", 1},     {"WipeOut", "报销人", 0},         {"OffsettingAcct", "对方科目", 0},
                     {"Remark", "备注", 0}};

} // namespace

TFinUseCheckEForm::TFinUseCheckEForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinUseCheckEForm"));
    setWindowTitle(QStringLiteral("支票"));
    resize(759, 440);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const struct {
        const char* text;
        const char* name;
        const char* hint;
        std::function<void(TFinUseCheckEForm*)> action;
    } commands[] = {
        {"|<", "sbFrist", "", [](TFinUseCheckEForm* f) { f->Move(0); }},
        {"<", "sbPrior", "", [](TFinUseCheckEForm* f) { f->Move(1); }},
        {">", "sbNext", "", [](TFinUseCheckEForm* f) { f->Move(2); }},
        {">|", "sbLast", "", [](TFinUseCheckEForm* f) { f->Move(3); }},
        {"领用", "sbUser", "领用支票", [](TFinUseCheckEForm* f) { f->TakeOut(); }},
        {"保存", "btnSave", "保存领用支票", [](TFinUseCheckEForm* f) { f->SaveCheckUse(u'S'); }},
        {"审核", "btnApprove", "审核领用支票", [](TFinUseCheckEForm* f) { f->Approve(); }},
        {"核销", "btnCheckBack", "核销领用支票", [](TFinUseCheckEForm* f) { f->CheckBackCheque(); }},
        {"作废", "btnBlankOut", "作废领用支票", [](TFinUseCheckEForm* f) { f->BlankOut(); }},
        {"删除", "btnDelete", "删除领用支票", [](TFinUseCheckEForm* f) { f->DeleteCheque(); }},
        {"关闭", "btnClose", "关闭", [](TFinUseCheckEForm* f) { f->accept(); }}};
    for (const auto& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), this);
        b->setObjectName(QLatin1String(c.name));
        b->setToolTip(QString::fromUtf8(c.hint));
        const auto action = c.action;
        connect(b, &QPushButton::clicked, this, [this, action] { action(this); });
        bar->addWidget(b);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsNav = CreateClientDataSet(QStringLiteral("cdsNav"));
    auto* fixed = new QGridLayout;
    const char* shown[][2] = {{"BankAccountCode", "银行账号:"}, {"BankName", "银行名称:"}, {"CurrName", "币种:"},
                              {"DocNum", "支票号码:"},        {"BuyDate", "购置日期:"},   {"Maker", "制单:"},
                              {"Ratifier", "审核:"},          {"CheckBack", "核销:"}};
    for (int i = 0; i < 8; ++i) {
        fixed->addWidget(new QLabel(QString::fromUtf8(shown[i][1]), this), i / 4, (i % 4) * 2);
        auto* value = new QLabel(this);
        value->setObjectName(QStringLiteral("lb") + QLatin1String(shown[i][0]));
        fixed->addWidget(value, i / 4, (i % 4) * 2 + 1);
    }
    layout->addLayout(fixed);
    auto* editors = new QGridLayout;
    int i = 0;
    for (const auto& e : ChequeEditors) {
        platform::ui::CustomEdit* editor = nullptr;
        if (e.kind == 1) {
            editor = new platform::ui::DateEdit(this);
        } else if (e.kind == 2) {
            auto* money = new platform::ui::CurrencyEdit(this);
            money->SetDecimalPlaces(6);
            money->SetDisplayFormat(QStringLiteral("#,#.######"));
            editor = money;
        } else {
            editor = new platform::ui::TextEdit(this);
        }
        editor->setObjectName(QStringLiteral("ed") + QLatin1String(e.field));
        editors->addWidget(new QLabel(QString::fromUtf8(e.caption), this), i / 2, (i % 2) * 2);
        editors->addWidget(editor, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    layout->addLayout(editors);
    layout->addStretch(1);
}

QPushButton* TFinUseCheckEForm::Button(const char* name) const
{
    return findChild<QPushButton*>(QLatin1String(name));
}

void TFinUseCheckEForm::Prepare()
{
    Changed = false;
    cdsNav->Close();
    ShowCheque();
}

void TFinUseCheckEForm::ShowCheque()
{
    QXDllExport::WaitScope wait;
    draftbook::OpenOn(*cdsData, QStringLiteral("QX_FINDocCheck"), QStringLiteral("WHERE CheckID = %1").arg(CheckID));
    for (const auto& e : ChequeEditors)
        findChild<platform::ui::CustomEdit*>(QStringLiteral("ed") + QLatin1String(e.field))
            ->SetDataBinding(cdsData, QLatin1String(e.field));
    for (const char* f : {"BankAccountCode", "BankName", "CurrName", "DocNum", "BuyDate", "Maker", "Ratifier", "CheckBack"}) {
        QLabel* label = findChild<QLabel*>(QStringLiteral("lb") + QLatin1String(f));
        const platform::Field* field = cdsData->FindField(QLatin1String(f));
        label->setText(cdsData->IsEmpty() || !field ? QString() : field->DisplayText());
    }
    if (cdsData->IsEmpty()) {
        lbTitle->setText(QStringLiteral(" 支票：空"));
        SetEditMode(1);
    } else {
        const QString status = Text(*cdsData, "CheckStatus");
        const QString state = status == u"A"   ? QStringLiteral("：已领用")
                              : status == u"C" ? QStringLiteral("：已报销")
                              : status == u"D" ? QStringLiteral("：已作废")
                                               : QStringLiteral("：未使用");
        lbTitle->setText(u' ' + draftbook::CheckTypeText(Text(*cdsData, "CheckType")) + state);
        SetEditMode(Text(*cdsData, "DocStatus") == u"CG" && status != u"D" && status != u"0" ? 3 : 2);
    }
    UpdateButtons();
}

void TFinUseCheckEForm::UpdateButtons()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const QString status = rows ? Text(*cdsData, "CheckStatus") : QString();
    const bool approved = rows && !Text(*cdsData, "RatifierID").isEmpty();
    const bool checkedBack = rows && Text(*cdsData, "DocStatus") == u"CL";
    const bool used = rows && status != u"0";
    Button("sbUser")->setEnabled(RightLevel == 1 || RightLevel == 2);
    Button("btnSave")->setEnabled(EditMode() == 3);
    Button("btnDelete")->setEnabled(EditMode() == 3);
    Button("btnBlankOut")->setEnabled(RightLevel == 1 && !approved && used);
    Button("btnApprove")->setEnabled(RightLevel == 1 && !approved && !checkedBack && used);
    Button("btnCheckBack")->setEnabled(RightLevel == 1 && !checkedBack && used);
    const bool restore = rows && Text(*cdsData, "DocStatus") == u"CA";
    Button("btnBlankOut")->setText(restore ? QStringLiteral("恢复") : QStringLiteral("作废"));
    Button("btnBlankOut")->setToolTip(restore ? QStringLiteral("恢复作废支票") : QStringLiteral("作废领用支票"));
}

bool TFinUseCheckEForm::SaveCheckUse(QChar action)
{
    if (cdsData->State() == platform::dsEdit || cdsData->State() == platform::dsInsert)
        cdsData->Post();
    if (!cdsData->Active() || cdsData->IsEmpty())
        return true;
    if (action == u'A' && cdsData->ChangeCount() > 0) {
        QXUtils::ShowInformation(QStringLiteral("审核支票时不可以修改支票。"));
        return false;
    }
    if (const draftbook::Check c = draftbook::CheckUse(*cdsData)) {
        if (QWidget* editor = findChild<QWidget*>(QStringLiteral("ed") + c.field))
            editor->setFocus();
        QXUtils::ShowInformation(c.text);
        return false;
    }
    try {
        draftbook::SaveCheckUse(*cdsData, action);
        Changed = true;
    } catch (const platform::Error& e) {
        // The stored cheque shows again, every field as it is stored.
        ShowCheque();
        QXUtils::ShowErrorInfo(e.Message());
        return false;
    }
    ShowCheque();
    return true;
}

void TFinUseCheckEForm::Approve()
{
    if (cdsData->Active() && !cdsData->IsEmpty() &&
        Text(*cdsData, "MakerID").compare(QXDllExport::GetUserID().trimmed(), Qt::CaseInsensitive) == 0) {
        QXUtils::ShowInformation(QStringLiteral("制单人与审核人不能是同一人。"));
        return;
    }
    if (Text(*cdsData, "AffixToDate").isEmpty() &&
        QXUtils::AskQuestion(QStringLiteral("审核支票后将不能修改支票使用信息，是否继续？")) != 1)
        return;
    SaveCheckUse(u'A');
}

void TFinUseCheckEForm::CheckBackCheque()
{
    if (Text(*cdsData, "AffixToDate").isEmpty() &&
        QXUtils::AskQuestion(QStringLiteral("核销支票后将不能修改支票使用信息，是否继续？")) != 1)
        return;
    SaveCheckUse(u'C');
}

void TFinUseCheckEForm::BlankOut()
{
    SaveCheckUse(u'D');
}

void TFinUseCheckEForm::DeleteCheque()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (QXUtils::AskQuestion(QStringLiteral("确定删除当前支票使用信息？")) != 1)
        return;
    if (Text(*cdsData, "DocStatus") != u"CG") {
        QXUtils::ShowErrorInfo(QStringLiteral("不可以删除此支票。"));
        return;
    }
    try {
        draftbook::DeleteCheque(*cdsData);
        Changed = true;
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        ShowCheque();
        return;
    }
    // The next cheque of the list, nothing when it is empty.
    if (cdsNav->Active() && cdsNav->Locate(QStringLiteral("CheckID"), Variant(CheckID))) {
        cdsNav->Delete();
        cdsNav->MergeChangeLog();
    }
    CheckID = cdsNav->Active() && !cdsNav->IsEmpty() ? cdsNav->FieldByName(QStringLiteral("CheckID")).AsInteger() : 0;
    ShowCheque();
}

void TFinUseCheckEForm::TakeOut()
{
    if (cdsData->State() == platform::dsEdit)
        cdsData->Post();
    if (cdsData->Active() && cdsData->ChangeCount() > 0) {
        if (QXUtils::AskQuestion(QStringLiteral("已经修改支票使用信息,是否保存？")) != 1 || !SaveCheckUse(u'S'))
            return;
    }
    if (!TakeOutDialog)
        TakeOutDialog = new TFinUseCheckSForm(this);
    TakeOutDialog->CanTake = RightLevel == 1 || RightLevel == 2;
    TakeOutDialog->Prepare();
    TakeOutDialog->exec();
    if (TakeOutDialog->Taken) {
        Changed = true;
        cdsNav->Close();
        CheckID = TakeOutDialog->FirstCheckID;
        ShowCheque();
    }
}

void TFinUseCheckEForm::Move(int where)
{
    if (ListCommandText.isEmpty())
        return;
    if (!cdsNav->Active()) {
        draftbook::OpenOn(*cdsNav, QStringLiteral("QX_FINDocCheck"), ListCommandText);
        cdsNav->Locate(QStringLiteral("CheckID"), Variant(CheckID));
    }
    if (cdsNav->IsEmpty())
        return;
    if (where == 0)
        cdsNav->First();
    else if (where == 1)
        cdsNav->Prior();
    else if (where == 2)
        cdsNav->Next();
    else
        cdsNav->Last();
    CheckID = cdsNav->FieldByName(QStringLiteral("CheckID")).AsInteger();
    ShowCheque();
}

// ---- TDraftBookFindForm ---------------------------------------------------

TDraftBookFindForm::TDraftBookFindForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("DraftBookFindForm"));
    setWindowTitle(QStringLiteral("查询"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 购置支票"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    ckAllDate = new QCheckBox(QStringLiteral("所有日期"), this);
    ckAllDate->setObjectName(QStringLiteral("ckAllDate"));
    ckAllDate->setChecked(true);
    layout->addWidget(ckAllDate);
    DateFrame = new TDateifFrame(this);
    DateFrame->setObjectName(QStringLiteral("DateFrame"));
    DateFrame->lbDate->setText(QStringLiteral("购置日期"));
    DateFrame->btnRefresh->setVisible(false);
    layout->addWidget(DateFrame);
    auto* statuses = new QHBoxLayout;
    const char* names[] = {"未使用支票", "已领用支票", "已报销支票", "已作废支票"};
    for (int i = 0; i < 4; ++i) {
        ckStatus[i] = new QCheckBox(QString::fromUtf8(names[i]), this);
        ckStatus[i]->setObjectName(QStringLiteral("ckStatus%1").arg(i));
        ckStatus[i]->setChecked(true);
        statuses->addWidget(ckStatus[i]);
        connect(ckStatus[i], &QCheckBox::clicked, this, [this] { SyncDateFrame(); });
    }
    layout->addLayout(statuses);
    auto* back = new QHBoxLayout;
    rgCheckBack = new QButtonGroup(this);
    const char* backs[] = {"未核销", "已核销", "全部"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(backs[i]), this);
        r->setObjectName(QStringLiteral("rbCheckBack%1").arg(i));
        rgCheckBack->addButton(r, i);
        back->addWidget(r);
    }
    rgCheckBack->button(0)->setChecked(true);
    layout->addLayout(back);
    ckSum = new QCheckBox(QStringLiteral("显示支票类型小计"), this);
    ckSum->setObjectName(QStringLiteral("ckSum"));
    ckSum->setChecked(true);
    ckTotal = new QCheckBox(QStringLiteral("显示币种合计"), this);
    ckTotal->setObjectName(QStringLiteral("ckTotal"));
    ckTotal->setChecked(true);
    layout->addWidget(ckSum);
    layout->addWidget(ckTotal);
    connect(ckAllDate, &QCheckBox::clicked, this, [this] { SyncDateFrame(); });
    OkCancel(this, layout, [this] {
        try {
            WhereText = BuildCondition();
            return true;
        } catch (const platform::Error& e) {
            QXUtils::ShowWarningInfo(e.Message());
            return false;
        }
    });
    DateFrame->Init(QStringLiteral("Y"));
    SyncDateFrame();
    WhereText = BuildCondition();
}

void TDraftBookFindForm::SyncDateFrame()
{
    DateFrame->setEnabled(!ckAllDate->isChecked());
}

QString TDraftBookFindForm::BuildCondition()
{
    QString where;
    if (!ckAllDate->isChecked())
        where = DateFrame->GetDateRange(QStringLiteral("BuyDate"));
    bool anyClear = false;
    for (QCheckBox* c : ckStatus)
        anyClear = anyClear || !c->isChecked();
    if (anyClear) {
        const char* codes[] = {"0", "A", "C", "D"};
        QString group;
        for (int i = 0; i < 4; ++i)
            if (ckStatus[i]->isChecked())
                group += (group.isEmpty() ? QString() : QStringLiteral(" OR ")) + QStringLiteral("CheckStatus = '") +
                         QLatin1String(codes[i]) + u'\'';
        if (!group.isEmpty())
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + u'(' + group + u')';
    }
    const int back = rgCheckBack->checkedId();
    if (back == 0)
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("DocStatus <> 'CL'");
    else if (back == 1)
        where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("DocStatus = 'CL'");
    return where;
}
