#include "modules/salesmasters/CustomerListForm.h"

#include "modules/salesmasters/DefCustPartPropMForm.h"
#include "modules/salesmasters/DefCustomerSMForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

constexpr int CustomerType = 1810;
constexpr int OfficeType = 1804;
constexpr int SalespersonType = 1820;

bool Opens(int objType)
{
    const int level = QXDllExport::CheckRight(objType);
    return level >= 1 && level <= 3;
}

QString Body(const QString& text)
{
    return platform::sql::DoubledQuotes(text);
}

} // namespace

QString TCustomerListForm::FindCondition(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString t = Body(text);
    return QStringLiteral("CustCode LIKE '%1%' OR CustName LIKE '%%1%' OR CustEName LIKE '%1%' OR Address LIKE '%1%' "
                          "OR Telephone LIKE '%1%' OR LinkMan LIKE '%1%'")
        .arg(t);
}

QString TCustomerListForm::DistrictCondition(const QString& fullName, const QString& levelCode, bool leaf)
{
    const QString code = Body(levelCode);
    return QStringLiteral("(Address LIKE '%1%' OR %2)")
        .arg(Body(fullName), leaf ? QStringLiteral("DistrictCode = '%1'").arg(code)
                                  : QStringLiteral("DistrictCode LIKE '%1%'").arg(code));
}

const QStringList& TCustomerListForm::UsageProviders()
{
    // The document providers that name a customer, in the order the user
    // is told of them: sources, discount lists, receipts, incomes,
    // settlements, refunds, voucher and template lines, automatic
    // postings, then the sales and the customer stock documents.
    static const QStringList providers{
        QStringLiteral("QX_BMListSalSource"),   QStringLiteral("QX_DefPriceDisc"),
        QStringLiteral("QX_FINDocSalReceipt"),  QStringLiteral("QX_FINDocIncome"),
        QStringLiteral("QX_FINDocSalSettlement"), QStringLiteral("QX_FINDocSalRefund"),
        QStringLiteral("QX_FINDocVoucherIt"),   QStringLiteral("QX_FINDocVTempletIt"),
        QStringLiteral("QX_FINGLAutoPostItem"), QStringLiteral("QX_FINGLAutoPostItemForAcct"),
        QStringLiteral("QX_SALDocBlanket"),     QStringLiteral("QX_SALDocDelivery"),
        QStringLiteral("QX_SALDocInvoice"),     QStringLiteral("QX_SALDocLoanNote"),
        QStringLiteral("QX_SALDocOrder"),       QStringLiteral("QX_SALDocQuotation"),
        QStringLiteral("QX_SALDocRetail"),      QStringLiteral("QX_SALDocReturn"),
        QStringLiteral("QX_INVDocCustInto"),    QStringLiteral("QX_INVDocCustOut")};
    return providers;
}

