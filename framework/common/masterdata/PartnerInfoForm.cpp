/*
 * Shows one customer or supplier master record in a tabbed dialog with its contacts, addresses and
 * attachments; a TPartnerInfoSide supplies the providers, field names and captions that differ.
 * The constructor creates the data sets, then BuildForm binds the editors to them. A show started
 * by the program runs LoadPartner, which opens the record named by PartnerToShow or drafts a new
 * one, then loads attachments, contacts and addresses. For a customer, a changed department
 * refills the salespersons, then the price lists, then the discount lists. Loading, m_adjusting
 * and m_discountSwitch hold back parts of that chain while the code itself writes fields.
 */
#include "framework/common/masterdata/PartnerInfoForm.h"

#include "framework/common/masterdata/AccessoriesPage.h"
#include "platform/sql/SqlLiteral.h"

#include "client/QXListDataDM.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// The values are positional, so both constants must keep the order of the struct's members.
// Captions and hints are read as UTF-8, but the form name, providers and field names go through
// QLatin1String and must stay plain ASCII. The number is used as objType for new IDs, document
// numbers and attachments.
const TPartnerInfoSide CustomerFile{true,          "ShowCustInfoForm", "客户主文件",   "QX_DMCustomer",
                                    "QX_DMCustLinkMan", "QX_DMCustAddress", "CustomerID", "CustCode",
                                    "CustName",    "CustEName",        "CustSName",    "CustCase",
                                    "CustStatus",  "CustGroupID",      "CustBalance",  1810,
                                    "浏览客户主页"};
const TPartnerInfoSide SupplierFile{false,         "ShowSuppInfoForm", "供应商主文件", "QX_DMSupplier",
                                    "QX_DMSuppLinkMan", "QX_DMSuppAddress", "SupplierID", "SuppCode",
                                    "SuppName",    "SuppEName",        "SuppSName",    "SuppCase",
                                    "SuppStatus",  "SuppGroupID",      "SuppBalance",  1310,
                                    "浏览供应商主页"};

// Conditions are assembled as SQL text, so text values such as a department or sales area code
// pass through here; a quote inside the value would otherwise end the literal early. Integer
// values are inserted directly.
QString Quoted(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

QString F(const char* name)
{
    return QLatin1String(name);
}

// A local list of (text key, text) rows.
ClientDataSet* TextList(TQXCustomForm& form, const QString& name, const QString& key, int keySize, const QString& text,
                        int textSize, const QList<QPair<QString, QString>>& rows)
{
    ClientDataSet* ds = form.CreateClientDataSet(name);
    ds->AddField(key, platform::FieldType::WideString, keySize);
    ds->AddField(text, platform::FieldType::WideString, textSize);
    ds->CreateDataSet();
    for (const auto& [k, v] : rows)
        ds->AppendRecord({Variant(k), Variant(v)});
    // Folds the appended rows into the base data, so the fixed texts do not count as pending
    // changes of the list.
    ds->MergeChangeLog();
    return ds;
}

// Whether a list holds a key.
bool Holds(ClientDataSet* list, const QString& field, const Variant& key)
{
    // Looks the key up and asks for the same key field back, so a non-empty result means that the
    // row exists. A missing list, a closed list and an empty key all count as "not held", which
    // lets callers fall through to their next choice without checks of their own.
    return list && list->Active() && !key.IsEmpty() && !list->Lookup(field, key, field).IsEmpty();
}

} // namespace

// The reference leads to a constant that lives as long as the program, so a caller may keep it.
const TPartnerInfoSide& TPartnerInfoForm::CustomerSide()
{
    return CustomerFile;
}

const TPartnerInfoSide& TPartnerInfoForm::SupplierSide()
{
    return SupplierFile;
}

// Returns a reference to the one stored function, so assigning to the result replaces the opener
// for every partner dialog in the process. sbOpenWebClick calls whatever is stored at that moment.
std::function<void(const QUrl&)>& TPartnerInfoForm::UrlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

// Turns the typed home page text into an http or https address, or an empty QUrl when that is not
// possible. Blank text, another scheme, a missing host and text that strict parsing rejects all
// give the empty result, so callers need a single check.
QUrl TPartnerInfoForm::WebPageUrl(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch m = scheme.match(t);
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s != u"http" && s != u"https")
            return {};
    } else {
        t = QStringLiteral("http://") + t;
    }
    // Strict mode rejects malformed text instead of repairing it. The scheme and host are tested
    // again on the parsed result, because the pattern above looked only at the start of the text.
    const QUrl url(t, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
        return {};
    return url;
}

// Builds the filter for the price list combo. List 1 and the record's current list are offered
// whatever their scope, so the combo can still show the stored choice; other lists must fit all
// four scope columns. Lists with DocStatus 'CG' are left out even when they are the current one.
QString TPartnerInfoForm::PriceListCondition(const QString& dc, const QString& sa, const QString& so, int plCode)
{
    // NULL in a scope column means no restriction, so a list with a NULL DCCode fits every
    // distribution channel.
    const auto scope = [](const char* column, const QString& value) {
        return QStringLiteral("(%1 IS NULL OR %1 = %2)").arg(QLatin1String(column), Quoted(value));
    };
    // The number is filled in first and the four scopes together in one call. That matters because
    // a single multi-argument call does not scan inserted text again, so a code containing
    // something like "%3" stays as it is.
    return QStringLiteral("WHERE (DocStatus <> 'CG') AND ((PLCode = 1) OR (PLCode = %1) OR (%2 AND %3 AND %4 AND %5))")
        .arg(plCode)
        .arg(scope("OGCode", so), scope("DCCode", dc), scope("SACode", sa), scope("SOCode", so));
}

// Builds the filter for the discount combo. Discount list 1 and the current one are offered
// regardless of price list; the others must belong to the chosen price list and apply to everybody
// ('A'), to this customer ('C') or to its group ('G'). With 5, 3, 42, 7, a 'G' list needs PLCode 3
// and CustGroupID 7.
QString TPartnerInfoForm::DiscountListCondition(int discCode, int plCode, int partnerID, int groupID)
{
    return QStringLiteral("WHERE (DocStatus <> 'CG') AND (DiscCode = 1 OR DiscCode = %1 OR (PLCode = %2 AND "
                          "((DiscObj = 'A') OR (DiscObj = 'C' AND CustomerID = %3 ) OR (DiscObj = 'G' AND "
                          "CustGroupID = %4 ))))")
        .arg(discCode)
        .arg(plCode)
        .arg(partnerID)
        .arg(groupID);
}

