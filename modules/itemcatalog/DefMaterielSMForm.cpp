/*
 * Drives the dialog that creates or edits one item of the catalogue. The constructor makes the
 * datasets and pages and binds the editors to the current row of cdsData; showing the dialog runs
 * OpenRecord, which reads the row for FPartID or appends one and has NewItemValues fill it. From
 * then on, user input goes through handlers that check the text, look up ids and names and write
 * them to cdsData, with EnsureEdit called before the writes. FUpdating is true while a record
 * loads, so that handlers can tell loading from user input. cdsPublic is a scratch dataset shared
 * by several lookups: each sets its own provider, opens it and closes it again, so its rows must
 * not be relied on across calls.
 */
#include "modules/itemcatalog/DefMaterielSMForm.h"

#include "controls/QXSpell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/AccessoriesPage.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/masterdata/DefPropValueMForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "modules/itemcatalog/CatalogListForm.h"
#include "modules/itemcatalog/DefItemListForms.h"
#include "modules/itemcatalog/DefPropInitValueMForm.h"
#include "modules/itemcatalog/ItemRecordRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

constexpr int ItemType = 1110;
// Limit on the rounds of the counter loop in sbCodeClick. The fifth failed write passes its error
// on instead of reading the counter again.
constexpr int CodeDrawTries = 5;

// Prepares a value for use inside a quoted literal of a command text. The callers write the
// surrounding single quotes themselves, so the result must not be used as a complete literal.
QString Quoted(const QString& text)
{
    return TCatalogListForm::Body(text);
}

// A missing column and a null value both read as false, so callers can hand in the result of
// FindField without testing it first.
bool Set(const Field* f)
{
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

// The order inside matters. The datasets are created first because the editors are bound to them
// while they are built, and the pages are built before the connect calls, which use the editor and
// button pointers that the Build methods assign. No dataset is opened here; the rows are read when
// the dialog is shown.
TDefMaterielSMForm::TDefMaterielSMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefMaterielSMForm"));
    setWindowTitle(QXFrame::PartNameCaption + QStringLiteral("档案"));
    QXFrame::SetTag(this, ItemType);
    DataFolder = QXFrame::GetInstallPath();

    // An empty provider name leaves the dataset connected but without a source. That is the case
    // for cdsPublic, whose users set the provider just before they open it.
    const auto dataSet = [this](const char* name, const QString& provider) {
        ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
        ds->SetRemoteServer(QXDllExport::ShellConnection);
        if (!provider.isEmpty())
            ds->SetProviderName(provider);
        return ds;
    };
    cdsData = dataSet("cdsData", QStringLiteral("QX_DMMaterielForBase"));
    cdsTree = dataSet("cdsTree", QStringLiteral("QX_BMListMaterielClass"));
    // Group 10 holds the main classes and group 20 the second classes; DefineClass and ClassDialog
    // take the same two numbers. The LevelCode order also decides which row ValidateClass takes
    // when several rows match the typed text.
    cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    cdsSTree = dataSet("cdsSTree", QStringLiteral("QX_BMListMaterielClass"));
    cdsSTree->SetCommandText(QStringLiteral("WHERE GroupID = 20 ORDER BY LevelCode"));
    cdsClassRow = dataSet("cdsClassRow", QStringLiteral("QX_BMListMaterielClass"));
    cdsMCa = dataSet("cdsMCa", QStringLiteral("QX_BMListMCa"));
    cdsMCa->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY MCaSort, MCa"));
    cdsManufacturer = dataSet("cdsManufacturer", QStringLiteral("QX_BMListManufacturer"));
    cdsBuyer = dataSet("cdsBuyer", QStringLiteral("QX_BMListBuyer"));
    cdsPartWH = dataSet("cdsPartWH", QStringLiteral("QX_BMListWH"));
    cdsPublic = dataSet("cdsPublic", QString());
    // Has no server connection, because NewItemValues fills it from the template file on disk.
    cdsCopy = CreateClientDataSet(QStringLiteral("cdsCopy"));
    cdsUMCase = PropertyList(QStringLiteral("cdsUMCase"), QStringLiteral("UMCase"));
    cdsAlt = dataSet("cdsAlt", QStringLiteral("QX_BMListUnitALT"));
    cdsStdAlt = dataSet("cdsStdAlt", QStringLiteral("QX_BMListUnitALT"));
    cdsPlant = dataSet("cdsPlant", QStringLiteral("QX_DMMaterieForFactory"));
    cdsStock = dataSet("cdsStock", QStringLiteral("QX_DMMaterieForInv"));
    // Three datasets read the same provider so that each keeps its own rows and cursor: cdsUM
    // stands behind the basic unit editor, cdsCuxUM behind the auxiliary one, and cdsPartUM behind
    // the four purchase and sales unit editors.
    cdsUM = dataSet("cdsUM", QStringLiteral("QX_DMUnit"));
    cdsCuxUM = dataSet("cdsCuxUM", QStringLiteral("QX_DMUnit"));
    cdsPartUM = dataSet("cdsPartUM", QStringLiteral("QX_DMUnit"));
    cdsAcctCase = PropertyList(QStringLiteral("cdsAcctCase"), QStringLiteral("AcctCase"));
    cdsWHCoCase = PropertyList(QStringLiteral("cdsWHCoCase"), QStringLiteral("WHCoCase"));
    cdsCoLevel = PropertyList(QStringLiteral("cdsCoLevel"), QStringLiteral("CoLevel"));
    cdsFromCase = PropertyList(QStringLiteral("cdsFromCase"), QStringLiteral("FromCase"));
    cdsImage = dataSet("cdsImage", QStringLiteral("QX_DMMaterielImage"));
    cdsAccessories = dataSet("cdsAccessories", QStringLiteral("QX_DMAccessories"));

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" ") + QXFrame::PartNameCaption + QStringLiteral("档案"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    // Header: code, group, barcodes, descriptions.
    auto* header = new QGridLayout;
    const auto text = [this](const char* name, const char* field, int length) {
        auto* e = new platform::ui::MaskEdit(this);
        e->setObjectName(QLatin1String(name));
        e->SetDataBinding(cdsData, QLatin1String(field));
        e->SetMaxLength(length);
        return e;
    };
    const auto button = [this](const char* name, const QString& hint) { return EllipsisButton(this, name, hint); };
    edPartCode = text("edPartCode", "PartCode", 40);
    sbCode = button("sbCode", QStringLiteral("获取新的") + QXFrame::PartNameCaption + QStringLiteral("编码"));
    edMCa = new platform::ui::LookupComboBox(this);
    edMCa->setObjectName(QStringLiteral("edMCa"));
    edMCa->SetDataBinding(cdsData, QStringLiteral("MCa"));
    edMCa->SetListDataSet(cdsMCa);
    edMCa->SetKeyFieldNames(QStringLiteral("MCa"));
    edMCa->SetListFieldNames(QStringLiteral("MCaDesc"));
    edMCa->SetShowListHeader(false);
    sbGroup = button("sbGroup", QStringLiteral("定义") + QXFrame::PartNameCaption + QStringLiteral("组"));
    edEANCode = text("edEANCode", "EANCode", 40);
    auto* eanRow = new QHBoxLayout;
    eanRow->addWidget(edEANCode, 1);
    // Three buttons serve a single barcode editor, which ShowBarcode binds to another column on
    // each click. The loop index starts at 0 while the captions, object names and ShowBarcode
    // count from 1, hence the i + 1.
    for (int i = 0; i < 3; ++i) {
        sbEAN[i] = new QToolButton(this);
        sbEAN[i]->setObjectName(QStringLiteral("sbEAN%1").arg(i + 1));
        sbEAN[i]->setText(QString::number(i + 1));
        sbEAN[i]->setToolTip(QStringLiteral("显示条形码%1").arg(i + 1));
        eanRow->addWidget(sbEAN[i]);
        connect(sbEAN[i], &QToolButton::clicked, this, [this, i] { ShowBarcode(i + 1); });
    }
    edPartDesc = text("edPartDesc", "PartDesc", 200);
    edMarque = text("edMarque", "Marque", 100);
    edSearchKey = text("edSearchKey", "SearchKey", 40);
    int row = 0;
    // The grid is used in pairs of columns, the label in c and the editor in c + 1. Callers
    // therefore pass 0 or 2, the stretch goes to columns 1 and 3, and the row number is raised by
    // the last call made for a row.
    const auto put = [](QGridLayout* g, int r, int c, const QString& caption, QWidget* w, QWidget* owner) {
        g->addWidget(new QLabel(caption, owner), r, c);
        g->addWidget(w, r, c + 1);
    };
    const auto withButton = [this](QWidget* editor, QWidget* b) { return EditorWithButton(this, editor, b); };
    put(header, row, 0, QXFrame::PartNameCaption + QStringLiteral("编码"), withButton(edPartCode, sbCode), this);
    put(header, row++, 2, QString(), withButton(edMCa, sbGroup), this);
    auto* eanBox = new QWidget(this);
    eanBox->setLayout(eanRow);
    eanRow->setContentsMargins(0, 0, 0, 0);
    put(header, row, 0, QStringLiteral("条形码"), eanBox, this);
    put(header, row++, 2, QXFrame::PartNameCaption + QStringLiteral("描述"), edPartDesc, this);
    put(header, row, 0, QStringLiteral("别名"), text("edAlias", "Alias", 100), this);
    put(header, row++, 2, QStringLiteral("规格型号"), edMarque, this);
    put(header, row, 0, QStringLiteral("速查码"), edSearchKey, this);
    put(header, row++, 2, QStringLiteral("用外语描述"), text("edPartEDesc", "PartEDesc", 200), this);
    put(header, row++, 0, QStringLiteral("助记码"), text("edSWWData", "SWWData", 40), this);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    layout->addLayout(header);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    const auto page = [this](const char* name, const QString& caption) {
        auto* w = new QWidget(pcMain);
        w->setObjectName(QLatin1String(name));
        pcMain->addTab(w, caption);
        return w;
    };
    BuildGeneral(page("tsGeneral", QStringLiteral("概览")));
    BuildTrade(page("tsTrade", QStringLiteral("购销")));
    // Made in a statement of its own because C++ does not fix the order in which arguments are
    // evaluated. With both page() calls in one argument list, the site and warehouse tabs could be
    // added in either order.
    QWidget* sitesPage = page("tsPlant", QStringLiteral("场所"));
    BuildStockTabs(sitesPage, page("tsStock", QStringLiteral("仓库")));
    // Kept in a member because LoadCustomCaptions hides or shows this tab according to the setup.
    tsCustom = page("tsCustom", QStringLiteral("自定义"));
    BuildCustom(tsCustom);
    // The finance page is never shown: its columns keep the values the
    // defaults and saves give them.
    tsFinance = new QWidget(this);
    tsFinance->setObjectName(QStringLiteral("tsFinance"));
    tsFinance->hide();
    BuildDesign(page("tsDesign", QStringLiteral("设计")));
    QWidget* remark = page("tsRemark", QStringLiteral("备注"));
    auto* memo = new platform::ui::Memo(remark);
    memo->setObjectName(QStringLiteral("edRemark"));
    memo->SetDataBinding(cdsData, QStringLiteral("Remark"));
    (new QVBoxLayout(remark))->addWidget(memo);
    BuildAttachments();
    layout->addWidget(pcMain, 1);

    auto* bottom = new QHBoxLayout;
    btnSetDef = new TQXBitBtn(this);
    btnSetDef->setObjectName(QStringLiteral("btnSetDef"));
    btnSetDef->SetCaption(QStringLiteral("将此配置设为默认值"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter in an editor
    // could press this one. btnSave is left auto-default, while this button, btnCancel and the
    // "..." buttons are taken out.
    btnSetDef->setAutoDefault(false);
    bottom->addWidget(btnSetDef);
    ckContinue = new QCheckBox(QStringLiteral("保存后连续创建") + QXFrame::PartNameCaption, this);
    ckContinue->setObjectName(QStringLiteral("ckContinue"));
    bottom->addWidget(ckContinue);
    bottom->addStretch(1);
    btnSave = new TQXBitBtn(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    bottom->addWidget(btnSave);
    btnCancel = new TQXBitBtn(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetCaption(QStringLiteral("关闭"));
    btnCancel->setAutoDefault(false);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // Wraps a handler so that an exception ends in an error report and does not leave the slot,
    // since Qt does not support exceptions that travel through its event loop. The step is copied
    // into the returned lambda, so the connection does not depend on this local helper staying
    // alive.
    const auto guarded = [this](auto step) {
        return [this, step] {
            try {
                step();
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        };
    };
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnSave, &QPushButton::clicked, this, guarded([this] { btnOkClick(); }));
    connect(sbUM, &QPushButton::clicked, this, guarded([this] { sbUMClick(); }));
    connect(edUMCase, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { edUMCaseChanged(); }));
    connect(edUMCode, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { edUMCodeChanged(); }));
    connect(edCuxUMCase, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { edCuxUMCaseChanged(); }));
    connect(edCuxUM, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { edCuxUMChanged(); }));
    // One handler serves the four trade unit editors. It reads whichever column the captured
    // editor is bound to, so an editor added to this list needs no handler of its own.
    for (platform::ui::LookupComboBox* e : {edPurUM, edSalUM, edPurPackUM, edSalPackUM})
        connect(e, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this, e] {
            MarkUnitUsed(e->DataField().isEmpty() ? QString() : cdsData->FieldByName(e->DataField()).AsString());
        }));
    connect(btnSetDef, &QPushButton::clicked, this, guarded([this] { btnSetDefClick(); }));
    connect(sbCode, &QPushButton::clicked, this, guarded([this] { sbCodeClick(); }));
    connect(sbGroup, &QPushButton::clicked, this, guarded([this] { sbGroupClick(); }));
    connect(sbMCCode, &QPushButton::clicked, this, guarded([this] { sbMCCodeClick(); }));
    connect(sbMCSCode, &QPushButton::clicked, this, guarded([this] { sbMCSCodeClick(); }));
    connect(sbMftr, &QPushButton::clicked, this, guarded([this] { sbMftrClick(); }));
    connect(sbPurTax, &QPushButton::clicked, this, guarded([this] { sbPurTaxClick(); }));
    connect(sbSalTax, &QPushButton::clicked, this, guarded([this] { sbSalTaxClick(); }));
    connect(btnDefaultValue, &QPushButton::clicked, this, guarded([this] { btnDefaultValueClick(); }));
    connect(edPurTax, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { PurTaxChanged(); }));
    connect(edSalTax, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { SalTaxChanged(); }));
    connect(edPOCode, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { POCodeChanged(); }));
    connect(edGeneSuppCode, &platform::ui::CustomEdit::ButtonClick, this,
            guarded([this] { edGeneSuppCodeButtonClick(); }));
    // This handler and the similar ones below read the new value from cdsData and not from the
    // editor. They depend on the editor having written its column before it emits
    // EditValueChanged.
    connect(edGeneSuppCode, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { ValidateSupplier(cdsData->FieldByName(QStringLiteral("GeneSuppCode")).AsString()); }));
    connect(edMCName, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { ValidateMainClass(cdsData->FieldByName(QStringLiteral("MCFullName")).AsString()); }));
    connect(edMCSFullName, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { ValidateSecondClass(cdsData->FieldByName(QStringLiteral("MCSFullName")).AsString()); }));
    // The editor array counts from 0 but the columns run from PartProp1 to PartProp20, so editor 4
    // validates PartProp5.
    for (int i = 0; i < 20; ++i)
        connect(edPartProp[i], &platform::ui::CustomEdit::EditValueChanged, this, guarded([this, i] {
            ValidatePartProp(i + 1, cdsData->FieldByName(QStringLiteral("PartProp%1").arg(i + 1)).AsString());
        }));
    connect(edPartDesc, &platform::ui::CustomEdit::EditValueChanged, this,
            guarded([this] { PartDescValidated(cdsData->FieldByName(QStringLiteral("PartDesc")).AsString()); }));
    connect(edMarque, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] { MarqueValidated(); }));
    connect(ckPartStatus, &QCheckBox::clicked, this, guarded([this] { ckPartStatusClick(); }));
    connect(ckIsBatch, &platform::ui::CheckBox::EditValueChanged, this, guarded([this] { ckIsBatchClick(); }));
    connect(ckUsefulLife, &platform::ui::CheckBox::EditValueChanged, this, guarded([this] { ckUsefulLifeClick(); }));
    // The warehouse list holds only the warehouses of the chosen site. OpenRecord and
    // NewItemValues build the same filter and order, so a change to one of the three has to be
    // made in the others too.
    connect(edPartFTCode, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] {
        cdsPartWH->Close();
        cdsPartWH->SetCommandText(QStringLiteral("WHERE FTCode = '") +
                                  Quoted(cdsData->FieldByName(QStringLiteral("PartFTCode")).AsString()) +
                                  QStringLiteral("' ORDER BY FTCode, WHCode"));
        cdsPartWH->Open();
    }));

    // Runs at each post of cdsData and keeps the day counts tied to shelf-life control: a row with
    // UsefulLife 0 and ValidDays 30 is posted with ValidDays null, and a null UsefulLife has the
    // same effect. If the row has no UsefulLife column, the days are left alone. It works on the
    // dataset passed in and captures nothing.
    cdsData->BeforePost = [](ClientDataSet& ds) {
        const Field* life = ds.FindField(QStringLiteral("UsefulLife"));
        if (life && !Set(life))
            for (const char* f : {"ValidDays", "WarningDays"})
                if (Field* days = ds.FindField(QLatin1String(f)))
                    days->Clear();
    };
    resize(760, 560);
}

