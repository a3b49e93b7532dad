// The auxiliary-item frame: the record, the lists, the account choice, the
// periods and the loaded conditions. The item entry is in
// FinGLItemSBalanceIfDBItems.cpp, the fragments in GLItemFragments.cpp.

#include "modules/glqueryframes/GLItemConditionFrame.h"

#include "client/QXListDataDM.h"
#include "client/ShellText.h"
#include "controls/forms/QXFrame.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/CurrencyChoices.h"
#include "framework/common/masterdata/DefDistrictForm.h"
#include "framework/common/masterdata/DefMCaseForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelListForm.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "modules/glqueryframes/GLItemEntry.h"
#include "ledger/GLItemFragments.h"
#include "modules/glqueryframes/SelCheckItemClassForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::FieldType;
using platform::Variant;

namespace {

// The name shown for "no restriction". It is stored in the record's name fields and in the extra
// row of the account list, so an unset account or item reads the same wherever it is shown.
const QString kAll = QStringLiteral("全部");

// The types the list does not offer; conditions loaded with them still work.
const QStringList kHiddenTypes{QStringLiteral("W"),      QStringLiteral("P"),      QStringLiteral("OG"),
                               QStringLiteral("PO"),     QStringLiteral("SO"),     QStringLiteral("SYS:PG"),
                               QStringLiteral("SYS:PM"), QStringLiteral("SYS:PC")};

// True when the whole text converts to an int: "12" passes, while "", "1.5" and a number beyond
// the int range fail. AccountCondition relies on this before it puts an id into a filter.
bool IsWhole(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

} // namespace

// The datasets come first because the item entry takes three of them by reference, and the
// controls come last because BuildControls already binds the account grid to cdsAccount. Nothing
// is read from the server here; that waits for InitFrame.
glqueryframes::ItemConditionFrame::ItemConditionFrame(QWidget* parent, Strip strip) : QWidget(parent), m_strip(strip)
{
    setObjectName(strip == Strip::Linked ? QStringLiteral("FinGLItemSBalanceIfDBFrame")
                                         : QStringLiteral("FinGLItemBalanceIfDBFrame"));
    // m_lists owns the datasets and the named members are plain pointers into it. Growing the
    // vector moves the owning pointers but not the datasets, so the members stay valid until the
    // destructor clears m_lists.
    const auto MakeList = [this](const char* name) {
        m_lists.push_back(std::make_unique<ClientDataSet>(QLatin1String(name)));
        return m_lists.back().get();
    };
    cdsWhere = MakeList("cdsWhere");
    cdsItemType = MakeList("cdsItemType");
    cdsDetailType = MakeList("cdsDetailType");
    cdsAccount = MakeList("cdsAccount");
    cdsCur = MakeList("cdsCur");
    cdsPeriods = MakeList("cdsPeriods");
    cdsItem = MakeList("cdsItem");
    cdsPublic = MakeList("cdsPublic");
    m_entry = std::make_unique<GLItemEntry::ItemEntry>(ItemEntryRules(), *cdsWhere, *cdsItem, *cdsPublic);
    // The addresses are handed over by position, so their order matters. BuildControls creates the
    // drop-down editors in the same order.
    m_entry->ExposeLists({&cdsOGCode, &cdsSOCode, &cdsPOCode, &cdsProject, &cdsSuppGroup, &cdsCustGroup, &cdsDC, &cdsSA,
                          &cdsIndustry, &cdsMCa});
    escWrite = new platform::ui::EditStyle(this);
    escRead = new platform::ui::EditStyle(this);
    BuildControls();
}

// The order of the teardown matters. Left to the QWidget base destructor, the child editors would
// be deleted after this class's members and would outlive the datasets they are bound to. The
// selectors go first, while the item entry and cdsItemType still exist.
glqueryframes::ItemConditionFrame::~ItemConditionFrame()
{
    FreeSelectors();
    // The grid and the editors bound to the datasets go before them.
    m_periods.reset();
    // The popup panel is created without a parent, so it is deleted by name here and not left to
    // the sweep over the frame's direct children.
    delete plAcctPopop;
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_lists.clear();
}

// ------------------------------------------------------------------ layout

void glqueryframes::ItemConditionFrame::BuildControls()
{
    using namespace platform::ui;
    // Controls are appended to one row, so the order of creation is the order on screen. Both
    // strips create the same editors and differ in what is hidden, moved or labelled; the other
    // methods can therefore use any editor without asking for the strip. The handlers of the
    // account, level, currency and button controls are connected near the end, when everything
    // they touch exists.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    // Creates a named label and appends it to the row at once, so a call has to stand exactly
    // where the label belongs between the editors.
    const auto label = [this, row](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        row->addWidget(l);
        return l;
    };

    lbAcctCode = label(QStringLiteral("会计科目"), "lbAcctCode");
    edBeginAcctCode = new PopupEdit(this);
    edBeginAcctCode->setObjectName(QStringLiteral("edBeginAcctCode"));
    edBeginAcctCode->setMinimumWidth(150);
    row->addWidget(edBeginAcctCode);

    // Created without a parent because the account edit shows it as its popup control. The grid
    // lists cdsAccount, and the strip below it holds the option for frozen accounts;
    // ApplyAccountFilter finds that strip by its object name to work out the popup's height.
    plAcctPopop = new QWidget;
    plAcctPopop->setObjectName(QStringLiteral("plAcctPopop"));
    auto* popup = new QVBoxLayout(plAcctPopop);
    popup->setContentsMargins(0, 0, 0, 0);
    popup->setSpacing(0);
    grdData = new GridView(plAcctPopop);
    grdData->setObjectName(QStringLiteral("grdData"));
    grdData->SetShowHeader(false);
    grdData->SetRowSelect(true);
    grdData->SetDataSet(cdsAccount);
    popup->addWidget(grdData);
    auto* strip = new QWidget(plAcctPopop);
    strip->setObjectName(QStringLiteral("plAcctOptions"));
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(4, 2, 4, 2);
    ckFrozen = new CheckBox(QStringLiteral("显示封存科目"), strip);
    ckFrozen->setObjectName(QStringLiteral("ckFrozen"));
    stripRow->addWidget(ckFrozen);
    stripRow->addStretch();
    popup->addWidget(strip);
    edBeginAcctCode->SetPopupControl(plAcctPopop);

    lbItemType = label(QStringLiteral("核算类别"), "lbItemType");
    edItemType = new LookupComboBox(this);
    edItemType->setObjectName(QStringLiteral("edItemType"));
    edItemType->setMinimumWidth(110);
    row->addWidget(edItemType);
    // The linked strip hides the item type editor but keeps it, so its list, its binding to the
    // record and Conditions work the same in both strips.
    const bool itemBooks = m_strip == Strip::ItemBooks;
    if (!itemBooks) {
        lbItemType->hide();
        edItemType->hide();
    }

    lbItemName = label(QStringLiteral("核算项目"), "lbItemName");
    edItemCode = new ButtonEdit(this);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edItemCode->setMinimumWidth(150);
    row->addWidget(edItemCode);
    // The two arrays run in parallel: index i gives the object name and the member that receives
    // the combo. A new drop-down has to be added at the same position in both arrays and counted
    // in the loop below. The combos start hidden and share one place in the row.
    const char* dropDownNames[] = {"edOGCode", "edSOCode", "edPOCode", "edProject", "edSuppGroup",
                                   "edCustGroup", "edDC", "edSA", "edIndustry", "edMCa"};
    LookupComboBox** dropDowns[] = {&edOGCode, &edSOCode, &edPOCode, &edProject, &edSuppGroup,
                                    &edCustGroup, &edDC, &edSA, &edIndustry, &edMCa};
    for (int i = 0; i < 10; ++i) {
        auto* combo = new LookupComboBox(this);
        combo->setObjectName(QLatin1String(dropDownNames[i]));
        combo->setMinimumWidth(150);
        combo->hide();
        row->addWidget(combo);
        *dropDowns[i] = combo;
        m_dropDownEditors << combo;
        // The combo is captured by value, so one handler serves the whole group and still knows
        // which editor has changed.
        connect(combo, &CustomEdit::EditValueChanged, this, [this, combo] { DropDownValueChanged(combo); });
    }

    btnPriorItem = new TQXSpeedButton(this);
    btnPriorItem->setObjectName(QStringLiteral("btnPriorItem"));
    btnPriorItem->SetCaption(QStringLiteral("<"));
    btnPriorItem->setToolTip(QStringLiteral("显示上一核算项目"));
    btnPriorItem->setFixedSize(22, 22);
    btnPriorItem->hide();
    row->addWidget(btnPriorItem);
    btnNextNext = new TQXSpeedButton(this);
    btnNextNext->setObjectName(QStringLiteral("btnNextNext"));
    btnNextNext->SetCaption(QStringLiteral(">"));
    btnNextNext->setToolTip(QStringLiteral("显示下一核算项目"));
    btnNextNext->setFixedSize(22, 22);
    btnNextNext->hide();
    row->addWidget(btnNextNext);

    // Makes a level edit with its narrow spin button and stores both in the members passed by
    // reference. A null target layout means the main row. The spin runs from 0 to 100, and 100 is
    // also the EndLevels that a fresh record starts with.
    const auto levels = [this, row](MaskEdit*& edit, QSpinBox*& spin, const char* editName, const char* spinName,
                                    QLayout* into) {
        edit = new MaskEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setFixedWidth(60);
        spin = new QSpinBox(this);
        spin->setObjectName(QLatin1String(spinName));
        spin->setRange(0, 100);
        spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        spin->setFixedWidth(18);
        // The filter brings the spin button's mouse events to eventFilter. Mouse tracking is
        // needed as well, since without it Qt reports moves only while a button is pressed.
        spin->installEventFilter(this);
        spin->setMouseTracking(true);
        (into ? into : row)->addWidget(edit);
        (into ? into : row)->addWidget(spin);
    };
    lbItemLevels = label(QStringLiteral("核算级次"), "lbItemLevels");
    levels(edItemLevels, sbItemLevels, "edItemLevels", "sbItemLevels", nullptr);
    plDetailLevels = new QWidget(this);
    plDetailLevels->setObjectName(QStringLiteral("plDetailLevels"));
    auto* detailRow = new QHBoxLayout(plDetailLevels);
    detailRow->setContentsMargins(0, 0, 0, 0);
    detailRow->addWidget(new QLabel(QStringLiteral("明细级次"), plDetailLevels));
    levels(edDetailLevels, sbDetailLevels, "edDetailLevels", "sbDetailLevels", detailRow);
    // As children of the panel the edit and its spin button appear and disappear with it, which
    // ShowDetailLevels depends on.
    edDetailLevels->setParent(plDetailLevels);
    sbDetailLevels->setParent(plDetailLevels);
    row->addWidget(plDetailLevels);
    plDetailLevels->hide();

    if (itemBooks) {
        // The class and the item first, the account after them.
        lbAcctCode->setText(QStringLiteral("科目"));
        // Adding a widget appends it to the row, so taking the account label and edit out and
        // adding them again at this point of the build puts them after the level editors and
        // before the currency.
        row->removeWidget(lbAcctCode);
        row->removeWidget(edBeginAcctCode);
        row->addWidget(lbAcctCode);
        row->addWidget(edBeginAcctCode);
    }

    lbCur = label(QStringLiteral("货币"), "lbCur");
    edCur = new LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setMinimumWidth(110);
    row->addWidget(edCur);

    lbPeriod = label(QStringLiteral("会计期间"), "lbPeriod");
    glqueryframes::PeriodRules rules;
    rules.periodMax = 60;
    rules.writeBeginYear = false;   // the record has no BeginYear
    m_periods = std::make_unique<glqueryframes::PeriodInputs>(this, rules);
    // The period controls are placed one by one, not through AddTo, so that the item-books strip
    // can have its own unit labels between them. Their values, limits and coupling stay with
    // PeriodInputs.
    row->addWidget(m_periods->edBeginYear);
    row->addWidget(m_periods->sbBeginYear);
    if (itemBooks)
        label(QStringLiteral("年"), "lbBeginYear");
    row->addWidget(m_periods->edBeginPeriod);
    row->addWidget(m_periods->sbBeginPeriod);
    label(itemBooks ? QStringLiteral("期 - 至") : QStringLiteral("至"), "lbPeriodTo");
    row->addWidget(m_periods->edEndYear);
    row->addWidget(m_periods->sbEndYear);
    if (itemBooks)
        label(QStringLiteral("年"), "lbEndYear");
    row->addWidget(m_periods->edEndPeriod);
    row->addWidget(m_periods->sbEndPeriod);
    if (itemBooks)
        label(QStringLiteral("期"), "lbEndPeriod");

    btnRefresh = new TQXSpeedButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->SetCaption(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    btnRefresh->setFixedSize(44, 22);
    row->addWidget(btnRefresh);
    ckOnlySelect = new QCheckBox(QStringLiteral("仅汇总选择的子阶科目"), this);
    ckOnlySelect->setObjectName(QStringLiteral("ckOnlySelect"));
    ckOnlySelect->hide();
    row->addWidget(ckOnlySelect);
    row->addStretch();

    // Signals of the user's edits.
    connect(edBeginAcctCode, &PopupEdit::InitPopup, this, [this] { edBeginAcctCodePropertiesPopup(); });
    connect(edBeginAcctCode, &PopupEdit::PopupClosed, this, [this](bool) { edBeginAcctCodePropertiesCloseUp(); });
    // The account is taken into the record before the popup closes, because the handler of
    // PopupClosed posts the record. The other way round, the choice would miss that post.
    connect(grdData, &QAbstractItemView::doubleClicked, this, [this] {
        grdDataDblClick();
        edBeginAcctCode->CloseUp(true);
    });
    WireValidate(edBeginAcctCode, &glqueryframes::ItemConditionFrame::edBeginAcctCodePropertiesValidate);
    WireValidate(edItemCode, &glqueryframes::ItemConditionFrame::edItemCodePropertiesValidate);
    WireValidate(edItemLevels, &glqueryframes::ItemConditionFrame::edItemLevelsPropertiesValidate);
    WireValidate(edDetailLevels, &glqueryframes::ItemConditionFrame::edDetailLevelsPropertiesValidate);
    connect(edItemCode, &CustomEdit::ButtonClick, this, [this](int) { edItemCodePropertiesButtonClick(); });
    connect(edCur, &CustomEdit::EditValueChanged, this, [this] { edCurPropertiesEditValueChanged(); });
    connect(sbItemLevels, &QSpinBox::valueChanged, this, [this] { sbItemLevelsPropertiesEditValueChanged(); });
    connect(sbDetailLevels, &QSpinBox::valueChanged, this, [this] { sbDetailLevelsPropertiesEditValueChanged(); });
    connect(btnPriorItem, &TQXSpeedButton::OnClick, this, [this] { btnPriorItemClick(); });
    connect(btnNextNext, &TQXSpeedButton::OnClick, this, [this] { btnNextNextClick(); });
    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { btnRefreshClick(); });

    escWrite->setObjectName(QStringLiteral("escWrite"));
    escRead->setObjectName(QStringLiteral("escRead"));
    // Runs after the editors have been built, since findChildren reaches only those that exist by
    // now. The style gets its colours later, in InitFrame.
    for (CustomEdit* e : findChildren<CustomEdit*>())
        e->SetStyleController(escWrite);
}

// Connects an editor to a validation handler that works on a copy of the edited text and reports
// through a message and an error flag. What the handler leaves in value is dropped, so a handler
// that wants another text shown has to set it itself, as the account handler does through
// ShowRecord.
void glqueryframes::ItemConditionFrame::WireValidate(platform::ui::CustomEdit* editor,
                                               void (glqueryframes::ItemConditionFrame::*handler)(Variant&, QString&,
                                                                                            bool&))
{
    connect(editor, &platform::ui::CustomEdit::EditValueChanged, this, [this, editor, handler] {
        Variant value(editor->EditText());
        QString message;
        bool error = false;
        (this->*handler)(value, message, error);
        if (error)
            Refuse(editor, message);
    });
}

// Reports the message at the editor first and then gives it the focus, so the user can correct the
// entry in place.
void glqueryframes::ItemConditionFrame::Refuse(QWidget* editor, const QString& message)
{
    platform::ui::ReportError(editor, message);
    editor->setFocus();
}

// Watches the level spin buttons for the mouse entering or moving over them. The event is passed
// on to the base class, so the spin buttons still work as usual.
bool glqueryframes::ItemConditionFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
        if (watched == sbItemLevels)
            sbItemLevelsMouseMove();
        else if (watched == sbDetailLevels)
            sbDetailLevelsMouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------ set-up

void glqueryframes::ItemConditionFrame::InitFrame()
{
    // Start-up in a fixed order: styles and server connection, item types, periods, lists, record.
    // BuildRecord looks up its first type in the list opened by OpenItemTypes, and the account
    // filter needs both the account list and the record, so it is applied after them.
    m_sourceTable = GLItemFragments::DefaultSourceTable;
    m_balanceTable = GLItemFragments::DefaultBalanceTable;
    m_noAutoRefresh = true;
    grdData->setFont(font());
    // Minus one means that no account has been taken yet. Zero cannot serve for this, because it
    // is the id of the all-accounts row.
    m_lastAccount = -1;
    // While this is set, a change of Frozen does not filter the account list, which may not be
    // open yet. The filter is applied once, after the flag has been cleared.
    m_loading = true;
    // A layout is made only for a parent that has none. A parent with its own layout has to place
    // the frame itself.
    if (parentWidget() && parentWidget()->layout() == nullptr) {
        auto* fill = new QVBoxLayout(parentWidget());
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(this);
    }
    try {
        glqueryframes::InitStyles(*this, *escWrite, *escRead, lbAcctCode->palette().color(QPalette::WindowText));
        // The server must be set before the first Open. cdsWhere and cdsDetailType are not in the
        // list because they are filled locally, the first by CreateDataSet and the second from the
        // data of cdsItemType.
        for (ClientDataSet* ds : {cdsItemType, cdsAccount, cdsCur, cdsPeriods, cdsSuppGroup, cdsCustGroup, cdsDC,
                                  cdsSA, cdsIndustry, cdsMCa, cdsPublic})
            ds->SetRemoteServer(QXDllExport::AppServer);
        OpenItemTypes();
        SetDefaultPeriods();
        OpenLists();
        BuildRecord();
    } catch (...) {
        // The flag is cleared on failure too; otherwise later changes of the frozen option would
        // be ignored for the rest of the frame's life.
        m_loading = false;
        throw;
    }
    m_loading = false;
    ApplyAccountFilter();
    // The first ItemType was written before its OnChange handler was attached, so the editors are
    // arranged explicitly for it here.
    ArrangeItemEditors(cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString());
    edItemLevels->SetEditValue(Variant(QStringLiteral("最低级")));
    ShowRecord();
}

// Reads the item types in two passes, first into the parent and caption maps and then to remove
// the hidden ones. The detail types are a copy of the shortened list with an account entry added,
// so hidden types are missing from both lists.
void glqueryframes::ItemConditionFrame::OpenItemTypes()
{
    cdsItemType->Close();
    cdsItemType->SetProviderName(QStringLiteral("QX_FINFixCheckClass"));
    cdsItemType->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ID"));
    cdsItemType->Open();
    // The parents and captions of every type, the hidden ones included,
    // before they leave the list.
    m_parentTypes.clear();
    m_captions.clear();
    for (cdsItemType->First(); !cdsItemType->Eof(); cdsItemType->Next()) {
        const QString type = cdsItemType->FieldByName(QStringLiteral("ItemType")).AsString();
        m_parentTypes.insert(type, cdsItemType->FieldByName(QStringLiteral("PItemType")).AsString());
        m_captions.insert(type, cdsItemType->FieldByName(QStringLiteral("ItemTypeDesc")).AsString());
    }
    // Delete brings the following row under the cursor, so Next is called only for a row that
    // stays. Calling it after a deletion as well would skip the second of two neighbouring hidden
    // types.
    cdsItemType->First();
    while (!cdsItemType->Eof()) {
        if (kHiddenTypes.contains(cdsItemType->FieldByName(QStringLiteral("ItemType")).AsString()))
            cdsItemType->Delete();
        else
            cdsItemType->Next();
    }
    // Makes the deletions part of the base data, so they no longer count as pending changes when
    // the data is copied below.
    cdsItemType->MergeChangeLog();
    cdsItemType->First();

    cdsDetailType->Close();
    cdsDetailType->SetData(cdsItemType->Data());
    // The extra type "A" stands for the account itself and is the value ResolvePeriods tests for.
    // With ID 0 and the index on ID it sorts ahead of the types with positive ids.
    cdsDetailType->Append();
    cdsDetailType->FieldByName(QStringLiteral("ID")).SetAsInteger(0);
    cdsDetailType->FieldByName(QStringLiteral("ItemType")).SetAsString(QStringLiteral("A"));
    cdsDetailType->FieldByName(QStringLiteral("ItemTypeDesc")).SetAsString(QStringLiteral("科目"));
    cdsDetailType->Post();
    cdsDetailType->MergeChangeLog();
    cdsDetailType->SetIndexFieldNames(QStringLiteral("ID"));
    cdsDetailType->First();

    edItemType->SetListDataSet(cdsItemType);
    edItemType->SetKeyFieldNames(QStringLiteral("ItemType"));
    edItemType->SetListFieldNames(QStringLiteral("ItemTypeDesc"));
}

// When the account set names no current period the inputs keep what they show.
void glqueryframes::ItemConditionFrame::SetDefaultPeriods()
{
    m_periods->SetCurrentPeriod(*cdsPeriods);
}

// Opens the account and currency lists once. The Active checks matter on a repeated call: they
// keep the all-accounts and all-currencies rows from being added a second time. The binding of the
// currency editor to its list is simply set again.
void glqueryframes::ItemConditionFrame::OpenLists()
{
    if (!cdsAccount->Active()) {
        cdsAccount->SetProviderName(QStringLiteral("QX_BMListAccounting"));
        cdsAccount->SetCommandText(QStringLiteral("WHERE IsNode = 1 ORDER BY AcctType, LevelCode"));
        cdsAccount->Open();
        // The all-accounts row is recognised by AcctID 0 and has no AcctCode. ApplyAccountFilter
        // keeps it under any condition, TakeAccount gives it the fixed name, and its LevelCode "0"
        // places it in the sorted list.
        cdsAccount->Append();
        cdsAccount->FieldByName(QStringLiteral("AcctID")).SetAsInteger(0);
        cdsAccount->FieldByName(QStringLiteral("LevelCode")).SetAsString(QStringLiteral("0"));
        cdsAccount->FieldByName(QStringLiteral("IsNode")).SetAsBoolean(true);
        cdsAccount->FieldByName(QStringLiteral("Frozen")).SetAsBoolean(false);
        cdsAccount->FieldByName(QStringLiteral("Levels")).SetAsInteger(0);
        cdsAccount->FieldByName(QStringLiteral("AcctName")).SetAsString(kAll);
        cdsAccount->Post();
        cdsAccount->MergeChangeLog();
        cdsAccount->SetIndexFieldNames(QStringLiteral("LevelCode"));
        // Changes only the displayed text; the stored AcctName stays as it is, and that is what
        // TakeAccount copies. An account with code 1001 shows as "1001 - " followed by its
        // FullName, while the all-accounts row, having no code, shows its own name.
        cdsAccount->FieldByName(QStringLiteral("AcctName")).OnGetText = [](Field& f, QString& text, bool) {
            const QString code = f.DataSet()->FieldByName(QStringLiteral("AcctCode")).AsString();
            text = code.isEmpty() ? f.AsString()
                                  : code + QStringLiteral(" - ") +
                                        f.DataSet()->FieldByName(QStringLiteral("FullName")).AsString();
        };
        grdData->ClearColumns();
        grdData->CreateColumn(QStringLiteral("AcctName"))->SetWidth(260);
    }
    if (!cdsCur->Active()) {
        cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
        cdsCur->Open();
        CurrencyChoices::InsertAllCurrencies(*cdsCur);
    }
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
}

// Builds the condition record as a local dataset with exactly one row. The steps depend on each
// other: the fields must be complete before CreateDataSet, the defaults are posted before the
// change handlers are attached so that they trigger nothing, and the editors are bound once the
// row exists.
void glqueryframes::ItemConditionFrame::BuildRecord()
{
    cdsWhere->Close();
    cdsWhere->ClearFields();
    struct Column {
        const char* name;
        FieldType type;
        int size;
    };
    // The size matters for the strings; the other types carry 0. A field added here can also be
    // filled by LoadConditions, which copies whatever the packet and the record have in common by
    // name.
    static const Column columns[] = {
        {"DataType", FieldType::Integer, 0},          {"RefDataType", FieldType::Integer, 0},
        {"RefMCode", FieldType::String, 16},          {"TableCaption", FieldType::String, 64},
        {"BeginPeriodID", FieldType::Integer, 0},     {"EndPeriodID", FieldType::Integer, 0},
        {"BeginPeriodCode", FieldType::String, 32},   {"EndPeriodCode", FieldType::String, 32},
        {"BeginDate", FieldType::Date, 0},            {"EndDate", FieldType::Date, 0},
        {"BeginAcctID", FieldType::Integer, 0},       {"BeginAcctType", FieldType::Integer, 0},
        {"BeginLevelCode", FieldType::String, 50},    {"BeginLevels", FieldType::Integer, 0},
        {"BeginAcctDC", FieldType::String, 1},        {"BeginAcctCode", FieldType::String, 60},
        {"BeginAcctName", FieldType::String, 128},    {"BeginFullName", FieldType::String, 128},
        {"BeginCurrCode", FieldType::String, 8},      {"ACItemFormat", FieldType::String, 256},
        {"EndAcctID", FieldType::Integer, 0},         {"EndAcctType", FieldType::Integer, 0},
        {"EndLevelCode", FieldType::String, 50},      {"EndAcctCode", FieldType::String, 60},
        {"EndLevels", FieldType::Integer, 0},         {"CurrCode", FieldType::String, 8},
        {"CurrName", FieldType::String, 32},          {"BeingTag", FieldType::Boolean, 0},
        {"BeingBalanceTag", FieldType::Boolean, 0},   {"DueTag", FieldType::Boolean, 0},
        {"IsNotDebit", FieldType::Boolean, 0},        {"IsNotCredit", FieldType::Boolean, 0},
        {"HideDetail", FieldType::Boolean, 0},        {"GroupByRow", FieldType::Boolean, 0},
        {"Frozen", FieldType::Boolean, 0},            {"OnlyIsNode", FieldType::Boolean, 0},
    };
    for (const Column& c : columns)
        cdsWhere->AddField(QLatin1String(c.name), c.type, c.size);
    // Adds the item fields, among them the ItemType, ItemAcctType and ItemDesc written below, so
    // it has to run before the dataset is created.
    GLItemEntry::AddItemFields(*cdsWhere);
    cdsWhere->CreateDataSet();

    // Takes the first of C, S, D and E that the list offers, in this order, and "PJ" when it has
    // none of them. A list with S and E but without C gives S.
    QString firstType = QStringLiteral("PJ");
    for (const char* candidate : {"C", "S", "D", "E"}) {
        if (cdsItemType->Locate(QStringLiteral("ItemType"), Variant(QLatin1String(candidate)))) {
            firstType = QLatin1String(candidate);
            break;
        }
    }
    // Locate has moved the cursor of the list, so it is put back on the first row.
    cdsItemType->First();
    const auto set = [this](const char* name, const Variant& value) {
        cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
    };
    cdsWhere->Append();
    set("DataType", 1001);
    set("CurrCode", QStringLiteral("ALLCUR"));
    set("BeginCurrCode", QXDllExport::SysValues.SysCur);
    set("OnlyIsNode", true);
    set("BeginLevels", 1);
    set("EndLevels", 100);
    set("BeingTag", false);
    set("BeingBalanceTag", false);
    set("DueTag", true);
    set("Frozen", true);
    set("IsNotCredit", false);
    set("IsNotDebit", false);
    set("HideDetail", false);
    set("GroupByRow", false);
    set("ItemType", firstType);
    set("ItemAcctType", AcctTypeOf(firstType));
    set("ItemDesc", kAll);
    set("BeginAcctName", kAll);
    set("BeginFullName", kAll);
    cdsWhere->Post();

    // The type change follows every later write of ItemType, loaded ones too.
    cdsWhere->FieldByName(QStringLiteral("ItemType")).OnChange = [this](Field&) { edItemTypePropertiesChange(); };
    // The item and account edits are not bound to the record. These handlers keep them in step
    // instead: a write to either name shows the record again.
    cdsWhere->FieldByName(QStringLiteral("ItemDesc")).OnChange = [this](Field&) { ShowRecord(); };
    cdsWhere->FieldByName(QStringLiteral("BeginAcctName")).OnChange = [this](Field&) { ShowRecord(); };
    // Changing the frozen option, whether by the check box or by loaded conditions, filters the
    // account list anew.
    cdsWhere->FieldByName(QStringLiteral("Frozen")).OnChange = [this](Field&) { ckFrozenPropertiesEditValueChanged(); };

    edItemType->SetDataBinding(cdsWhere, QStringLiteral("ItemType"));
    edCur->SetDataBinding(cdsWhere, QStringLiteral("CurrCode"));
    ckFrozen->SetDataBinding(cdsWhere, QStringLiteral("Frozen"));
}

// ------------------------------------------------------------------ record helpers

void glqueryframes::ItemConditionFrame::EditWhere()
{
    // Makes the record writable and leaves it alone when it already is, so methods that write can
    // call this at any point, also in the middle of a change begun by a caller.
    if (cdsWhere->State() != platform::dsEdit && cdsWhere->State() != platform::dsInsert)
        cdsWhere->Edit();
}

// Commits pending changes and opens the row again, so the record is ready for the next write. A
// record that was merely being browsed is just put into edit.
void glqueryframes::ItemConditionFrame::PostAndEdit()
{
    if (cdsWhere->State() == platform::dsEdit || cdsWhere->State() == platform::dsInsert)
        cdsWhere->Post();
    cdsWhere->Edit();
}

// Puts the names held by the record into the account and item edits. Before the record has its row
// it does nothing. It also serves to restore the account edit after a refused entry, since the
// record still holds the last valid choice.
void glqueryframes::ItemConditionFrame::ShowRecord()
{
    if (!cdsWhere->Active() || cdsWhere->IsEmpty())
        return;
    edBeginAcctCode->SetEditValue(Variant(cdsWhere->FieldByName(QStringLiteral("BeginAcctName")).AsString()));
    edItemCode->SetEditValue(Variant(cdsWhere->FieldByName(QStringLiteral("ItemDesc")).AsString()));
}

// Asks the owner to reload through its callback; as long as none is set, nothing happens.
void glqueryframes::ItemConditionFrame::Refresh()
{
    if (m_reload)
        m_reload(1);
}

QString glqueryframes::ItemConditionFrame::AcctTypeOf(const QString& itemType)
{
    return GLItemEntry::AcctTypeOf(itemType);
}

// An unknown type gives an empty string, which for a "SYS:" type makes AccountCondition return a
// filter that matches no account.
QString glqueryframes::ItemConditionFrame::ParentTypeOf(const QString& itemType) const
{
    return m_parentTypes.value(itemType);
}

// Takes the caption from the list of types, then the description in the record, and at last a
// general word. The map was filled before the hidden types were removed, so a condition loaded
// with a hidden type still gets its proper caption.
QString glqueryframes::ItemConditionFrame::CaptionOf(const QString& itemType) const
{
    const QString listed = m_captions.value(itemType);
    if (!listed.isEmpty())
        return listed;
    const QString desc = cdsWhere->Active() ? cdsWhere->FieldByName(QStringLiteral("ItemTypeDesc")).AsString() : QString();
    return desc.isEmpty() ? QStringLiteral("核算项目") : desc;
}

// Builds the filter for the accounts that carry an item type by searching the text of
// ACItemFormat. "PJ" accepts every account, and a type that cannot be turned into a search gives
// 1=0, which leaves just the all-accounts row once ApplyAccountFilter has added it.
QString glqueryframes::ItemConditionFrame::AccountCondition(const QString& itemType, const QString& parentType)
{
    if (itemType == QLatin1String("PJ"))
        return QStringLiteral("1=1");
    if (itemType.startsWith(QLatin1String("LEVEL:")) || itemType.startsWith(QLatin1String("DEF:"))) {
        const QString n = AcctTypeOf(itemType);
        // A check-item id that is no whole number names no account.
        if (!IsWhole(n))
            return QStringLiteral("1=0");
        // The number is matched with the sign before it and the delimiter after it. For 12 the
        // patterns are "=12;" and "=12]", so an account with item 120 or 312 is not picked up by
        // mistake.
        return QStringLiteral("ACItemFormat like '%=") + n + QStringLiteral(";%' OR ACItemFormat like '%=") + n +
               QStringLiteral("]%'");
    }
    // A "SYS:" type is searched under its parent's mark, other types under their own. Mark C gives
    // the pattern "%C:Y%".
    const QString mark = itemType.startsWith(QLatin1String("SYS:")) ? parentType : itemType;
    // Marks are letters; anything else would end the filter's literal.
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    if (!letters.match(mark).hasMatch())
        return QStringLiteral("1=0");
    return QStringLiteral("ACItemFormat like '%") + mark + QStringLiteral(":Y%'");
}

// ------------------------------------------------------------------ accounts

void glqueryframes::ItemConditionFrame::ApplyAccountFilter()
{
    // Limits the account list to the current item type and frozen option, drops a chosen account
    // that no longer fits, and sizes the popup for the result. Without an open list and a record
    // row there is nothing to filter by, so the call returns.
    if (!cdsAccount->Active() || !cdsWhere->Active() || cdsWhere->IsEmpty())
        return;
    const QString type = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    const QString base = AccountCondition(type, ParentTypeOf(type));
    const bool frozen = cdsWhere->FieldByName(QStringLiteral("Frozen")).AsBoolean();
    // The brackets around the type condition are needed because it may itself contain an OR;
    // without them "AND Frozen = False" would apply to its second half alone. The last term keeps
    // the all-accounts row whatever the type.
    cdsAccount->SetFilter(frozen ? QStringLiteral("(") + base + QStringLiteral(") OR (AcctID = 0)")
                                 : QStringLiteral("((") + base + QStringLiteral(") AND Frozen = False) OR (AcctID = 0)"));
    cdsAccount->SetFiltered(true);

    const Field& acct = cdsWhere->FieldByName(QStringLiteral("BeginAcctID"));
    // The search runs in the filtered list, so a miss means that the chosen account does not
    // belong to the new type or is hidden as frozen. The account fields are then cleared and the
    // names reset to all accounts. A null or zero id already means all accounts and needs no
    // check.
    if (!acct.IsNull() && acct.AsInteger() != 0 &&
        !cdsAccount->Locate(QStringLiteral("AcctID"), Variant(acct.AsInteger()))) {
        EditWhere();
        for (const char* f : {"BeginAcctID", "BeginAcctType", "BeginLevelCode", "BeginAcctCode", "EndAcctID",
                              "EndAcctType", "EndLevelCode", "EndAcctCode"})
            cdsWhere->FieldByName(QLatin1String(f)).Clear();
        cdsWhere->FieldByName(QStringLiteral("BeginAcctName")).SetAsString(kAll);
        cdsWhere->FieldByName(QStringLiteral("BeginFullName")).SetAsString(kAll);
    }

    // Before the grid knows its row height, 18 pixels are assumed. Five such rows with a 26-pixel
    // option strip make a popup 5 × 18 + 26 + 2 = 118 pixels high.
    const int h = grdData->DataRowHeight() > 0 ? grdData->DataRowHeight() : 18;
    QWidget* strip = plAcctPopop->findChild<QWidget*>(QStringLiteral("plAcctOptions"));
    plAcctPopop->setFixedHeight(
        glqueryframes::AccountPopupHeight(cdsAccount->RecordCount(), h, strip ? strip->sizeHint().height() : 0));
    // The popup is at least as wide as the account edit and not narrower than 280 pixels, so long
    // account names stay readable under a narrow edit.
    plAcctPopop->setMinimumWidth(edBeginAcctCode->width() > 280 ? edBeginAcctCode->width() : 280);
}

// Ignored during start-up, because InitFrame applies the filter itself when the list and the
// record are ready.
void glqueryframes::ItemConditionFrame::ckFrozenPropertiesEditValueChanged()
{
    if (m_loading)
        return;
    ApplyAccountFilter();
}

// Puts the list on the account taken last before it is shown; the all-accounts row, with id 0,
// counts as one. The font is set again so that the grid follows a change of the frame's font.
void glqueryframes::ItemConditionFrame::edBeginAcctCodePropertiesPopup()
{
    if (m_lastAccount >= 0)
        cdsAccount->Locate(QStringLiteral("AcctID"), Variant(m_lastAccount));
    grdData->setFont(font());
}

// Posts however the popup was closed, since the signal's flag is ignored where this is connected.
// The record is open for editing again afterwards.
void glqueryframes::ItemConditionFrame::edBeginAcctCodePropertiesCloseUp()
{
    PostAndEdit();
}

void glqueryframes::ItemConditionFrame::grdDataDblClick()
{
    TakeAccount();
}

// Copies the account under the list's cursor into the record, so callers have to position
// cdsAccount first. Begin and end fields get the same account, which makes the range a single
// account. BeginAcctName is written last: its change handler refreshes the edits, and by then the
// other account fields are in place.
void glqueryframes::ItemConditionFrame::TakeAccount()
{
    if (!cdsAccount->Active() || cdsAccount->IsEmpty())
        return;
    EditWhere();
    const auto from = [this](const char* name) { return cdsAccount->FieldByName(QLatin1String(name)).Value(); };
    const auto set = [this](const char* name, const Variant& value) {
        cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
    };
    set("BeginAcctID", from("AcctID"));
    set("BeginAcctCode", from("AcctCode"));
    set("BeginAcctType", from("AcctType"));
    set("BeginLevelCode", from("LevelCode"));
    set("BeginCurrCode", from("CurrCode"));
    set("BeginAcctDC", from("DC"));
    set("ACItemFormat", from("ACItemFormat"));
    set("EndAcctID", from("AcctID"));
    set("EndAcctCode", from("AcctCode"));
    set("EndAcctType", from("AcctType"));
    set("EndLevelCode", from("LevelCode"));
    // For code 1001 and a differing name the full name becomes "1001 - " and the name. With no
    // code, or a code equal to the name, the name stands alone, and the all-accounts row gets the
    // fixed text.
    const QString code = from("AcctCode").ToString();
    const QString name = from("AcctName").ToString();
    set("BeginFullName", cdsAccount->FieldByName(QStringLiteral("AcctID")).AsInteger() == 0 ? kAll
                         : code.isEmpty() || code == name                               ? name
                                                                 : code + QStringLiteral(" - ") + name);
    set("BeginAcctName", from("AcctName"));
    // Remembered so that the popup opens on this account next time.
    m_lastAccount = cdsAccount->FieldByName(QStringLiteral("AcctID")).AsInteger();
    // The focus moves on to the item editor in use, or to the currency when none is visible.
    if (platform::ui::CustomEdit* item = VisibleItemEditor(); item && item->isVisible())
        item->setFocus();
    else
        edCur->setFocus();
    // Outside a book's run (the book clears the flag then) an account
    // choice refreshes at once; the linked frame never clears it.
    if (!m_noAutoRefresh)
        btnRefreshClick();
}

// Returns the record to all accounts by clearing the fields of both ends of the range. The
// currency and balance direction taken from the account go too when asked for. The names are set
// after the clearing, because writing BeginAcctName shows the record again.
void glqueryframes::ItemConditionFrame::ClearAccount(bool withCurrency)
{
    EditWhere();
    for (const char* f : {"BeginAcctID", "BeginAcctCode", "BeginAcctType", "BeginLevelCode", "ACItemFormat",
                          "EndAcctID", "EndAcctCode", "EndAcctType", "EndLevelCode"})
        cdsWhere->FieldByName(QLatin1String(f)).Clear();
    if (withCurrency) {
        cdsWhere->FieldByName(QStringLiteral("BeginCurrCode")).Clear();
        cdsWhere->FieldByName(QStringLiteral("BeginAcctDC")).Clear();
    }
    cdsWhere->FieldByName(QStringLiteral("BeginAcctName")).SetAsString(kAll);
    cdsWhere->FieldByName(QStringLiteral("BeginFullName")).SetAsString(kAll);
}

// Handles a typed account code. Empty text means all accounts and is posted at once. A code not
// found leaves the record as it was, and ShowRecord puts the last valid name back into the edit
// before the caller reports the error. A code found has moved the list's cursor to its row, which
// is what TakeAccount reads.
void glqueryframes::ItemConditionFrame::edBeginAcctCodePropertiesValidate(Variant& value, QString& errorText, bool& error)
{
    const QString text = value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearAccount(true);
        PostAndEdit();
        return;
    }
    // The filtered list; its all-accounts row has no code.
    if (!cdsAccount->Locate(QStringLiteral("AcctCode"), Variant(text))) {
        errorText = QStringLiteral("输入科目代码无效。");
        error = true;
        ShowRecord();
        return;
    }
    TakeAccount();
}