TPartnerInfoForm::TPartnerInfoForm(const TPartnerInfoSide& side, QWidget* parent) : TEditDialogForm(parent), m_side(side)
{
    setObjectName(QLatin1String(side.name));
    setWindowTitle(QString::fromUtf8(side.caption));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(side.provider));
    cdsLinkMan = CreateClientDataSet(QStringLiteral("cdsLinkMan"));
    cdsLinkMan->SetProviderName(QLatin1String(side.linkManProvider));
    cdsAddress = CreateClientDataSet(QStringLiteral("cdsAddress"));
    cdsAddress->SetProviderName(QLatin1String(side.addressProvider));
    cdsAccessories = CreateClientDataSet(QStringLiteral("cdsAccessories"));
    cdsAccessories->SetProviderName(QStringLiteral("QX_DMAccessories"));
    cdsSexCa = TextList(*this, QStringLiteral("cdsSexCa"), QStringLiteral("Code"), 1, QStringLiteral("Name"), 16,
                        {{QStringLiteral("M"), QStringLiteral("男")}, {QStringLiteral("W"), QStringLiteral("女")}});
    // The one-letter codes are the values stored in the record's kind field. FillNewRecord writes
    // "C" for a new customer and "S" for a new supplier, so those two rows must remain in these
    // lists.
    if (side.customer)
        cdsKind = TextList(*this, QStringLiteral("cdsCustCase"), QStringLiteral("CustCase"), 1, QStringLiteral("CustCaseDesc"),
                           32, {{QStringLiteral("C"), QStringLiteral("客户")}, {QStringLiteral("Z"), QStringLiteral("子公司")},
                                {QStringLiteral("L"), QStringLiteral("线索")}});
    else
        cdsKind = TextList(*this, QStringLiteral("cdsSuppCase"), QStringLiteral("SuppCase"), 1, QStringLiteral("SuppCaseDesc"),
                           32, {{QStringLiteral("S"), QStringLiteral("供应商")}, {QStringLiteral("M"), QStringLiteral("母公司")},
                                {QStringLiteral("L"), QStringLiteral("线索")}});
    cdsEnterpriseKind = OwnList(QStringLiteral("cdsEnterpriseKind"), QStringLiteral("QX_BMListEnterpriseKind"),
                                QStringLiteral("WHERE EKindCa = 0"));
    cdsDealInCase = OwnList(QStringLiteral("cdsDealInCase"), QStringLiteral("QX_BMListProperty"),
                            QStringLiteral("WHERE (PropType = 'DealInCase') ORDER BY PropType, SortNo"));
    cdsIndustry = OwnList(QStringLiteral("cdsIndustry"), QStringLiteral("QX_BMListIndustry"), QString());
    cdsJobTitle = OwnList(QStringLiteral("cdsJobTitle"), QStringLiteral("QX_BMListProperty"),
                          QStringLiteral("WHERE (PropType = 'JobTitle') ORDER BY PropType, SortNo"));
    if (side.customer) {
        cdsGroup = OwnList(QStringLiteral("cdsCustGroup"), QStringLiteral("QX_BMListCustGroup"), QString());
        cdsDC = OwnList(QStringLiteral("cdsDC"), QStringLiteral("QX_DefSalDC"), QString());
        cdsSA = OwnList(QStringLiteral("cdsSA"), QStringLiteral("QX_DefSalSA"), QString());
        cdsSP = OwnList(QStringLiteral("cdsSP"), QStringLiteral("QX_BMListSP"), QString());
        // This condition matches every row and only serves until LoadPriceLists or
        // LoadDiscountLists closes the list and sets a narrower one.
        cdsPL = OwnList(QStringLiteral("cdsPL"), QStringLiteral("QX_BMListSalPL"), QStringLiteral("WHERE 1 = 1 "));
        cdsDiscList = OwnList(QStringLiteral("cdsDiscList"), QStringLiteral("QX_BMListSalDisc"), QStringLiteral("WHERE 1 = 1 "));
    } else {
        cdsGroup = OwnList(QStringLiteral("cdsSuppGroup"), QStringLiteral("QX_BMListSuppGroup"), QString());
        // Not made with OwnList, so it carries no tag 1. DepartmentChanged opens it once a
        // department is known and limits it to the buyers of that department.
        cdsBuyer = CreateClientDataSet(QStringLiteral("cdsBuyer"));
        cdsBuyer->SetProviderName(QStringLiteral("QX_BMListBuyer"));
    }
    // Must come last: BuildForm hands these data sets to editors, combos and the grid, and a set
    // created afterwards would reach them as an unset pointer.
    BuildForm();
}

TPartnerInfoForm::~TPartnerInfoForm() = default;

// Prepares a list without fetching anything. An empty command leaves the list without a condition
// of its own.
ClientDataSet* TPartnerInfoForm::OwnList(const QString& name, const QString& provider, const QString& command)
{
    ClientDataSet* ds = CreateClientDataSet(name);
    ds->SetProviderName(provider);
    ds->SetCommandText(command);
    ds->SetTag(1);   // opened with the dialog
    return ds;
}

namespace {

// Without a shell the result is an empty Variant, which FillNewRecord treats like a variable that
// was never set and passes over for the next default.
Variant SessionVar(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value;
}

// Gives null when there is no ListData; a combo built then has no list behind it. The sets belong
// to ListData rather than to this form, so they are not created or closed here.
ClientDataSet* ListSet(const QString& tag)
{
    return QXDllExport::ListData ? QXDllExport::ListData->DataSourceByName(tag).DataSet() : nullptr;
}

} // namespace

