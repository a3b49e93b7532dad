/*
 * Turns a mode, three check boxes and a district tree into the condition, order and columns of a
 * partner list. SetMode looks up a fixed rule and applies it to the columns and the only-open box;
 * LoadData then builds the query texts from the boxes and leaves the loading to the base form.
 * Choosing a district replaces the user's condition and loads the same way. Two flags hold back
 * loads from check box changes: m_settingMode while a mode is applied, and m_muted after the
 * picker has been left, if the names ask for that.
 */
#include "framework/common/pickers/SelPartnerForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>

namespace {

// Stands for the invoiced balance column of the kind (CustBalance / SuppBalance).
const QString kBalance = QStringLiteral("$B");

// ByKind leaves the choice to contactsInModes in the picker's names.
enum class Contacts { Hidden, Shown, ByKind };

} // namespace

struct TSelPartnerForm::ModeRule {
    bool open;              // the only-open option is checked
    QStringList shown;      // balance columns shown; the others are hidden
    QStringList tests;      // balance tests of the only-open option
    bool setsLoan;          // LoanBalance follows `shown` (else it keeps its visibility)
    Contacts contacts;
    bool isDefault;         // hides the only-open box and the date column
};

// The group mode is compared first, because its letter differs between the two kinds of picker.
// Every mode that matches no test, such as the "NULL" set by the constructor, falls through to the
// last rule. The rules are static, so the returned reference stays valid.
const TSelPartnerForm::ModeRule& TSelPartnerForm::RuleOf(const QString& mode, const QString& groupMode)
{
    static const QString advance = QStringLiteral("Advance"), loan = QStringLiteral("LoanBalance"),
                         dlv = QStringLiteral("DlvBalance"), invoDlv = QStringLiteral("InvoDlvBalance"),
                         ret = QStringLiteral("ReturnBalance");
    // The rules are shared by both kinds of picker, so they hold the placeholder kBalance, which
    // SetMode replaces with the real field name.
    static const ModeRule group{true, {kBalance, advance}, {kBalance}, true, Contacts::Hidden, false};
    static const ModeRule credit{true, {advance, loan}, {advance, loan}, true, Contacts::ByKind, false};
    static const ModeRule delivery{false, {advance, invoDlv}, {advance, invoDlv, ret}, true, Contacts::ByKind, false};
    static const ModeRule returns{true, {kBalance, dlv}, {dlv}, false, Contacts::ByKind, false};
    static const ModeRule invoice{true, {dlv, advance}, {dlv}, false, Contacts::ByKind, false};
    static const ModeRule creditNote{true, {invoDlv, ret}, {invoDlv, ret}, false, Contacts::ByKind, false};
    static const ModeRule other{false, {}, {}, false, Contacts::Shown, true};
    if (mode == groupMode)
        return group;
    if (mode == u"C" || mode == u"R")
        return credit;
    if (mode == u"D")
        return delivery;
    if (mode == u"T")
        return returns;
    if (mode == u"I")
        return invoice;
    if (mode == u"L")
        return creditNote;
    return other;
}

