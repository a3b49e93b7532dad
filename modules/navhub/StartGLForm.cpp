/*
 * Edits the parameters of an account set on eight tabs and stores them together. Load fills the
 * bound datasets on the first showing and adds default rows where the server has none; Finish
 * checks, asks and renumbers, then SaveInTransaction writes. What may be changed depends on values
 * Load records at opening, above all the general-ledger start period: while it is 0, currency,
 * chart and period layout are open. m_loading holds back change handlers while the code moves the
 * data.
 */
#include "modules/navhub/StartGLForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/navhub/AccountSetOptions.h"
#include "modules/navhub/ChartTemplate.h"
#include "modules/navhub/DefAccttypeForm.h"
#include "framework/common/masterdata/DefPropValueMForm.h"
#include "modules/navhub/PeriodLayout.h"
#include "modules/navhub/PeriodsMForm.h"
#include "modules/navhub/SelPeriodsForm.h"
#include "modules/navhub/SetupCommands.h"
#include "modules/navhub/ShowTempAccountingForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
namespace options = AccountSetOptions;

namespace {

// The values are tab indexes, passed to setCurrentIndex by Load and Refuse, so they have to follow
// the order of the addTab calls in BuildPages.
enum Page { Overview, Periods, Finance, Cashier, Sales, Purchase, Items, Display };

const QString InvalidCode = QStringLiteral("输入科目代码无效。");
// Finish puts this behind a quoted value, hence the comma at its start.
const QString Irreversible = QStringLiteral("，\n确认后系统将不允许再次修改，是否继续？");

// Returns the text untrimmed, and an empty one for a missing or null field; callers that must not
// accept blanks trim it themselves.
QString Text(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null both give 0, and the wizard uses 0 for "not chosen" in its period ids and its
// address id.
int Int(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool Flag(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() && f->AsBoolean();
}

// A field the provider does not deliver is passed over without an error, so a default or copy for
// it simply has no effect. The caller must already have the row in edit or insert state.
void Set(ClientDataSet& rows, const QString& name, const Variant& value)
{
    if (platform::Field* f = rows.FindField(name))
        f->SetValue(value);
}

// A row that is being edited or inserted stays so, which lets a caller add its changes to an edit
// that has already begun.
void EditRow(ClientDataSet& rows)
{
    if (rows.State() != platform::dsEdit && rows.State() != platform::dsInsert)
        rows.Edit();
}

// Closed datasets and rows nobody is editing are passed over, so Finish can run this over a whole
// list without testing each one.
void PostIfEditing(ClientDataSet& rows)
{
    if (rows.Active() && (rows.State() == platform::dsEdit || rows.State() == platform::dsInsert))
        rows.Post();
}

// Closes first, so that the next Open reads with the new command. An empty command asks the
// provider for its rows without a condition, as Load does for the one-row tables.
void Reopen(ClientDataSet& rows, const QString& command)
{
    rows.Close();
    rows.SetCommandText(command);
    rows.Open();
}

// A local code/text list.
ClientDataSet* CodeList(TQXCustomForm& form, const QString& name, std::initializer_list<std::pair<const char*, const char16_t*>> rows)
{
    ClientDataSet* list = form.CreateClientDataSet(name);
    list->GetFieldDefs().Add(QStringLiteral("Code"), FieldType::WideString, 4);
    list->GetFieldDefs().Add(QStringLiteral("Text"), FieldType::WideString, 40);
    list->CreateDataSet();
    for (const auto& [code, text] : rows)
        list->AppendRecord({Variant(QString::fromLatin1(code)), Variant(QString::fromUtf16(text))});
    // The list only feeds combo boxes; merging leaves it without pending inserts.
    list->MergeChangeLog();
    return list;
}

platform::ui::TextEdit* BoundText(QWidget* parent, ClientDataSet* rows, const QString& field, const QString& name = {})
{
    auto* edit = new platform::ui::TextEdit(parent);
    edit->SetDataBinding(rows, field);
    if (!name.isEmpty())
        edit->setObjectName(name);
    return edit;
}

platform::ui::CheckBox* BoundCheck(QWidget* parent, const QString& caption, ClientDataSet* rows, const QString& field)
{
    auto* box = new platform::ui::CheckBox(caption, parent);
    box->SetDataBinding(rows, field);
    box->SetValueChecked(Variant(true));
    box->SetValueUnchecked(Variant(false));
    return box;
}

// The bound field receives the key column while the user sees the shown column. The defaults fit
// the lists made by CodeList; the template list and the check classes pass their own column names.
platform::ui::LookupComboBox* BoundList(QWidget* parent, ClientDataSet* rows, const QString& field, ClientDataSet* list,
                                        const QString& key = QStringLiteral("Code"), const QString& shown = QStringLiteral("Text"))
{
    auto* box = new platform::ui::LookupComboBox(parent);
    box->SetListDataSet(list);
    box->SetKeyFieldNames(key);
    box->SetListFieldNames(shown);
    box->SetShowListHeader(false);
    box->SetDataBinding(rows, field);
    return box;
}

} // namespace

// Order and spelling both matter. Index 1 is used elsewhere as the finance packet, and each name
// serves as a field of cdsSys, as the tail of a dataset name here ("cdsFinOption") and as the tail
// of the shell's dataset name ("CDS_FinOption").
const std::array<const char*, 6>& TStartGLForm::OptionFields()
{
    static const std::array<const char*, 6> names{"ComOption", "FinOption", "PurOption",
                                                  "SalOption", "InvOption", "MftOption"};
    return names;
}

TStartGLForm::TStartGLForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("StartGLForm"));
    setWindowTitle(QStringLiteral("配置"));
    // Only names the provider and the connection. The template list is opened further down in this
    // constructor and the other datasets wait for Load, so building the form does not read them.
    const auto remote = [this](const char* name, const char* provider) {
        ClientDataSet* rows = CreateClientDataSet(QString::fromLatin1(name));
        rows->SetProviderName(QString::fromLatin1(provider));
        rows->SetRemoteServer(Connection());
        return rows;
    };
    cdsSys = remote("cdsSys", "QX_SysInitInfo");
    cdsShow = remote("cdsShow", "QX_InitShowValue");
    cdsAddress = remote("cdsAddress", "QX_DMAddress");
    cdsPeriod = remote("cdsPeriod", "QX_FINPostingPeriods");
    cdsCurrency = remote("cdsCurrency", "QX_DMCurrency");
    cdsSal = remote("cdsSal", "QX_InitSalValue");
    cdsPur = remote("cdsPur", "QX_InitPurValue");
    cdsPart = remote("cdsPart", "QX_InitPartValue");
    cdsPartAcct = remote("cdsPartAcct", "QX_BMListPartAcctConfig");
    cdsDocNum = remote("cdsDocNum", "QX_DMDocNum");
    cdsObjType = remote("cdsObjType", "QX_DMObjType");
    cdsTemplates = remote("cdsTemplates", "SYS_SMAcctTemp");
    cdsCheckClass = remote("cdsCheckClass", "QX_FINBaseACheckClass");
    cdsCustom = CreateClientDataSet(QStringLiteral("cdsCustom"));
    for (size_t i = 0; i < cdsOptions.size(); ++i)
        cdsOptions[i] = CreateClientDataSet(QStringLiteral("cds") + QString::fromLatin1(OptionFields()[i]));
    // Start from empty local packets so the pages can bind before opening.
    options::LoadCustomPacket(*cdsCustom, QString());
    // The pages take their combo lists from m_lists by number, so the lists have to exist before
    // BuildPages runs.
    BuildLists();
    BuildPages();
    resize(720, 560);