TCustomerListForm::TCustomerListForm()
{
    using namespace platform::ui;
    setObjectName(QStringLiteral("CustomerListForm"));
    setWindowTitle(QStringLiteral("客户档案"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    m_tools = new QHBoxLayout(toolbar);
    m_tools->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(toolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMCustomer"));
    cdsCustGroup = CreateClientDataSet(QStringLiteral("cdsCustGroup"));
    cdsCustGroup->SetProviderName(QStringLiteral("QX_BMListCustGroup"));
    cdsDistrict = CreateClientDataSet(QStringLiteral("cdsDistrict"));
    cdsDistrict->SetProviderName(QStringLiteral("QX_DMLevel"));
    cdsDistrict->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    for (ClientDataSet* ds : {cdsData, cdsCustGroup, cdsDistrict, cdsPublic})
        ds->SetRemoteServer(QXDllExport::ShellConnection);

    const auto move = [this](void (ClientDataSet::*step)()) {
        return [this, step] {
            if (cdsData->Active())
                (cdsData->*step)();
            UpdateState();
        };
    };
    ListFormBars::AddArrowButtons(toolbar, m_tools, move(&ClientDataSet::First), move(&ClientDataSet::Prior),
                                  move(&ClientDataSet::Next), move(&ClientDataSet::Last));
    for (const auto& [name, hint] : {std::pair{"sbFrist", "第一条记录"}, std::pair{"sbPrior", "上一条记录"},
                                     std::pair{"sbNext", "下一条记录"}, std::pair{"sbLast", "最后一条记录"}})
        if (QWidget* b = toolbar->findChild<QWidget*>(QLatin1String(name))) {
            b->setToolTip(QString::fromUtf8(hint));
            b->setEnabled(false);
        }
    AddButton("浏览主页", "sbOpenWeb", "浏览客户主页", [this] { OpenWebPage(); });
    AddButton("新建", "sbNew", "新建客户", [this] { OpenRecord(true); });
    AddButton("修改", "sbEdit", "修改客户", [this] { OpenRecord(false); });
    AddButton("禁用", "sbDelete", "禁用客户", [this] { ToggleStatus(); });
    AddButton("删除", "btnDelete", "删除客户", [this] { DeleteCustomer(); });
    // The import is a form of its own: its button stays disabled until it is built.
    AddButton("导入客户", "btnInport", "导入客户档案", nullptr);
    AddButton("销售部门维护", "sbSO", "定义销售部门", [this] { OpenModuleOf(QStringLiteral("SDSO")); });
    AddButton("销售员维护", "sbSP", "定义销售业务员", [this] { OpenModuleOf(QStringLiteral("SDSP")); });
    AddButton("加工费维护", "btnPropValue", "客户存货属性值加工费", [this] { OpenFeePrices(); });
    m_tools->addStretch(1);

    // The search row.
    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("查找客户(&B) - "), note);
    caption->setObjectName(QStringLiteral("lbFind"));
    line->addWidget(caption);
    edTop = ListFormBars::AddTopBox(note, line);
    edValue = new QLineEdit(note);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setMinimumWidth(160);
    caption->setBuddy(edValue);
    line->addWidget(edValue, 1);
    edDistrict = new TreePopupEdit(note);
    edDistrict->setObjectName(QStringLiteral("edDistrict"));
    edDistrict->SetReadOnly(true);
    edDistrict->setFixedWidth(160);
    edDistrict->SetPopupWidth(280);
    edDistrict->SetPopupHeight(400);
    DataTreeView* tree = edDistrict->Tree();
    tree->setObjectName(QStringLiteral("tvTree"));
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    tree->SetDataSet(cdsDistrict);
    line->addWidget(edDistrict);
    layout->addWidget(note);
    connect(edValue, &QLineEdit::returnPressed, this, [this] {
        ListFormBars::Run(this, [this] { ApplyFind(edValue->text()); });
    });
    connect(edTop, &QSpinBox::editingFinished, this, [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });
    connect(edDistrict, &TreePopupEdit::InitPopup, this, [this] {
        ListFormBars::Run(this, [this] {
            edDistrict->Tree()->setFont(font());
            if (!cdsDistrict->Active()) {
                QXDllExport::BeginWait();
                try {
                    cdsDistrict->Open();
                } catch (...) {
                    QXDllExport::EndWait();
                    throw;
                }
                QXDllExport::EndWait();
            }
        });
    });
    connect(edDistrict, &TreePopupEdit::NodeChosen, this, [this] { ListFormBars::Run(this, [this] { PickDistrict(); }); });

    // The grid.
    Grid* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QStringLiteral("CustomerID"));
    view->SetEditing(false);
    view->SetRowSelect(true);
    const struct {
        const char* field;
        const char* caption;
        int width;
        bool visible;
    } columns[] = {{"CustStatus", "状态", 50, true},     {"CustCode", "客户代码", 90, true},
                   {"CustName", "客户名称", 180, true},  {"DlvBalance", "发货余额", 100, true},
                   {"CustBalance", "应收余额", 100, true}, {"LinkMan", "联系人", 80, true},
                   {"Telephone", "联系电话", 110, true}, {"CreditLevel", "信用等级", 60, false},
                   {"Fax", "传真", 100, false},          {"CustGroupID", "所属组", 90, false},
                   {"RegDate", "注册日期", 90, false},   {"RegAsset", "注册资金", 90, true},
                   {"Address", "地址", 180, false},      {"Remark", "备注", 150, false},
                   {"WebPage", "WEB 主页", 140, false},  {"LastSalDate", "访问日期", 90, true}};
    for (const auto& c : columns) {
        GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    {
        GridColumn* group = view->ColumnByFieldName(QStringLiteral("CustGroupID"));
        group->SetEditorKind(EditorKind::LookupCombo);
        EditorProperties props;
        props.listDataSet = cdsCustGroup;
        props.keyFieldNames = QStringLiteral("CustGroupID");
        props.listFieldNames = QStringLiteral("CustGroupName");
        group->SetProperties(props);
    }
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);
    m_greyRow = new GridStyle(this);
    m_greyRow->SetTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    view->OnGetContentStyle = [this, view](int row, const GridColumn*) -> GridStyle* {
        if (!cdsData->Active() || row == view->FocusedRow())
            return nullptr;
        const platform::Field* status = cdsData->FindField(QStringLiteral("CustStatus"));
        return status && cdsData->ValueAt(row, status->Index()).ToString() != u"AC" ? m_greyRow : nullptr;
    };
    // A double-click opens the customer as "修改" does, whatever its state.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            ListFormBars::Run(this, [this] { OpenRecord(false); });
    });

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { UpdateState(); });
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (TChildBrowseForm::Loading())
            return;
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