TSelPartnerForm::TSelPartnerForm(const Names& names, QWidget* parent)
    : TSelListForm(names.title, names.provider, names.keyField, true, parent), m_names(names)
{
    m_searchFields = {{names.codeField, Match::Begins},
                      {names.nameField, Match::Contains},
                      {names.foreignField, Match::Contains},
                      {QStringLiteral("Address"), Match::Begins},
                      {QStringLiteral("Telephone"), Match::Begins}};

    const QString money = QXDllExport::SysValues.CurFormat;
    AddColumn(names.codeField, names.codeCaption, 90);
    AddColumn(names.nameField, names.nameCaption, 180);
    auto balance = [&](const QString& field, const QString& caption, bool visible) {
        AddColumn(field, caption, 90, visible)->SetDisplayFormat(money);
    };
    balance(names.balanceField, names.balanceCaption, true);
    balance(QStringLiteral("DlvBalance"), names.dlvCaption, true);
    balance(QStringLiteral("Advance"), names.advanceCaption, false);
    balance(QStringLiteral("InvoDlvBalance"), names.invoDlvCaption, false);
    balance(QStringLiteral("ReturnBalance"), QStringLiteral("已退货未退票"), false);
    balance(QStringLiteral("LoanBalance"), QStringLiteral("贷项应退款"), false);
    AddColumn(names.dateField, names.dateCaption, 80)->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    AddColumn(QStringLiteral("LinkMan"), QStringLiteral("联系人"), 70);
    AddColumn(QStringLiteral("Telephone"), QStringLiteral("联系电话"), 100);
    AddColumn(QStringLiteral("Fax"), QStringLiteral("传真"), 90);
    AddColumn(QStringLiteral("Remark"), QStringLiteral("备注"), 120);

    // The district button at the right of the search box.
    edDistrict = new platform::ui::TreePopupEdit(plIf);
    edDistrict->setObjectName(QStringLiteral("edDistrict"));
    edDistrict->SetReadOnly(true);
    // Leaves the edit only as wide as its drop-down button plus a small margin, so it looks like a
    // button beside the search box.
    edDistrict->setFixedWidth(edDistrict->ButtonRect(0).width() + 6);
    edDistrict->SetPopupWidth(280);
    edDistrict->setToolTip(QStringLiteral("城市/区域"));
    // The cast is unchecked: the base form must have given plIf a QHBoxLayout.
    static_cast<QHBoxLayout*>(plIf->layout())->insertWidget(2, edDistrict);
    cdsDistrict = CreateClientDataSet(QStringLiteral("cdsDistrict"));
    cdsDistrict->SetProviderName(QStringLiteral("QX_DMLevel"));
    platform::ui::DataTreeView* tree = edDistrict->Tree();
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    tree->SetDataSet(cdsDistrict);
    connect(edDistrict, &platform::ui::TreePopupEdit::InitPopup, this, [this] { OpenDistricts(); });
    connect(edDistrict, &platform::ui::TreePopupEdit::NodeChosen, this, [this] { ChooseDistrict(); });

    // The options, left of "选择".
    auto option = [&](const QString& caption, const QString& name) {
        auto* box = new QCheckBox(caption, plBottom);
        box->setObjectName(name);
        // Each box goes in before the last three items of the row, so the boxes keep their order
        // of creation. With 4 items in the row they land at positions 1, 2 and 3.
        m_bottomRow->insertWidget(m_bottomRow->count() - 3, box);
        connect(box, &QCheckBox::toggled, this, [this] { OptionClicked(); });
        return box;
    };
    ckOpen = option(names.openOption, QStringLiteral("ckOpen"));
    ckStop = option(names.stopOption, QStringLiteral("ckStop"));
    ckSortForCode = option(QStringLiteral("依据代码排序"), QStringLiteral("ckSortForCode"));
    resize(760, 420);
    // Has to come last, because SetMode uses the columns and check boxes created above.
    SetMode(QStringLiteral("NULL"));
}

void TSelPartnerForm::SetMode(const QString& mode)
{
    // setChecked below emits toggled when the state changes; the flag keeps OptionClicked from
    // loading in the middle of the switch.
    m_settingMode = true;
    m_mode = mode;
    const ModeRule& rule = RuleOf(mode, m_names.groupMode);
    m_tests.clear();
    for (const QString& t : rule.tests)
        m_tests << (t == kBalance ? m_names.balanceField : t);
    ckOpen->setChecked(rule.open);
    ckOpen->setVisible(!rule.isDefault);

    auto column = [this](const QString& field) { return tvData->ColumnByFieldName(field); };
    for (const QString& field : {kBalance, QStringLiteral("DlvBalance"), QStringLiteral("Advance"),
                                 QStringLiteral("InvoDlvBalance"), QStringLiteral("ReturnBalance"),
                                 QStringLiteral("LoanBalance")}) {
        // For such rules the column depends on the mode before: going from C to T leaves
        // LoanBalance shown, going from the group mode to T leaves it hidden.
        if (field == u"LoanBalance" && !rule.setsLoan)
            continue;
        column(field == kBalance ? m_names.balanceField : field)->SetVisible(rule.shown.contains(field));
    }
    column(m_names.dateField)->SetVisible(!rule.isDefault);
    const bool contacts = rule.contacts == Contacts::Shown || (rule.contacts == Contacts::ByKind && m_names.contactsInModes);
    for (const char* field : {"LinkMan", "Telephone", "Fax"})
        column(QLatin1String(field))->SetVisible(contacts);
    m_settingMode = false;
}

// Mode C with only-open checked and ckStop unchecked gives "((ISNULL(Advance,0) <> 0) OR
// (ISNULL(LoanBalance,0) <> 0)) AND " and then the status test. With only-open off and ckStop
// checked the result is empty.
QString TSelPartnerForm::OptionCondition() const
{
    QString condition;
    if (ckOpen->isChecked() && !m_tests.isEmpty()) {
        QStringList tests;
        for (const QString& field : m_tests)
            tests << QStringLiteral("(ISNULL(%1,0) <> 0)").arg(field);
        // The outer parentheses are needed because AND binds tighter than OR; without them the
        // status test would apply to the last balance alone.
        condition = u'(' + tests.join(QStringLiteral(" OR ")) + u')';
    }
    if (!ckStop->isChecked()) {
        const QString status = m_names.statusField + QStringLiteral(" = 'AC'");
        condition = condition.isEmpty() ? status : condition + QStringLiteral(" AND ") + status;
    }
    return condition;
}