TDefMaterielSMForm::~TDefMaterielSMForm() = default;

// Must stay a static member, as must PutRow and EditorWithButton: the page builders call them from
// lambdas that capture the page or grid but not the dialog. The hint becomes the tooltip, the only
// text that tells one "..." button from another.
TQXBitBtn* TDefMaterielSMForm::EllipsisButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* b = new TQXBitBtn(parent);
    b->setObjectName(QLatin1String(name));
    b->SetCaption(QStringLiteral("..."));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

void TDefMaterielSMForm::PutRow(QGridLayout* grid, QWidget* page, int row, int column, const QString& caption,
                                QWidget* editor)
{
    grid->addWidget(new QLabel(caption, page), row, column);
    grid->addWidget(editor, row, column + 1);
}

// Adding the two widgets to the layout moves them under the new container, so the caller places
// only the returned widget in its grid. BuildTrade casts the layout of this container to
// QHBoxLayout to append a rate field, so the layout type is part of the contract.
QWidget* TDefMaterielSMForm::EditorWithButton(QWidget* parent, QWidget* editor, QWidget* button)
{
    auto* w = new QWidget(parent);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(editor, 1);
    h->addWidget(button);
    return w;
}

// The editor stores the key column of the list in the given column of cdsData and displays the
// shown column. A null list is accepted, because callers pass on the result of ShellList, which
// this code treats as possibly null; the editor then simply has no list.
platform::ui::LookupComboBox* TDefMaterielSMForm::LookupEditor(QWidget* page, const char* name, const char* field,
                                                              ClientDataSet* list, const char* key, const char* shown)
{
    auto* e = new platform::ui::LookupComboBox(page);
    e->setObjectName(QLatin1String(name));
    e->SetDataBinding(cdsData, QLatin1String(field));
    if (list)
        e->SetListDataSet(list);
    e->SetKeyFieldNames(QLatin1String(key));
    e->SetListFieldNames(QLatin1String(shown));
    e->SetShowListHeader(false);
    return e;
}

// Many small value lists share one provider and differ only in PropType. For UMCase the command
// becomes WHERE (PropType = 'UMCase') ORDER BY PropType, SortNo. The type is put in as it stands,
// so callers pass fixed names. The dataset is returned closed.
ClientDataSet* TDefMaterielSMForm::PropertyList(const QString& name, const QString& type)
{
    ClientDataSet* ds = CreateClientDataSet(name);
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    ds->SetProviderName(QStringLiteral("QX_BMListProperty"));
    ds->SetCommandText(QStringLiteral("WHERE (PropType = '%1') ORDER BY PropType, SortNo").arg(type));
    return ds;
}