void TPartnerInfoForm::BuildForm()
{
    using namespace platform::ui;
    const bool cust = m_side.customer;
    auto* layout = new QVBoxLayout(this);
    // These small factories name each editor "ed" plus its field and bind it to cdsData. The name
    // matters beyond tidiness: the account name editors on the trade page are found again through
    // it, so changing the prefix breaks those searches.
    const auto text = [this](QWidget* parent, const char* field) {
        auto* e = new MaskEdit(parent);
        e->setObjectName(QStringLiteral("ed") + F(field));
        e->SetDataBinding(cdsData, F(field));
        return static_cast<CustomEdit*>(e);
    };
    const auto date = [this](QWidget* parent, const char* field) {
        auto* e = new DateEdit(parent);
        e->setObjectName(QStringLiteral("ed") + F(field));
        e->SetDataBinding(cdsData, F(field));
        return static_cast<CustomEdit*>(e);
    };
    const auto lookup = [this](QWidget* parent, const char* field, ClientDataSet* list, const char* key, const char* shown) {
        auto* e = new LookupComboBox(parent);
        e->setObjectName(QStringLiteral("ed") + F(field));
        e->SetListDataSet(list);
        e->SetKeyFieldNames(F(key));
        e->SetListFieldNames(F(shown));
        e->SetShowListHeader(false);
        e->SetDataBinding(cdsData, F(field));
        return static_cast<CustomEdit*>(e);
    };
    const auto money = [this](QWidget* parent, const char* field, const QString& format, int decimals,
                              bool left = false) {
        auto* e = new CurrencyEdit(parent);
        e->setObjectName(QStringLiteral("ed") + F(field));
        e->SetDecimalPlaces(decimals);
        e->SetDisplayFormat(format);
        e->SetDataBinding(cdsData, F(field));
        if (left)
            e->SetAlignment(Qt::AlignLeft);
        return static_cast<CustomEdit*>(e);
    };
    // An editor with a small button at its right (hidden until the record
    // dialog shows it).
    const auto withButton = [](QWidget* editor, TQXSpeedButton*& button, const char* name, const QString& hint) {
        // The parent is read before the editor moves into the box; afterwards parentWidget() would
        // return the box itself. The caller places the returned box in its grid, not the editor.
        auto* box = new QWidget(editor->parentWidget());
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(1);
        editor->setParent(box);
        row->addWidget(editor, 1);
        button = new TQXSpeedButton(box);
        button->setObjectName(QLatin1String(name));
        button->SetCaption(QStringLiteral("..."));
        button->setToolTip(hint);
        button->setFixedSize(22, 20);
        button->hide();
        row->addWidget(button);
        return box;
    };
    // Two captioned editors a row.
    struct Place {
        QGridLayout* grid;
        // Counts half-row cells, not rows. Code below rounds it up to an even number wherever the
        // next editor must start at the left.
        int n = 0;
        void Add(const QString& caption, QWidget* editor, int span = 1)
        {
            // Each half row has a label column and an editor column. With n = 3 this gives row 1
            // and column 2, so the label lands in column 2 and the editor in column 3. A span of 2
            // stretches the editor over columns 1 to 3 and therefore needs an even n.
            const int row = n / 2, col = (n % 2) * 2;
            grid->addWidget(new QLabel(caption, editor->parentWidget()), row, col);
            grid->addWidget(editor, row, col + 1, 1, span == 2 ? 3 : 1);
            n += span;
        }
    };

    // Header.
    auto* head = new QGridLayout;
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    Place h{head};
    h.Add(QStringLiteral("代码"), withButton(text(this, m_side.code), sbGetCode, "sbGetCode",
                                             cust ? QStringLiteral("产生新的客户代码") : QStringLiteral("产生新的供应商代码")));
    h.Add(QStringLiteral("名称"), text(this, m_side.fullName));
    h.Add(QStringLiteral("外文名称"), text(this, m_side.foreignName));
    h.Add(QStringLiteral("字号"), text(this, m_side.shortName));
    h.Add(QStringLiteral("交易货币"), lookup(this, "DocCur", ListSet(QStringLiteral("DocCur")), "CurrCode", "CurrName"));
    h.Add(QStringLiteral("营业证号"), text(this, "ShopCard"));
    h.Add(QStringLiteral("税务证号"), text(this, "CouTaxNo"));
    // Bound to the record but hidden and placed in no layout, so the partner kind is carried along
    // without being shown.
    CustomEdit* kind = lookup(this, m_side.kindField, cdsKind, m_side.kindField, cust ? "CustCaseDesc" : "SuppCaseDesc");
    kind->hide();
    layout->addLayout(head);

    pcData = new QTabWidget(this);
    pcData->setObjectName(QStringLiteral("pcData"));
    layout->addWidget(pcData, 1);
    const auto page = [this](const QString& caption, const QString& name) {
        auto* w = new QWidget(pcData);
        w->setObjectName(name);
        pcData->addTab(w, caption);
        return w;
    };
    const auto pageGrid = [](QWidget* w) {
        auto* grid = new QGridLayout(w);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        return grid;
    };

    // Overview.
    QWidget* overview = page(QStringLiteral("概览"), QStringLiteral("tsOverview"));
    Place o{pageGrid(overview)};
    o.Add(QStringLiteral("企业类型"), lookup(overview, "EnterpriseKind", cdsEnterpriseKind, "EKindCode", "EKindDesc"));
    o.Add(QStringLiteral("经营方式"), lookup(overview, "DealInCase", cdsDealInCase, "PropValue", "Remark"));
    o.Add(QStringLiteral("所属行业"), lookup(overview, "Industry", cdsIndustry, "InduCode", "InduDesc"));
    o.Add(QStringLiteral("证书及荣誉"), text(overview, "Certificate"));
    {
        auto* web = new QWidget(overview);
        auto* row = new QHBoxLayout(web);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(text(web, "WebPage"), 1);
        sbOpenWeb = new TQXSpeedButton(web);
        sbOpenWeb->setObjectName(QStringLiteral("sbOpenWeb"));
        sbOpenWeb->SetCaption(QStringLiteral("..."));
        sbOpenWeb->setToolTip(QString::fromUtf8(m_side.webHint));
        sbOpenWeb->setFixedSize(22, 20);
        row->addWidget(sbOpenWeb);
        connect(sbOpenWeb, &TQXSpeedButton::OnClick, this, [this] { sbOpenWebClick(); });
        o.Add(QStringLiteral("公司主页"), web);
        // The row widget holds a single CustomEdit, the WebPage one, so a search by type is
        // enough. The filter lets eventFilter show or hide the button when the focus leaves the
        // editor.
        web->findChild<CustomEdit*>()->installEventFilter(this);
    }
    // The two sides fill different cells from here on. Place computes positions from its running
    // count, so an editor added to one branch shifts the later ones without any row numbers to
    // correct.
    if (cust) {
        o.Add(QStringLiteral("发货场所"), lookup(overview, "FTCode", ListSet(QStringLiteral("Plant")), "FTCode", "FTName"));
        o.Add(QStringLiteral("客户组"), lookup(overview, "CustGroupID", cdsGroup, "CustGroupID", "CustGroupName"));
        o.Add(QStringLiteral("分销渠道"), lookup(overview, "DCCode", cdsDC, "DCCode", "DCName"));
        o.Add(QStringLiteral("销售区"), lookup(overview, "SACode", cdsSA, "SACode", "SAName"));
    } else {
        o.Add(QStringLiteral("经营品牌"), text(overview, "KnownBreed"));
        o.Add(QStringLiteral("供应商组"), lookup(overview, "SuppGroupID", cdsGroup, "SuppGroupID", "SuppGroupName"));
    }
    o.Add(QStringLiteral("主要联系人"), lookup(overview, "LinkManID", cdsLinkMan, "LinkManID", "ShowName"));
    if (cust) {
        o.Add(QStringLiteral("销售部门"), lookup(overview, "SOCode", ListSet(QStringLiteral("SalSO")), "SOCode", "SOName"));
        o.Add(QStringLiteral("销售负责人"), lookup(overview, "SpID", cdsSP, "SPID", "SPName"));
    } else {
        o.Add(QStringLiteral("采购部门"), lookup(overview, "POCode", ListSet(QStringLiteral("POCode")), "POCode", "POName"));
        o.Add(QStringLiteral("采购负责人"), lookup(overview, "BuyerID", cdsBuyer, "BuyerID", "BuyerName"));
        o.Add(QStringLiteral("付款方式"), lookup(overview, "PayMethod", ListSet(QStringLiteral("PayMethod")), "PayMethod", "PayMthDesc"));
        o.Add(QStringLiteral("付款条款"), lookup(overview, "PayTerm", ListSet(QStringLiteral("PayTerm")), "PayTerm", "TermDesc"));
    }
    o.Add(QStringLiteral("法人"), text(overview, "JuriPers"));
    o.Add(QStringLiteral("公司成立日期"), date(overview, "RegDate"));
    o.Add(QStringLiteral("注册资本"), money(overview, "RegAsset", QStringLiteral(",0.# 万"), 1, true));
    o.Add(QStringLiteral("员工人数"), text(overview, "EmpCountStr"));
    o.Add(QStringLiteral("年营业额"), text(overview, "TurnoverStr"));
    o.Add(QStringLiteral("厂房面积"), money(overview, "FactoryArea", QStringLiteral(",0 平方米"), 0, true));
    o.Add(cust ? QStringLiteral("最近信用复查") : QStringLiteral("最近评估日期"), date(overview, cust ? "LtCmRC" : "EvaluateDate"));
    o.Add(QStringLiteral("开户银行"), text(overview, "AccBank"));
    o.Add(QStringLiteral("银行账号"), text(overview, "AccNo"));
    // Has no data binding, unlike the other fields of this page. LoadPartner sets the check mark
    // from the status field, where "CL" means checked, and ticking the box does not write to the
    // record.
    cbStatus = new CheckBox(overview);
    cbStatus->setObjectName(QStringLiteral("cbStatus"));
    cbStatus->setText(QStringLiteral("禁用"));
    o.Add(QString(), cbStatus);
    {
        auto* memo = new Memo(overview);
        memo->setObjectName(QStringLiteral("edDealInContent"));
        memo->SetDataBinding(cdsData, QStringLiteral("DealInContent"));
        // Moves to the next row if the left half is taken. A memo of span 2 placed at an odd count
        // would begin in column 3 and run past the four columns of the grid.
        o.n += o.n % 2;
        o.Add(QStringLiteral("经营内容"), memo, 2);
    }

    // Trade.
    QWidget* trade = page(QStringLiteral("交易"), QStringLiteral("tsTrade"));
    Place t{pageGrid(trade)};
    const QString money2 = QStringLiteral(",0.00 RMB;-,0.00 RMB");
    const QString money6 = QStringLiteral(",0.00#### RMB;-,0.00#### RMB");
    const QString cur = QXDllExport::SysValues.CurFormat;
    const int curDigits = QXDllExport::SysValues.CurDigit;
    if (cust) {
        t.Add(QStringLiteral("付款方式"), lookup(trade, "PayMethod", ListSet(QStringLiteral("PayMethod")), "PayMethod", "PayMthDesc"));
        t.Add(QStringLiteral("付款条款"), lookup(trade, "PayTerm", ListSet(QStringLiteral("PayTerm")), "PayTerm", "TermDesc"));
    }
    t.Add(QStringLiteral("交货方式"), lookup(trade, "TrnspCode", ListSet(QStringLiteral("Trnsp")), "TrnspCode", "TrnspDesc"));
    t.Add(QStringLiteral("交货条款"), lookup(trade, "BizTerm", ListSet(QStringLiteral("BizTerm")), "BizTerm", "BizTermDesc"));
    t.Add(cust ? QStringLiteral("应收科目") : QStringLiteral("应付科目"),
          withButton(text(trade, "DealAcctCode"), sbDealAcct, "sbDealAcct", QStringLiteral("选择会计科目")));
    // The helper's result is used only for the tag; the next line finds the same editor by its
    // object name and places it. The empty caption still creates a label, which keeps the account
    // name in step with the two-column pattern.
    QXFrame::SetTag(text(trade, "DealAcctName"), -1);
    t.Add(QString(), trade->findChild<CustomEdit*>(QStringLiteral("edDealAcctName")));
    t.Add(cust ? QStringLiteral("默认现金收款帐户") : QStringLiteral("支付帐户"),
          withButton(text(trade, cust ? "RevenueAcctCode" : "PayAcctCode"), sbOtherAcct, "sbOtherAcct",
                     QStringLiteral("选择会计科目")));
    QXFrame::SetTag(text(trade, cust ? "RevenueAcctName" : "PayAcctName"), -1);
    t.Add(QString(), trade->findChild<CustomEdit*>(cust ? QStringLiteral("edRevenueAcctName") : QStringLiteral("edPayAcctName")));
    t.Add(QStringLiteral("信用等级"), text(trade, "CreditLevel"));
    t.Add(QStringLiteral("信用额度"), money(trade, "CreditValue", money2, 2));
    if (cust) {
        t.Add(QStringLiteral("价目表"), lookup(trade, "PLCode", cdsPL, "PLCode", "PLDesc"));
        t.Add(QStringLiteral("折扣表"), lookup(trade, "DiscCode", cdsDiscList, "DiscCode", "DiscDesc"));
        auto* retail = new CheckBox(trade);
        retail->setObjectName(QStringLiteral("ckTempCust"));
        retail->setText(QStringLiteral("零售客户"));
        retail->SetValueChecked(Variant(true));
        retail->SetValueUnchecked(Variant(false));
        retail->SetDataBinding(cdsData, QStringLiteral("TempCust"));
        t.Add(QString(), retail);
        // Starts the balances on a fresh row. On the customer side 13 cells are taken by now, so
        // the count becomes 14 and the cell beside the check box stays empty.
        t.n += t.n % 2;
        t.Add(QStringLiteral("开票应收款"), money(trade, "CustBalance", money2, 2));
        t.Add(QStringLiteral("发货未开票"), money(trade, "DlvBalance", money2, 2));
        t.Add(QStringLiteral("预收货款"), money(trade, "Advance", money6, 6));
        t.Add(QStringLiteral("贷项应退款"), money(trade, "LoanBalance", money6, 6));
        t.Add(QStringLiteral("退货未退票"), money(trade, "ReturnBalance", money6, 6));
        lookup(trade, "Project", ListSet(QStringLiteral("Project")), "Project", "ProjTitle")->hide();
    } else {
        t.n += t.n % 2;
        t.Add(QStringLiteral("账单应付款"), money(trade, "SuppBalance", cur, curDigits));
        t.Add(QStringLiteral("收货未开票"), money(trade, "DlvBalance", cur, curDigits));
        t.Add(QStringLiteral("预付货款"), money(trade, "Advance", cur, curDigits));
        t.Add(QStringLiteral("贷项应退款"), money(trade, "LoanBalance", cur, curDigits));
        t.Add(QStringLiteral("退货未退票"), money(trade, "ReturnBalance", cur, curDigits));
        lookup(trade, "Project", ListSet(QStringLiteral("Project")), "Project", "ProjTitle")->hide();
    }
    // Gives the spare height to a row below the last editor, so the editors stay together at the
    // top. On the supplier side the count ends at 13: the last editor is in row 6 and the stretch
    // goes to row 7.
    t.grid->setRowStretch(t.n / 2 + 1, 1);

    // Contacts.
    QWidget* contacts = page(QStringLiteral("联系人"), QStringLiteral("tsLinkMan"));
    {
        auto* box = new QVBoxLayout(contacts);
        auto* grid = new Grid(contacts);
        grid->setObjectName(QStringLiteral("grdLinkMan"));
        tvLinkMan = grid->CreateView();
        tvLinkMan->setObjectName(QStringLiteral("tvLinkMan"));
        tvLinkMan->SetDataSet(cdsLinkMan);
        tvLinkMan->SetKeyFieldNames(QStringLiteral("LinkManID"));
        // Contacts can only be looked at here: editing is off for the view, every column is read
        // only as well, and a click selects a whole row.
        tvLinkMan->SetEditing(false);
        tvLinkMan->SetRowSelect(true);
        const QList<QPair<const char*, const char*>> columns{
            {"FirstName", "姓"},       {"LastName", "名字"},    {"ShowName", "显示为"},    {"SexCa", "性别"},
            {"JobTitle", "职务"},      {"BsPhone", "商务电话"}, {"Mobph", "移动电话"},     {"EMail", "办公邮箱"},
            {"QQ1", "QQ号码 1"},       {"QQ2", "QQ号码 2"},     {"MSN", "MSN"},           {"Fax", "传真"},
            {"IsTemp", "离职"},        {"HmPhone", "家庭电话"}, {"EMail2", "私人邮箱"},    {"Birthday", "生日"},
            {"Location", "住址"},      {"Remark", "备注"},      {"HmExt", "HmExt"},       {"BsExt", "BsExt"},
            {"MainPage", "个人主页"}};
        for (const auto& [field, caption] : columns) {
            GridColumn* c = tvLinkMan->CreateColumn(F(field));
            c->SetCaption(QString::fromUtf8(caption));
            c->SetWidth(80);
            c->SetReadOnly(true);
            if (F(field) == u"HmExt" || F(field) == u"BsExt" || F(field) == u"MainPage")
                c->SetVisible(false);
        }
        // Shows the text of a code while the data keeps the code itself; for SexCa the stored "M"
        // or "W" appears as the Name from the local list.
        const auto list = [this](GridColumn* c, ClientDataSet* ds, const char* key, const char* shown) {
            c->SetEditorKind(EditorKind::LookupCombo);
            EditorProperties props;
            props.listDataSet = ds;
            props.keyFieldNames = F(key);
            props.listFieldNames = F(shown);
            props.showListHeader = false;
            c->SetProperties(props);
        };
        list(tvLinkMan->ColumnByFieldName(QStringLiteral("SexCa")), cdsSexCa, "Code", "Name");
        tvLinkMan->ColumnByFieldName(QStringLiteral("IsTemp"))->SetEditorKind(EditorKind::CheckBox);
        box->addWidget(grid);
    }

    // Addresses.
    QWidget* addresses = page(QStringLiteral("地址"), QStringLiteral("tsAddress"));
    {
        auto* row = new QHBoxLayout(addresses);
        auto* labels = new QVBoxLayout;
        labels->setSpacing(2);
        // Label i stands for the address at record i + 1, and this pairing by position is the only
        // link between the two. The arrays, the loop in LoadPartner, AddressLabelClick and
        // eventFilter all count on eight entries and must change together.
        for (int i = 0; i < 8; ++i) {
            blGroup[i] = new QFrame(addresses);
            blGroup[i]->setObjectName(QStringLiteral("blGroup%1").arg(i + 1));
            blGroup[i]->setFrameShape(QFrame::Panel);
            blGroup[i]->setFrameShadow(QFrame::Raised);
            blGroup[i]->setFixedSize(140, 24);
            lbGroup[i] = new QLabel(blGroup[i]);
            lbGroup[i]->setObjectName(QStringLiteral("lbGroup%1").arg(i + 1));
            lbGroup[i]->setGeometry(2, 2, 136, 20);
            QXFrame::SetTag(lbGroup[i], 101 + i);
            // A QLabel has no click signal of its own, so presses are caught in eventFilter, which
            // compares the watched object with these pointers.
            lbGroup[i]->installEventFilter(this);
            labels->addWidget(blGroup[i]);
        }
        labels->addStretch(1);
        row->addLayout(labels);
        auto* panel = new QGridLayout;
        const auto field = [this, addresses](const char* name) {
            auto* e = new MaskEdit(addresses);
            e->setObjectName(QStringLiteral("edAddr") + F(name));
            e->SetDataBinding(cdsAddress, F(name));
            return e;
        };
        panel->addWidget(new QLabel(QStringLiteral("地址标题"), addresses), 0, 0);
        panel->addWidget(field("Relation"), 0, 1, 1, 4);
        panel->addWidget(new QLabel(QStringLiteral("电话"), addresses), 1, 0);
        edPhone = field("AddPhone");
        // Renamed because it is not tied to one field: SelectPhone moves its binding between the
        // three phone fields of the address.
        edPhone->setObjectName(QStringLiteral("edPhone"));
        panel->addWidget(edPhone, 1, 1);
        for (int i = 0; i < 3; ++i) {
            btnPhone[i] = new TQXBitBtn(addresses);
            btnPhone[i]->setObjectName(QStringLiteral("btnPhone%1").arg(i + 1));
            btnPhone[i]->SetCaption(QString::number(i + 1));
            btnPhone[i]->setFixedWidth(24);
            // Push buttons in a dialog are auto-default, so Enter in an editor could otherwise
            // press one of these and switch the phone shown.
            btnPhone[i]->setAutoDefault(false);
            panel->addWidget(btnPhone[i], 1, 2 + i);
            // The index is captured by value because the loop variable is gone by the time of a
            // click. Phones are numbered from 1 and the array from 0.
            connect(btnPhone[i], &QPushButton::clicked, this, [this, i] { SelectPhone(i + 1); });
        }
        panel->addWidget(new QLabel(QStringLiteral("电子邮件"), addresses), 2, 0);
        panel->addWidget(field("EMail"), 2, 1, 1, 4);
        panel->addWidget(new QLabel(QStringLiteral("传真"), addresses), 3, 0);
        panel->addWidget(field("Fax"), 3, 1, 1, 4);
        panel->addWidget(new QLabel(QStringLiteral("城市/区域"), addresses), 4, 0);
        panel->addWidget(withButton(field("DistrictDesc"), sbDistrict, "sbDistrict", QStringLiteral("选择城市与区域")), 4, 1, 1,
                         4);
        panel->addWidget(new QLabel(QStringLiteral("详细地址"), addresses), 5, 0, Qt::AlignTop);
        auto* memo = new Memo(addresses);
        memo->setObjectName(QStringLiteral("edAddrDesc"));
        memo->SetDataBinding(cdsAddress, QStringLiteral("AddrDesc"));
        panel->addWidget(memo, 5, 1, 1, 4);
        panel->addWidget(new QLabel(QStringLiteral("邮政编码"), addresses), 6, 0);
        panel->addWidget(field("Postcode"), 6, 1, 1, 4);
        btnDefaultValue = new TQXBitBtn(addresses);
        btnDefaultValue->setObjectName(QStringLiteral("btnDefaultValue"));
        btnDefaultValue->SetCaption(QStringLiteral("设置为默认地址"));
        btnDefaultValue->setAutoDefault(false);
        btnDefaultValue->hide();
        panel->addWidget(btnDefaultValue, 7, 1, 1, 1, Qt::AlignLeft);
        panel->setColumnStretch(1, 1);
        row->addLayout(panel, 1);
    }

    // Remark.
    QWidget* remark = page(QStringLiteral("备注"), QStringLiteral("tsRemark"));
    {
        auto* box = new QVBoxLayout(remark);
        auto* memo = new Memo(remark);
        memo->setObjectName(QStringLiteral("edRemark"));
        memo->SetDataBinding(cdsData, QStringLiteral("Remark"));
        box->addWidget(memo);
    }

    // Attachments: the shared page, read only here (open and download).
    QWidget* files = page(QStringLiteral("附件"), QStringLiteral("tsAccessories"));
    {
        auto* box = new QVBoxLayout(files);
        box->setContentsMargins(0, 0, 0, 0);
        accessories = new TAccessoriesPage(files, cdsAccessories, m_side.objType);
        accessories->SetRightLevel(3);
        box->addWidget(accessories);
        // Shortcuts to parts of the attachments page, which stays the owner of both.
        tvAccessories = accessories->View();
        lbNoAccessories = accessories->lbNoAccessories;
    }

    auto* bottom = new QHBoxLayout;
    ckSaveToNew = new QCheckBox(cust ? QStringLiteral("保存后连续创建客户") : QStringLiteral("保存后连续创建供应商"), this);
    ckSaveToNew->setObjectName(QStringLiteral("ckSaveToNew"));
    ckSaveToNew->hide();
    bottom->addWidget(ckSaveToNew);
    bottom->addStretch(1);
    btnOk = new TQXBitBtn(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->SetCaption(QStringLiteral("保存"));
    btnOk->hide();
    bottom->addWidget(btnOk);
    btnClose = new TQXBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭"));
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    // Changing the tab posts an unfinished contact or address, so that no row is left half edited
    // behind a hidden page. The state check is needed because only a set in edit or insert state
    // has something to post.
    connect(pcData, &QTabWidget::currentChanged, this, [this] {
        for (ClientDataSet* ds : {cdsLinkMan, cdsAddress})
            if (ds->Active() && (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert))
                ds->Post();
    });
    // Moving to another address goes back to its first phone; the editor would otherwise keep
    // showing the second or third phone field of the new row.
    cdsAddress->AfterScroll = [this](ClientDataSet&) { SelectPhone(1); };
    // The handlers sit on the field objects, so they are attached after each open, when the fields
    // exist. A field that the provider does not return is skipped, and its handler then simply
    // never runs.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        const auto hook = [&ds](const char* field, std::function<void()> handler) {
            if (platform::Field* f = ds.FindField(F(field)))
                f->OnChange = [handler](platform::Field&) { handler(); };
        };
        if (m_side.customer) {
            // Called without the Loading check used for the other fields: the list of people must
            // follow the department during a load too. DepartmentChanged stops by itself before it
            // touches the record.
            hook("SOCode", [this] { DepartmentChanged(); });
            for (const char* f : {"CustGroupID", "DCCode", "SACode"})
                hook(f, [this] {
                    // Both flags matter. Loading covers the fields written by FillNewRecord, and
                    // m_adjusting those corrected by the list methods themselves; without them
                    // each such write would start another round of queries.
                    if (!Loading && !m_adjusting)
                        LoadPriceLists();
                });
            hook("PLCode", [this] {
                if (!Loading && !m_adjusting)
                    LoadDiscountLists();
            });
        } else {
            hook("POCode", [this] { DepartmentChanged(); });
        }
    };
    resize(682, 401);
    // Every editor of the file is read only (the insert mode, no editor tagged 1).
    SetEditMode(emEdit);
}

void TPartnerInfoForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Loading again then would throw away the current page and address and repeat all
    // the queries.
    if (event->spontaneous())
        return;
    try {
        LoadPartner();
    } catch (...) {
        // LoadPartner may have stopped anywhere, so its closing steps are made up for here. With
        // Loading left true the change handlers would stay silent for the rest of the dialog's
        // life. The error is reported here because an exception must not pass through Qt's event
        // handling.
        Loading = false;
        QXDllExport::EndWait(false);
        platform::ui::ReportCurrentException(this);
    }
}

// The close button gets here through reject, so the wait state is ended before the base class
// finishes the dialog.
void TPartnerInfoForm::done(int result)
{
    QXDllExport::EndWait(true);
    TEditDialogForm::done(result);
}

void TPartnerInfoForm::LoadPartner()
{
    QXDllExport::BeginWait();
    // Set before the record is opened and cleared only after all lists are filled, because filling
    // a new record writes many fields that have change handlers.
    Loading = true;
    // The dialog may be shown more than once, so the label pressed during the last showing is
    // raised before the first one is marked.
    blGroup[CurrentAddressLabel]->setFrameShadow(QFrame::Raised);
    CurrentAddressLabel = 0;
    blGroup[0]->setFrameShadow(QFrame::Sunken);
    pcData->setCurrentIndex(0);
    // The texts must be cleared and not just overwritten: AddressLabelClick ignores labels without
    // text, and a leftover title from another partner would stay clickable.
    for (QLabel* l : lbGroup)
        l->clear();

    const QString key = QLatin1String(m_side.key);
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE %1 = %2").arg(key).arg(PartnerToShow));
    cdsData->Open();
    DepartmentChanged();   // the department shown: its salespersons or buyers
    // A draft is made in two cases: PartnerToShow is -1, or the ID was asked for but no row came
    // back. The rest of the load treats both alike.
    const bool exists = PartnerToShow != -1 && !cdsData->IsEmpty();
    if (!exists) {
        cdsData->Append();
        FillNewRecord();
    }
    if (m_side.customer || exists)
        cbStatus->setChecked(cdsData->FieldByName(QLatin1String(m_side.statusField)).AsString() == u"CL");
    // Ends the insert state left by Append and FillNewRecord, so the code below starts from a
    // record in browse state.
    cdsData->CheckBrowseMode();
    if (m_side.customer) {
        // A zero balance shows as an empty field (in the dialog only).
        cdsData->Edit();
        for (const char* f : {"CustBalance", "DlvBalance", "Advance", "LoanBalance", "ReturnBalance"}) {
            platform::Field& field = cdsData->FieldByName(F(f));
            if (!field.IsNull() && field.AsFloat() == 0)
                field.Clear();
        }
        cdsData->Post();
    }
    // Read from the record and not from PartnerToShow, since a drafted record carries the preview
    // ID that FillNewRecord gave it.
    const int id = cdsData->FieldByName(key).AsInteger();
    accessories->Load(id);
    // Contacts are opened before addresses because AppendAddress takes phone and fax from the
    // current contact, which is the first one by ShowName.
    cdsLinkMan->Close();
    cdsLinkMan->SetCommandText(QStringLiteral("WHERE %1 = %2 ORDER BY ShowName").arg(key).arg(id));
    cdsLinkMan->Open();
    cdsAddress->Close();
    cdsAddress->SetCommandText(QStringLiteral("WHERE %1 = %2").arg(key).arg(id));
    cdsAddress->Open();
    const int addresses = cdsAddress->RecordCount();
    int n = 0;
    // Only the first eight addresses get a label; further rows are loaded but cannot be reached
    // through the labels.
    for (cdsAddress->First(); !cdsAddress->Eof() && n < 8; cdsAddress->Next(), ++n)
        lbGroup[n]->setText(QStringLiteral("  ") + cdsAddress->FieldByName(QStringLiteral("Relation")).AsString());
    cdsAddress->First();
    // With no address at all, a first one is drafted at once and put into edit state so that the
    // page has a row to show. Otherwise the next free label offers a new one: with 3 addresses,
    // index 3 gets that text and indexes 4 to 7 stay blank.
    if (addresses == 0) {
        AppendAddress();
        lbGroup[0]->setText(QStringLiteral("  定义新的"));
        cdsAddress->Edit();
    } else if (addresses < 8) {
        lbGroup[addresses]->setText(QStringLiteral("  定义新的"));
    }
    // Runs while Loading is still true, so the lists are fetched but the record's PLCode is left
    // as stored.
    if (m_side.customer)
        LoadPriceLists();
    Loading = false;
    // Sets the phone binding and the bold button explicitly, whatever scrolling happened during
    // the load.
    SelectPhone(1);
    UpdateWebButton();
    QXDllExport::EndWait(false);
}