// ------------------------------------------------------------------ periods

void glqueryframes::ItemConditionFrame::ResolvePeriods()
{
    // Settles the periods first and then the two name fields that follow from the item and detail
    // types. When the periods cannot be resolved the shared function throws, and the name fields
    // keep their earlier values.
    EditWhere();
    glqueryframes::ResolvePeriods(*m_periods, *cdsPeriods, *cdsWhere);
    // Makes sure the record is still open for the writes below, whatever state the period
    // resolution left it in.
    EditWhere();
    const QString item = cdsWhere->FieldByName(QStringLiteral("ItemType")).AsString();
    const QString detail = cdsWhere->FieldByName(QStringLiteral("DetailType")).AsString();
    QString itemField, detailField;
    // Equality is tested first, so type C detailed by C gives FullName for the item and ItemName
    // for the detail. C detailed by S gives StatName and ItemName, and C detailed by the account,
    // "A", gives ItemName and FullName. An empty detail type beside a filled item type falls into
    // the middle case.
    if (item == detail) {
        itemField = QStringLiteral("FullName");
        detailField = QStringLiteral("ItemName");
    } else if (detail != QLatin1String("A")) {
        itemField = QStringLiteral("StatName");
        detailField = QStringLiteral("ItemName");
    } else {
        itemField = QStringLiteral("ItemName");
        detailField = QStringLiteral("FullName");
    }
    cdsWhere->FieldByName(QStringLiteral("ItemTypeField")).SetAsString(itemField);
    cdsWhere->FieldByName(QStringLiteral("DetailTypeField")).SetAsString(detailField);
}