// The running row number r ties the blocks together: the last widget of a row raises it, and the
// final setRowStretch gives the spare height to the empty row below. Moving a block means moving
// its increment with it.
void TDefMaterielSMForm::BuildGeneral(QWidget* page)
{
    auto* g = new QGridLayout(page);
    const auto lookup = [this, page](const char* name, const char* field, ClientDataSet* list, const char* key,
                                     const char* shown) { return LookupEditor(page, name, field, list, key, shown); };
    const auto check = [this, page](const char* name, const char* field, const QString& caption) {
        auto* c = new platform::ui::CheckBox(caption, page);
        c->setObjectName(QLatin1String(name));
        c->SetDataBinding(cdsData, QLatin1String(field));
        return c;
    };
    // The popup tree is built from a flat list: a node hangs below the row whose LevelCode equals
    // its PLevelCode. The nodes display MCCodeName, while the text of the editor is bound by the
    // caller to the full class name column of the item.
    const auto classEdit = [this, page](const char* name, const char* treeName, ClientDataSet* tree) {
        auto* e = new platform::ui::TreePopupEdit(page);
        e->setObjectName(QLatin1String(name));
        e->SetPopupWidth(360);
        e->SetPopupHeight(360);
        platform::ui::DataTreeView* view = e->Tree();
        view->setObjectName(QLatin1String(treeName));
        view->SetKeyField(QStringLiteral("LevelCode"));
        view->SetParentField(QStringLiteral("PLevelCode"));
        view->SetListField(QStringLiteral("MCCodeName"));
        view->SetDataSet(tree);
        return e;
    };
    // b is a reference to a button member, so the call both creates the button and stores it for
    // the constructor, which connects its click later on.
    const auto withButton = [page](QWidget* editor, TQXBitBtn*& b, const char* name, const QString& hint) {
        b = EllipsisButton(page, name, hint);
        return EditorWithButton(page, editor, b);
    };
    const QString word = QXFrame::PartNameCaption;
    edMCName = classEdit("edMCName", "tvTree", cdsTree);
    edMCName->SetDataBinding(cdsData, QStringLiteral("MCFullName"));
    edMCSFullName = classEdit("edMCSFullName", "tvSTree", cdsSTree);
    edMCSFullName->SetDataBinding(cdsData, QStringLiteral("MCSFullName"));
    connect(edMCName, &platform::ui::TreePopupEdit::NodeChosen, this, [this] { tvTreeDblClick(); });
    connect(edMCSFullName, &platform::ui::TreePopupEdit::NodeChosen, this, [this] { tvSTreeDblClick(); });
    // Moves the tree to the class the item already has before the popup appears. Without an MCID
    // the tree stays on its present row.
    connect(edMCName, &platform::ui::TreePopupEdit::InitPopup, this, [this] {
        edMCName->Tree()->setFont(font());
        if (cdsData->Active() && !cdsData->FieldByName(QStringLiteral("MCID")).IsNull() && cdsTree->Active())
            cdsTree->Locate(QStringLiteral("MCID"), cdsData->FieldByName(QStringLiteral("MCID")).Value());
    });
    // The second class tree is read only when something needs it, here at the first popup;
    // ValidateClass and DefineClass open it as well when they find it closed. The main tree, in
    // contrast, is opened with the record.
    connect(edMCSFullName, &platform::ui::TreePopupEdit::InitPopup, this, [this] {
        edMCSFullName->Tree()->setFont(font());
        if (!cdsSTree->Active()) {
            QXDllExport::BeginWait();
            cdsSTree->Open();
            QXDllExport::EndWait();
        }
    });
    int r = 0;
    const auto put = [g, page](int row, int column, const QString& caption, QWidget* w) {
        PutRow(g, page, row, column, caption, w);
    };
    put(r, 0, word + QStringLiteral("主分类"), withButton(edMCName, sbMCCode, "sbMCCode", QStringLiteral("定义") + word + QStringLiteral("主分类")));
    put(r++, 2, word + QStringLiteral("次分类"),
        withButton(edMCSFullName, sbMCSCode, "sbMCSCode", QStringLiteral("定义") + word + QStringLiteral("次分类")));
    ClientDataSet* plants = TCatalogListForm::ShellList(QStringLiteral("Plant"));
    edPartFTCode = lookup("edPartFTCode", "PartFTCode", plants, "FTCode", "FTName");
    edPartWHCode = lookup("edPartWHCode", "PartWHCode", cdsPartWH, "WHCode", "WHName");
    auto* place = new QWidget(page);
    auto* placeRow = new QHBoxLayout(place);
    placeRow->setContentsMargins(0, 0, 0, 0);
    placeRow->addWidget(edPartFTCode, 1);
    placeRow->addWidget(edPartWHCode, 1);
    put(r, 0, QStringLiteral("默认存放位置"), place);
    put(r++, 2, QStringLiteral("记帐科目依据"), lookup("edAcctCase", "AcctCase", cdsAcctCase, "PropValue", "Remark"));
    put(r, 0, word + QStringLiteral("计价方法"), lookup("edCoCase", "CoCase", cdsWHCoCase, "PropValue", "Remark"));
    auto* cost = new platform::ui::CurrencyEdit(page);
    cost->setObjectName(QStringLiteral("edStandardCost"));
    cost->SetDataBinding(cdsData, QStringLiteral("StandardCost"));
    put(r++, 2, QStringLiteral("默认计价成本"), cost);
    // The basic and the auxiliary unit type are chosen from the same list, cdsUMCase, but the
    // units themselves come from two datasets, so the two unit lists can hold different rows at
    // the same time.
    edUMCase = lookup("edUMCase", "UMCase", cdsUMCase, "PropValue", "Remark");
    edUMCode = lookup("edUMCode", "UMCode", cdsUM, "UMCode", "UMName");
    edCuxUMCase = lookup("edCuxUMCase", "CuxUMCase", cdsUMCase, "PropValue", "Remark");
    edCuxUM = lookup("edCuxUM", "CuxUM", cdsCuxUM, "UMCode", "UMName");
    const auto pair = [page](QWidget* a, QWidget* b) {
        auto* w = new QWidget(page);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(a, 1);
        h->addWidget(b, 1);
        return w;
    };
    sbUM = EllipsisButton(page, "sbUM", QStringLiteral("定义存货的计量单位"));
    put(r, 0, QStringLiteral("基本计量单位"), EditorWithButton(page, pair(edUMCase, edUMCode), sbUM));
    put(r++, 2, QStringLiteral("基本辅助单位"), pair(edCuxUMCase, edCuxUM));
    ckDynamicUM = check("ckDynamicUM", "DynamicUM", QStringLiteral("辅助单位独立计数"));
    ckPackQtyToInt = check("ckPackQtyToInt", "PackQtyToInt", QStringLiteral("辅助数量自动取整"));
    g->addWidget(ckDynamicUM, r, 1);
    g->addWidget(ckPackQtyToInt, r++, 3);
    auto* qty = new platform::ui::CurrencyEdit(page);
    qty->setObjectName(QStringLiteral("edQtyDecimal"));
    qty->SetDecimalPlaces(0);
    qty->SetDataBinding(cdsData, QStringLiteral("QtyDecimal"));
    auto* price = new platform::ui::CurrencyEdit(page);
    price->setObjectName(QStringLiteral("edPriceDecimal"));
    price->SetDecimalPlaces(0);
    price->SetDataBinding(cdsData, QStringLiteral("PriceDecimal"));
    put(r, 0, QStringLiteral("数量精度"), qty);
    put(r++, 2, QStringLiteral("单价精度"), price);
    auto* abc = new platform::ui::MaskEdit(page);
    abc->setObjectName(QStringLiteral("edABC"));
    abc->SetDataBinding(cdsData, QStringLiteral("ABC"));
    abc->SetMaxLength(1);
    put(r, 0, word + QStringLiteral(" ABC 分类"), abc);
    edMftrID = lookup("edMftrID", "MftrID", cdsManufacturer, "MftrID", "MftrName");
    put(r++, 2, QStringLiteral("制造商"), withButton(edMftrID, sbMftr, "sbMftr", QStringLiteral("定义制造商")));

    auto* nature = new QGroupBox(word + QStringLiteral("性质"), page);
    auto* n = new QGridLayout(nature);
    const struct {
        const char* name;
        const char* field;
        const char* caption;
    } flags[] = {{"ckIsBuy", "IsBuy", "是否采购"},       {"ckIsSale", "IsSale", "是否销售"},
                 {"ckStockMag", "StockMag", "库存管理"}, {"ckIsMake", "IsMake", "是否自制"},
                 {"ckIsExpendable", "IsExpendable", "是否生产消耗品"}, {"ckIsFixedAssets", "IsFixedAssets", "是否固定资产"}};
    // Counts the boxes in order and places three in a row: ckIsMake has at = 3 and lands in row 1,
    // column 0.
    int at = 0;
    for (const auto& f : flags) {
        auto* c = new platform::ui::CheckBox(QString::fromUtf8(f.caption), nature);
        c->setObjectName(QLatin1String(f.name));
        c->SetDataBinding(cdsData, QLatin1String(f.field));
        n->addWidget(c, at / 3, at % 3);
        ++at;
    }
    g->addWidget(nature, r, 0, 1, 2);
    auto* lots = new QGroupBox(QStringLiteral("批次及序列号管理"), page);
    auto* l = new QGridLayout(lots);
    ckIsBatch = new platform::ui::CheckBox(QStringLiteral("启用批次管理"), lots);
    ckIsBatch->setObjectName(QStringLiteral("ckIsBatch"));
    ckIsBatch->SetDataBinding(cdsData, QStringLiteral("IsBatch"));
    ckIsSerialNumber = new platform::ui::CheckBox(QStringLiteral("启用序列号管理"), lots);
    ckIsSerialNumber->setObjectName(QStringLiteral("ckIsSerialNumber"));
    ckIsSerialNumber->SetDataBinding(cdsData, QStringLiteral("IsSerialNumber"));
    ckUsefulLife = new platform::ui::CheckBox(QStringLiteral("启用保质期管理"), lots);
    ckUsefulLife->setObjectName(QStringLiteral("ckUsefulLife"));
    ckUsefulLife->SetDataBinding(cdsData, QStringLiteral("UsefulLife"));
    // UsefulLife is stored as the numbers 1 and 0. The other code reads it as a boolean through
    // Set, which works for both numbers.
    ckUsefulLife->SetValueChecked(Variant(1));
    ckUsefulLife->SetValueUnchecked(Variant(0));
    auto* serialStart = new platform::ui::CheckBox(QStringLiteral("启用防伪码管理"), lots);
    serialStart->setObjectName(QStringLiteral("ckIsBeginSerial"));
    serialStart->SetDataBinding(cdsData, QStringLiteral("IsBeginSerial"));
    l->addWidget(ckIsBatch, 0, 0);
    l->addWidget(ckIsSerialNumber, 0, 1);
    l->addWidget(ckUsefulLife, 1, 0);
    l->addWidget(serialStart, 1, 1);
    // The two day fields sit in one panel so that they appear and disappear together. Its
    // visibility is set in OpenRecord and by the clicks on the batch and shelf-life boxes.
    plShelfLife = new QWidget(lots);
    plShelfLife->setObjectName(QStringLiteral("plShelfLife"));
    auto* s = new QHBoxLayout(plShelfLife);
    s->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, field, caption] :
         {std::tuple{"edValidDays", "ValidDays", "保质期天数"}, std::tuple{"edWarningDays", "WarningDays", "失效预警天数"}}) {
        auto* e = new platform::ui::CurrencyEdit(plShelfLife);
        e->setObjectName(QLatin1String(name));
        e->SetDecimalPlaces(0);
        e->SetDisplayFormat(QStringLiteral(",0 天"));
        e->SetDataBinding(cdsData, QLatin1String(field));
        s->addWidget(new QLabel(QString::fromUtf8(caption), plShelfLife));
        s->addWidget(e);
    }
    l->addWidget(plShelfLife, 2, 0, 1, 2);
    g->addWidget(lots, r++, 2, 1, 2);
    // A plain check box without data binding, because PartStatus holds the codes CL and AC and no
    // boolean. OpenRecord sets the tick from the row, and ckPartStatusClick writes the code back.
    ckPartStatus = new QCheckBox(QStringLiteral("禁用") + word, page);
    ckPartStatus->setObjectName(QStringLiteral("ckPartStatus"));
    g->addWidget(ckPartStatus, r++, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
}