// Fills the freshly appended record in layers: fixed start values, then department and person,
// then the values of the defaults list, which overwrite the fixed ones. It runs with Loading true,
// so the price and discount handlers stay quiet.
void TPartnerInfoForm::FillNewRecord()
{
    ClientDataSet& ds = *cdsData;
    const auto set = [&ds](const char* field, const Variant& value) { ds.FieldByName(F(field)).SetValue(value); };
    const QString objType = QString::number(m_side.objType);
    set(m_side.key, Variant(QXDllExport::GetNewEntityID(objType, false)));   // previews: nothing is taken
    set(m_side.code, Variant(QXDllExport::GetNextDocNum(m_side.objType, 1, false, QXDllExport::GetSysDate())));
    const bool cust = m_side.customer;
    set(m_side.kindField, Variant(cust ? QStringLiteral("C") : QStringLiteral("S")));
    set(m_side.groupField, Variant(cust ? 1 : 2));
    set("CreditLevel", Variant(QStringLiteral("C")));
    set("CreditDays", Variant(30));
    set("DocCur", Variant(QXDllExport::SysValues.SysCur));
    // The first balance field has a different name on each side, which is why it comes from m_side
    // while the rest are shared.
    for (const char* f : {m_side.balanceField, "DlvBalance", "OrdBalance", "Advance", "LoanBalance", "ReturnBalance"})
        set(f, Variant(0.0));
    if (cust) {
        set("Bailment", Variant(false));
        set("PLCode", Variant(1));
        set("DiscCode", Variant(1));
        set("CustPart", Variant(false));
        set("TempCust", Variant(false));
    }
    set(cust ? "LastSalDate" : "LastPurDate", Variant(QXDllExport::GetSysDate()));
    set(m_side.statusField, Variant(QStringLiteral("AC")));

    // The department: the user's, else the defaults', else the first one.
    ClientDataSet& defaults =
        QXDllExport::ListData->DataSetByName(cust ? QStringLiteral("CDS_InitSalValue") : QStringLiteral("CDS_InitPurValue"));
    ClientDataSet& departments =
        QXDllExport::ListData->DataSetByName(cust ? QStringLiteral("CDS_SalSO") : QStringLiteral("CDS_POCode"));
    const QString deptField = cust ? QStringLiteral("SOCode") : QStringLiteral("POCode");
    // Gives Null when the defaults list is closed, is empty or lacks the field, so the callers
    // below can test a single result.
    const auto defaultOf = [&defaults](const QString& field) {
        const platform::Field* f = defaults.Active() ? defaults.FindField(field) : nullptr;
        return f && !defaults.IsEmpty() ? f->Value() : Variant::Null();
    };
    QString dept = SessionVar(cust ? QStringLiteral("SOCODE") : QStringLiteral("POCODE")).ToString();
    if (dept.isEmpty())
        dept = defaultOf(deptField).IsNull() ? QString() : defaultOf(deptField).ToString();
    if (dept.isEmpty() && departments.Active() && !departments.IsEmpty()) {
        // Moves the cursor of a list that ListData provides, not a private copy. It happens only
        // when neither the session nor the defaults name a department.
        departments.First();
        dept = departments.FieldByName(deptField).AsString();
    }
    if (!dept.isEmpty())
        ds.FieldByName(deptField).SetAsString(dept);   // reloads the department's list

    // The person in charge: the user, else the defaults', else the list's current one.
    ClientDataSet* people = cust ? cdsSP : cdsBuyer;
    const QString personKey = cust ? QStringLiteral("SPID") : QStringLiteral("BuyerID");
    const QString personField = cust ? QStringLiteral("SpID") : QStringLiteral("BuyerID");
    // By now the list holds only people of the department just set, since that assignment ran
    // DepartmentChanged. Without a department the list is closed and the person stays unset.
    if (people->Active() && !people->IsEmpty()) {
        const Variant emp = SessionVar(QStringLiteral("EmpID"));
        const Variant preset = defaultOf(personField);
        // The user and the preset count only if they belong to the chosen department. Someone from
        // another department falls through to the list's current row. For customers the list calls
        // its key SPID, while the record's field is SpID.
        if (Holds(people, personKey, emp))
            ds.FieldByName(personField).SetValue(emp);
        else if (Holds(people, personKey, preset))
            ds.FieldByName(personField).SetValue(preset);
        else
            ds.FieldByName(personField).SetValue(people->FieldByName(personKey).Value());
    }

    // The defaults, in order; the first one the defaults lack ends the copy.
    const QStringList first = cust ? QStringList{QStringLiteral("CustGroupID"), QStringLiteral("DCCode"), QStringLiteral("SACode")}
                                   : QStringList{QStringLiteral("SuppGroupID")};
    const QStringList rest =
        cust ? QStringList{QStringLiteral("CreditLevel"), QStringLiteral("CreditDays"), QStringLiteral("CreditValue"),
                           QStringLiteral("TrnspCode"), QStringLiteral("PayTerm"), QStringLiteral("PayMethod"),
                           QStringLiteral("EnterpriseKind"), QStringLiteral("DealAcctID"), QStringLiteral("DealAcctCode"),
                           QStringLiteral("DealAcctName"), QStringLiteral("RevenueAcctID"), QStringLiteral("RevenueAcctCode"),
                           QStringLiteral("RevenueAcctName"), QStringLiteral("DlvLead")}
             : QStringList{QStringLiteral("TrnspCode"), QStringLiteral("PayTerm"), QStringLiteral("PayMethod"),
                           QStringLiteral("EnterpriseKind"), QStringLiteral("DealAcctID"), QStringLiteral("DealAcctCode"),
                           QStringLiteral("DealAcctName"), QStringLiteral("PayAcctID"), QStringLiteral("PayAcctCode"),
                           QStringLiteral("PayAcctName"), QStringLiteral("DlvLead")};
    // Reports false when the defaults have no row, when either side lacks the field, or when the
    // value does not fit the target field. Values copied before that point stay in the record.
    const auto copy = [&](const QString& field) {
        const platform::Field* from = defaults.Active() && !defaults.IsEmpty() ? defaults.FindField(field) : nullptr;
        platform::Field* to = ds.FindField(field);
        if (!from || !to)
            return false;
        try {
            to->SetValue(from->Value());
        } catch (const platform::Error&) {
            return false;
        }
        return true;
    };
    // The order of the names matters because a failure ends the method. If the defaults lack
    // CustGroupID, for instance, not even BizTerm is set and CreditLevel keeps the "C" from above.
    for (const QString& f : first)
        if (!copy(f))
            return;
    ds.FieldByName(QStringLiteral("BizTerm")).SetValue(Variant(1));
    for (const QString& f : rest)
        if (!copy(f))
            return;
}