TCustomerListForm::~TCustomerListForm()
{
    cdsData->AfterScroll = nullptr;
    delete m_dialog;
    delete m_feeDialog;
}

QToolButton* TCustomerListForm::AddButton(const char* text, const char* name, const char* hint,
                                          std::function<void()> action)
{
    QToolButton* b = ListFormBars::AddToolButton(m_tools->parentWidget(), m_tools, QString::fromUtf8(text),
                                                 QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    if (action)
        connect(b, &QToolButton::clicked, this, [this, action] { ListFormBars::Run(this, action); });
    b->setEnabled(false);
    return b;
}

QToolButton* TCustomerListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

void TCustomerListForm::PrepareModule(bool& canShow)
{
    SetObjType(CustomerType);
    m_level = AccessLevel();
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("客户档案"));
    edTop->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    OrderText.clear();
    FixedOrderText = QStringLiteral("LastSalDate DESC, CustCode");
    cdsCustGroup->Open();
    LoadData(true);
    const bool writes = m_level == 1 || m_level == 2;
    Button("sbNew")->setEnabled(writes);
    Button("btnInport")->setEnabled(false);
    Button("sbSO")->setEnabled(Opens(OfficeType));
    Button("sbSP")->setEnabled(Opens(SalespersonType));
}

void TCustomerListForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

void TCustomerListForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (cdsData->Active()) {
        if (platform::Field* f = cdsData->FindField(QStringLiteral("CustStatus")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.AsString() == u"AC" ? QStringLiteral("启用") : QStringLiteral("禁用");
            };
        for (const auto& [name, format] : {std::pair{"DlvBalance", ",0.00####\" RMB\";-,0.00####\" RMB\""},
                                           std::pair{"CustBalance", ",0.00####\" RMB\";-,0.00####\" RMB\""},
                                           std::pair{"RegAsset", ",0.#\" 万\""}, std::pair{"LastSalDate", "yyyy-mm-dd"}})
            if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
                f->SetDisplayFormat(QString::fromUtf8(format));
    }
    UpdateState();
}