    // Creation: the template list and the right check.
    try {
        // A failure here is reported but does not stop the form. Load then finds no first template
        // and leaves the template field as it is.
        cdsTemplates->SetCommandText(ChartTemplate::TemplateListCommand());
        cdsTemplates->Open();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
    // Levels 1 and 2 may edit; every other result opens the wizard in browse mode.
    const int level = QXDllExport::CheckRight(1006);
    m_browse = level != 1 && level != 2;
}

TStartGLForm::~TStartGLForm()
{
    // Both pickers are created without a parent on their first use, so no other widget deletes
    // them. A picker that was never opened is null, and deleting null does nothing.
    delete m_periodPicker;
    delete m_accountPicker;
}

void TStartGLForm::BuildLists()
{
    // The pages address these lists by position: 0 cost case, 1 sales price, 2 sales cost, 3
    // purchase price, 4 document price, 5 to 7 the quantity calculations, 8 and 9 the factor
    // settings. Inserting one in the middle would shift the others onto the wrong editors, so a
    // new list belongs at the end.
    m_lists << CodeList(*this, QStringLiteral("cdsCostCase"), {{"A", u"自动存货核算"}, {"B", u"采购自动核算，其他手工核算"}})
            << CodeList(*this, QStringLiteral("cdsSalPrice"),
                        {{"1", u"不取默认值"}, {"2", u"按价目表及折扣定价"}, {"3", u"取最近客户售价"}, {"4", u"取最近售价"},
                         {"5", u"取客户存货表价格"}, {"6", u"取销售基础价格"}})
            << CodeList(*this, QStringLiteral("cdsSalCost"), {{"1", u"当前库存平均价"}, {"2", u"最近采购成本"}, {"3", u"标准采购成本"}})
            << CodeList(*this, QStringLiteral("cdsPurPrice"),
                        {{"1", u"不取默认值"}, {"2", u"最近进价"}, {"3", u"标准采购成本"}, {"4", u"历史最低进价"},
                         {"5", u"取供应商存货表价格"}})
            << CodeList(*this, QStringLiteral("cdsDocPrice"), {{"1", u"不取默认值"}, {"2", u"当前库存平均价"}, {"3", u"标准成本"}})
            << CodeList(*this, QStringLiteral("cdsQtyCal"), {{"P", u"辅助数量"}, {"U", u"每辅助数量"}})
            << CodeList(*this, QStringLiteral("cdsPackCal"), {{"Q", u"数量"}, {"U", u"每辅助数量"}})
            << CodeList(*this, QStringLiteral("cdsRateCal"), {{"Q", u"数量"}, {"P", u"辅助数量"}})
            << CodeList(*this, QStringLiteral("cdsFactorCase"), {{"J", u"因子相加"}, {"C", u"因子相乘"}})
            << CodeList(*this, QStringLiteral("cdsFactorValue"), {{"P", u"等于包装数量"}, {"Q", u"等于数量"}});
}

// ------------------------------------------------------------------ pages

void TStartGLForm::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 账套参数：配置"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(m_pages, 1);
    m_pages->addTab(OverviewPage(), QStringLiteral("概览"));
    m_pages->addTab(PeriodPage(), QStringLiteral("会计期间"));
    m_pages->addTab(FinancePage(), QStringLiteral("财务"));
    m_pages->addTab(CashierPage(), QStringLiteral("出纳"));
    m_pages->addTab(TradePage(true), QStringLiteral("销售"));
    m_pages->addTab(TradePage(false), QStringLiteral("采购"));
    m_pages->addTab(ItemPage(), QStringLiteral("存货"));
    m_pages->addTab(DisplayPage(), QStringLiteral("计算与显示"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("确认"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(m_ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(m_ok, &QPushButton::clicked, this, [this] { Finish(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

QWidget* TStartGLForm::OverviewPage()
{
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    v->addLayout(form);
    m_useOrg = BoundText(page, cdsSys, QStringLiteral("UseOrg"), QStringLiteral("edUseOrg"));
    form->addRow(QStringLiteral("公司名称"), m_useOrg);
    form->addRow(QStringLiteral("税　　号"), BoundText(page, cdsSys, QStringLiteral("FinInfo2")));
    form->addRow(QStringLiteral("银行账号"), BoundText(page, cdsSys, QStringLiteral("FinInfo1")));
    form->addRow(QStringLiteral("地　　址"), BoundText(page, cdsAddress, QStringLiteral("AddrDesc")));
    // One phone editor, rebound to the first, second or third phone field.
    auto* phoneRow = new QHBoxLayout;
    platform::ui::TextEdit* phone = BoundText(page, cdsAddress, QStringLiteral("AddPhone"), QStringLiteral("edPhone"));
    phoneRow->addWidget(phone, 1);
    QList<QPushButton*> phoneButtons;
    for (int i = 1; i <= 3; ++i) {
        auto* b = new QPushButton(QString::number(i), page);
        b->setObjectName(QStringLiteral("btnPhone%1").arg(i));
        b->setFixedWidth(24);
        phoneRow->addWidget(b);
        phoneButtons << b;
    }
    // The first phone field has no number: button 1 binds AddPhone, button 2 AddPhone2 and button
    // 3 AddPhone3. The bold digit is the only sign of which field the editor is showing.
    const auto choosePhone = [phone, phoneButtons](int i) {
        phone->SetDataBinding(phone->DataSet(), i == 1 ? QStringLiteral("AddPhone") : QStringLiteral("AddPhone%1").arg(i));
        for (int k = 0; k < phoneButtons.size(); ++k) {
            QFont f = phoneButtons[k]->font();
            f.setBold(k == i - 1);
            phoneButtons[k]->setFont(f);
        }
    };
    for (int i = 1; i <= 3; ++i)
        connect(phoneButtons[i - 1], &QPushButton::clicked, page, [choosePhone, i] { choosePhone(i); });
    choosePhone(1);
    form->addRow(QStringLiteral("电话"), phoneRow);
    form->addRow(QStringLiteral("传真"), BoundText(page, cdsAddress, QStringLiteral("Fax")));
    form->addRow(QStringLiteral("电子邮件"), BoundText(page, cdsAddress, QStringLiteral("EMail")));
    m_sysCur = BoundText(page, cdsSys, QStringLiteral("SysCur"), QStringLiteral("edSysCur"));
    form->addRow(QStringLiteral("本位币代码"), m_sysCur);
    m_currName = BoundText(page, cdsSys, QStringLiteral("CurrName"), QStringLiteral("edCurrName"));
    form->addRow(QStringLiteral("本位币名称"), m_currName);
    auto* templateRow = new QHBoxLayout;
    // Despite its name the field AcctTempDesc holds the template's code: the box stores
    // AcctTempCode and only displays the description. CurrentTemplate and the comparison with
    // UserTypesTemplate depend on that.
    m_template = BoundList(page, cdsSys, QStringLiteral("AcctTempDesc"), cdsTemplates, QStringLiteral("AcctTempCode"),
                           QStringLiteral("AcctTempDesc"));
    m_template->setObjectName(QStringLiteral("cbAcctTemp"));
    m_template->SetDropDownRows(18);
    templateRow->addWidget(m_template, 1);
    m_showTemp = new QPushButton(QStringLiteral("科目查阅"), page);
    m_showTemp->setObjectName(QStringLiteral("btnShowTemp"));
    m_defType = new QPushButton(QStringLiteral("指定科目类别"), page);
    m_defType->setObjectName(QStringLiteral("btnDefType"));
    // Hidden until ApplyLocks or TemplateChanged decides which of the two buttons fits the chosen
    // template.
    m_defType->hide();
    templateRow->addWidget(m_showTemp);
    templateRow->addWidget(m_defType);
    form->addRow(QStringLiteral("选择科目体系"), templateRow);
    connect(m_showTemp, &QPushButton::clicked, this, [this] { ShowTemplate(); });
    connect(m_defType, &QPushButton::clicked, this, [this] { DefineAccountTypes(); });
    m_stopAutoPost = BoundCheck(page, QStringLiteral("原始凭证审核后不自动产生记账凭证"), cdsSys, QStringLiteral("StopAutoPost"));
    form->addRow(QString(), m_stopAutoPost);
    m_costCase = BoundList(page, cdsSys, QStringLiteral("CostCalCase"), m_lists[0]);
    form->addRow(QStringLiteral("成本自动核算方式"), m_costCase);
    m_notice = new QLabel(QStringLiteral("请在会计期间标签页中设置账套的记账期间段，在财务标签页中选择账套的启用会计期间。"), page);
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("color: #c00000;"));
    v->addWidget(m_notice);
    v->addStretch(1);
    return page;
}

QWidget* TStartGLForm::PeriodPage()
{
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* h = new QHBoxLayout;
    v->addLayout(h, 1);
    m_years = new QTreeWidget(page);
    m_years->setObjectName(QStringLiteral("tvYears"));
    m_years->setHeaderHidden(true);
    m_years->setFixedWidth(140);
    h->addWidget(m_years);
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(QStringLiteral("grdPeriod"));
    m_periodView = grid->CreateView();
    m_periodView->SetDataSet(cdsPeriod);
    m_periodView->SetKeyFieldNames(QStringLiteral("PeriodID"));
    // Every column is read-only, since the rows may be changed only through the dialog of
    // SetPeriods, which replaces the table as a whole.
    const auto column = [this](const char* field, const char16_t* caption, int width, bool visible = true) {
        platform::ui::GridColumn* c = m_periodView->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        c->SetWidth(width);
        c->SetVisible(visible);
        c->SetReadOnly(true);
        return c;
    };
    column("No", u"期间号", 60);
    column("Active", u"激活", 60);
    column("PostingFrom", u"开始日期", 110);
    column("PostingTo", u"结束日期", 110);
    column("PeriodID", u"PeriodID", 60, false);
    column("PeriodCode", u"PeriodCode", 60, false);
    column("PeriodName", u"PeriodName", 60, false);
    column("Locked", u"Locked", 60, false);
    h->addWidget(grid, 1);
    // Ignores selections made while m_loading is set, as in BuildYearTree. A click on the root
    // moves the selection to its first year; that fires this handler a second time with the child,
    // and the second call sets the filter.
    connect(m_years, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (m_loading || !item)
            return;
        if (!item->parent()) {
            item->setExpanded(true);
            if (item->childCount() > 0)
                m_years->setCurrentItem(item->child(0));
            return;
        }
        if (cdsPeriod->Active() && !cdsPeriod->IsEmpty())
            ShowYear(item->text(0).toInt());
    });
    auto* row = new QHBoxLayout;
    m_setPeriods = new QPushButton(QStringLiteral("设置会计期间"), page);
    m_setPeriods->setObjectName(QStringLiteral("btnSetPeriods"));
    row->addWidget(m_setPeriods);
    m_periodTip = new QLabel(QStringLiteral("*请在财务标签页中选择具体的启用会计期间*"), page);
    m_periodTip->setStyleSheet(QStringLiteral("color: #c00000;"));
    row->addWidget(m_periodTip);
    row->addStretch(1);
    v->addLayout(row);
    connect(m_setPeriods, &QPushButton::clicked, this, [this] { SetPeriods(); });
    return page;
}

QWidget* TStartGLForm::FinancePage()
{
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    v->addLayout(form);
    // Builds one start/current pair. The button comes back through a reference to the member
    // pointer, so that ApplyLocks can hide it later. Both name editors join m_fixedReadOnly
    // because they only display a name: the id beside it must change at the same time, and that
    // happens in the Pick methods.
    const auto periodRow = [&](const char* startField, const char* nowField, const char16_t* startCaption,
                               const char16_t* nowCaption, QPushButton*& button, const char* name, const char16_t* hint) {
        auto* row = new QHBoxLayout;
        platform::ui::TextEdit* start = BoundText(page, cdsSys, QString::fromLatin1(startField));
        m_fixedReadOnly << start;
        row->addWidget(start, 1);
        button = new QPushButton(QStringLiteral("…"), page);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(QString::fromUtf16(hint));
        button->setFixedWidth(28);
        row->addWidget(button);
        form->addRow(QString::fromUtf16(startCaption), row);
        platform::ui::TextEdit* now = BoundText(page, cdsSys, QString::fromLatin1(nowField));
        m_fixedReadOnly << now;
        form->addRow(QString::fromUtf16(nowCaption), now);
    };
    periodRow("GLStartPeriodName", "GLNowPeriodName", u"启用会计期间", u"当前会计期间", m_glStart, "btnGLStart",
              u"选择财务启用会计期间");
    periodRow("KBPeriodName", "KCPeriodName", u"启用业务期间", u"当前业务期间", m_invStart, "btnInvStart",
              u"选择业务系统启用会计期间");
    connect(m_glStart, &QPushButton::clicked, this, [this] { PickGLStart(); });
    connect(m_invStart, &QPushButton::clicked, this, [this] { PickBusinessStart(); });
    m_pzLen = BoundText(page, cdsShow, QStringLiteral("PZNumCaLen"), QStringLiteral("edPZNumCaLen"));
    m_pzLen->SetMaxLength(1);
    form->addRow(QStringLiteral("凭证号填充长度"), m_pzLen);

    auto* box = new QGroupBox(QStringLiteral("财务参数"), page);
    auto* grid = new QGridLayout(box);
    // The numbers are switch positions in the finance string. They become the keys of
    // m_financeBoxes, with which Load reads the string and SaveInTransaction writes it. Positions
    // without a box, such as 8, are carried over through m_hiddenOn, so leaving one out here does
    // not switch it off.
    const std::pair<int, const char16_t*> shown[] = {
        {3, u"不允许跨财务年度反结账"},
        {4, u"审核人与制单人不可以为同一人"},
        {6, u"编辑凭证时提示资金及往来科目赤字"},
        {7, u"禁止成批审核"},
        {9, u"凭证登帐前必须审核"},
        {10, u"凭证登帐前必须出纳签字"},
        {11, u"凭证审核后不允许出纳签字"},
        {12, u"不允许手工修改凭证号"},
        {13, u"录入凭证时必须输入现金流量项目"},
        {14, u"录入凭证时必须指定现金流量附表项目"},
        {15, u"银行存款科目必须输入结算信息"},
        {19, u"不允许修改/删除业务系统凭证"},
        {21, u"凭证序号按期间重新生成"}};
    int n = 0;
    for (const auto& [pos, caption] : shown) {
        auto* check = new QCheckBox(QString::fromUtf16(caption), box);
        check->setObjectName(QStringLiteral("ckFin%1").arg(pos));
        // Fills two columns row by row: the sixth box has n = 5 and lands in row 2, column 1.
        grid->addWidget(check, n / 2, n % 2);
        m_financeBoxes.insert(pos, check);
        ++n;
    }
    v->addWidget(box);
    auto* init = new QGroupBox(QStringLiteral("初始参数"), page);
    auto* iv = new QVBoxLayout(init);
    auto* five = new QCheckBox(QStringLiteral("提取记帐凭证分录描述时包含科目代码与辅助核算项代码"), init);
    five->setObjectName(QStringLiteral("ckFin5"));
    // Sits in a group of its own but in the same map, so loading and saving treat it like the
    // others. Load, ApplyLocks and SaveInTransaction fetch it with value(5) and use the pointer
    // untested, so the entry has to exist.
    m_financeBoxes.insert(5, five);
    iv->addWidget(five);
    v->addWidget(init);
    v->addStretch(1);
    return page;
}

QWidget* TStartGLForm::CashierPage()
{
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    v->addLayout(form);
    auto* row = new QHBoxLayout;
    platform::ui::TextEdit* start = BoundText(page, cdsSys, QStringLiteral("CSPeriodName"));
    m_fixedReadOnly << start;
    row->addWidget(start, 1);
    m_cashierStart = new QPushButton(QStringLiteral("…"), page);
    m_cashierStart->setObjectName(QStringLiteral("btnCashierStart"));
    m_cashierStart->setToolTip(QStringLiteral("选择出纳启用会计期间"));
    m_cashierStart->setFixedWidth(28);
    row->addWidget(m_cashierStart);
    form->addRow(QStringLiteral("出纳启用期间"), row);
    platform::ui::TextEdit* now = BoundText(page, cdsSys, QStringLiteral("CCPeriodName"));
    m_fixedReadOnly << now;
    form->addRow(QStringLiteral("出纳当前期间"), now);
    connect(m_cashierStart, &QPushButton::clicked, this, [this] { PickCashierStart(); });
    auto* box = new QGroupBox(QStringLiteral("出纳参数"), page);
    auto* bv = new QVBoxLayout(box);
    // The cashier switches share the finance string and the map with the finance page; only their
    // place on the screen differs.
    for (const auto& [pos, caption] : {std::pair{51, u"与总账对账期末余额不相等时不许结账"}, std::pair{52, u"允许从总账引入日记账"}}) {
        auto* check = new QCheckBox(QString::fromUtf16(caption), box);
        check->setObjectName(QStringLiteral("ckFin%1").arg(pos));
        bv->addWidget(check);
        m_financeBoxes.insert(pos, check);
    }
    v->addWidget(box);
    v->addStretch(1);
    return page;
}

QWidget* TStartGLForm::TradePage(bool sales)
{
    // One builder serves both directions. The datasets differ in some field names, such as
    // RevenueAcct against PayAcct, so each side brings its own tables and the rest of the method
    // works on rows.
    ClientDataSet* rows = sales ? cdsSal : cdsPur;
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* rules = new QGroupBox(sales ? QStringLiteral("客户活动限制 / 业务规则") : QStringLiteral("业务规则 / 采购活动限制"), page);
    auto* grid = new QGridLayout(rules);
    QList<std::pair<const char*, const char16_t*>> checks;
    if (sales)
        checks = {{"PreInvoice", u"允许创建预开账单"}, {"DiscPrcntLimit", u"凭证最大折扣限制"}, {"CreditLimit", u"信用额度限制"},
                  {"InvoiceTag", u"账单限制"},         {"DeliveryTag", u"交货限制"},         {"OrderTag", u"订单限制"},
                  {"QuotationTag", u"报价限制"},       {"OGTag", u"启用销售事业部"},         {"ImmStocks", u"销售默认直接出入仓"},
                  {"CYSFL", u"现收账单产生应收分录"}};
    else
        checks = {{"PreInvoice", u"允许创建预付账单"},
                  {"InvoiceTag", u"账单限制"},
                  {"ReceiptTag", u"收货限制"},
                  {"OrderTag", u"订单限制"},
                  {"ReReceipt", u"账单记帐时对暂估入库进行冲回处理"},
                  {"ImmStocks", u"采购默认直接出入仓"},
                  {"CYFFL", u"现付账单产生应付分录"}};
    int n = 0;
    for (const auto& [field, caption] : checks) {
        platform::ui::CheckBox* box = BoundCheck(rules, QString::fromUtf16(caption), rows, QString::fromLatin1(field));
        grid->addWidget(box, n / 2, n % 2);
        ++n;
    }
    v->addWidget(rules);
    auto* defaults = new QGroupBox(QStringLiteral("默认值设置"), page);
    auto* form = new QFormLayout(defaults);
    const QList<std::pair<QString, QString>> accounts =
        sales ? QList<std::pair<QString, QString>>{{QStringLiteral("DealAcct"), QStringLiteral("默认应收款科目")},
                                                   {QStringLiteral("RevenueAcct"), QStringLiteral("默认现收账户")}}
              : QList<std::pair<QString, QString>>{{QStringLiteral("DealAcct"), QStringLiteral("默认应付款科目")},
                                                   {QStringLiteral("PayAcct"), QStringLiteral("默认现付帐户")}};
    for (const auto& [stem, caption] : accounts) {
        auto* row = new QHBoxLayout;
        auto* code = new platform::ui::ButtonEdit(defaults);
        code->setObjectName((sales ? QStringLiteral("edSal") : QStringLiteral("edPur")) + stem + QStringLiteral("Code"));
        code->SetDataBinding(rows, stem + QStringLiteral("Code"));
        // The typed code must not go straight into the field: SetDefaultAccount looks it up first
        // and then writes id, code and name together, so the three belong to the same account.
        code->SetAutoPost(false);
        code->setFixedWidth(150);
        platform::ui::TextEdit* name = BoundText(defaults, rows, stem + QStringLiteral("Name"));
        m_fixedReadOnly << name;
        row->addWidget(code);
        row->addWidget(name, 1);
        form->addRow(caption, row);
        // The lambdas below run long after this loop and its local list are gone, so they keep a
        // copy of the text.
        const QString s = stem;
        connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this, sales, s] {
            // Errors are caught inside the handler, because an exception must not travel through
            // Qt's signal delivery. The same holds for the handler below.
            try {
                PickDefaultAccount(sales, s);
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
        // Leaving the editor: an empty text clears the account, a code is
        // looked up among the leaf accounts.
        connect(code, &platform::ui::CustomEdit::EditValueChanged, this, [this, sales, s, code] {
            try {
                SetDefaultAccount(sales, s, code->EditText().trimmed());
            } catch (const platform::Error& e) {
                code->Reset();
                QXUtils::ShowErrorInfo(e.Message());
            }
        });
    }
    form->addRow(sales ? QStringLiteral("销售单据默认单价") : QStringLiteral("采购单据默认单价"),
                 BoundList(defaults, rows, QStringLiteral("PriceFor"), m_lists[sales ? 1 : 3]));
    if (sales)
        form->addRow(QStringLiteral("销售毛利成本取值方式"), BoundList(defaults, rows, QStringLiteral("CostFor"), m_lists[2]));
    v->addWidget(defaults);
    v->addStretch(1);
    return page;
}

QWidget* TStartGLForm::ItemPage()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    v->addLayout(form);
    form->addRow(QStringLiteral("存货显示为"), BoundText(page, cdsSys, QStringLiteral("CaptionPartName")));
    form->addRow(QStringLiteral("存货编码显示为"), BoundText(page, cdsSys, QStringLiteral("CaptionPartCode")));
    form->addRow(QStringLiteral("存货名称显示为"), BoundText(page, cdsSys, QStringLiteral("CaptionPartDesc")));
    form->addRow(QStringLiteral("单据默认单价"), BoundList(page, cdsSys, QStringLiteral("PriceFor"), m_lists[4]));
    auto* custom = new QGroupBox(QStringLiteral("存货自定义"), page);
    auto* cv = new QVBoxLayout(custom);
    // The index which means the same in several places: 0 item properties, 1 input properties, 2
    // quantity factors. m_countEdits, m_itemPanels, m_storedCounts and the tables in SetItemCount
    // and LayoutItemPanels all follow this order.
    static const char* const countFields[] = {"PartFixcolCount", "PartPropCount", "PartFactorCount"};
    const char16_t* countCaptions[] = {u"启用存货属性", u"启用输入属性", u"启用数量因子"};
    for (int which = 0; which < 3; ++which) {
        auto* head = new QHBoxLayout;
        head->addWidget(new QLabel(QString::fromUtf16(countCaptions[which]), custom));
        auto* count = new platform::ui::TextEdit(custom);
        count->setObjectName(QStringLiteral("ed") + QString::fromLatin1(countFields[which]));
        count->setFixedWidth(50);
        count->SetMaxLength(2);
        head->addWidget(count);
        m_countEdits << count;
        connect(count, &platform::ui::CustomEdit::EditValueChanged, this, [this, which, count] {
            bool ok = false;
            const int n = count->EditText().trimmed().toInt(&ok);
            try {
                // Text that is no number takes the same way as a count SetItemCount refuses: both
                // end in the catch block, which puts the stored count back.
                if (!ok)
                    throw platform::Error(QStringLiteral("请输入数字。"));
                SetItemCount(which, n);
            } catch (const platform::Error& e) {
                // Writing the old count back would otherwise call this handler again from inside
                // itself.
                const QSignalBlocker block(count);
                count->SetEditValue(Variant(QString::number(Int(*cdsSys, QLatin1String(countFields[which])))));
                QXUtils::ShowWarningInfo(e.Message());
            }
        });
        if (which < 2) {
            auto* values = new QPushButton(which == 0 ? QStringLiteral("存货属性值维护") : QStringLiteral("输入属性值维护"), custom);
            (which == 0 ? m_partPropValues : m_inputPropValues) = values;
            // The property type runs against the row order: the first row (which = 0) opens type 1
            // and the second (which = 1) opens type 0. OpenPropValues expects it that way round.
            connect(values, &QPushButton::clicked, this, [this, which] { OpenPropValues(which == 0 ? 1 : 0); });
            head->addWidget(values);
        } else {
            head->addWidget(BoundList(custom, cdsSys, QStringLiteral("PartFactorCalCase"), m_lists[8]));
            head->addWidget(BoundList(custom, cdsSys, QStringLiteral("PartFactorCalValus"), m_lists[9]));
        }
        head->addStretch(1);
        cv->addLayout(head);
        auto* panels = new QGridLayout;
        // All ten panels of a kind are built once; LayoutItemPanels later shows only the first
        // few, so a changed count creates no widgets.
        for (int i = 0; i < 10; ++i) {
            auto* panel = new QWidget(custom);
            auto* ph = new QHBoxLayout(panel);
            ph->setContentsMargins(0, 0, 0, 0);
            // PartProp counts from 1, the other two from 0, while the label counts from 1 for all
            // of them. The third panel (i = 2) therefore shows "3" and binds PartProp3, DefProp2
            // or Factor2.
            const QString field = which == 0 ? QStringLiteral("PartProp%1").arg(i + 1)
                                  : which == 1 ? QStringLiteral("DefProp%1").arg(i)
                                               : QStringLiteral("Factor%1").arg(i);
            ph->addWidget(new QLabel(QString::number(i + 1), panel));
            ph->addWidget(BoundText(panel, cdsCustom, field), 1);
            if (which == 1)
                ph->addWidget(BoundList(panel, cdsCustom, QStringLiteral("CheckID%1").arg(i), cdsCheckClass,
                                        QStringLiteral("ACheckID"), QStringLiteral("ACheckCode")));
            panels->addWidget(panel, i / 2, i % 2);
            m_itemPanels[which] << panel;
        }
        cv->addLayout(panels);
    }
    v->addWidget(custom);
    v->addStretch(1);
    return scroll;
}

QWidget* TStartGLForm::DisplayPage()
{
    auto* page = new QWidget(m_pages);
    auto* v = new QVBoxLayout(page);
    auto* h = new QHBoxLayout;
    v->addLayout(h);
    auto* precision = new QGroupBox(QStringLiteral("计算精度"), page);
    auto* pf = new QFormLayout(precision);
    pf->addRow(QStringLiteral("最大数量小数位"), BoundText(precision, cdsSys, QStringLiteral("Quantities")));
    pf->addRow(QStringLiteral("最大汇率小数位"), BoundText(precision, cdsSys, QStringLiteral("Rates")));
    pf->addRow(QStringLiteral("最大百分比小数位"), BoundText(precision, cdsSys, QStringLiteral("Percentv")));
    h->addWidget(precision);
    auto* shown = new QGroupBox(QStringLiteral("显示小数位(0..6)"), page);
    auto* sf = new QFormLayout(shown);
    sf->addRow(QStringLiteral("金额"), BoundText(shown, cdsShow, QStringLiteral("MoneyLength")));
    sf->addRow(QStringLiteral("数量"), BoundText(shown, cdsShow, QStringLiteral("QuantitiesLength")));
    sf->addRow(QStringLiteral("汇率"), BoundText(shown, cdsShow, QStringLiteral("RatesLength")));
    sf->addRow(QStringLiteral("百分比"), BoundText(shown, cdsShow, QStringLiteral("PercentLength")));
    sf->addRow(QStringLiteral("小数点"), BoundText(shown, cdsShow, QStringLiteral("RadixPoint")));
    sf->addRow(QStringLiteral("千字符"), BoundText(shown, cdsShow, QStringLiteral("Kilocharacter")));
    m_showCode = BoundCheck(shown, QStringLiteral("将货币代码显示在右侧"), cdsShow, QStringLiteral("ShowCurrCode"));
    m_showSymbol = BoundCheck(shown, QStringLiteral("将货币符号显示在左侧"), cdsShow, QStringLiteral("ShowCurrSymbol"));
    sf->addRow(QString(), m_showCode);
    sf->addRow(QString(), m_showSymbol);
    h->addWidget(shown);
    v->addWidget(new QLabel(QStringLiteral("备注：货币计算精度需要在货币维护模块针对不同币种进行设置。"), page));
    v->addWidget(new QLabel(QStringLiteral("业务单据在动态辅助单位换算率下的计算方式："), page));
    auto* grid = new platform::ui::Grid(page);
    grid->setObjectName(QStringLiteral("grdObjType"));
    platform::ui::GridView* view = grid->CreateView();
    view->SetDataSet(cdsObjType);
    view->SetKeyFieldNames(QStringLiteral("ObjType"));
    view->SetEditing(true);
    platform::ui::GridColumn* c = view->CreateColumn(QStringLiteral("ObjName"));
    c->SetCaption(QStringLiteral("单据类别"));
    c->SetWidth(160);
    c->SetReadOnly(true);
    // The last number is the position in m_lists, so this table depends on the order in
    // BuildLists.
    const std::tuple<const char*, const char16_t*, int> lists[] = {
        {"QtyCalCase", u"数量改变计算", 5}, {"PackCalCase", u"辅助数量改变计算", 6}, {"UMRateCase", u"每辅助数量改变计算", 7}};
    for (const auto& [field, caption, list] : lists) {
        c = view->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        c->SetWidth(130);
        c->SetEditorKind(platform::ui::EditorKind::LookupCombo);
        platform::ui::EditorProperties p;
        p.listDataSet = m_lists[list];
        p.keyFieldNames = QStringLiteral("Code");
        p.listFieldNames = QStringLiteral("Text");
        c->SetProperties(p);
    }
    v->addWidget(grid, 1);
    return page;
}

// ------------------------------------------------------------------ opening

void TStartGLForm::showEvent(QShowEvent* event)
{
    TChildDialogForm::showEvent(event);
    // The rows are read on the first showing only; a later show must not throw away what the user
    // has entered. The flag is set before the call, so a failed load is not tried again either.
    if (!m_loaded) {
        m_loaded = true;
        try {
            Load();
        } catch (const platform::Error& e) {
            // Load may stop half-way with m_loading set and a wait begun. Both are undone here, as
            // the change handlers would otherwise stay silent and the wait would stay on.
            m_loading = false;
            QXDllExport::EndWait();
            QXUtils::ShowErrorInfo(e.Message());
        }
    }
}

void TStartGLForm::Load()
{
    // Set here as well as in showEvent, so that a Load called before the first showing is not
    // repeated by it.
    m_loaded = true;
    m_loading = true;
    QXDllExport::BeginWait();
    m_pages->setCurrentIndex(Overview);
    m_useOrg->setFocus();
    // 1. Object types and the check-item classes.
    Reopen(*cdsObjType, QStringLiteral("WHERE QtyCalTag = 1 Order By IndexNo, ObjType"));
    Reopen(*cdsCheckClass, QStringLiteral("WHERE ACheckID > 0 AND SysTag = 0"));
    // Adds the choice "自定义" for the boxes beside the input properties. Its id 0 cannot clash, as
    // the query reads only ids above 0, and merging keeps the row from counting as a pending
    // insert.
    cdsCheckClass->Append();
    Set(*cdsCheckClass, QStringLiteral("ACheckID"), Variant(0));
    Set(*cdsCheckClass, QStringLiteral("ACheckCode"), Variant(QStringLiteral("自定义")));
    cdsCheckClass->Post();
    cdsCheckClass->MergeChangeLog();

    // 2. The system row, or a new one with the defaults.
    Reopen(*cdsSys, QString());
    // Kept for the save: SaveInTransaction compares it with the server's state at that time, and
    // Finish picks its error text by it.
    m_sysRowAtOpening = !cdsSys->IsEmpty();
    // The comma expression moves to the first row before reading, so the fallback is the first
    // code in the order of the list.
    const QString firstTemplate = cdsTemplates->Active() && !cdsTemplates->IsEmpty()
                                      ? (cdsTemplates->First(), Text(*cdsTemplates, QStringLiteral("AcctTempCode")))
                                      : QString();
    if (m_sysRowAtOpening) {
        const QString stored = Text(*cdsSys, QStringLiteral("AcctTempDesc")).trimmed();
        // A blank code, or one the list does not contain, gives way to the first template. The
        // change is posted to the local row only and reaches the server with Finish.
        if ((stored.isEmpty() || !cdsTemplates->Locate(QStringLiteral("AcctTempCode"), Variant(stored))) && !firstTemplate.isEmpty()) {
            cdsSys->Edit();
            Set(*cdsSys, QStringLiteral("AcctTempDesc"), Variant(firstTemplate));
            cdsSys->Post();
        }
    } else {
        cdsSys->Append();
        // Starting values, several of which do not last: SaveInTransaction rebuilds the three
        // masks from the display page and replaces BackupDate when the start period has a first
        // day. The period ids have to start at 0, because a general-ledger start of 0 is what
        // marks the set as not configured.
        const std::pair<const char*, Variant> defaults[] = {
            {"DefID", Variant(1)},
            {"Quantities", Variant(3)},
            {"QuantitiesFormat", Variant(QStringLiteral(",0.######;-,0.######"))},
            {"Rates", Variant(4)},
            {"RatesFormat", Variant(QStringLiteral(",0.00####;-,0.00####"))},
            {"Percentv", Variant(2)},
            {"PercentFormat", Variant(QStringLiteral(",0.######%;-,0.######%"))},
            {"ReDocnum", Variant(true)},
            {"InitialAudit", Variant(false)},
            {"IncludeAcctCode", Variant(false)},
            {"RatifierLimit", Variant(true)},
            {"StopAutoPost", Variant(false)},
            {"CostCalCase", Variant(QStringLiteral("B"))},
            {"BackupDate", Variant(QXDllExport::GetSysDate().Date().toString(QStringLiteral("yyyy-MM-dd")))},
            {"CaptionPartCode", Variant(QStringLiteral("存货编码"))},
            {"CaptionPartDesc", Variant(QStringLiteral("存货描述"))},
            {"CaptionPartName", Variant(QStringLiteral("存货"))},
            {"PartFixcolCount", Variant(0)},
            {"PartPropCount", Variant(0)},
            {"PartFactorCount", Variant(0)},
            {"PartFactorCalCase", Variant(QStringLiteral("J"))},
            {"PartFactorCalValus", Variant(QStringLiteral("Q"))},
            {"TagInfo", Variant(QStringLiteral("0000000000"))},
            {"PriceFor", Variant(QStringLiteral("1"))},
            {"SysCur", Variant(QStringLiteral("RMB"))},
            {"CurrName", Variant(QStringLiteral("人民币"))},
            {"GLStartPeriodID", Variant(0)},
            {"GLNowPeriodID", Variant(0)},
            {"CashierStartPeriodID", Variant(0)},
            {"CashierNowPeriodID", Variant(0)},
            {"InvStartPeriodID", Variant(0)},
            {"InvNowPeriodID", Variant(0)},
            {"StartYear", Variant(0)},
            {"YearPeriods", Variant(0)}};
        for (const auto& [name, value] : defaults)
            Set(*cdsSys, QLatin1String(name), value);
        if (!firstTemplate.isEmpty())
            Set(*cdsSys, QStringLiteral("AcctTempDesc"), Variant(firstTemplate));
        cdsSys->Post();
    }

    // 3. TagInfo, the option packets, the custom-field packet, the stored state.
    m_tagInfo = Text(*cdsSys, QStringLiteral("TagInfo"));
    if (m_tagInfo.isEmpty())
        m_tagInfo = QStringLiteral("0000000000");
    const QString com = Text(*cdsSys, QStringLiteral("ComOption"));
    // ComOption alone decides for all six packets: when it is blank, each of them starts from the
    // fresh packet, even if another field holds a text.
    m_optionsAtOpening = !com.trimmed().isEmpty();
    const QString fresh = options::NewOptionPacket();
    for (size_t i = 0; i < cdsOptions.size(); ++i)
        options::LoadOptionPacket(*cdsOptions[i],
                                  m_optionsAtOpening ? Text(*cdsSys, QLatin1String(OptionFields()[i])) : fresh);
    options::LoadCustomPacket(*cdsCustom, Text(*cdsSys, QStringLiteral("PartCustom")));
    // The values from here on are the state at opening. They are not refreshed while the user
    // works, so the locks, the questions in Finish and the comparison in SaveInTransaction refer
    // to what was stored, not to what is on the screen.
    m_sysCurAtOpening = Text(*cdsSys, QStringLiteral("SysCur")).trimmed();
    m_startedAtOpening = Flag(*cdsSys, QStringLiteral("InitialAudit"));
    m_glStartAtOpening = Int(*cdsSys, QStringLiteral("GLStartPeriodID"));
    m_cashierStartAtOpening = Int(*cdsSys, QStringLiteral("CashierStartPeriodID"));
    m_invStartAtOpening = Int(*cdsSys, QStringLiteral("InvStartPeriodID"));
    // Picking a start period changes the row but not this flag, so currency, template and period
    // layout stay open until the wizard is opened again.
    m_templateEditable = m_glStartAtOpening == 0;
    m_showTypes = m_templateEditable && CurrentTemplate() == ChartTemplate::UserTypesTemplate;
    m_storedCounts[0] = Int(*cdsSys, QStringLiteral("PartFixcolCount"));
    m_storedCounts[1] = Int(*cdsSys, QStringLiteral("PartPropCount"));
    m_storedCounts[2] = Int(*cdsSys, QStringLiteral("PartFactorCount"));

    // 5. The company's address row.
    Reopen(*cdsAddress, QStringLiteral("WHERE AddressID = ") + QString::number(Int(*cdsSys, QStringLiteral("AddressID"))));
    // A new set looks for AddressID 0 and normally ends here with a local row under that key.
    // SaveInTransaction gives this row and cdsSys a common new id.
    if (cdsAddress->IsEmpty()) {
        cdsAddress->Append();
        Set(*cdsAddress, QStringLiteral("AddressID"), Variant(Int(*cdsSys, QStringLiteral("AddressID"))));
        cdsAddress->Post();
    }
    // 6. The display row.
    Reopen(*cdsShow, QString());
    // The display row is a single one too; its decimals and separators are the source of the
    // number masks that RebuildFormats and PrepareCurrencies write at the end.
    if (cdsShow->IsEmpty()) {
        cdsShow->Append();
        const std::pair<const char*, Variant> defaults[] = {
            {"ValueID", Variant(1)},        {"MoneyLength", Variant(2)},         {"QuantitiesLength", Variant(0)},
            {"RatesLength", Variant(2)},    {"PercentLength", Variant(0)},       {"RadixPoint", Variant(QStringLiteral("."))},
            {"Kilocharacter", Variant(QStringLiteral(","))}, {"ShowCurrCode", Variant(false)},
            {"ShowCurrSymbol", Variant(false)}, {"PZNumCaLen", Variant(4)}};
        for (const auto& [name, value] : defaults)
            Set(*cdsShow, QLatin1String(name), value);
        cdsShow->Post();
    }
    // 7. The finance and cashier switches.
    const QString finance = Text(*cdsOptions[1], QStringLiteral("BooleanStr"));
    for (auto it = m_financeBoxes.cbegin(); it != m_financeBoxes.cend(); ++it)
        it.value()->setChecked(options::SwitchOn(finance, it.key()));
    // Switches without a box keep their value (a fresh configuration turns
    // on its defaults among them too).
    m_hiddenOn.clear();
    for (int p : options::FinanceSwitches())
        if (!m_financeBoxes.contains(p)
            && (options::SwitchOn(finance, p) || (!m_optionsAtOpening && options::FreshFinanceSwitches().contains(p))))
            m_hiddenOn << p;
    // On a set without options the defaults are ticked in addition to what the packet switches on.
    // A default position without a box is not lost, as the loop above has put it into m_hiddenOn.
    if (!m_optionsAtOpening) {
        for (int p : options::FreshFinanceSwitches())
            if (QCheckBox* box = m_financeBoxes.value(p))
                box->setChecked(true);
    } else if (!m_startedAtOpening) {
        // In a set that has options but is not started, switch 5 is ticked at each opening,
        // whatever the string says; the user may still untick it, since the box stays enabled
        // until the start.
        m_financeBoxes.value(5)->setChecked(true);
    }
    // 8. The periods.
    m_yearPeriods = Int(*cdsSys, QStringLiteral("YearPeriods"));
    m_startYear = Int(*cdsSys, QStringLiteral("StartYear"));
    Reopen(*cdsPeriod, QStringLiteral("WHERE 1=1 ORDER BY PeriodID"));
    cdsPeriod->SetIndexFieldNames(QStringLiteral("Year;No"));
    // Has to run before ShowYear puts its filter on, and after both the system row and the periods
    // are open, because it copies names from one to the other.
    FillPeriodNames();
    if (m_startYear <= 0 && !cdsPeriod->IsEmpty()) {
        // A set whose periods came with its initial data: the layout starts
        // at the table's first year.
        cdsPeriod->First();
        m_startYear = Int(*cdsPeriod, QStringLiteral("Year"));
        int perYear = 0;
        for (cdsPeriod->First(); !cdsPeriod->Eof(); cdsPeriod->Next())
            if (Int(*cdsPeriod, QStringLiteral("Year")) == m_startYear)
                ++perYear;
        // Exactly 13 rows in the first year mean 13 periods; any other number is taken as 12, so a
        // first year with only 10 rows still gives 12.
        if (m_yearPeriods <= 0)
            m_yearPeriods = perYear == 13 ? 13 : 12;
    }
    BuildYearTree();
    // With no start year known the filter becomes "Year = 0" and the grid stays empty until
    // SetPeriods has been used.
    ShowYear(m_startYear);
    // 9. The item row and its account configuration.
    Reopen(*cdsPart, QString());
    if (cdsPart->IsEmpty()) {
        cdsPart->Append();
        Set(*cdsPart, QStringLiteral("ValueID"), Variant(1));
        Set(*cdsPart, QStringLiteral("PartAcctID"), Variant(0));
        cdsPart->Post();
    }
    const int partAcct = Int(*cdsPart, QStringLiteral("PartAcctID"));
    Reopen(*cdsPartAcct, QStringLiteral("WHERE PartAcctID = ") + QString::number(partAcct));
    // The added row carries only its key. As long as it stays that way, SaveInTransaction leaves
    // it out of the save.
    if (cdsPartAcct->IsEmpty()) {
        cdsPartAcct->Append();
        Set(*cdsPartAcct, QStringLiteral("PartAcctID"), Variant(partAcct));
        cdsPartAcct->Post();
    }
    // 10., 11. The purchase and sales rows.
    Reopen(*cdsPur, QString());
    if (cdsPur->IsEmpty()) {
        cdsPur->Append();
        Set(*cdsPur, QStringLiteral("ValueID"), Variant(1));
        for (const char* f : {"InvoiceTag", "ReceiptTag", "OrderTag", "PreInvoice"})
            Set(*cdsPur, QLatin1String(f), Variant(false));
        // Some of these fields, DefInto and AutoRefdoc among them, have no box on the purchase
        // page; a new row is stored with the values given here.
        for (const char* f : {"DefInto", "AutoRefdoc", "CYFFL", "PurMXJ", "YEToAdvance", "AutoChargeOff", "ImmStocks", "ReReceipt"})
            Set(*cdsPur, QLatin1String(f), Variant(true));
        cdsPur->Post();
    }
    Reopen(*cdsSal, QString());
    if (cdsSal->IsEmpty()) {
        cdsSal->Append();
        Set(*cdsSal, QStringLiteral("ValueID"), Variant(1));
        for (const char* f : {"CommitmentLimit", "ConsiderDlv", "PreInvoice", "OGTag"})
            Set(*cdsSal, QLatin1String(f), Variant(false));
        // The limits start switched on for sales, whereas the purchase row above starts with them
        // off.
        for (const char* f : {"CreditLimit", "DiscPrcntLimit", "InvoiceTag", "DeliveryTag", "OrderTag", "QuotationTag", "DefOut",
                              "AutoRefdoc", "CYSFL", "SalMXJ", "YEToAdvance", "AutoChargeOff", "ImmStocks"})
            Set(*cdsSal, QLatin1String(f), Variant(true));
        cdsSal->Post();
    }
    Reopen(*cdsDocNum, QStringLiteral("WHERE (ObjType = 2101) or (ObjType = 2102) ORDER BY ObjType, NumCa"));
    // 4. The locks, then 12. the item panels.
    ApplyLocks();
    // The count editors are not bound to a field, so they are filled by hand. Signals are blocked
    // because their handler would take the text for an entry of the user and call SetItemCount.
    for (int which = 0; which < 3; ++which) {
        const QSignalBlocker block(m_countEdits[which]);
        m_countEdits[which]->SetEditValue(Variant(QString::number(m_storedCounts[which])));
    }
    LayoutItemPanels();
    // Has to come after ApplyLocks, which would open some editors again for a set that is not
    // configured.
    if (m_browse)
        ApplyBrowseMode();
    // Released only now that all rows, boxes and locks are in place; from here on the field
    // handlers treat a change as the user's.
    m_loading = false;
    QXDllExport::EndWait();
}

QString TStartGLForm::CurrentTemplate() const
{
    return Text(*cdsSys, QStringLiteral("AcctTempDesc")).trimmed();
}

bool TStartGLForm::ShowTemplateVisible() const
{
    return !m_showTypes;
}

bool TStartGLForm::DefineTypesVisible() const
{
    return m_showTypes;
}

// Sets state and look together, so a locked editor can be told from an open one.
void TStartGLForm::Lock(platform::ui::CustomEdit* edit, bool readOnly)
{
    edit->SetReadOnly(readOnly);
    edit->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

// Applies the rules for what may still change. It needs all datasets open, since it also hangs
// handlers on their fields. Each of these is set only where none exists yet.
void TStartGLForm::ApplyLocks()
{
    const bool open = m_templateEditable;
    for (platform::ui::CustomEdit* edit : std::as_const(m_fixedReadOnly))
        Lock(edit, true);
    Lock(m_sysCur, !open);
    Lock(m_currName, !open);
    Lock(m_template, !open);
    m_notice->setVisible(open);
    m_periodTip->setVisible(open);
    m_showTemp->setVisible(ShowTemplateVisible());
    m_defType->setVisible(DefineTypesVisible());
    // Each start period locks on its own. A set configured without a cashier or business start
    // still offers those two buttons later, while the general-ledger button is gone.
    m_glStart->setVisible(m_glStartAtOpening == 0);
    m_cashierStart->setVisible(m_cashierStartAtOpening == 0);
    m_invStart->setVisible(m_invStartAtOpening == 0);
    m_financeBoxes.value(5)->setEnabled(!m_startedAtOpening);
    Lock(m_pzLen, m_startedAtOpening);
    if (m_startedAtOpening)
        m_pzLen->setStyleSheet(QStringLiteral("background: palette(button);"));
    // This switch goes one way: if the stored row has it on, it cannot be turned off here.
    m_stopAutoPost->SetReadOnly(Flag(*cdsSys, QStringLiteral("StopAutoPost")));
    m_stopAutoPost->setEnabled(!Flag(*cdsSys, QStringLiteral("StopAutoPost")));
    // Cost case: open with the currency; afterwards only "A" may still become "B".
    Lock(m_costCase, !open && Text(*cdsSys, QStringLiteral("CostCalCase")) != u"A");
    // Locks the box at the moment it is ticked, so a tick cannot be taken back within the same
    // session either.
    if (platform::Field* f = cdsSys->FindField(QStringLiteral("StopAutoPost")); f && !f->OnChange)
        f->OnChange = [this](platform::Field& field) {
            if (!field.IsNull() && field.AsBoolean()) {
                m_stopAutoPost->SetReadOnly(true);
                m_stopAutoPost->setEnabled(false);
            }
        };
    if (platform::Field* f = cdsSys->FindField(QStringLiteral("AcctTempDesc")); f && !f->OnChange)
        f->OnChange = [this](platform::Field&) {
            // Skipped while loading, because Load sets m_showTypes itself and calls ApplyLocks
            // afterwards.
            if (!m_loading)
                TemplateChanged();
        };
    // Precision and display decimals are whole numbers 0 … 6; the voucher
    // number length one digit 3 … 6.
    const auto range = [](ClientDataSet& rows, const char* name, int low, int high, const QString& refusal) {
        if (platform::Field* f = rows.FindField(QLatin1String(name)); f && !f->OnValidate)
            f->OnValidate = [low, high, refusal](platform::Field& field) {
                // A null passes, so an empty field is no range error; Finish asks for the voucher
                // number length separately. With the limits 0 and 6, a value of 6 is accepted and
                // 7 throws the refusal, which keeps the new value out of the field.
                if (!field.IsNull() && (field.AsInteger() < low || field.AsInteger() > high))
                    throw platform::Error(refusal);
            };
    };
    for (const char* name : {"Quantities", "Rates", "Percentv"})
        range(*cdsSys, name, 0, 6, QStringLiteral("小数位必须是 0 至 6 之间的整数。"));
    for (const char* name : {"MoneyLength", "QuantitiesLength", "RatesLength", "PercentLength"})
        range(*cdsShow, name, 0, 6, QStringLiteral("小数位必须是 0 至 6 之间的整数。"));
    range(*cdsShow, "PZNumCaLen", 3, 6, QStringLiteral("凭证号填充长度必须是 3 至 6 之间的数字。"));
    // At most one of the currency code and symbol is shown.
    for (const auto& [own, other] : {std::pair{"ShowCurrCode", "ShowCurrSymbol"}, std::pair{"ShowCurrSymbol", "ShowCurrCode"}})
        if (platform::Field* f = cdsShow->FindField(QLatin1String(own)); f && !f->OnChange)
            f->OnChange = [this, other](platform::Field& field) {
                // Switching one on switches the other off. That second change runs the other
                // field's handler, which sees false and stops, so the two do not call each other
                // for ever.
                if (!m_loading && !field.IsNull() && field.AsBoolean() && Flag(*cdsShow, QLatin1String(other)))
                    cdsShow->FieldByName(QLatin1String(other)).SetAsBoolean(false);
            };
    if (platform::Field* f = cdsSys->FindField(QStringLiteral("SysCur")); f && !f->OnChange)
        f->OnChange = [](platform::Field& field) {
            const QString upper = field.AsString().toUpper();
            // Writing the upper-case text runs this handler again; the second time the texts are
            // equal and it ends. Typing "rmb" stores "RMB".
            if (upper != field.AsString())
                field.SetAsString(upper);
        };
}

void TStartGLForm::ApplyBrowseMode()
{
    // Collects the editors from the widget tree, so a new bound editor on any page is covered
    // without a list to maintain.
    for (auto* edit : findChildren<platform::ui::CustomEdit*>())
        Lock(edit, true);
    for (auto* check : findChildren<platform::ui::CheckBox*>())
        check->SetReadOnly(true);
    // The finance switches are plain QCheckBox widgets that the search above does not find, so
    // they are disabled one by one.
    for (QCheckBox* box : std::as_const(m_financeBoxes))
        box->setEnabled(false);
    m_setPeriods->setEnabled(false);
    // The template viewer's button is not in this list and stays usable, since looking at a
    // template changes nothing. The OK button stays enabled too: in browse mode Finish closes the
    // wizard without saving.
    for (QPushButton* b : {m_glStart, m_invStart, m_cashierStart, m_defType, m_partPropValues, m_inputPropValues})
        b->setEnabled(false);
    for (auto* view : findChildren<platform::ui::GridView*>())
        view->SetEditing(false);
}

void TStartGLForm::TemplateChanged()
{
    if (!m_templateEditable)
        return;
    // Switches between the two buttons beside the template box. Types defined earlier stay in
    // AccountTypes, so going to another template and back does not lose them.
    m_showTypes = CurrentTemplate() == ChartTemplate::UserTypesTemplate;
    m_showTemp->setVisible(ShowTemplateVisible());
    m_defType->setVisible(DefineTypesVisible());
}

void TStartGLForm::LayoutItemPanels()
{
    // Reads the counts from the row, not from the editors, because SetItemCount may have cut the
    // typed number. A count of 3 shows the panels 0 to 2 and hides the other seven.
    const int counts[] = {Int(*cdsSys, QStringLiteral("PartFixcolCount")), Int(*cdsSys, QStringLiteral("PartPropCount")),
                          Int(*cdsSys, QStringLiteral("PartFactorCount"))};
    for (int which = 0; which < 3; ++which)
        for (int i = 0; i < m_itemPanels[which].size(); ++i)
            m_itemPanels[which][i]->setVisible(i < counts[which]);
    // Values can be maintained only when at least one property is in use; OpenPropValues tests the
    // same again.
    m_partPropValues->setVisible(counts[0] > 0);
    m_inputPropValues->setVisible(counts[1] > 0);
}

// ------------------------------------------------------------------ sub-dialogs

int TStartGLForm::RunSubDialog(QDialog& dialog)
{
    // Uses the same hook as SetupCommands, so a test that replaces it drives the dialogs opened
    // from inside the wizard as well.
    return SetupCommands::RunDialog ? SetupCommands::RunDialog(dialog) : dialog.exec();
}

void TStartGLForm::ShowTemplate()
{
    const QString code = CurrentTemplate();
    ClientDataSet record;
    record.SetRemoteServer(Connection());
    record.SetProviderName(QStringLiteral("SYS_SMAcctTempData"));
    record.SetCommandText(ChartTemplate::TemplateDataCommand(code));
    try {
        record.Open();
        // A template without stored accounts ends here without a message or a viewer.
        if (record.IsEmpty() || Text(record, QStringLiteral("AcctXMLData")).trimmed().isEmpty())
            return;
        ClientDataSet source;
        source.SetXMLData(Text(record, QStringLiteral("AcctXMLData")));
        ClientDataSet accounts;
        accounts.SetRemoteServer(Connection());
        accounts.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        // The condition matches no row, so this fetches only the provider's field layout. The
        // copied accounts then carry the field types of real accounts.
        accounts.SetCommandText(QStringLiteral("WHERE 1=-1"));
        accounts.Open();
        const QString sysCur = Text(*cdsSys, QStringLiteral("SysCur"));
        const bool typed = source.FindField(QStringLiteral("AcctTypeCode")) != nullptr;
        for (source.First(); !source.Eof(); source.Next()) {
            accounts.Append();
            // Copies by field name: what the account layout does not know is dropped, and
            // calculated fields are left out because they cannot be assigned.
            for (int i = 0; i < source.FieldCount(); ++i)
                if (platform::Field* to = accounts.FindField(source.Fields(i).FieldName()); to && !to->IsCalculated())
                    to->SetValue(source.Fields(i).Value());
            Set(accounts, QStringLiteral("CurrCode"), Variant(sysCur));
            Set(accounts, QStringLiteral("IsControl"), Variant(false));
            // Only templates that carry AcctTypeCode get a control type, and only for the four
            // type codes listed: an account with direction "C" gets "1", one with any other
            // direction "2".
            if (typed) {
                const QString type = Text(source, QStringLiteral("AcctTypeCode"));
                if (type == u"SY" || type == u"SR" || type == u"SRFY" || type == u"ZCH")
                    Set(accounts, QStringLiteral("ControlType"),
                        Variant(Text(source, QStringLiteral("DC")) == u"C" ? QStringLiteral("1") : QStringLiteral("2")));
            }
            accounts.Post();
        }
        accounts.MergeChangeLog();
        // The template's types; none: every account under "全部" only.
        ClientDataSet types;
        if (!Text(record, QStringLiteral("AcctTypeXMLData")).trimmed().isEmpty()) {
            types.SetXMLData(Text(record, QStringLiteral("AcctTypeXMLData")));
        } else {
            types.AddField(QStringLiteral("AcctType"), FieldType::Integer);
            types.AddField(QStringLiteral("AcctTypeDesc"), FieldType::WideString, 60);
            types.CreateDataSet();
        }
        std::unique_ptr<TShowTempAccountingForm> viewer(TQXCustomForm::Create<TShowTempAccountingForm>(this));
        viewer->SetData(accounts.Data(), types.Data());
        RunSubDialog(*viewer);
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

void TStartGLForm::DefineAccountTypes()
{
    std::unique_ptr<TDefAccttypeForm> dialog(TQXCustomForm::Create<TDefAccttypeForm>(this));
    // Hands in the types defined so far, so a second visit continues from the first. Cancel leaves
    // AccountTypes as it was.
    dialog->AccttypePacket = AccountTypes;
    if (RunSubDialog(*dialog) == QDialog::Accepted)
        AccountTypes = dialog->AccttypeData();
}

void TStartGLForm::BuildYearTree()
{
    // Keeps the earlier state instead of ending with false, because Load calls this while it is
    // still loading and must stay so. Selecting the first year would otherwise set a filter
    // through the tree's handler.
    const bool was = m_loading;
    m_loading = true;
    m_years->clear();
    auto* root = new QTreeWidgetItem(m_years, {QStringLiteral("会计年度")});
    // Lists fifty years from the first one: a start in 2020 gives 2020 to 2069. Without a start
    // year only the root appears.
    if (m_startYear > 0)
        for (int i = 0; i < 50; ++i)
            new QTreeWidgetItem(root, {QString::number(m_startYear + i)});
    root->setExpanded(true);
    if (root->childCount() > 0)
        m_years->setCurrentItem(root->child(0));
    m_loading = was;
}

void TStartGLForm::ShowYear(int year)
{
    // From here on the dataset shows a single year to all code that walks through it. Methods that
    // need the whole table therefore switch Filtered off first and put it back afterwards.
    cdsPeriod->SetFilter(QStringLiteral("Year = ") + QString::number(year));
    cdsPeriod->SetFiltered(true);
    cdsPeriod->First();
}

void TStartGLForm::SetPeriods()
{
    if (m_browse)
        return;
    // An open edit is posted first, so that the packet taken below contains it.
    PostIfEditing(*cdsPeriod);
    // Read while the filter still stands: it is the year on the screen, to which the grid returns
    // afterwards.
    const int currentYear = cdsPeriod->IsEmpty() ? 0 : Int(*cdsPeriod, QStringLiteral("Year"));
    cdsPeriod->SetFiltered(false);
    const bool hadRows = !cdsPeriod->IsEmpty();
    std::unique_ptr<TPeriodsMForm> dialog(TQXCustomForm::Create<TPeriodsMForm>(this));
    // Before the first configuration the layout stays open, also over the
    // periods a new set's initial data brings (their PeriodID 1 marks no
    // saved layout); a table short of the fifty years is laid out afresh
    // from its first year.
    const bool open = m_glStartAtOpening == 0;
    if (open && cdsPeriod->RecordCount() < PeriodLayout::YearCount * 12) {
        // With no start year the layout begins three years before the system date's year; in 2024
        // that is 2021.
        const int year = m_startYear > 0 ? m_startYear : QXDllExport::GetSysDate().Date().year() - 3;
        // The rows below are appended by position, so DefineFields must give the fields in the
        // same order as the values in AppendRecord.
        TPeriodsMForm::DefineFields(*dialog->cdsPeriod);
        for (const PeriodLayout::PeriodRow& r : PeriodLayout::NewTable(year))
            dialog->cdsPeriod->AppendRecord({Variant(r.periodId), Variant(r.year), Variant(r.no), Variant(r.code), Variant(r.name),
                                             Variant(platform::DateTime::FromDate(r.from)),
                                             Variant(platform::DateTime::FromDate(r.to)), Variant(r.active),
                                             Variant(r.locked), Variant(r.glPost), Variant(r.cashierPost), Variant(r.invPost)});
        dialog->cdsPeriod->MergeChangeLog();
        m_startYear = year;
        m_yearPeriods = 12;
    } else if (hadRows) {
        dialog->cdsPeriod->SetData(cdsPeriod->Data());
    }
    // Once the general-ledger start is stored, the dialog is told to keep the structure as it is.
    dialog->StructureEditable = open;
    dialog->PeriodsPerYear = m_yearPeriods;
    dialog->FirstYear = m_startYear;
    if (RunSubDialog(*dialog) == QDialog::Accepted) {
        m_startYear = dialog->FirstYear;
        m_yearPeriods = dialog->CheckedPeriodsPerYear();
        // The dialog's table replaces the rows: the stored ones it kept stay
        // rows of the delta, its new ones are inserts, the rest deletes.
        const platform::DataPacket table = dialog->PeriodData();
        ClientDataSet edited;
        edited.SetData(table);
        std::map<int, bool> keep;
        // Gathers the ids that survive before anything is deleted.
        for (edited.First(); !edited.Eof(); edited.Next())
            keep[Int(edited, QStringLiteral("PeriodID"))] = true;
        cdsPeriod->First();
        while (!cdsPeriod->Eof()) {
            // Delete leaves the cursor on the following row, so Next may only run for a row that
            // is kept; calling it after a Delete would skip one.
            if (!keep.count(Int(*cdsPeriod, QStringLiteral("PeriodID"))))
                cdsPeriod->Delete();
            else
                cdsPeriod->Next();
        }
        for (edited.First(); !edited.Eof(); edited.Next()) {
            if (cdsPeriod->Locate(QStringLiteral("PeriodID"), edited.FieldByName(QStringLiteral("PeriodID")).Value())) {
                // A row whose fields all match is not touched. Editing it regardless would put it
                // into the change log and send an update that changes nothing.
                bool same = true;
                for (int i = 0; i < edited.FieldCount() && same; ++i)
                    if (platform::Field* f = cdsPeriod->FindField(edited.Fields(i).FieldName()))
                        same = f->Value() == edited.Fields(i).Value();
                if (same)
                    continue;
                cdsPeriod->Edit();
            } else {
                cdsPeriod->Append();
            }
            // Runs for changed and new rows alike and goes by field name; fields the period table
            // lacks or keeps read-only are passed over.
            for (int i = 0; i < edited.FieldCount(); ++i)
                if (platform::Field* f = cdsPeriod->FindField(edited.Fields(i).FieldName()); f && !f->ReadOnly())
                    f->SetValue(edited.Fields(i).Value());
            cdsPeriod->Post();
        }
        BuildYearTree();
        // Stays with the year shown before if the new table still covers it, otherwise goes to the
        // first one. With a new start in 2022, an earlier view of 2021 moves to 2022 and one of
        // 2025 stays.
        int year = m_startYear;
        if (hadRows && currentYear >= m_startYear && currentYear < m_startYear + 50)
            year = currentYear;
        for (int i = 0; m_years->topLevelItemCount() > 0 && i < m_years->topLevelItem(0)->childCount(); ++i)
            if (m_years->topLevelItem(0)->child(i)->text(0).toInt() == year) {
                const bool was = m_loading;
                // Only the mark in the tree moves here; the filter is set once by ShowYear below,
                // after the start period has been read from the unfiltered table.
                m_loading = true;
                m_years->setCurrentItem(m_years->topLevelItem(0)->child(i));
                m_loading = was;
            }
        // Proposes the first period of the table as the general-ledger start when none is chosen.
        // An earlier choice of the user is left alone.
        if (Int(*cdsSys, QStringLiteral("GLStartPeriodID")) == 0 && !cdsPeriod->IsEmpty()) {
            cdsPeriod->First();
            const Variant id = cdsPeriod->FieldByName(QStringLiteral("PeriodID")).Value();
            const Variant name = cdsPeriod->FieldByName(QStringLiteral("PeriodName")).Value();
            EditRow(*cdsSys);
            Set(*cdsSys, QStringLiteral("GLStartPeriodID"), id);
            Set(*cdsSys, QStringLiteral("GLNowPeriodID"), id);
            Set(*cdsSys, QStringLiteral("GLStartPeriodName"), name);
            Set(*cdsSys, QStringLiteral("GLNowPeriodName"), name);
            cdsSys->Post();
        }
        ShowYear(year);
    } else {
        // After Cancel the filter still has to come back, as it was switched off for the dialog.
        ShowYear(currentYear ? currentYear : m_startYear);
    }
    // The dialog began a wait when it closed.
    QXDllExport::EndWait();
}

// Returns false and leaves id and name untouched when the user cancels or no row is there. The
// picker works on a copy of the wizard's table, so periods that are not saved yet can be chosen.
bool TStartGLForm::PickPeriod(const QString& filter, int& id, QString& name)
{
    PostIfEditing(*cdsPeriod);
    const bool filtered = cdsPeriod->Filtered();
    // The grid shows one year, but the user has to be able to choose from all of them; the packet
    // is therefore taken without the filter, which is restored directly afterwards.
    cdsPeriod->SetFiltered(false);
    const platform::DataPacket table = cdsPeriod->Data();
    cdsPeriod->SetFiltered(filtered);
    if (!m_periodPicker)
        m_periodPicker = TQXCustomForm::Create<TSelPeriodsForm>();
    // A condition that matches no row: only the packet's periods may appear in the list.
    m_periodPicker->SetFixedWhere(QStringLiteral("-1=1"));
    m_periodPicker->cdsData->SetFilter(filter);
    // The picker is reused, so an empty filter has to switch off the one a cashier pick may have
    // left behind.
    m_periodPicker->cdsData->SetFiltered(!filter.isEmpty());
    m_periodPicker->cdsData->SetIndexFieldNames(QStringLiteral("Year;No"));
    // Set for each call, because the picker drops its packet on closing.
    m_periodPicker->PeriodPacket = table;
    const int result = RunSubDialog(*m_periodPicker);
    ClientDataSet* rows = m_periodPicker->cdsData;
    if (result != QDialog::Accepted || !rows->Active() || rows->IsEmpty())
        return false;
    id = Int(*rows, QStringLiteral("PeriodID"));
    name = Text(*rows, QStringLiteral("PeriodName"));
    return true;
}

void TStartGLForm::PickGLStart()
{
    int id = 0;
    QString name;
    if (!PickPeriod(QString(), id, name))
        return;
    EditRow(*cdsSys);
    // Start and current period are set alike, since a set that is only being configured stands in
    // its first period. The names are stored beside the ids for display, so the four fields have
    // to change together.
    Set(*cdsSys, QStringLiteral("GLStartPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("GLNowPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("GLStartPeriodName"), Variant(name));
    Set(*cdsSys, QStringLiteral("GLNowPeriodName"), Variant(name));
    cdsSys->Post();
}

void TStartGLForm::PickBusinessStart()
{
    // Asked before the picker opens, and answered with 1 for yes; any other answer leaves the row
    // as it is.
    if (QXUtils::AskQuestion(QStringLiteral("指定启用业务期间后，每月总账期末结账前必须先进行业务系统的期末结账，是否继续？")) != 1)
        return;
    int id = 0;
    QString name;
    if (!PickPeriod(QString(), id, name))
        return;
    EditRow(*cdsSys);
    Set(*cdsSys, QStringLiteral("InvStartPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("InvNowPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("KBPeriodName"), Variant(name));
    Set(*cdsSys, QStringLiteral("KCPeriodName"), Variant(name));
    cdsSys->Post();
}

void TStartGLForm::PickCashierStart()
{
    const int gl = Int(*cdsSys, QStringLiteral("GLNowPeriodID"));
    // The cashier choice is limited by the general-ledger period, so that one has to exist first.
    if (gl == 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("必须首先选择财务系统启用会计期间。"));
        return;
    }
    if (QXUtils::AskQuestion(QStringLiteral("指定出纳启用期间后，每月总账期末结账前必须先进行出纳系统的期末扎账，是否继续？")) != 1)
        return;
    int id = 0;
    QString name;
    // With a general-ledger period of 12 the filter reads "PeriodID >= 12" and hides the earlier
    // ones. Finish still compares the two by position, as the general-ledger start may be changed
    // after this choice.
    if (!PickPeriod(QStringLiteral("PeriodID >= ") + QString::number(gl), id, name))
        return;
    EditRow(*cdsSys);
    Set(*cdsSys, QStringLiteral("CashierStartPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("CashierNowPeriodID"), Variant(id));
    Set(*cdsSys, QStringLiteral("CSPeriodName"), Variant(name));
    Set(*cdsSys, QStringLiteral("CCPeriodName"), Variant(name));
    cdsSys->Post();
}

// The stem names a group of three fields: "DealAcct" stands for DealAcctID, DealAcctCode and
// DealAcctName. They are cleared or written together, so that an id does not stay behind with
// another account's code.
void TStartGLForm::SetDefaultAccount(bool sales, const QString& stem, const QString& code)
{
    ClientDataSet& rows = sales ? *cdsSal : *cdsPur;
    if (code.isEmpty()) {
        EditRow(rows);
        for (const QString& suffix : {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name")})
            if (platform::Field* f = rows.FindField(stem + suffix))
                f->Clear();
        rows.Post();
        return;
    }
    ClientDataSet& account = LookupAccount(code);
    // Thrown before the row goes into edit state, so an unknown code leaves the stored account
    // unchanged. The editor's handler shows the message.
    if (account.IsEmpty())
        throw platform::Error(InvalidCode);
    EditRow(rows);
    Set(rows, stem + QStringLiteral("ID"), account.FieldByName(QStringLiteral("AcctID")).Value());
    Set(rows, stem + QStringLiteral("Code"), account.FieldByName(QStringLiteral("AcctCode")).Value());
    Set(rows, stem + QStringLiteral("Name"), account.FieldByName(QStringLiteral("AcctName")).Value());
    rows.Post();
}

void TStartGLForm::PickDefaultAccount(bool sales, const QString& stem)
{
    if (m_browse)
        return;
    // Created once and kept for later picks; the destructor deletes it.
    if (!m_accountPicker)
        m_accountPicker = TQXCustomForm::Create<TSelAccountingForm>();
    m_accountPicker->LeafOnly = true;
    // OK without a current row counts as Cancel, since there would be no account to copy.
    if (RunSubDialog(*m_accountPicker) != QDialog::Accepted || !m_accountPicker->cdsData->Active()
        || m_accountPicker->cdsData->IsEmpty())
        return;
    ClientDataSet& account = *m_accountPicker->cdsData;
    ClientDataSet& rows = sales ? *cdsSal : *cdsPur;
    EditRow(rows);
    Set(rows, stem + QStringLiteral("ID"), account.FieldByName(QStringLiteral("AcctID")).Value());
    Set(rows, stem + QStringLiteral("Code"), account.FieldByName(QStringLiteral("AcctCode")).Value());
    Set(rows, stem + QStringLiteral("Name"), account.FieldByName(QStringLiteral("AcctName")).Value());
    rows.Post();
}

void TStartGLForm::SetItemCount(int which, int count)
{
    static const char* fields[] = {"PartFixcolCount", "PartPropCount", "PartFactorCount"};
    static const char16_t* refusals[] = {u"启用存货属性总数必须大于 ", u"启用输入属性总数必须大于 ", u"启用存货数量因子总数 "};
    const int limit = 10;
    // A count may grow but not fall below the one stored at opening: with 3 stored, 2 is refused
    // and 3 is accepted.
    if (count < m_storedCounts[which])
        throw platform::Error(QString::fromUtf16(refusals[which]) + QString::number(m_storedCounts[which]));
    // Larger numbers are cut without a message, because only ten panels and field names exist for
    // each kind: 12 becomes 10.
    count = std::min(count, limit);
    EditRow(*cdsSys);
    Set(*cdsSys, QLatin1String(fields[which]), Variant(count));
    cdsSys->Post();
    // The number may have been cut, so the editor has to show what was stored. Blocking its
    // signals keeps this from calling the method again.
    const QSignalBlocker block(m_countEdits[which]);
    m_countEdits[which]->SetEditValue(Variant(QString::number(count)));
    LayoutItemPanels();
}

void TStartGLForm::OpenPropValues(int propType)
{
    // Type 1 counts the item properties and type 0 the input properties, matching the numbers
    // passed by the buttons in ItemPage.
    const int count = Int(*cdsSys, propType == 1 ? QStringLiteral("PartFixcolCount") : QStringLiteral("PartPropCount"));
    if (count == 0 || cdsCustom->IsEmpty())
        return;
    // Names typed a moment ago have to be posted before the dialog gets its copy of the packet.
    PostIfEditing(*cdsCustom);
    cdsCustom->MergeChangeLog();
    std::unique_ptr<TDefPropValueMForm> dialog(TQXCustomForm::Create<TDefPropValueMForm>(this));
    dialog->PropType = propType;
    dialog->PartID = 0;
    dialog->PropCount = count;
    dialog->PropNames = cdsCustom->Data();
    // Only the input properties carry flags. They come back into m_tagInfo after OK and are
    // written to TagInfo by SaveInTransaction, so Cancel in the wizard drops them.
    if (propType == 0)
        dialog->FeeFlags = m_tagInfo;
    if (RunSubDialog(*dialog) == QDialog::Accepted && propType == 0)
        m_tagInfo = dialog->FeeFlags;
}


// ------------------------------------------------------------------ finishing

void TStartGLForm::Refuse(const QString& text, int page, QWidget* focus)
{
    // The page has to come to the front before the focus is set, as a widget on a hidden tab
    // cannot take it. A negative page leaves the tab as it is.
    if (page >= 0)
        m_pages->setCurrentIndex(page);
    if (focus)
        focus->setFocus();
    // Does not return, so the checks in Finish need no else branch; the catch block there shows
    // the text.
    throw platform::Error(text);
}

bool TStartGLForm::PeriodExists(int id) const
{
    // Also moves the cursor of cdsPeriod to the row it finds, and FillPeriodNames reads the name
    // from there. Callers switch the year filter off beforehand, so that all years are searched.
    return cdsPeriod->Locate(QStringLiteral("PeriodID"), Variant(id));
}

void TStartGLForm::FillPeriodNames()
{
    if (!cdsSys->Active() || cdsSys->IsEmpty() || !cdsPeriod->Active())
        return;
    const std::pair<const char*, const char*> named[] = {
        {"GLStartPeriodID", "GLStartPeriodName"},   {"GLNowPeriodID", "GLNowPeriodName"},
        {"CashierStartPeriodID", "CSPeriodName"},   {"CashierNowPeriodID", "CCPeriodName"},
        {"InvStartPeriodID", "KBPeriodName"},       {"InvNowPeriodID", "KCPeriodName"}};
    const bool filtered = cdsPeriod->Filtered();
    cdsPeriod->SetFiltered(false);
    for (const auto& [idField, nameField] : named) {
        const int id = Int(*cdsSys, QLatin1String(idField));
        // Fills gaps only: an id of 0, a name that is already there and an id without a row are
        // all passed over. The last test must stand last, because it also places the cursor for
        // the line below.
        if (id <= 0 || !Text(*cdsSys, QLatin1String(nameField)).trimmed().isEmpty() || !PeriodExists(id))
            continue;
        EditRow(*cdsSys);
        Set(*cdsSys, QLatin1String(nameField), cdsPeriod->FieldByName(QStringLiteral("PeriodName")).Value());
    }
    // One Post covers all the names filled in the loop, and nothing is posted when there was no
    // gap.
    PostIfEditing(*cdsSys);
    cdsPeriod->SetFiltered(filtered);
    cdsPeriod->First();
}

// Needs the year filter switched off, as Finish has done by then; with it on, only the visible
// year would be counted and its numbers would collide with those of other years.
void TStartGLForm::Renumber()
{
    const QString order = cdsPeriod->IndexFieldNames();
    cdsPeriod->SetIndexFieldNames(QStringLiteral("Year;No"));
    std::map<int, int> numbers;
    QList<int> keys;
    // The keys are collected before any is changed, so the walk does not depend on rows that are
    // being edited. Their place in the list is the new number.
    for (cdsPeriod->First(); !cdsPeriod->Eof(); cdsPeriod->Next())
        keys << Int(*cdsPeriod, QStringLiteral("PeriodID"));
    for (int i = 0; i < keys.size(); ++i)
        numbers[keys[i]] = i + 1;
    // Two passes through negative numbers, so no key is ever held twice.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < keys.size(); ++i) {
            // Keys 5, 2, 7 in this order should become 1, 2, 3. The first pass makes them -1, -2,
            // -3 and the second 1, 2, 3. Going straight to the target would give the first row,
            // say, a number another row still holds: keys 2, 1 would become 1, 1 for a moment.
            const int from = pass == 0 ? keys[i] : -(i + 1);
            const int to = pass == 0 ? -(i + 1) : i + 1;
            if (from == to || !cdsPeriod->Locate(QStringLiteral("PeriodID"), Variant(from)))
                continue;
            cdsPeriod->Edit();
            cdsPeriod->FieldByName(QStringLiteral("PeriodID")).SetAsInteger(to);
            cdsPeriod->Post();
        }
    cdsPeriod->SetIndexFieldNames(order);
    const auto renumbered = [&numbers](int id) {
        const auto it = numbers.find(id);
        // An id of 0 stays 0, and one without a row becomes 0 as well, which reads as not chosen.
        return id > 0 && it != numbers.end() ? it->second : 0;
    };
    // Once the set is configured, the ids on the system row are left as they are stored.
    if (!m_templateEditable)
        return;
    EditRow(*cdsSys);
    for (const auto& [start, now] : {std::pair{"GLStartPeriodID", "GLNowPeriodID"},
                                     std::pair{"CashierStartPeriodID", "CashierNowPeriodID"},
                                     std::pair{"InvStartPeriodID", "InvNowPeriodID"}}) {
        // The current period is taken from the start period too, so both stay equal in a set that
        // has not begun yet.
        const int n = renumbered(Int(*cdsSys, QLatin1String(start)));
        Set(*cdsSys, QLatin1String(start), Variant(n));
        Set(*cdsSys, QLatin1String(now), Variant(n));
    }
    cdsSys->Post();
}

void TStartGLForm::PrepareCurrencies()
{
    Reopen(*cdsCurrency, QString());
    const QString code = Text(*cdsSys, QStringLiteral("SysCur")).trimmed();
    if (m_templateEditable) {
        // Looks for the new code first and then for the one at opening. Changing RMB to USD with
        // no USD row present therefore turns the RMB row into USD instead of adding a second base
        // currency.
        bool found = cdsCurrency->Locate(QStringLiteral("CurrCode"), Variant(code));
        if (!found && !m_sysCurAtOpening.isEmpty())
            found = cdsCurrency->Locate(QStringLiteral("CurrCode"), Variant(m_sysCurAtOpening));
        if (found) {
            cdsCurrency->Edit();
        } else {
            cdsCurrency->Append();
            Set(*cdsCurrency, QStringLiteral("RndMthd"), Variant(QStringLiteral("N")));
            Set(*cdsCurrency, QStringLiteral("DeciDigit"), Variant(2));
            Set(*cdsCurrency, QStringLiteral("Amt"), Variant(QStringLiteral("分")));
        }
        // Written for a found row as well as for a new one, so an existing currency is brought to
        // the values a base currency needs here and made active.
        Set(*cdsCurrency, QStringLiteral("CurrCode"), Variant(code));
        Set(*cdsCurrency, QStringLiteral("CurrName"), Variant(Text(*cdsSys, QStringLiteral("CurrName")).trimmed()));
        Set(*cdsCurrency, QStringLiteral("FixPrcnt"), Variant(1));
        Set(*cdsCurrency, QStringLiteral("LastPrcnt"), Variant(1));
        Set(*cdsCurrency, QStringLiteral("AdjustTag"), Variant(false));
        Set(*cdsCurrency, QStringLiteral("Active"), Variant(true));
        cdsCurrency->Post();
    }
    const QString kilo = Text(*cdsShow, QStringLiteral("Kilocharacter"));
    const QString radix = Text(*cdsShow, QStringLiteral("RadixPoint"));
    const int money = Int(*cdsShow, QStringLiteral("MoneyLength"));
    const bool showCode = Flag(*cdsShow, QStringLiteral("ShowCurrCode"));
    const bool showSymbol = Flag(*cdsShow, QStringLiteral("ShowCurrSymbol"));
    // The masks depend on the display page, so this runs for every currency and for configured
    // sets too. Rows whose mask comes out the same are not edited and stay out of the update.
    for (cdsCurrency->First(); !cdsCurrency->Eof(); cdsCurrency->Next()) {
        const QString mask = options::CurrencyMask(Int(*cdsCurrency, QStringLiteral("DeciDigit")), money, kilo, radix, showCode,
                                                   showSymbol, Text(*cdsCurrency, QStringLiteral("CurrCode")),
                                                   Text(*cdsCurrency, QStringLiteral("Symbol")));
        if (Text(*cdsCurrency, QStringLiteral("FormatStr")) == mask)
            continue;
        cdsCurrency->Edit();
        Set(*cdsCurrency, QStringLiteral("FormatStr"), Variant(mask));
        cdsCurrency->Post();
    }
}

void TStartGLForm::RebuildFormats()
{
    const QString kilo = Text(*cdsShow, QStringLiteral("Kilocharacter"));
    const QString radix = Text(*cdsShow, QStringLiteral("RadixPoint"));
    // The row is left in edit state on purpose: SaveInTransaction goes on setting fields of cdsSys
    // and posts them together. The decimals come from the display row, not from the precision
    // fields of the system row.
    EditRow(*cdsSys);
    Set(*cdsSys, QStringLiteral("RatesFormat"), Variant(options::NumberMask(Int(*cdsShow, QStringLiteral("RatesLength")), kilo, radix)));
    Set(*cdsSys, QStringLiteral("QuantitiesFormat"),
        Variant(options::NumberMask(Int(*cdsShow, QStringLiteral("QuantitiesLength")), kilo, radix)));
    Set(*cdsSys, QStringLiteral("PercentFormat"),
        Variant(options::PercentMask(Int(*cdsShow, QStringLiteral("PercentLength")), kilo, radix)));
}

// Works in two stages: the first checks, asks and prepares the local rows without saving them, the
// second saves. A refusal in either returns false and keeps the wizard open; only a completed save
// accepts it.
bool TStartGLForm::Finish()
{
    try {
        // 1. The user's account types of template "A05000".
        if (m_templateEditable && DefineTypesVisible() && (!AccountTypes || AccountTypes->rows.empty()))
            Refuse(QStringLiteral("必须指定账套行业性质。"), Overview, m_defType);
        // 2. Browse mode saves nothing.
        if (m_browse) {
            reject();
            return false;
        }
        // 3. Pending edits.
        for (auto* edit : findChildren<platform::ui::CustomEdit*>())
            if (edit->IsModified() && !edit->PostEditValue())
                return false;
        // Has to come before the checks below, since they read the datasets and not the editors.
        for (ClientDataSet* rows : {cdsSys, cdsShow, cdsAddress, cdsPart, cdsPartAcct, cdsPur, cdsSal, cdsObjType, cdsCustom})
            PostIfEditing(*rows);
        // 4. Required texts.
        if (Text(*cdsSys, QStringLiteral("UseOrg")).trimmed().isEmpty())
            Refuse(QStringLiteral("必须输入公司名称。"), Overview, m_useOrg);
        if (Text(*cdsSys, QStringLiteral("SysCur")).trimmed().isEmpty())
            Refuse(QStringLiteral("必须输入记账本位币代码。"), Overview, m_sysCur);
        if (Text(*cdsSys, QStringLiteral("CurrName")).trimmed().isEmpty())
            Refuse(QStringLiteral("必须输入记账本位币名称。"), Overview, m_currName);
        if (CurrentTemplate().isEmpty())
            Refuse(QStringLiteral("必须输入账套行业性质。"), Overview, m_template);
        if (Text(*cdsShow, QStringLiteral("PZNumCaLen")).trimmed().isEmpty())
            Refuse(QStringLiteral("必须输入凭证号填充长度。"), Finance, m_pzLen);
        // 5. Periods and the general-ledger start.
        const bool filtered = cdsPeriod->Filtered();
        cdsPeriod->SetFiltered(false);
        // Restores the year filter on each way out of this block: a refused question, a thrown
        // refusal or the normal end. Renumber and the position search below need it off until
        // then.
        const auto restoreFilter = qScopeGuard([this, filtered] { cdsPeriod->SetFiltered(filtered); });
        if (cdsPeriod->IsEmpty())
            Refuse(QStringLiteral("必须设置会计期间。"), Periods);
        const int gl = Int(*cdsSys, QStringLiteral("GLStartPeriodID"));
        if (gl == 0)
            Refuse(QStringLiteral("必须选择财务系统的启用会计期间。"), Finance);
        // 6. Every stored start period names a row.
        if (!PeriodExists(gl))
            Refuse(QStringLiteral("选择的财务系统启用会计期间无效。"), Finance);
        const int cashier = Int(*cdsSys, QStringLiteral("CashierStartPeriodID"));
        if (cashier != 0) {
            if (!PeriodExists(cashier))
                Refuse(QStringLiteral("选择的出纳系统启用会计期间无效。"), Cashier);
            // Compared by position: provisional keys need not grow with it.
            const auto position = [this](int id) {
                // Counts on a copy, so neither the cursor nor the sort order of the real table
                // moves. The result starts at 1; 0 means the id was not found.
                ClientDataSet copy;
                copy.SetData(cdsPeriod->Data());
                copy.SetIndexFieldNames(QStringLiteral("Year;No"));
                int n = 0;
                for (copy.First(); !copy.Eof(); copy.Next()) {
                    ++n;
                    if (Int(copy, QStringLiteral("PeriodID")) == id)
                        return n;
                }
                return 0;
            };
            // The same period for both is allowed; only an earlier cashier start is refused.
            if (position(cashier) < position(gl))
                Refuse(QStringLiteral("选择的出纳系统启用会计期间不可以小于财务系统启用会计期间。"), Cashier);
        }
        const int business = Int(*cdsSys, QStringLiteral("InvStartPeriodID"));
        if (business != 0 && !PeriodExists(business))
            Refuse(QStringLiteral("选择的业务系统启用会计期间无效。"), Finance);
        // 7. Confirmations.
        const auto confirm = [](const QString& lead, const QString& value) {
            // Builds the question from the lead, the value in quotes and the warning that it
            // cannot be changed later; 1 is the answer yes.
            return QXUtils::AskQuestion(lead + u'"' + value + u'"' + Irreversible) == 1;
        };
        const QString currency = Text(*cdsSys, QStringLiteral("SysCur")).trimmed() + QStringLiteral(" - ")
                                 + Text(*cdsSys, QStringLiteral("CurrName")).trimmed();
        // Kept in a local until all questions are answered. It reaches m_startNow only then, so
        // breaking off at a later question does not leave a start request behind.
        bool startNow = false;
        // Asked only when the business start is being set for the first time; one that was stored
        // at opening was confirmed by an earlier save.
        if (m_invStartAtOpening == 0 && business != 0
            && !confirm(QStringLiteral("业务系统启用会计期间被设置为"), Text(*cdsSys, QStringLiteral("KBPeriodName"))))
            return false;
        if (m_glStartAtOpening == 0) {
            if (!confirm(QStringLiteral("财务系统启用会计期间被设置为"), Text(*cdsSys, QStringLiteral("GLStartPeriodName"))))
                return false;
            if (!confirm(QStringLiteral("账套记账本位币被设置为"), currency))
                return false;
            startNow = QXUtils::AskQuestion(
                           QStringLiteral("是否立即启用此账套（多人同时使用时，建议等账套期初数据输入完毕后再启动账套）？"))
                       == 1;
        }
        if (m_sysCurAtOpening.isEmpty() && !confirm(QStringLiteral("账套记账本位币被设置为"), currency))
            return false;
        m_startNow = startNow;
        // 8. Periods 1, 2, 3 … with the start periods following their rows.
        Renumber();
        // 9.
        ReloginNeeded = Int(*cdsSys, QStringLiteral("GLStartPeriodID")) > 0 || Int(*cdsSys, QStringLiteral("CashierStartPeriodID")) > 0
                        || Int(*cdsSys, QStringLiteral("InvStartPeriodID")) > 0;
        // 10. Currencies.
        PrepareCurrencies();
    } catch (const platform::Error& e) {
        // No server transaction has been opened up to here, so the refusal only needs its message.
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // 11. One server transaction.
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        SaveInTransaction();
        transaction.Commit();
    } catch (const platform::Error& e) {
        QXDllExport::EndWait();
        QString text = e.Message();
        // The message about another user's configuration is shown as it is. Any other error gets a
        // general text unless the shell reports design mode: one text for a row that existed at
        // opening, another for a new one.
        if (!e.Message().startsWith(QStringLiteral("账套参数已被其他用户配置"))) {
            platform::Variant design;
            if (QXDllExport::ShellIntf)
                QXDllExport::ShellIntf->GetVar(QStringLiteral("DesignModule"), design);
            if (design.IsEmpty() || !design.ToBool())
                text = m_sysRowAtOpening ? QStringLiteral("数据已被使用，或其他用户已修改数据。") : QStringLiteral("数据记录重复。");
        }
        QXUtils::ShowWarningInfo(text);
        return false;
    }
    // The change logs are given up only after the commit. Merged any earlier, they would lose the
    // changes if the transaction failed.
    for (ClientDataSet* rows : {cdsSys, cdsShow, cdsAddress, cdsPeriod, cdsCurrency, cdsSal, cdsPur, cdsPart, cdsPartAcct,
                                cdsDocNum, cdsObjType})
        rows->MergeChangeLog();
    m_sysRowAtOpening = true;
    RefreshShell();
    QXDllExport::EndWait();
    // Compares with the state at opening, so the message appears only in the run that started the
    // set.
    if (!m_startedAtOpening && Flag(*cdsSys, QStringLiteral("InitialAudit")))
        QXUtils::ShowInformation(QStringLiteral("账套已成功启用！"));
    accept();
    return true;
}

// Expects an open transaction and reports trouble by throwing, so that Finish does not reach
// Commit. The order matters: the local rows are completed first, then the system row is sent, then
// the chart and the rest.
void TStartGLForm::SaveInTransaction()
{
    // The set as stored now: configured by someone else since the wizard
    // opened means nothing of this configuration may be written.
    {
        ClientDataSet stored;
        stored.SetRemoteServer(Connection());
        stored.SetProviderName(QStringLiteral("QX_SysInitInfo"));
        stored.Open();
        const bool exists = !stored.IsEmpty();
        // Two things have to be as they were at opening: whether the row exists, and its
        // general-ledger start. A set opened with 0 that now stores 12 has been configured in the
        // meantime and is refused.
        if (exists != m_sysRowAtOpening || Int(stored, QStringLiteral("GLStartPeriodID")) != m_glStartAtOpening)
            throw platform::Error(QStringLiteral("账套参数已被其他用户配置，本次配置没有保存，请重新打开参数配置。"));
    }
    StoredRowChecked();
    // 1. Masks.
    RebuildFormats();
    // 2. The company's address id.
    if (Int(*cdsSys, QStringLiteral("AddressID")) == 0) {
        // The company needs one id in two places: as the reference in the system row and as the
        // key of the address row. cdsSys takes it without EditRow because RebuildFormats has left
        // it in edit state.
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("1095"), true);
        Set(*cdsSys, QStringLiteral("AddressID"), Variant(id));
        EditRow(*cdsAddress);
        Set(*cdsAddress, QStringLiteral("AddressID"), Variant(id));
        cdsAddress->Post();
    }
    // 3. The finance string.
    QList<int> on = m_hiddenOn;
    // Starts from the switches without a box and adds the ticked ones. Without m_hiddenOn a save
    // would switch off everything the pages do not show.
    for (auto it = m_financeBoxes.cbegin(); it != m_financeBoxes.cend(); ++it)
        if (it.value()->isChecked())
            on << it.key();
    ClientDataSet& finance = *cdsOptions[1];
    finance.Edit();
    finance.FieldByName(QStringLiteral("BooleanStr")).SetAsString(options::BuildFinanceString(on));
    finance.Post();
    // 4. BackupDate: the first day of the general-ledger start period.
    if (!m_startedAtOpening && m_startYear != 0) {
        const bool filtered = cdsPeriod->Filtered();
        // The start period may lie outside the year on the screen, so the filter has to be off for
        // the search.
        cdsPeriod->SetFiltered(false);
        if (cdsPeriod->Locate(QStringLiteral("PeriodID"), Variant(Int(*cdsSys, QStringLiteral("GLStartPeriodID"))))) {
            const platform::Field& from = cdsPeriod->FieldByName(QStringLiteral("PostingFrom"));
            if (!from.IsNull())
                Set(*cdsSys, QStringLiteral("BackupDate"), Variant(from.AsDateTime().Date().toString(QStringLiteral("yyyy-MM-dd"))));
        }
        cdsPeriod->SetFiltered(filtered);
    }
    // 5. Switch copies, the layout, the packets, the start.
    Set(*cdsSys, QStringLiteral("RatifierLimit"), Variant(m_financeBoxes.value(4)->isChecked()));
    // Switches 4 and 5 are also kept as fields of their own on the system row, so the fields and
    // the finance string have to be written from the same boxes.
    Set(*cdsSys, QStringLiteral("IncludeAcctCode"), Variant(m_financeBoxes.value(5)->isChecked()));
    Set(*cdsSys, QStringLiteral("StartYear"), Variant(m_startYear));
    Set(*cdsSys, QStringLiteral("YearPeriods"), Variant(m_yearPeriods));
    for (size_t i = 0; i < cdsOptions.size(); ++i) {
        PostIfEditing(*cdsOptions[i]);
        // Merged before the packet is turned into text, so the stored XML holds the rows and not a
        // history of edits.
        cdsOptions[i]->MergeChangeLog();
        Set(*cdsSys, QLatin1String(OptionFields()[i]), Variant(cdsOptions[i]->XMLData()));
    }
    PostIfEditing(*cdsCustom);
    cdsCustom->MergeChangeLog();
    Set(*cdsSys, QStringLiteral("PartCustom"), Variant(cdsCustom->XMLData()));
    Set(*cdsSys, QStringLiteral("TagInfo"), Variant(m_tagInfo));
    // Once started, the set stays started: the stored state is joined with the user's answer, so
    // saving again cannot take it back.
    Set(*cdsSys, QStringLiteral("InitialAudit"), Variant(m_startNow || m_startedAtOpening));
    cdsSys->Post();
    // 6. The item row.
    EditRow(*cdsPart);
    cdsPart->FieldByName(QStringLiteral("PartWHCode")).Clear();
    cdsPart->Post();
    // 7. The voucher number formats once the set is started.
    if (m_startedAtOpening) {
        // One X per digit: a length of 4 gives "[N:XXXX]". The clamp keeps at least one X even if
        // the field is empty and reads as 0.
        const QString format = QStringLiteral("[N:") + QString(std::clamp(Int(*cdsShow, QStringLiteral("PZNumCaLen")), 1, 9), u'X')
                               + u']';
        for (cdsDocNum->First(); !cdsDocNum->Eof(); cdsDocNum->Next())
            if (Text(*cdsDocNum, QStringLiteral("NumFormat")) != format) {
                cdsDocNum->Edit();
                Set(*cdsDocNum, QStringLiteral("NumFormat"), Variant(format));
                cdsDocNum->Post();
            }
    }
    // The system row first: its update compares the stored start period, so
    // a second wizard fails here before it wrote anything.
    QXDllExport::ApplyUpdatesChecked(*cdsSys, false);
    // 8. The chart.
    if (m_templateEditable) {
        // The chart is written only during the first configuration. The user's own types take the
        // place of the template here, and Finish has already refused an empty set of them.
        if (DefineTypesVisible()) {
            if (AccountTypes)
                ChartTemplate::WriteUserAccountTypes(Connection(), *AccountTypes);
        } else {
            ChartTemplate::RebuildFromTemplate(Connection(), CurrentTemplate(), Text(*cdsSys, QStringLiteral("SysCur")).trimmed());
        }
    }
    // 9. The other rows.
    QXDllExport::ApplyUpdatesChecked(*cdsCurrency, false);
    // After the first configuration only the changed periods are sent; before it the whole table
    // is exchanged.
    if (m_templateEditable)
        ReplacePeriods();
    else
        QXDllExport::ApplyUpdatesChecked(*cdsPeriod, false);
    QXDllExport::ApplyUpdatesChecked(*cdsAddress, false);
    QXDllExport::ApplyUpdatesChecked(*cdsShow, false);
    QXDllExport::ApplyUpdatesChecked(*cdsPart, false);
    // An item-account row nobody filled in is not stored.
    bool anyAccount = false;
    // The key field alone does not count, since Load fills it in itself; a single other field with
    // a value is enough.
    for (int i = 0; i < cdsPartAcct->FieldCount(); ++i) {
        const platform::Field& f = cdsPartAcct->Fields(i);
        if (f.FieldName().compare(QStringLiteral("PartAcctID"), Qt::CaseInsensitive) != 0 && !f.IsNull())
            anyAccount = true;
    }
    // Only a new, empty row is left out. A row that is already stored is applied even with all its
    // fields cleared, as the clearing itself has to be saved.
    if (anyAccount || cdsPartAcct->GetUpdateStatus() != platform::usInserted)
        QXDllExport::ApplyUpdatesChecked(*cdsPartAcct, false);
    QXDllExport::ApplyUpdatesChecked(*cdsPur, false);
    QXDllExport::ApplyUpdatesChecked(*cdsSal, false);
    QXDllExport::ApplyUpdatesChecked(*cdsDocNum, false);
    QXDllExport::ApplyUpdatesChecked(*cdsObjType, false);
}

void TStartGLForm::ReplacePeriods()
{
    // Before the set is configured its periods are replaced whole: the new
    // numbers 1, 2, 3 … may be keys the old table still holds.
    QXDllExport::ExecuteBatch(QStringLiteral("-- writes: T0102000\nDELETE FROM T0102000"));
    // Takes a fresh dataset, so that each period goes out as an insert. The change log of
    // cdsPeriod would contain updates and deletes for rows the statement above has just removed.
    ClientDataSet rows;
    rows.SetRemoteServer(Connection());
    rows.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    rows.SetCommandText(QStringLiteral("WHERE 1=0"));
    rows.Open();
    const bool filtered = cdsPeriod->Filtered();
    // With the year filter on, only one year would be written after the whole table was emptied.
    cdsPeriod->SetFiltered(false);
    for (cdsPeriod->First(); !cdsPeriod->Eof(); cdsPeriod->Next()) {
        rows.Append();
        for (int i = 0; i < cdsPeriod->FieldCount(); ++i)
            if (platform::Field* f = rows.FindField(cdsPeriod->Fields(i).FieldName()); f && !f->ReadOnly())
                f->SetValue(cdsPeriod->Fields(i).Value());
        rows.Post();
    }
    cdsPeriod->SetFiltered(filtered);
    QXDllExport::ApplyUpdatesChecked(rows, true);
}

void TStartGLForm::RefreshShell()
{
    // Gives the shell the row just saved, so other modules read the new parameters without a
    // query.
    if (QXDllExport::SysInitInfoData)
        QXDllExport::SysInitInfoData->SetData(cdsSys->Data());
    if (!QXDllExport::ListData)
        return;
    // A set that had options at opening gets its datasets refreshed in place, and one the shell
    // does not know is added from the catch block. A set configured for the first time has them
    // all loaded instead.
    if (m_optionsAtOpening) {
        for (size_t i = 0; i < cdsOptions.size(); ++i)
            try {
                QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_") + QLatin1String(OptionFields()[i]))
                    .SetData(cdsOptions[i]->Data());
            } catch (const platform::Error&) {
                QXDllExport::ListData->AddOptionDataSet(QLatin1String(OptionFields()[i]));
            }
    } else {
        QXDllExport::ListData->LoadOptionDataSets();
    }
}