void TDefMaterielSMForm::BuildTrade(QWidget* page)
{
    auto* g = new QGridLayout(page);
    const auto lookup = [this, page](const char* name, const char* field, ClientDataSet* list, const char* key,
                                     const char* shown) { return LookupEditor(page, name, field, list, key, shown); };
    // The read-only flag does not call SetReadOnly; it gives the editor the tag -1. The last
    // purchase and sales dates and the supplier name below carry the same mark.
    const auto money = [this, page](const char* name, const char* field, bool readOnly) {
        auto* e = new platform::ui::CurrencyEdit(page);
        e->setObjectName(QLatin1String(name));
        e->SetDataBinding(cdsData, QLatin1String(field));
        // Follows the currency digits of the system settings and falls back to 2 when they are
        // zero or less: a setting of 4 gives four decimals, a setting of 0 gives two.
        e->SetDecimalPlaces(QXDllExport::SysValues.CurDigit > 0 ? QXDllExport::SysValues.CurDigit : 2);
        if (readOnly)
            QXFrame::SetTag(e, -1);
        return e;
    };
    const auto withButton = [page](QWidget* editor, TQXBitBtn*& b, const char* name, const QString& hint) {
        b = EllipsisButton(page, name, hint);
        return EditorWithButton(page, editor, b);
    };
    int r = 0;
    const auto put = [g, page](int row, int column, const QString& caption, QWidget* w) {
        PutRow(g, page, row, column, caption, w);
    };
    edPurUM = lookup("edPurUM", "PurUM", cdsPartUM, "UMCode", "UMName");
    edPurPackUM = lookup("edPurPackUM", "PurPackUM", cdsPartUM, "UMCode", "UMName");
    edSalUM = lookup("edSalUM", "SalUM", cdsPartUM, "UMCode", "UMName");
    edSalPackUM = lookup("edSalPackUM", "SalPackUM", cdsPartUM, "UMCode", "UMName");
    put(r, 0, QStringLiteral("采购计量单位"), edPurUM);
    put(r++, 2, QStringLiteral("辅助单位"), edPurPackUM);
    put(r, 0, QStringLiteral("销售计量单位"), edSalUM);
    put(r++, 2, QStringLiteral("辅助单位"), edSalPackUM);
    edPurTax = lookup("edPurTax", "PartPurTaxID", TCatalogListForm::ShellList(QStringLiteral("PurTax")), "TaxID", "TaxDesc");
    edSalTax = lookup("edSalTax", "PartSalTaxID", TCatalogListForm::ShellList(QStringLiteral("SalTax")), "TaxID", "TaxDesc");
    edPurTaxRate = money("edPurTaxRate", "PurTaxRate", true);
    edPurTaxRate->SetDisplayFormat(QStringLiteral(",0.## %"));
    edSalTaxRate = money("edSalTaxRate", "SalTaxRate", true);
    edSalTaxRate->SetDisplayFormat(QStringLiteral(",0.## %"));
    auto* purTax = withButton(edPurTax, sbPurTax, "sbPurTax", QStringLiteral("定义进项税"));
    // Places the tax rate to the right of the "..." button. The cast holds only as long as
    // EditorWithButton builds its container with a QHBoxLayout.
    static_cast<QHBoxLayout*>(purTax->layout())->addWidget(edPurTaxRate);
    auto* salTax = withButton(edSalTax, sbSalTax, "sbSalTax", QStringLiteral("定义销项税"));
    static_cast<QHBoxLayout*>(salTax->layout())->addWidget(edSalTaxRate);
    put(r, 0, QStringLiteral("进项税"), purTax);
    put(r++, 2, QStringLiteral("销项税"), salTax);
    put(r, 0, QStringLiteral("标准采购成本"), money("edPurBasePrice", "PurBasePrice", false));
    put(r++, 2, QStringLiteral("基础销售定价"), money("edSalBasePrice", "SalBasePrice", false));
    for (const auto& [name, field, caption, column] :
         {std::tuple{"ckPurPricePol", "PurPricePol", "进价限制", 1}, std::tuple{"ckSalPricePol", "SalPricePol", "售价限制", 3}}) {
        auto* c = new platform::ui::CheckBox(QString::fromUtf8(caption), page);
        c->setObjectName(QLatin1String(name));
        c->SetDataBinding(cdsData, QLatin1String(field));
        g->addWidget(c, r, column);
    }
    ++r;
    put(r, 0, QStringLiteral("最高采购限价"), money("edPurPricLimit", "PurPricLimit", false));
    put(r++, 2, QStringLiteral("最低销售限价"), money("edSalPricLimit", "SalPricLimit", false));
    put(r, 0, QStringLiteral("最进进价"), money("edLastPurPric", "LastPurPric", true));
    put(r++, 2, QStringLiteral("最进售价"), money("edLastSalPric", "LastSalPric", true));
    put(r, 0, QStringLiteral("历史最低进价"), money("edLowPurPric", "LowPurPric", true));
    for (const auto& [name, field, caption, column] :
         {std::tuple{"edLastPurDate", "LastPurDate", "最近采购日期", 0}, std::tuple{"edLastSalDate", "LastSalDate", "最近销售日期", 2}}) {
        // The dates fill the gaps around the lowest purchase price, which stands in row r without
        // having raised it. With r at 7, the last sales date goes to row 7 beside that price and
        // the last purchase date to row 8 below it; the step of 2 after the loop then moves on to
        // row 9.
        auto* d = new platform::ui::DateEdit(page);
        d->setObjectName(QLatin1String(name));
        d->SetShowTime(false);
        d->SetDataBinding(cdsData, QLatin1String(field));
        QXFrame::SetTag(d, -1);
        if (column == 2)
            put(r - 1 + 1, 2, QString::fromUtf8(caption), d);
        else
            put(r + 1, 0, QString::fromUtf8(caption), d);
    }
    r += 2;
    // The supplier can be set in two ways: the ellipsis button opens the picker, and typed text
    // goes through ValidateSupplier. Both fill the id, the code and the name together.
    edGeneSuppCode = new platform::ui::MaskEdit(page);
    edGeneSuppCode->setObjectName(QStringLiteral("edGeneSuppCode"));
    edGeneSuppCode->SetDataBinding(cdsData, QStringLiteral("GeneSuppCode"));
    edGeneSuppCode->AddButton(platform::ui::EditButtonKind::Ellipsis);
    edGeneSuppName = new platform::ui::MaskEdit(page);
    edGeneSuppName->setObjectName(QStringLiteral("edGeneSuppName"));
    edGeneSuppName->SetDataBinding(cdsData, QStringLiteral("GeneSuppName"));
    QXFrame::SetTag(edGeneSuppName, -1);
    auto* supplier = new QWidget(page);
    auto* sh = new QHBoxLayout(supplier);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->addWidget(edGeneSuppCode, 1);
    sh->addWidget(edGeneSuppName, 2);
    put(r++, 0, QStringLiteral("主要供应商"), supplier);
    // A change here makes POCodeChanged read cdsBuyer again, so the buyer list beside it offers
    // only the buyers of the chosen organisation.
    edPOCode = lookup("edPOCode", "POCode", TCatalogListForm::ShellList(QStringLiteral("POCode")), "POCode", "POName");
    edBuyerID = lookup("edBuyerID", "BuyerID", cdsBuyer, "BuyerID", "BuyerName");
    put(r, 0, QStringLiteral("采购部门"), edPOCode);
    put(r++, 2, QStringLiteral("采购负责人"), edBuyerID);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
}

void TDefMaterielSMForm::BuildDesign(QWidget* page)
{
    auto* g = new QGridLayout(page);
    int r = 0;
    const auto put = [g, page](int row, int column, const QString& caption, QWidget* w) {
        PutRow(g, page, row, column, caption, w);
    };
    const struct {
        const char* name;
        const char* field;
        const char* caption;
    } texts[] = {{"edDrawNo", "DrawNo", "图号"}, {"edDrwgLoc", "DrwgLoc", "图号位置"}, {"edDrwgSize", "DrwgSize", "尺寸"},
                 {"edVerNo", "VerNo", "版本号"}};
    int at = 0;
    for (const auto& t : texts) {
        auto* e = new platform::ui::MaskEdit(page);
        e->setObjectName(QLatin1String(t.name));
        e->SetDataBinding(cdsData, QLatin1String(t.field));
        // Two captioned fields per row: edDrwgSize has at = 2 and gets row r + 1, column 0, and
        // edVerNo with at = 3 gets row r + 1, column 2. The four entries fill two rows, which is
        // why r grows by 2 afterwards; a fifth entry would need a larger step.
        put(r + at / 2, (at % 2) * 2, QString::fromUtf8(t.caption), e);
        ++at;
    }
    r += 2;
    const auto number = [this, page](const char* name, const char* field) {
        auto* e = new platform::ui::CurrencyEdit(page);
        e->setObjectName(QLatin1String(name));
        e->SetDecimalPlaces(6);
        e->SetDataBinding(cdsData, QLatin1String(field));
        return e;
    };
    const auto unit = [this, page](const char* name, const char* field, const char* list) {
        return LookupEditor(page, name, field, TCatalogListForm::ShellList(QLatin1String(list)), "UMCode", "UMName");
    };
    put(r, 0, QStringLiteral("长度"), number("edPartLength", "PartLength"));
    put(r++, 2, QStringLiteral("单位"), unit("edPartLwhUM", "PartLwhUM", "LengthUnit"));
    put(r++, 0, QStringLiteral("宽度"), number("edPartWidth", "PartWidth"));
    put(r++, 0, QStringLiteral("高度"), number("edPartHeight", "PartHeight"));
    put(r, 0, QStringLiteral("体积"), number("edPartVolume", "PartVolume"));
    put(r++, 2, QStringLiteral("单位"), unit("edPartVolUM", "PartVolUM", "VolUnit"));
    put(r, 0, QStringLiteral("毛重"), number("edPartWeight", "PartWeight"));
    put(r++, 2, QStringLiteral("单位"), unit("edPartNetWUM", "PartNetWUM", "WeightUnit"));
    put(r++, 0, QStringLiteral("净重"), number("edPartNetWeight", "PartNetWeight"));
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // The image part continues in the same grid from the first free row, so rows added above move
    // it down without further changes.
    BuildImage(g, r);
}

// Lays out the widgets for the highest possible number of custom columns and inputs. How many are
// visible, and under which captions, is decided by LoadCustomCaptions each time a record is
// opened.
void TDefMaterielSMForm::BuildCustom(QWidget* page)
{
    auto* g = new QGridLayout(page);
    for (int i = 0; i < 20; ++i) {
        lbPartProp[i] = new QLabel(QStringLiteral("自定义项%1").arg(i + 1), page);
        edPartProp[i] = new platform::ui::MaskEdit(page);
        edPartProp[i]->setObjectName(QStringLiteral("edPartProp%1").arg(i + 1));
        edPartProp[i]->SetDataBinding(cdsData, QStringLiteral("PartProp%1").arg(i + 1));
        edPartProp[i]->AddButton(platform::ui::EditButtonKind::Ellipsis);
        // Twenty columns stand in two blocks of ten rows: i = 12 gives row 2, with the label in
        // column 2 and the editor in column 3. Column 4 is left for the input boxes and the button
        // below them.
        g->addWidget(lbPartProp[i], i % 10, (i / 10) * 2);
        g->addWidget(edPartProp[i], i % 10, (i / 10) * 2 + 1);
        connect(edPartProp[i], &platform::ui::CustomEdit::ButtonClick, this, [this, i] {
            try {
                PartPropButtonClick(i + 1);
            } catch (...) {
                platform::ui::ReportCurrentException(this);
            }
        });
    }
    lbDefPropCaption = new QLabel(QStringLiteral("辅助库存与核算项选择"), page);
    g->addWidget(lbDefPropCaption, 0, 4);
    for (int i = 0; i < 10; ++i) {
        ckDefProp[i] = new QCheckBox(QStringLiteral("输入项 %1").arg(i + 1), page);
        // The inputs are numbered from 0 in their object names and caption columns, DefProp0 to
        // DefProp9, whereas the PartProp columns start at 1. Only the visible fallback text counts
        // the inputs from 1.
        ckDefProp[i]->setObjectName(QStringLiteral("ckDefProp%1").arg(i));
        g->addWidget(ckDefProp[i], i + 1, 4);
        connect(ckDefProp[i], &QCheckBox::clicked, this, [this, i](bool on) {
            if (FUpdating || !cdsData->Active())
                return;
            EnsureEdit();
            // PartDefCheck keeps one character per input, 1 for chosen and 0 for not, in the order
            // of the boxes. Padding to ten characters makes sure that flags[i] exists: with "1" as
            // the text, ticking the fourth box (i = 3) pads it to 1000000000 and stores
            // 1001000000.
            QString flags = ItemRecordRules::DefCheckText(cdsData->FieldByName(QStringLiteral("PartDefCheck")).AsString())
                                .leftJustified(10, u'0');
            flags[i] = on ? u'1' : u'0';
            cdsData->FieldByName(QStringLiteral("PartDefCheck")).SetAsString(flags);
        });
    }
    btnDefaultValue = new TQXBitBtn(page);
    btnDefaultValue->setObjectName(QStringLiteral("btnDefaultValue"));
    btnDefaultValue->SetCaption(QStringLiteral("输入项默认值"));
    btnDefaultValue->setAutoDefault(false);
    g->addWidget(btnDefaultValue, 11, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
}

// Edit mode 1 counts as looking only. Handlers that choose classes, draw codes or open reference
// editors test this first and return without doing anything.
bool TDefMaterielSMForm::Browsing() const
{
    return EditMode() == 1;
}

// To be called before a field of cdsData is written. A row that is already being edited or
// inserted is left as it is, so several handlers can write one after another without a post in
// between; a posted row is put back into edit state.
void TDefMaterielSMForm::EnsureEdit()
{
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
}

void TDefMaterielSMForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Loading on those would throw away what the user has typed, so only a show made by
    // the program reads the record.
    if (!event->spontaneous()) {
        try {
            OpenRecord();
        } catch (...) {
            // OpenRecord may have stopped halfway, with the loading flag set and the wait state
            // begun. Both are undone here; otherwise the handlers that test FUpdating would go on
            // ignoring user input.
            FUpdating = false;
            QXDllExport::EndWait(true);
            platform::ui::ReportCurrentException(this);
        }
    }
    TEditDialogForm::showEvent(event);
}