void TCustomerListForm::UpdateState()
{
    TChildBrowseForm::UpdateState();
    if (!Button("sbEdit"))
        return;
    const int rows = cdsData->Active() ? cdsData->RecordCount() : 0;
    const int at = cdsData->Active() ? cdsData->RecNo() : 0;
    const bool writes = rows > 0 && (m_level == 1 || m_level == 2);
    for (const char* name : {"sbEdit", "sbDelete", "btnDelete", "btnPropValue"})
        Button(name)->setEnabled(writes);
    if (writes) {
        const bool active = cdsData->FieldByName(QStringLiteral("CustStatus")).AsString() == u"AC";
        Button("sbDelete")->setText(active ? QStringLiteral("禁用") : QStringLiteral("启用"));
        Button("sbDelete")->setToolTip(active ? QStringLiteral("禁用客户") : QStringLiteral("启用客户"));
    }
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        if (QWidget* arrow = findChild<QWidget*>(QLatin1String(name)))
            arrow->setEnabled(rows > 0 && at != (name[2] == 'F' || name[2] == 'P' ? 1 : rows));
    Button("sbOpenWeb")->setEnabled(rows > 0 &&
                                    !cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed().isEmpty());
}

void TCustomerListForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
}

void TCustomerListForm::Accessories()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The attachments dialog writes the rows itself; the customer row keeps
    // no count.
    ShowAccessories(CustomerType, cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger(), QString(), 0);
}

void TCustomerListForm::ApplyFind(const QString& text)
{
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = FindCondition(text);
    LoadData(true);
    edValue->setFocus();
}

void TCustomerListForm::ApplyTop(int count)
{
    TopCount = qMax(0, count);
    edTop->setValue(TopCount);
    LoadData(true);
}

void TCustomerListForm::PickDistrict()
{
    if (!cdsDistrict->Active() || cdsDistrict->IsEmpty())
        return;
    const QString fullName = cdsDistrict->FieldByName(QStringLiteral("FullName")).AsString();
    WhereText = DistrictCondition(fullName, cdsDistrict->FieldByName(QStringLiteral("LevelCode")).AsString(),
                                  cdsDistrict->FieldByName(QStringLiteral("IsLeaf")).AsBoolean());
    edValue->setText(fullName);
    LoadData(true);
    if (GridView())
        GridView()->setFocus();
}

int TCustomerListForm::OpenRecord(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return QDialog::Rejected;
    if (!m_dialog) {
        m_dialog = TQXCustomForm::Create<TDefCustomerSMForm>();
        m_dialog->ListDataSet = cdsData;
        m_dialog->AccessLevel = m_level;
        if (m_level != 1 && m_level != 2)
            m_dialog->SetEditMode(1);
    }
    m_dialog->EditCustomerID = isNew ? -1 : cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger();
    const int result = m_dialog->exec();
    if (result != QDialog::Accepted && cdsData->Active())
        cdsData->CancelUpdates();
    if (cdsData->Active()) {
        ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("<没有可显示的数据>") : QString());
        ShowRowCount();
    }
    UpdateState();
    return result;
}

void TCustomerListForm::Failed(const std::exception& e, const QString& plain)
{
    QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? platform::MessageOf(e) : plain);
}

void TCustomerListForm::ToggleStatus()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::ServerBeginTrans();
    QXDllExport::BeginWait();
    try {
        platform::Field& status = cdsData->FieldByName(QStringLiteral("CustStatus"));
        cdsData->Edit();
        status.SetAsString(status.AsString() == u"CL" ? QStringLiteral("AC") : QStringLiteral("CL"));
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        QXDllExport::ServerCommitTrans();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The toggle's failure is the one to show.
        }
        // The row shows the stored status again; no later send carries it.
        cdsData->CancelUpdates();
        QXDllExport::EndWait();
        Failed(e, QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
    UpdateState();
}