QString TSelPartnerForm::OptionOrder() const
{
    return ckSortForCode->isChecked() ? m_names.codeField + QStringLiteral(", ") + m_names.dateField + QStringLiteral(" DESC")
                                      : m_names.dateField + QStringLiteral(" DESC,") + m_names.codeField;
}

void TSelPartnerForm::LoadData(bool reload)
{
    // Both texts are rebuilt at every load, so a value assigned to them elsewhere does not last.
    // They must be set before the base form loads.
    ExtraWhereText = OptionCondition();
    OrderText = OptionOrder();
    TSelListForm::LoadData(reload);
}

void TSelPartnerForm::OptionClicked()
{
    // Setting the mode never loads; a hidden picker loads when it is shown.
    if (m_settingMode || m_muted || !isVisible())
        return;
    LoadData(true);
    FocusAfterLoad();
}

void TSelPartnerForm::OpenDistricts()
{
    // The tree is read once and then kept, so later drop-downs run no query.
    if (cdsDistrict->Active())
        return;
    QXDllExport::BeginWait();
    try {
        cdsDistrict->SetCommandText(QStringLiteral("WHERE GroupID=10 ORDER BY LevelCode"));
        cdsDistrict->Open();
    } catch (...) {
        // The wait must end before the exception leaves, or BeginWait would stay without its
        // partner.
        QXDllExport::EndWait();
        throw;
    }
    QXDllExport::EndWait();
}

void TSelPartnerForm::ChooseDistrict()
{
    if (!cdsDistrict->Active() || cdsDistrict->IsEmpty())
        return;
    const QString fullName = cdsDistrict->FieldByName(QStringLiteral("FullName")).AsString();
    const QString levelCode = cdsDistrict->FieldByName(QStringLiteral("LevelCode")).AsString();
    const bool leaf = cdsDistrict->FieldByName(QStringLiteral("IsLeaf")).AsBoolean();
    // A branch is matched by prefix, which relies on the codes below it beginning with its own
    // code: "01" gives LIKE '01%' and so finds "0102".
    const QString district = leaf ? QStringLiteral("DistrictCode = ") + Quoted(levelCode)
                                  : QStringLiteral("DistrictCode LIKE ") + Quoted(levelCode + u'%');
    WhereText = QStringLiteral("(Address LIKE ") + Quoted(fullName + u'%') + QStringLiteral(" OR ") + district + u')';
    {
        // Setting the text in code must not set off the handlers connected to the search box. The
        // block ends with these braces, before the list loads.
        const QSignalBlocker block(edValue);
        edValue->setText(fullName);
    }
    LoadData(true);
    FocusAfterLoad();
}

void TSelPartnerForm::EmptyList()
{
    // The warning activates another window over the picker.
    if (m_names.muteWhenInactive)
        m_muted = true;
    QXUtils::ShowWarningInfo(m_names.emptyMessage);
}

void TSelPartnerForm::FindData()
{
    // Muted before the base form opens its dialog, so the flag already holds while the dialog is
    // up.
    Mute();
    TSelListForm::FindData();
}

// Once set, the flag outlasts a mere return to the window; only the next showing in showEvent
// clears it. Boxes clicked meanwhile still change state, and the next load uses them.
void TSelPartnerForm::Mute()
{
    if (m_names.muteWhenInactive)
        m_muted = true;
}

void TSelPartnerForm::showEvent(QShowEvent* event)
{
    // The base handler runs first, with the flag still as the last hiding left it; option clicks
    // count again only afterwards.
    TSelListForm::showEvent(event);
    if (!event->spontaneous()) {
        m_muted = false;
        edDistrict->SetPopupHeight(tvData->height());
    }
}

void TSelPartnerForm::hideEvent(QHideEvent* event)
{
    // Minimizing gives a spontaneous hide and does not mute here.
    if (!event->spontaneous())
        Mute();
    TSelListForm::hideEvent(event);
}

void TSelPartnerForm::changeEvent(QEvent* event)
{
    // The district popup may take the activation while the user is still working in the picker, so
    // an open drop-down does not count as leaving. A hidden form is left to hideEvent.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && !edDistrict->IsDroppedDown())
        Mute();
    TSelListForm::changeEvent(event);
}