// Collects what the frame currently shows for its owner. The record is the frame's own dataset and
// not a copy, so later changes are visible through it and it must not be used after the frame is
// gone. The currency and type texts are those displayed at the time of the call.
glqueryframes::FrameConditions glqueryframes::ItemConditionFrame::Conditions() const
{
    glqueryframes::FrameConditions c;
    c.query.record = cdsWhere;
    c.currName = edCur->DisplayText();
    c.itemTypeText = edItemType->DisplayText();
    glqueryframes::ReadShownPeriods(*m_periods, c);
    return c;
}

void glqueryframes::ItemConditionFrame::ShowDetailLevels(bool shown)
{
    plDetailLevels->setVisible(shown);
}

// ------------------------------------------------------------------ loaded conditions

void glqueryframes::ItemConditionFrame::LoadConditions(const QString& mode, const QString& packet)
{
    // Loads a condition packet into the record and, in one mode, into the period inputs. The busy
    // flag is saved and put back, not simply cleared, so that a call made while the frame is
    // already busy does not end the outer busy state early.
    const bool savedBusy = m_busy;
    m_busy = true;
    // A packet that does not decode changes nothing.
    try {
        // cdsPublic is a working dataset shared with the item entry, so it is closed before use
        // and again on both ways out. The packet is checked before the record is touched.
        cdsPublic->Close();
        cdsPublic->SetXMLData(packet);
        if (!cdsPublic->Active() || cdsPublic->IsEmpty())
            throw platform::Error(QStringLiteral("empty packet"));
    } catch (const std::exception&) {
        cdsPublic->Close();
        m_busy = savedBusy;
        QXDllExport::ShellWarning(QStringLiteral("传入的查询条件无效，未能载入。"));
        return;
    }
    // Every field the packet has and the record knows; a value that the
    // record's field refuses is skipped like a missing field.
    const auto copy = [this](const QString& name) {
        const Field* from = cdsPublic->FindField(name);
        Field* to = cdsWhere->FindField(name);
        if (!from || !to)
            return;
        try {
            to->SetValue(from->Value());
        } catch (const platform::Error&) {
        }
    };
    EditWhere();
    // The types go first because writing ItemType runs the type-change handler. Item values copied
    // after it stand as they were loaded; copied before it, they would be exposed to whatever that
    // handler resets.
    copy(QStringLiteral("ItemType"));
    copy(QStringLiteral("DetailType"));
    for (int i = 0; i < cdsPublic->FieldCount(); ++i) {
        const QString name = cdsPublic->Fields(i).FieldName();
        // The two types are already in place and are skipped regardless of the letter case in the
        // packet, so the type change is not set off again after the item values have been copied.
        if (name.compare(QLatin1String("ItemType"), Qt::CaseInsensitive) != 0 &&
            name.compare(QLatin1String("DetailType"), Qt::CaseInsensitive) != 0)
            copy(name);
    }
    // In the other modes the period ids reach the record but the period inputs keep what they
    // show, and a later ResolvePeriods goes by the inputs.
    if (mode == QLatin1String("O")) {
        // A period the account set lacks leaves its editors where they are.
        try {
            // Each side is looked up by its id and set without the coupling rules, so showing the
            // begin does not shift the end. A period that is not found leaves its side alone, and
            // the other is still tried; an error while reading the begin skips the end as well.
            glqueryframes::PostingPeriod period;
            const Field* begin = cdsPublic->FindField(QStringLiteral("BeginPeriodID"));
            if (begin && glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("WHERE PeriodID = %1").arg(begin->AsInteger()), period))
                m_periods->SetBegin(period.year, period.no);
            const Field* end = cdsPublic->FindField(QStringLiteral("EndPeriodID"));
            if (end && glqueryframes::ReadPeriod(*cdsPeriods, QStringLiteral("WHERE PeriodID = %1").arg(end->AsInteger()), period))
                m_periods->SetEnd(period.year, period.no);
        } catch (const platform::Error&) {
        }
    }
    cdsPublic->Close();
    ShowRecord();
    m_busy = savedBusy;
}