bool TCustomerListForm::DeleteCustomer()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return false;
    const QString id = QString::number(cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger());
    const QString name = cdsData->FieldByName(QStringLiteral("CustName")).AsString();
    QXDllExport::BeginWait();
    try {
        for (const QString& provider : UsageProviders()) {
            cdsPublic->Close();
            cdsPublic->SetProviderName(provider);
            cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE CustomerID=") + id);
            cdsPublic->Open();
            const bool used = !cdsPublic->IsEmpty();
            cdsPublic->Close();
            if (used)
                throw platform::Error(QStringLiteral("客户\"%1\"已经被使用，不可以被删除。").arg(name));
        }
    } catch (const std::exception& e) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
        return false;
    }
    if (QXUtils::AskQuestion(QStringLiteral("确定删除客户\"%1\"？").arg(name)) != 1) {
        QXDllExport::EndWait(true);
        return false;
    }
    QXDllExport::ServerBeginTrans();
    try {
        const struct {
            const char* provider;
            const char* condition;
        } dependents[] = {{"QX_DMCustLinkMan", "WHERE CustomerID = "},
                          {"QX_DMCustAddress", "WHERE CustomerID = "},
                          {"QX_DMAccessories", "WHERE ObjType = 1810 AND EntryID = "},
                          {"QX_DMCustomerFeePrice", "WHERE CustomerID = "}};
        for (const auto& d : dependents) {
            cdsPublic->Close();
            cdsPublic->SetProviderName(QLatin1String(d.provider));
            cdsPublic->SetCommandText(QLatin1String(d.condition) + id);
            cdsPublic->Open();
            while (!cdsPublic->IsEmpty())
                cdsPublic->Delete();
            QXDllExport::ApplyUpdatesChecked(*cdsPublic, false);
            cdsPublic->Close();
        }
        // The server checks the usage again inside this transaction.
        cdsData->Delete();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        QXDllExport::ServerCommitTrans();
    } catch (const std::exception& e) {
        try {
            QXDllExport::ServerRollbackTrans();
        } catch (const std::exception&) {
            // The delete's failure is the one to show.
        }
        cdsPublic->Close();
        cdsData->CancelUpdates();
        QXDllExport::EndWait(true);
        // The server's own usage check (documents the user cannot read, or
        // saved since the list's check) answers as the list's check does.
        if (!QXDllExport::SysValues.DesignModule && platform::MessageOf(e).contains(QStringLiteral("客户已被使用")))
            QXUtils::ShowWarningInfo(QStringLiteral("客户\"%1\"已经被使用，不可以被删除。").arg(name));
        else
            Failed(e, QStringLiteral("删除客户失败。"));
        UpdateState();
        return false;
    }
    QXDllExport::EndWait();
    if (cdsData->IsEmpty())
        ShowNoDataHint(QStringLiteral("<没有可显示的数据>"));
    ShowRowCount();
    UpdateState();
    return true;
}

void TCustomerListForm::OpenFeePrices()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    if (!m_feeDialog)
        m_feeDialog = TQXCustomForm::Create<TDefCustPartPropMForm>();
    m_feeDialog->lbTitle->setText(QStringLiteral(" ") + cdsData->FieldByName(QStringLiteral("CustName")).AsString() +
                                  QStringLiteral("：加工费维护"));
    m_feeDialog->PropType = 0;
    m_feeDialog->CustomerID = cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger();
    m_feeDialog->exec();
}

void TCustomerListForm::OpenWebPage()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const QString text = cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed();
    if (text.isEmpty())
        return;
    const QUrl url = TPartnerInfoForm::WebPageUrl(text);
    if (url.isEmpty()) {
        QXDllExport::ShellWarning(QStringLiteral("公司主页“%1”不是 http 或 https 网址，不能打开。").arg(text));
        return;
    }
    TPartnerInfoForm::UrlOpener()(url);
}

void TCustomerListForm::OpenModuleOf(const QString& code)
{
    AutoRefresh = false;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("0"), Variant(0));
}