// Applies the setup of the account set to the custom tab. It runs each time a record is opened, so
// a changed setup shows up without building the dialog again.
void TDefMaterielSMForm::LoadCustomCaptions()
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    // A closed setup dataset, a missing column and a null all count as 0, which hides the widgets
    // concerned.
    const auto number = [info](const char* field) {
        const Field* f = info && info->Active() ? info->FindField(QLatin1String(field)) : nullptr;
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    // The limits are the sizes of the widget arrays, 10 inputs and 20 columns. A setup value of 25
    // columns shows 20, and a negative value shows none, so the loops below never depend on the
    // raw numbers.
    const int inputs = qBound(0, number("PartPropCount"), 10);
    const int columns = qBound(0, number("PartFixcolCount"), 20);
    ClientDataSet* captions = QXDllExport::PartCustomData;
    const auto caption = [captions](const QString& field, const QString& fallback) {
        const Field* f = captions && captions->Active() && !captions->IsEmpty() ? captions->FindField(field) : nullptr;
        return f && !f->AsString().isEmpty() ? f->AsString() : fallback;
    };
    // The tab disappears only when neither inputs nor columns are in use. The caption and the
    // default-value button belong to the inputs alone, so they follow that count.
    pcMain->setTabVisible(pcMain->indexOf(tsCustom), inputs > 0 || columns > 0);
    lbDefPropCaption->setVisible(inputs > 0);
    btnDefaultValue->setVisible(inputs > 0);
    for (int i = 0; i < 10; ++i) {
        ckDefProp[i]->setText(caption(QStringLiteral("DefProp%1").arg(i), QStringLiteral("输入项 %1").arg(i + 1)));
        ckDefProp[i]->setVisible(inputs >= i + 1);
    }
    for (int i = 0; i < 20; ++i) {
        lbPartProp[i]->setText(caption(QStringLiteral("PartProp%1").arg(i + 1), QStringLiteral("自定义项%1").arg(i + 1)));
        lbPartProp[i]->setVisible(columns >= i + 1);
        edPartProp[i]->setVisible(columns >= i + 1);
    }
}

// Loads the record in dependent steps: the item row has to exist before the rows and lists that
// are chosen by its id, site or organisation are read. The method can run many times on one
// dialog, so it closes what belongs to the previous item and sets again the flags, ticks and
// visibility that depend on the row.
void TDefMaterielSMForm::OpenRecord()
{
    QXDllExport::BeginWait();
    FUpdating = true;
    LoadCustomCaptions();
    pcMain->setCurrentIndex(0);
    // These lists do not depend on the item, so they are opened once and stay open for later
    // records. The "..." buttons read the group and manufacturer lists again after an edit.
    for (ClientDataSet* list : {cdsAcctCase, cdsWHCoCase, cdsCoLevel, cdsFromCase, cdsMCa, cdsManufacturer})
        if (!list->Active())
            list->Open();
    if (!cdsTree->Active())
        cdsTree->Open();
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE PartID = ") + QString::number(FPartID));
    cdsData->Open();
    // An id of -1 asks for a new item. An id whose row is not found is treated in the same way, so
    // the code below always has a row to work on.
    const bool isNew = FPartID == -1 || cdsData->IsEmpty();
    if (isNew) {
        cdsData->Append();
        NewItemValues();
    }
    OpenUnitRows();
    OpenStockRows();
    // The picture is read on the design tab's first visit; the attachments now.
    cdsImage->Close();
    m_imageOpened = false;
    imgDrwg->clear();
    tsAccessories->SetRightLevel(FRightLevel);
    // For a new item this is the id that NewItemValues has just put into the row, so the
    // attachments too are loaded only after the row has been filled.
    tsAccessories->Load(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger());
    Field& status = cdsData->FieldByName(QStringLiteral("PartStatus"));
    // setChecked does not emit clicked, the signal ckPartStatusClick listens to, so showing the
    // status does not write it back.
    ckPartStatus->setChecked(status.AsString() == u"CL");
    if (!isNew && cdsTree->Active() && !cdsData->FieldByName(QStringLiteral("MCID")).IsNull())
        cdsTree->Locate(QStringLiteral("MCID"), cdsData->FieldByName(QStringLiteral("MCID")).Value());
    // Zero prices and limits show empty.
    EnsureEdit();
    // The value is cleared in the row itself and not just in the display, so from here on the
    // column is null where 0 was stored. A column that is missing or already null is skipped, and
    // 0.5 stays as it is.
    for (const QString& name : ItemRecordRules::ZeroShownEmpty())
        if (Field* f = cdsData->FindField(name); f && !f->IsNull() && f->AsFloat() == 0)
            f->Clear();
    const QString flags = ItemRecordRules::DefCheckText(cdsData->FieldByName(QStringLiteral("PartDefCheck")).AsString());
    // A text shorter than ten characters leaves the remaining boxes without a tick, and any
    // character other than 1 counts as not chosen.
    for (int i = 0; i < 10; ++i)
        ckDefProp[i]->setChecked(i < flags.size() && flags[i] == u'1');
    // Ends the edit or insert state and runs the BeforePost hook, so the day counts are already
    // cleared here when shelf life is off. After this post the dataset state no longer tells a new
    // item from a stored one, which is why LockUnits and PartPropButtonClick ask GetUpdateStatus.
    cdsData->Post();
    // The default site's warehouses and the buyers of the organisation.
    cdsPartWH->Close();
    cdsPartWH->SetCommandText(QStringLiteral("WHERE FTCode = '") +
                              Quoted(cdsData->FieldByName(QStringLiteral("PartFTCode")).AsString()) +
                              QStringLiteral("' ORDER BY FTCode, WHCode"));
    cdsPartWH->Open();
    cdsBuyer->Close();
    // Without an organisation the buyer list stays closed, and so no buyers are offered.
    if (const QString po = cdsData->FieldByName(QStringLiteral("POCode")).AsString(); !po.isEmpty()) {
        cdsBuyer->SetCommandText(QStringLiteral("WHERE POCode = '") + Quoted(po) + u'\'');
        cdsBuyer->Open();
    }
    const bool dynamic = Set(cdsData->FindField(QStringLiteral("DynamicUM")));
    // Separate counting of the auxiliary unit can be switched on for a stored item but not off
    // again: the box is disabled once the loaded row has it set. A new item may change it freely,
    // even if the template brought it in switched on.
    ckDynamicUM->setEnabled(isNew || !dynamic);
    ckPackQtyToInt->setVisible(dynamic);
    plShelfLife->setVisible(Set(cdsData->FindField(QStringLiteral("UsefulLife"))));
    // Shelf life is offered for batch-controlled items. A row that already has it set shows the
    // box as well, so that the setting can be seen and removed even when batch control is off.
    ckUsefulLife->setVisible(Set(cdsData->FindField(QStringLiteral("IsBatch"))) ||
                             Set(cdsData->FindField(QStringLiteral("UsefulLife"))));
    pcMain->setCurrentIndex(0);
    // Loading ends here. The locks below are set last because they depend on the finished row, and
    // ShowBarcode(1) brings the editor back to the first barcode if the previous item had left it
    // on another.
    FUpdating = false;
    ShowBarcode(1);
    QXDllExport::EndWait(true);
    LockUnits();
    UpdateRowLocks();
    edPartCode->setFocus();
}