// Adds a draft address for the current partner and posts it, so the new row is current afterwards.
// LoadPartner uses it when there are no addresses, and AddressLabelClick when the label for a new
// one is pressed.
void TPartnerInfoForm::AppendAddress()
{
    // Counted before Append so that the new row is not included. With 3 addresses the new
    // AddressID is -4; as the count grows, so does the distance from zero, and drafts made one
    // after another get different IDs.
    const int rows = cdsAddress->RecordCount();
    cdsAddress->Append();
    cdsAddress->FieldByName(QStringLiteral("AddressID")).SetAsInteger(-(rows + 1));
    cdsAddress->FieldByName(QLatin1String(m_side.key)).SetValue(cdsData->FieldByName(QLatin1String(m_side.key)).Value());
    cdsAddress->FieldByName(QStringLiteral("CtryCode")).SetAsString(QStringLiteral("CN"));
    cdsAddress->FieldByName(QStringLiteral("DefPayTo")).SetAsBoolean(false);
    cdsAddress->FieldByName(QStringLiteral("DefShipTo")).SetAsBoolean(false);
    cdsAddress->FieldByName(QStringLiteral("Relation")).SetAsString(QStringLiteral("定义新的"));
    // Saves typing by starting from the current contact's business phone and fax. Empty values are
    // not copied, so those fields remain unset.
    if (cdsLinkMan->Active() && !cdsLinkMan->IsEmpty()) {
        const QString phone = cdsLinkMan->FieldByName(QStringLiteral("BsPhone")).AsString();
        const QString fax = cdsLinkMan->FieldByName(QStringLiteral("Fax")).AsString();
        if (!phone.isEmpty())
            cdsAddress->FieldByName(QStringLiteral("AddPhone")).SetAsString(phone);
        if (!fax.isEmpty())
            cdsAddress->FieldByName(QStringLiteral("Fax")).SetAsString(fax);
    }
    cdsAddress->Post();
}