// ------------------------------------------------------------------ selectors

void glqueryframes::ItemConditionFrame::FreeSelectors()
{
    // Lets go of the item entry's selectors and closes the type list. The parent and caption maps
    // stay filled, so ParentTypeOf and CaptionOf still answer; the list itself comes back with the
    // next OpenItemTypes. The destructor calls this first.
    m_entry->FreeSelectors();
    if (cdsItemType)
        cdsItemType->Close();
}

// ------------------------------------------------------------------ fragments

#define TALLY_ITEM_FRAGMENT(name)                                                                                    \
    QString glqueryframes::ItemConditionFrame::name() const                                                                \
    {                                                                                                                \
        return GLItemFragments(*cdsWhere, m_sourceTable, m_balanceTable).name();                       \
    }
// Each line defines a const method that builds a fragment object from the record and the two table
// names and returns the result of its method of the same name. Nothing is cached, so the text
// follows the record as it stands at the call. A name added here needs a declaration in the frame
// and a method without arguments in GLItemFragments.
TALLY_ITEM_FRAGMENT(GetBalanceWhere)
TALLY_ITEM_FRAGMENT(GetDocWhere)
TALLY_ITEM_FRAGMENT(GetGroupItem)
TALLY_ITEM_FRAGMENT(GetSelectGroupItem)
TALLY_ITEM_FRAGMENT(GetCollectItem)
TALLY_ITEM_FRAGMENT(GetSelectCollectItem)
TALLY_ITEM_FRAGMENT(GetDetailKeyField)
TALLY_ITEM_FRAGMENT(GetGroupChangeTest)
TALLY_ITEM_FRAGMENT(GetItemKeySQL)
TALLY_ITEM_FRAGMENT(GetStatKeySQL)
TALLY_ITEM_FRAGMENT(GetItemNameSQL)
TALLY_ITEM_FRAGMENT(GetStatNameSQL)
#undef TALLY_ITEM_FRAGMENT

QString glqueryframes::ItemConditionFrame::TypeFilter(const QString& prefix) const
{
    // Works like the methods above but stands apart because it passes a prefix on, which the macro
    // does not allow for.
    return GLItemFragments(*cdsWhere, m_sourceTable, m_balanceTable).GetItemFilter(prefix);
}