// Fills the row just appended, either from the saved template or, when there is none, from
// carried-over values, setup rows and shell lists. The keys come first, the start values next, and
// the tax rates last because they are looked up by the tax ids chosen on the way. The row is not
// posted here; OpenRecord does that.
void TDefMaterielSMForm::NewItemValues()
{
    ClientDataSet& row = *cdsData;
    bool haveTemplate = false;
    cdsCopy->Close();
    const QString file = TemplateFile();
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        try {
            cdsCopy->LoadFromFile(file);
            haveTemplate = cdsCopy->Active() && !cdsCopy->IsEmpty();
        } catch (const std::exception&) {
            haveTemplate = false;   // an unreadable template counts as none
        }
    }
    // The false marks this id as a provisional one. PartPropButtonClick draws again with true and
    // replaces it before any property value is stored under it.
    const int id = QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), false);
    // Six key columns carry the same id. PartPropButtonClick has the same list and must be kept
    // equal to it, or part of the row would keep the old id after the final one is drawn.
    for (const char* key : {"PartID", "PurPartID", "SalPartID", "PlanPartID", "EngPartID", "PartPropID"})
        row.FieldByName(QLatin1String(key)).SetAsInteger(id);
    const Variant today(QXDllExport::GetSysDate());
    // Never another item's purchase or sales history.
    const auto history = [&row, &today] {
        // Used in both branches, after the template or the fixed defaults have been applied, so it
        // overrides anything they put into these four columns.
        row.FieldByName(QStringLiteral("LastPurPric")).SetValue(Variant(0));
        row.FieldByName(QStringLiteral("LastSalPric")).SetValue(Variant(0));
        row.FieldByName(QStringLiteral("LastPurDate")).SetValue(today);
        row.FieldByName(QStringLiteral("LastSalDate")).SetValue(today);
    };
    if (haveTemplate) {
        cdsCopy->First();
        // The new keys are already in the row at this point, so TakeTemplate must not touch the
        // key columns. The lines that follow overwrite template values that must not carry over,
        // such as CL in PartStatus, which would start the new item as disabled.
        ItemRecordRules::TakeTemplate(row, *cdsCopy);
        row.FieldByName(QStringLiteral("UMCase")).SetAsString(QStringLiteral("Q"));
        row.FieldByName(QStringLiteral("CuxUMCase")).SetAsString(QStringLiteral("Q"));
        row.FieldByName(QStringLiteral("PartStatus")).SetAsString(QStringLiteral("AC"));
        history();
        const Field* check = cdsCopy->FindField(QStringLiteral("PartDefCheck"));
        const bool inputs = QXDllExport::SysInitInfoData && QXDllExport::SysInitInfoData->Active() &&
                            QXDllExport::SysInitInfoData->FindField(QStringLiteral("PartPropCount")) &&
                            QXDllExport::SysInitInfoData->FieldByName(QStringLiteral("PartPropCount")).AsInteger() > 0;
        // The template's choice of inputs counts only while the setup still has inputs. If
        // PartPropCount is 0 or the template lacks the column, ten zeros are stored and no box is
        // ticked.
        row.FieldByName(QStringLiteral("PartDefCheck"))
            .SetAsString(inputs && check ? ItemRecordRules::DefCheckText(check->AsString()) : QStringLiteral("0000000000"));
    } else {
        // A carried-over class with an id of 1 or more brings its group, site and warehouse along
        // as a set. In the other case each value is searched for in turn: the group from the group
        // list, the site and warehouse from the defaults row, and after that from the plant and
        // warehouse lists.
        if (FNextMCID >= 1) {
            row.FieldByName(QStringLiteral("MCa")).SetAsInteger(FNextMCa);
            row.FieldByName(QStringLiteral("MCID")).SetAsInteger(FNextMCID);
            row.FieldByName(QStringLiteral("MCName")).SetAsString(FNextMCName);
            row.FieldByName(QStringLiteral("PartFTCode")).SetAsString(FNextSiteCode);
            row.FieldByName(QStringLiteral("PartWHCode")).SetAsString(FNextWHCode);
        } else {
            if (cdsMCa->Active() && !cdsMCa->IsEmpty())
                row.FieldByName(QStringLiteral("MCa")).SetValue(cdsMCa->FieldByName(QStringLiteral("MCa")).Value());
            // The account set's item defaults row (site and warehouse).
            cdsPublic->Close();
            cdsPublic->SetProviderName(QStringLiteral("QX_InitPartValue"));
            cdsPublic->SetCommandText(QString());
            cdsPublic->Open();
            if (!cdsPublic->IsEmpty())
                for (const char* f : {"PartFTCode", "PartWHCode"})
                    row.FieldByName(QLatin1String(f)).SetValue(cdsPublic->FieldByName(QLatin1String(f)).Value());
            cdsPublic->Close();
            // Only a site still empty after the defaults row is filled from the shell's plant
            // list. This has to happen before the warehouse step, which selects the warehouses by
            // this site code.
            if (row.FieldByName(QStringLiteral("PartFTCode")).AsString().isEmpty())
                if (ClientDataSet* plants = TCatalogListForm::ShellList(QStringLiteral("Plant"));
                    plants && plants->Active() && !plants->IsEmpty())
                    row.FieldByName(QStringLiteral("PartFTCode")).SetValue(plants->FieldByName(QStringLiteral("FTCode")).Value());
            // A warehouse given by the defaults row is kept. Otherwise the list for the site is
            // read and, since it is ordered by WHCode, the lowest warehouse code of that site is
            // taken; a site without warehouses leaves the column empty.
            if (row.FieldByName(QStringLiteral("PartWHCode")).AsString().isEmpty()) {
                cdsPartWH->Close();
                cdsPartWH->SetCommandText(QStringLiteral("WHERE FTCode = '") +
                                          Quoted(row.FieldByName(QStringLiteral("PartFTCode")).AsString()) +
                                          QStringLiteral("' ORDER BY FTCode, WHCode"));
                cdsPartWH->Open();
                if (!cdsPartWH->IsEmpty())
                    row.FieldByName(QStringLiteral("PartWHCode")).SetValue(cdsPartWH->FieldByName(QStringLiteral("WHCode")).Value());
            }
        }
        // Columns that the row does not have are skipped here, while the date columns in the next
        // loop must exist. A name in this list overwrites whatever the steps above have put into
        // that column.
        for (const auto& [name, value] : ItemRecordRules::FixedDefaults())
            if (Field* f = row.FindField(name))
                f->SetValue(value);
        for (const QString& name : ItemRecordRules::DateColumns())
            row.FieldByName(name).SetValue(today);
        history();
        const auto first = [](const QString& list, const char* field) -> Variant {
            // Reads the row the shell list is standing on and does not call First(), so the cursor
            // of a list used elsewhere is not moved. A missing, closed or empty list, or one
            // without the column, gives null.
            ClientDataSet* ds = TCatalogListForm::ShellList(list);
            if (!ds || !ds->Active() || ds->IsEmpty() || !ds->FindField(QLatin1String(field)))
                return Variant::Null();
            return ds->FieldByName(QLatin1String(field)).Value();
        };
        for (const auto& [column, list, field] :
             {std::tuple{"POCode", "POCode", "POCode"}, std::tuple{"PartPurTaxID", "PurTax", "TaxID"},
              std::tuple{"PartSalTaxID", "SalTax", "TaxID"}, std::tuple{"PlannerID", "Planner", "PlannerID"}}) {
            // A null result leaves the target column untouched, so a value set by the fixed
            // defaults survives when the shell list has nothing to offer.
            const Variant v = first(QLatin1String(list), field);
            if (!v.IsEmpty())
                row.FieldByName(QLatin1String(column)).SetValue(v);
        }
        if (cdsBuyer->Active() && !cdsBuyer->IsEmpty())
            row.FieldByName(QStringLiteral("BuyerID")).SetValue(cdsBuyer->FieldByName(QStringLiteral("BuyerID")).Value());
        row.FieldByName(QStringLiteral("PartDefCheck")).SetAsString(QStringLiteral("0000000000"));
    }
    // The main class is carried by id and name only: the class editor
    // shows no class until one is chosen.
    for (const char* f : {"MCCode", "MCFullName"})
        row.FieldByName(QLatin1String(f)).Clear();
    // The tree is placed on the carried class although the editor shows none. sbCodeClick asks for
    // MCFullName too, so the user must still choose a class before a code can be drawn.
    if (!row.FieldByName(QStringLiteral("MCID")).IsNull() && cdsTree->Active())
        cdsTree->Locate(QStringLiteral("MCID"), row.FieldByName(QStringLiteral("MCID")).Value());
    ShowTaxRate(true);
    ShowTaxRate(false);
}

// Stops changes to the units of a stored item whose settings depend on them. SetReadOnly is called
// with false as well as true, because the dialog is used for one record after another and must
// release the locks of the previous item.
void TDefMaterielSMForm::LockUnits()
{
    if (Browsing())
        return;
    // A row that is still an insert is never locked, whatever its check boxes say. For a stored
    // item with only IsBatch set, the auxiliary type and unit become read-only and the packing and
    // basic units stay open; DynamicUM locks the auxiliary and packing units, and IsSerialNumber
    // locks the basic type and unit.
    const bool existing = FPartID > 0 && cdsData->GetUpdateStatus() != platform::usInserted;
    const bool dynamic = existing && Set(cdsData->FindField(QStringLiteral("DynamicUM")));
    const bool batch = existing && Set(cdsData->FindField(QStringLiteral("IsBatch")));
    const bool serial = existing && Set(cdsData->FindField(QStringLiteral("IsSerialNumber")));
    for (platform::ui::CustomEdit* e : {static_cast<platform::ui::CustomEdit*>(edCuxUMCase), static_cast<platform::ui::CustomEdit*>(edCuxUM)})
        e->SetReadOnly(dynamic || batch);
    for (platform::ui::CustomEdit* e : {static_cast<platform::ui::CustomEdit*>(edPurPackUM), static_cast<platform::ui::CustomEdit*>(edSalPackUM)})
        e->SetReadOnly(dynamic);
    for (platform::ui::CustomEdit* e : {static_cast<platform::ui::CustomEdit*>(edUMCase), static_cast<platform::ui::CustomEdit*>(edUMCode)})
        e->SetReadOnly(serial);
    ckPackQtyToInt->setVisible(Set(cdsData->FindField(QStringLiteral("DynamicUM"))));
}

// ---- classes and code

void TDefMaterielSMForm::TakeClass(ClientDataSet& tree, bool main)
{
    EnsureEdit();
    // Copies the row the tree is standing on, so the caller must have positioned it. The prefix
    // applies to the target only: for a second class the source column MCCode goes to MCSCode,
    // because both trees use the same column names.
    const QString p = main ? QStringLiteral("MC") : QStringLiteral("MCS");
    cdsData->FieldByName(main ? QStringLiteral("MCID") : QStringLiteral("MCSID"))
        .SetValue(tree.FieldByName(QStringLiteral("MCID")).Value());
    cdsData->FieldByName(p + QStringLiteral("Code")).SetValue(tree.FieldByName(QStringLiteral("MCCode")).Value());
    cdsData->FieldByName(p + QStringLiteral("Name")).SetValue(tree.FieldByName(QStringLiteral("MCName")).Value());
    cdsData->FieldByName(p + QStringLiteral("FullName")).SetValue(tree.FieldByName(QStringLiteral("FullName")).Value());
}

// Clears the same four columns that TakeClass fills, so that an id never stays behind without its
// code and names.
void TDefMaterielSMForm::ClearClass(bool main)
{
    EnsureEdit();
    const QString p = main ? QStringLiteral("MC") : QStringLiteral("MCS");
    cdsData->FieldByName(main ? QStringLiteral("MCID") : QStringLiteral("MCSID")).Clear();
    for (const char* s : {"Code", "Name", "FullName"})
        cdsData->FieldByName(p + QLatin1String(s)).Clear();
}

void TDefMaterielSMForm::tvTreeDblClick()
{
    if (FCheckingRows || !cdsData->Active() || !cdsTree->Active() || cdsTree->IsEmpty() || Browsing())
        return;
    // Choosing a node that is not a leaf does nothing, because items are filed under the lowest
    // level here. After a valid choice the focus goes on to the next field.
    if (!Set(cdsTree->FindField(QStringLiteral("IsLeaf"))))
        return;
    TakeClass(*cdsTree, true);
    edMCSFullName->setFocus();
}

void TDefMaterielSMForm::tvSTreeDblClick()
{
    if (FCheckingRows || !cdsData->Active() || !cdsSTree->Active() || cdsSTree->IsEmpty() || Browsing())
        return;
    if (!Set(cdsSTree->FindField(QStringLiteral("IsLeaf"))))
        return;
    TakeClass(*cdsSTree, false);
    edPartFTCode->setFocus();
}