// Refills the list of salespersons or buyers for the record's department. For a customer outside a
// load, it also picks a new salesperson and refreshes the price lists, because their scope depends
// on the department.
void TPartnerInfoForm::DepartmentChanged()
{
    const bool cust = m_side.customer;
    ClientDataSet* people = cust ? cdsSP : cdsBuyer;
    const QString dept =
        cdsData->Active() ? cdsData->FieldByName(cust ? QStringLiteral("SOCode") : QStringLiteral("POCode")).AsString() : QString();
    // Closed first in every case, so without a department no people of the previous one are
    // offered.
    people->Close();
    if (!dept.isEmpty()) {
        people->SetCommandText(QStringLiteral("WHERE %1 = %2").arg(cust ? QStringLiteral("SOCode") : QStringLiteral("POCode"),
                                                                  Quoted(dept)));
        people->Open();
    }
    // Everything above is needed during a load as well, while everything below changes the record.
    // For suppliers the buyer is left as it was.
    if (!cust || Loading || m_adjusting)
        return;
    // No department means no salesperson. Otherwise the first person of the new department is
    // taken, and a department without any people leaves SpID unchanged.
    if (dept.isEmpty()) {
        cdsData->FieldByName(QStringLiteral("SpID")).Clear();
    } else if (!people->IsEmpty()) {
        people->First();
        cdsData->FieldByName(QStringLiteral("SpID")).SetValue(people->FieldByName(QStringLiteral("SPID")).Value());
    }
    LoadPriceLists();
}