// Turns typed text into a class. Empty text is valid and removes the class; text without a match
// gives a warning and false, and leaves the class columns as they are. The comparison is exact,
// apart from blanks around the typed text.
bool TDefMaterielSMForm::ValidateClass(ClientDataSet& tree, bool main, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        ClearClass(main);
        return true;
    }
    if (!tree.Active())
        tree.Open();
    // By code, then name, then full name; the first in level order.
    for (const char* field : {"MCCode", "MCName", "FullName"}) {
        // The field loop is the outer one, so a match by code in any row beats a match by name in
        // an earlier row: if "A1" is the name of row 2 and the code of row 5, row 5 is taken.
        // ValueAt reads without moving the cursor, so a failed search leaves the tree where it
        // was.
        const int index = tree.FieldByName(QLatin1String(field)).Index();
        for (int r = 0; r < tree.RecordCount(); ++r)
            if (tree.ValueAt(r, index).ToString() == t) {
                // Record numbers start at 1 while the search index starts at 0. The cursor has to
                // be moved before TakeClass, which reads the current row.
                tree.SetRecNo(r + 1);
                TakeClass(tree, main);
                return true;
            }
    }
    QApplication::beep();
    QXUtils::ShowWarningInfo(QStringLiteral("输入") + QXFrame::PartNameCaption +
                             (main ? QStringLiteral("主分类无效。") : QStringLiteral("次分类无效。")));
    return false;
}

bool TDefMaterielSMForm::ValidateMainClass(const QString& text)
{
    return ValidateClass(*cdsTree, true, text);
}

bool TDefMaterielSMForm::ValidateSecondClass(const QString& text)
{
    return ValidateClass(*cdsSTree, false, text);
}

TDefMCaseForm* TDefMaterielSMForm::ClassDialog(int group)
{
    // One dialog per group is made at first use and kept. d is a reference to the array slot, so
    // the assignment below stores the new dialog for the next call.
    TDefMCaseForm*& d = m_classDialogs[group == 10 ? 0 : 1];
    if (!d)
        d = TQXCustomForm::Create<TDefMCaseForm>(this);
    d->GroupID = group;
    d->Title = QXFrame::PartNameCaption + (group == 10 ? QStringLiteral("主分类") : QStringLiteral("次分类"));
    return d;
}

void TDefMaterielSMForm::DefineClass(int group)
{
    if (Browsing())
        return;
    const bool main = group == 10;
    ClientDataSet& tree = main ? *cdsTree : *cdsSTree;
    const QString idField = main ? QStringLiteral("MCID") : QStringLiteral("MCSID");
    TDefMCaseForm* d = ClassDialog(group);
    d->InitialID = cdsData->FieldByName(idField).IsNull() ? 0 : cdsData->FieldByName(idField).AsInteger();
    // The dialog is kept between calls, so the flag could still be set from last time and would
    // cause a needless reread of the tree.
    d->Modified = false;
    const bool ok = d->exec() == QDialog::Accepted;
    if (!d->Modified && !main && !tree.Active())
        return;
    if (d->Modified) {
        tree.Close();
        tree.Open();
    }
    // Starts from the item's own class, and only OK replaces it with the row chosen in the dialog.
    // After Cancel the same class is therefore looked up once more, which brings a changed name
    // into the item; if the class is no longer in the tree, the columns are cleared.
    Variant take = cdsData->FieldByName(idField).Value();
    if (ok && d->cdsData && d->cdsData->Active() && !d->cdsData->IsEmpty())
        take = d->cdsData->FieldByName(QStringLiteral("MCID")).Value();
    if (!tree.Active())
        tree.Open();
    if (!take.IsEmpty() && tree.Locate(QStringLiteral("MCID"), take))
        TakeClass(tree, main);
    else
        ClearClass(main);
}

void TDefMaterielSMForm::sbMCCodeClick()
{
    DefineClass(10);
}

void TDefMaterielSMForm::sbMCSCodeClick()
{
    DefineClass(20);
}

// Draws the next item code of the chosen class. The counter is written to the server before the
// code reaches the item, so a number is used up even if the item is never saved, and gaps in the
// sequence are normal.
void TDefMaterielSMForm::sbCodeClick()
{
    if (Browsing() || !cdsData->Active())
        return;
    const Field& mcid = cdsData->FieldByName(QStringLiteral("MCID"));
    // Both columns are tested because a new item can hold a carried-over MCID with an empty full
    // name. In that state the user has not confirmed a class, and the code would be drawn from one
    // that is not shown.
    if (mcid.IsNull() || cdsData->FieldByName(QStringLiteral("MCFullName")).AsString().isEmpty()) {
        edMCName->setFocus();
        QXUtils::ShowInformation(QStringLiteral("请首先选择") + QXFrame::PartNameCaption + QStringLiteral("分类！"));
        return;
    }
    if (!cdsTree->Locate(QStringLiteral("MCID"), mcid.Value()))
        return;
    // The counter moves on only while the class row still holds the number
    // read; another dialog's draw in between makes the write find no row,
    // and the row is read again.
    QString code;
    int next = 0;
    for (int attempt = 0;; ++attempt) {
        cdsClassRow->Close();
        cdsClassRow->SetCommandText(QStringLiteral("WHERE MCID = ") + QString::number(mcid.AsInteger()));
        cdsClassRow->Open();
        if (cdsClassRow->IsEmpty())
            return;
        const Field& last = cdsClassRow->FieldByName(QStringLiteral("LastPartNum"));
        // A class without a counter starts at 0. With 41 stored, ClassCode receives 41 and the
        // counter is written back as 42, so the stored value is the number for the next draw.
        const int number = last.IsNull() ? 0 : last.AsInteger();
        code = ItemRecordRules::ClassCode(cdsClassRow->FieldByName(QStringLiteral("PartPrefix")).AsString(), number,
                                          cdsClassRow->FieldByName(QStringLiteral("NumLength")).AsInteger());
        next = number + 1;
        cdsClassRow->Edit();
        cdsClassRow->FieldByName(QStringLiteral("LastPartNum")).SetAsInteger(next);
        cdsClassRow->Post();
        try {
            QXDllExport::ApplyUpdatesChecked(*cdsClassRow, true);
            break;
        } catch (const std::exception&) {
            // Drops the rejected change, so that the next round starts from a clean read of the
            // row.
            cdsClassRow->CancelUpdates();
            // attempt runs from 0 to 4, so the fifth failure satisfies 4 + 1 >= 5 and rethrows the
            // server's own error. The wrapper around the click handler then reports it, and
            // PartCode is left unchanged.
            if (attempt + 1 >= CodeDrawTries)
                throw;
        }
    }
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("PartCode")).SetAsString(code);
    // The tree's copy follows the stored counter.
    cdsTree->Edit();
    cdsTree->FieldByName(QStringLiteral("LastPartNum")).SetAsInteger(next);
    cdsTree->Post();
    // The server already has the new counter. Merging the change log makes the edit part of the
    // tree's base data, so it does not remain there as a pending update.
    cdsTree->MergeChangeLog();
}

// ---- references

namespace {

// A list editor kept by the dialog (made on first use); true after OK.
template <class Editor>
bool RunKept(Editor*& kept, QWidget* owner)
{
    if (!kept)
        kept = TQXCustomForm::Create<Editor>(owner);
    return kept->exec() == QDialog::Accepted;
}

// Closing and opening makes the dataset fetch its rows again. Null is accepted because the result
// of ShellList is passed in without a check.
void Reopen(ClientDataSet* list)
{
    if (!list)
        return;
    list->Close();
    list->Open();
}

} // namespace

void TDefMaterielSMForm::sbGroupClick()
{
    // The test for looking only comes first, so in that mode the editor is not even created. The
    // list is read again after OK only; the handlers below follow the same pattern with their own
    // editor and list.
    if (!Browsing() && RunKept(m_groups, this))
        Reopen(cdsMCa);
}

void TDefMaterielSMForm::sbMftrClick()
{
    if (!Browsing() && RunKept(m_manufacturers, this))
        Reopen(cdsManufacturer);
}

// The shell's tax lists behind the tax editors are read again.
void TDefMaterielSMForm::sbPurTaxClick()
{
    if (!Browsing() && RunKept(m_purTaxes, this))
        Reopen(TCatalogListForm::ShellList(QStringLiteral("PurTax")));
}

void TDefMaterielSMForm::sbSalTaxClick()
{
    if (!Browsing() && RunKept(m_salTaxes, this))
        Reopen(TCatalogListForm::ShellList(QStringLiteral("SalTax")));
}

// Copies the rate of the chosen tax into the item, so that it can be shown beside the tax editor.
// True stands for the purchase tax and false for the sales tax.
void TDefMaterielSMForm::ShowTaxRate(bool purchase)
{
    const Field& tax = cdsData->FieldByName(purchase ? QStringLiteral("PartPurTaxID") : QStringLiteral("PartSalTaxID"));
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_DMTax"));
    // The command needs a number, so a null tax is looked up as id 0.
    cdsPublic->SetCommandText(QStringLiteral("WHERE TaxID = ") + QString::number(tax.IsNull() ? 0 : tax.AsInteger()));
    cdsPublic->Open();
    if (!cdsPublic->IsEmpty()) {
        EnsureEdit();
        cdsData->FieldByName(purchase ? QStringLiteral("PurTaxRate") : QStringLiteral("SalTaxRate"))
            .SetValue(cdsPublic->FieldByName(QStringLiteral("TaxRate")).Value());
    }
    cdsPublic->Close();
}

void TDefMaterielSMForm::PurTaxChanged()
{
    ShowTaxRate(true);
}

void TDefMaterielSMForm::SalTaxChanged()
{
    ShowTaxRate(false);
}

void TDefMaterielSMForm::POCodeChanged()
{
    const QString po = cdsData->FieldByName(QStringLiteral("POCode")).AsString();
    cdsBuyer->Close();
    if (!po.isEmpty()) {
        cdsBuyer->SetCommandText(QStringLiteral("WHERE POCode = '") + Quoted(po) + u'\'');
        cdsBuyer->Open();
    }
    // While a record is loading only the buyer list is refreshed. Going further would replace the
    // buyer stored with the item by the first one in the list.
    if (FUpdating)
        return;
    if (po.isEmpty()) {
        EnsureEdit();
        cdsData->FieldByName(QStringLiteral("BuyerID")).Clear();
    } else if (!cdsBuyer->IsEmpty()) {
        EnsureEdit();
        // A change of organisation makes the old buyer meaningless, so the first buyer of the new
        // one is proposed; the user can still choose another from the list.
        cdsBuyer->First();
        cdsData->FieldByName(QStringLiteral("BuyerID")).SetValue(cdsBuyer->FieldByName(QStringLiteral("BuyerID")).Value());
    }
}

TSelSupplierForm* TDefMaterielSMForm::SupplierPicker()
{
    if (!m_supplier)
        m_supplier = TQXCustomForm::Create<TSelSupplierForm>(this);
    return m_supplier;
}

void TDefMaterielSMForm::edGeneSuppCodeButtonClick()
{
    if (Browsing())
        return;
    TSelSupplierForm* picker = SupplierPicker();
    // Besides OK, the picker must have a current row, since an empty result list can also be
    // confirmed. In the other cases the supplier columns stay as they were.
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    EnsureEdit();
    // ValidateSupplier has the same three pairs of columns. A further supplier column has to be
    // added in both places and to the list of columns cleared there.
    for (const auto& [to, from] : {std::pair{"GeneSuppID", "SupplierID"}, std::pair{"GeneSuppCode", "SuppCode"},
                                   std::pair{"GeneSuppName", "SuppName"}})
        cdsData->FieldByName(QLatin1String(to)).SetValue(picker->cdsData->FieldByName(QLatin1String(from)).Value());
}

// Empty text is valid and removes the supplier. Other text is taken as the beginning of a code, so
// a short entry is completed: with suppliers 1003 and 1010, typing 10 selects 1003, the first in
// code order, and the full code replaces the typed one.
bool TDefMaterielSMForm::ValidateSupplier(const QString& text)
{
    EnsureEdit();
    if (text.trimmed().isEmpty()) {
        for (const char* f : {"GeneSuppID", "GeneSuppCode", "GeneSuppName"})
            cdsData->FieldByName(QLatin1String(f)).Clear();
        return true;
    }
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListSupplier"));
    cdsPublic->SetCommandText(QStringLiteral("Top 1 WHERE SuppCode Like '") + Quoted(text.trimmed()) +
                              QStringLiteral("%' ORDER BY SuppCode"));
    cdsPublic->Open();
    // The result is kept in a variable so that cdsPublic can be closed before the message box
    // opens.
    const bool found = !cdsPublic->IsEmpty();
    if (found)
        for (const auto& [to, from] : {std::pair{"GeneSuppID", "SupplierID"}, std::pair{"GeneSuppCode", "SuppCode"},
                                       std::pair{"GeneSuppName", "SuppName"}})
            cdsData->FieldByName(QLatin1String(to)).SetValue(cdsPublic->FieldByName(QLatin1String(from)).Value());
    cdsPublic->Close();
    if (!found)
        QXUtils::ShowWarningInfo(QStringLiteral("无指定编号供应商!"));
    return found;
}

// Derives SearchKey from the description and overwrites the old key, so a key typed by hand lasts
// until the description is next changed. An empty description changes nothing. The check for an
// equal item runs here too, because it depends on description and model together.
void TDefMaterielSMForm::PartDescValidated(const QString& text)
{
    if (text.isEmpty())
        return;
    MarqueValidated();
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("SearchKey")).SetAsString(TQXSpell::PyHeadOfHz(text).toUpper());
}

// Tells the user when another item has the same description and model. It is only a notice:
// nothing is rejected and the row is not changed.
void TDefMaterielSMForm::MarqueValidated()
{
    const QString desc = cdsData->FieldByName(QStringLiteral("PartDesc")).AsString();
    const QString model = cdsData->FieldByName(QStringLiteral("Marque")).AsString();
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_BMListMateriel"));
    // ISNULL is needed because in SQL a text joined with null becomes null, and items without a
    // model would never match. The item's own PartID is excluded, or a stored item would report
    // itself. The .arg call applies to the first literal only, before the user's text is appended,
    // so a percent sign in a description is not read as a placeholder.
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PartID <> %1 AND PartDesc + ISNULL(Marque,'') = '")
                                  .arg(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()) +
                              Quoted(desc + model) + u'\'');
    cdsPublic->Open();
    const bool twin = !cdsPublic->IsEmpty();
    cdsPublic->Close();
    if (twin)
        QXUtils::ShowInformation(QStringLiteral("已经存在“") + desc + QStringLiteral(" - ") + model +
                                 QStringLiteral("”的") + QXFrame::PartNameCaption + QStringLiteral("档案！"));
}

// ---- general

void TDefMaterielSMForm::ckPartStatusClick()
{
    if (!cdsData->Active() || Browsing())
        return;
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("PartStatus"))
        .SetAsString(ckPartStatus->isChecked() ? QStringLiteral("CL") : QStringLiteral("AC"));
    cdsData->Post();
}

// Shelf life belongs to batch control, so its box and day fields are hidden together with it. Only
// the visibility is changed here; the values in the row stay.
void TDefMaterielSMForm::ckIsBatchClick()
{
    const bool batch = Set(cdsData->FindField(QStringLiteral("IsBatch")));
    plShelfLife->setVisible(batch && Set(cdsData->FindField(QStringLiteral("UsefulLife"))));
    ckUsefulLife->setVisible(batch);
}

void TDefMaterielSMForm::ckUsefulLifeClick()
{
    plShelfLife->setVisible(Set(cdsData->FindField(QStringLiteral("UsefulLife"))));
}

// Chooses which of the three barcode columns the single editor shows. Numbers outside 1 to 3 are
// brought back into that range, and the button of the active column is set in bold.
void TDefMaterielSMForm::ShowBarcode(int which)
{
    m_barcode = qBound(1, which, 3);
    // The first column has no number in its name: 1 gives EANCode, 2 gives EANCode2 and 3 gives
    // EANCode3.
    edEANCode->SetDataBinding(cdsData, m_barcode == 1 ? QStringLiteral("EANCode") : QStringLiteral("EANCode%1").arg(m_barcode));
    for (int i = 0; i < 3; ++i) {
        QFont f = sbEAN[i]->font();
        f.setBold(i + 1 == m_barcode);
        sbEAN[i]->setFont(f);
    }
}

void TDefMaterielSMForm::FillPlanUnit()
{
    const auto v = [this](const char* f) { return cdsData->FieldByName(QLatin1String(f)).AsString(); };
    const QString plan = ItemRecordRules::PlanUnit(v("PlanUM"), v("PurUM"), v("SalUM"), v("CuxUM"), v("UMCode"));
    // Writing only on a difference keeps an unchanged row out of edit state and free of a pending
    // change.
    if (plan != v("PlanUM")) {
        EnsureEdit();
        cdsData->FieldByName(QStringLiteral("PlanUM")).SetAsString(plan);
    }
}

// ---- custom tab

void TDefMaterielSMForm::PartPropButtonClick(int column)
{
    if (!cdsData->Active() || Browsing())
        return;
    // A new item's values are stored at once with its PartID: it takes its
    // final id first, so they never name another user's item.
    if (cdsData->GetUpdateStatus() == platform::usInserted && !cdsData->FieldByName(QStringLiteral("PartID")).IsNull() &&
        cdsData->FieldByName(QStringLiteral("PartID")).AsInteger() != m_takenID) {
        // The true asks for the final id. It is remembered in m_takenID, so a second click on the
        // same new item finds it in the row and does not draw another. The post puts the new keys
        // into the row before the dialog below works with them.
        const int id = QXDllExport::GetNewEntityID(QStringLiteral("Materiel"), true);
        m_takenID = id;
        EnsureEdit();
        for (const char* key : {"PartID", "PurPartID", "SalPartID", "PlanPartID", "EngPartID", "PartPropID"})
            cdsData->FieldByName(QLatin1String(key)).SetAsInteger(id);
        cdsData->Post();
    }
    // A new dialog is made for each click and deleted at the end of the method. Having this dialog
    // as its parent does no harm, since a deleted Qt child removes itself from its parent.
    std::unique_ptr<TDefPropValueMForm> d(TQXCustomForm::Create<TDefPropValueMForm>(this));
    d->PropType = 1;
    d->UseSessionSetup();
    d->PartID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    // Categories count from 0 and columns from 1, so column 3 opens category 2. ValidatePartProp
    // uses the same shift for PropID.
    d->InitialCategory = column - 1;
    d->PickOnly = true;
    if (d->exec() != QDialog::Accepted)
        return;
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("PartProp%1").arg(column)).SetAsString(d->Result);
}

// Treats the typed text as a property code and replaces it with the value behind it. Unknown text
// is kept as typed and only gives a warning, so the columns also accept free text; empty text
// clears the column and is valid.
bool TDefMaterielSMForm::ValidatePartProp(int column, const QString& text)
{
    EnsureEdit();
    Field& f = cdsData->FieldByName(QStringLiteral("PartProp%1").arg(column));
    if (text.isEmpty()) {
        f.Clear();
        return true;
    }
    cdsPublic->Close();
    cdsPublic->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    // Values with PartID 0 apply to all items, and the others only to the item they name. The .arg
    // calls belong to the last literal alone, because a member call binds more tightly than +, so
    // a percent sign in the typed code is not taken for a placeholder.
    cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE PropType = 1 AND PropCode = '") + Quoted(text) +
                              QStringLiteral("' AND PropID = %1 AND (PartID = 0 OR PartID = %2)")
                                  .arg(column - 1)
                                  .arg(cdsData->FieldByName(QStringLiteral("PartID")).AsInteger()));
    cdsPublic->Open();
    const bool found = !cdsPublic->IsEmpty();
    f.SetAsString(found ? cdsPublic->FieldByName(QStringLiteral("PropValue")).AsString() : text);
    cdsPublic->Close();
    if (!found)
        QXDllExport::ShellWarning(QStringLiteral("未查找到输入的") + QXFrame::PartNameCaption + QStringLiteral("属性值。"));
    return found;
}

void TDefMaterielSMForm::btnDefaultValueClick()
{
    // A row that is still being inserted counts as present, even if the dataset reports itself as
    // empty.
    if (!cdsData->Active() || (cdsData->IsEmpty() && cdsData->State() != platform::dsInsert))
        return;
    std::unique_ptr<TDefPropInitValueMForm> d(TQXCustomForm::Create<TDefPropInitValueMForm>(this));
    d->PartID = cdsData->FieldByName(QStringLiteral("PartID")).AsInteger();
    d->DefInfo = cdsData->FieldByName(QStringLiteral("PartDefInfo")).AsString();
    if (d->exec() != QDialog::Accepted)
        return;
    EnsureEdit();
    cdsData->FieldByName(QStringLiteral("PartDefInfo")).SetAsString(d->Result);
}

// NewItemValues loads the same file that btnSetDefClick writes. The path depends on the data
// folder and the language, so each language has a template of its own; an empty result means that
// no template is available.
QString TDefMaterielSMForm::TemplateFile() const
{
    return ItemRecordRules::TemplatePath(DataFolder, QXDllExport::SysValues.Language);
}

bool TDefMaterielSMForm::btnSetDefClick()
{
    if (!cdsData->Active())
        return false;
    // Posts pending edits first, so that the file contains what the user sees. The post runs the
    // BeforePost hook as well, so no day counts are saved while shelf life is off.
    cdsData->CheckBrowseMode();
    const QString file = TemplateFile();
    if (file.isEmpty())
        return false;   // a language that is no plain name keeps no template
    const QString folder = QFileInfo(file).absolutePath();
    // Made one level at a time, so the message names the level that failed.
    QString path;
    for (const QString& part : folder.split(u'/')) {
        // An absolute path begins with an empty part, which becomes the root: /opt/app is walked
        // as "/", "/opt" and "/opt/app". Later empty parts are not turned into folders, and levels
        // that already exist are passed over, so mkdir is called only for the missing ones.
        path += part.isEmpty() && path.isEmpty() ? QStringLiteral("/") : (path.endsWith(u'/') ? part : u'/' + part);
        if (part.isEmpty() || QFileInfo(path).isDir())
            continue;
        if (!QDir().mkdir(path)) {
            QXUtils::ShowWarningInfo(QStringLiteral("创建目录") + path + QStringLiteral("失败"));
            return false;
        }
    }
    try {
        // A write error is shown as a message and returned as false, and the success message
        // appears only after the file has been written. Columns that a new item must not inherit
        // are dealt with when the template is read, not here.
        cdsData->SaveToFile(file, ClientDataSet::Format::Binary);
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(TCatalogListForm::MessageOf(e));
        return false;
    }
    QXUtils::ShowInformation(QStringLiteral("设置") + QXFrame::PartNameCaption + QStringLiteral("默认值成功！"));
    return true;
}