// Fetches the price lists that fit the record's scope, corrects PLCode if needed and then goes on
// to the discount lists, which depend on the price list.
void TPartnerInfoForm::LoadPriceLists()
{
    if (!m_side.customer)
        return;
    ClientDataSet& ds = *cdsData;
    // Switched off so that a change of PLCode below cannot load the discount lists midway. The
    // earlier value is put back afterwards, and one load at the end covers everything.
    const bool saved = m_discountSwitch;
    m_discountSwitch = false;
    const QString dc = ds.FieldByName(QStringLiteral("DCCode")).AsString();
    const QString sa = ds.FieldByName(QStringLiteral("SACode")).AsString();
    const QString so = ds.FieldByName(QStringLiteral("SOCode")).AsString();
    const int pl = ds.FieldByName(QStringLiteral("PLCode")).AsInteger();
    cdsPL->Close();
    cdsPL->SetCommandText(PriceListCondition(dc, sa, so, pl));
    cdsPL->Open();
    if (!Loading) {
        // Writing PLCode fires its change handler, which would call LoadDiscountLists from inside
        // this method; the flag makes the handler return at once.
        m_adjusting = true;
        // Fields can be written only in edit or insert state. When a change handler brought us
        // here the record is already being edited, so Edit is called from browse state alone.
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        // An empty result clears the field. Otherwise a code missing from the list becomes 1: a
        // current list 7 with DocStatus 'CG', for example, is filtered out and replaced.
        if (cdsPL->IsEmpty())
            ds.FieldByName(QStringLiteral("PLCode")).Clear();
        else if (!Holds(cdsPL, QStringLiteral("PLCode"), ds.FieldByName(QStringLiteral("PLCode")).Value()))
            ds.FieldByName(QStringLiteral("PLCode")).SetValue(Variant(1));
        m_adjusting = false;
    }
    m_discountSwitch = saved;
    if (m_discountSwitch)
        LoadDiscountLists();
}

// Does nothing for suppliers or while m_discountSwitch is off. The condition reads the current
// PLCode, so this has to run after the price list has been settled.
void TPartnerInfoForm::LoadDiscountLists()
{
    if (!m_side.customer || !m_discountSwitch)
        return;
    ClientDataSet& ds = *cdsData;
    const auto number = [&ds](const char* field) { return ds.FieldByName(F(field)).AsInteger(); };
    cdsDiscList->Close();
    cdsDiscList->SetCommandText(
        DiscountListCondition(number("DiscCode"), number("PLCode"), number("CustomerID"), number("CustGroupID")));
    cdsDiscList->Open();
    // DiscCode is brought in line with the list only while a record is loading, following the same
    // rule as PLCode: cleared if the list is empty, 1 if the code is not in it. At other times
    // just the list is refilled.
    if (Loading) {
        m_adjusting = true;
        if (ds.State() == platform::dsBrowse)
            ds.Edit();
        if (cdsDiscList->IsEmpty())
            ds.FieldByName(QStringLiteral("DiscCode")).Clear();
        else if (!Holds(cdsDiscList, QStringLiteral("DiscCode"), ds.FieldByName(QStringLiteral("DiscCode")).Value()))
            ds.FieldByName(QStringLiteral("DiscCode")).SetValue(Variant(1));
        // Brings the loaded record back to browse state. It needs no check, since the record was
        // put into edit state above if it was not there already.
        ds.Post();
        m_adjusting = false;
    }
}

void TPartnerInfoForm::AddressLabelClick(int n)
{
    // The range is tested before lbGroup is indexed, so the order of these conditions matters. A
    // blank label has no address behind it and does not react.
    if (n < 0 || n > 7 || n == CurrentAddressLabel || lbGroup[n]->text().trimmed().isEmpty())
        return;
    Loading = true;
    try {
        // Posts the address being edited before the cursor moves on. This comes before the frames
        // change, so if the post fails, the old label remains the current one.
        if (cdsAddress->State() == platform::dsEdit || cdsAddress->State() == platform::dsInsert)
            cdsAddress->Post();
        blGroup[CurrentAddressLabel]->setFrameShadow(QFrame::Raised);
        CurrentAddressLabel = n;
        // Label n needs n + 1 records. With 3 addresses, pressing index 3 finds 3 < 4 and drafts a
        // new one, while pressing index 1 moves to record 2.
        if (cdsAddress->RecordCount() < n + 1)
            AppendAddress();
        else
            cdsAddress->SetRecNo(n + 1);
    } catch (...) {
        // Marks whichever label is current at the time of the failure, so that one frame is always
        // pressed. The error is passed on to eventFilter, which reports it.
        blGroup[CurrentAddressLabel]->setFrameShadow(QFrame::Sunken);
        Loading = false;
        throw;
    }
    blGroup[CurrentAddressLabel]->setFrameShadow(QFrame::Sunken);
    Loading = false;
}

void TPartnerInfoForm::SelectPhone(int number)
{
    CurrentPhone = number;
    // The first field has no number in its name: 1 gives AddPhone, 2 gives AddPhone2 and 3 gives
    // AddPhone3. The same editor serves all three by changing its binding.
    edPhone->SetDataBinding(cdsAddress, number == 1 ? QStringLiteral("AddPhone") : QStringLiteral("AddPhone%1").arg(number));
    for (int i = 0; i < 3; ++i) {
        QFont f = btnPhone[i]->font();
        f.setBold(i + 1 == number);
        btnPhone[i]->setFont(f);
    }
}

// Hides the button when there is nothing to open: no open record, or a home page that is empty or
// only spaces. It reads the field, not the text in the editor.
void TPartnerInfoForm::UpdateWebButton()
{
    sbOpenWeb->setVisible(cdsData->Active() && !cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed().isEmpty());
}

void TPartnerInfoForm::sbOpenWebClick()
{
    const QString text = cdsData->Active() ? cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed() : QString();
    if (text.isEmpty())
        return;
    // The stored text never goes to the opener as typed. Only the checked http or https address
    // does; anything else ends in a warning that quotes the text.
    const QUrl url = WebPageUrl(text);
    if (url.isEmpty()) {
        QXDllExport::ShellWarning(QStringLiteral("公司主页“%1”不是 http 或 https 网址，不能打开。").arg(text));
        return;
    }
    UrlOpener()(url);
}

bool TPartnerInfoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 8; ++i)
            if (watched == lbGroup[i]) {
                // Errors such as a failed post are reported here, since an exception must not
                // leave an event filter.
                try {
                    AddressLabelClick(i);
                } catch (...) {
                    platform::ui::ReportCurrentException(this);
                }
                // The press is used up, so neither the label nor the base class sees it. Focus
                // events below are only observed and still go on to the base class.
                return true;
            }
    }
    if (event->type() == QEvent::FocusOut && qobject_cast<platform::ui::CustomEdit*>(watched))
        UpdateWebButton();
    return TEditDialogForm::eventFilter(watched, event);
}

// The two concrete dialogs differ only in the constant they pass on; every other difference is
// decided by m_side in the shared class.
TShowCustInfoForm::TShowCustInfoForm(QWidget* parent) : TPartnerInfoForm(CustomerFile, parent) {}
TShowSuppInfoForm::TShowSuppInfoForm(QWidget* parent) : TPartnerInfoForm(SupplierFile, parent) {}
