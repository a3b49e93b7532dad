// TPriceListMForm: the price list's header, its check and the code
// proposal.

#include "modules/tariffbooks/PriceListMForm.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/tariffbooks/PriceListAllForm.h"
#include "modules/tariffbooks/PriceListDM.h"
#include "modules/tariffbooks/TariffBreakForm.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Variant;

TPriceListMForm::TPriceListMForm(QWidget* parent) : TTariffEntryForm(parent)
{
    setObjectName(QStringLiteral("PriceListMForm"));
    SetTitle(QStringLiteral("销售价目表"));
    // The module has to exist before anything below: DM() casts it, and the lookups bind to its
    // datasets.
    CreateDataModule<TPriceListDM>();
    TPriceListDM& dm = DM();

    sbSubDisc = ToolButton("sbSubDisc", QStringLiteral("数量折扣..."), 90);
    sbForInvInfo = ToolButton("sbForInvInfo", QStringLiteral("价格清单..."), 90);
    struct Scope {
        const char* name;
        const char* caption;
        const char* field;
        const char* missing;
    };
    const Scope scopes[] = {{"sbListForOG", "组织...", "OGCode", "需要选择销售事业部！"},
                            {"sbListForDC", "渠道...", "DCCode", "需要选择分销渠道！"},
                            {"sbListForSA", "销售区...", "SACode", "需要选择销售区！"},
                            {"sbListForSO", "办公室...", "SOCode", "需要选择销售部门！"}};
    for (const Scope& sc : scopes) {
        TQXSpeedButton* b = ToolButton(sc.name, QString::fromUtf8(sc.caption), 70);
        // The handler runs after the scopes array is gone, so it keeps its own copy. The pointers
        // inside refer to string literals, which live as long as the program.
        const Scope scope = sc;
        connect(b, &TQXSpeedButton::OnClick, this, [this, scope] {
            // The editor is picked at click time because the four members are still null at this
            // point; they are made further down. The letters decide: O gives OGCode, D gives
            // DCCode, a second letter A gives SACode, and what remains is SOCode. A further scope
            // sharing these letters would need a test of its own.
            QWidget* editor = scope.field[0] == 'O' ? static_cast<QWidget*>(edOGCode)
                              : scope.field[0] == 'D' ? static_cast<QWidget*>(edDC)
                              : scope.field[1] == 'A' ? static_cast<QWidget*>(edSA)
                                                      : static_cast<QWidget*>(edSOCode);
            Run([&] { ListForScope(scope.field, editor, QString::fromUtf8(scope.missing)); });
        });
    }
    Toolbar()->addStretch(1);
    connect(sbSubDisc, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ShowBreaks(); }); });
    connect(sbForInvInfo, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ShowCatalogue(); }); });

    edPLName = HeaderText("edPLName", "PLName", 0);
    sbCode = HeaderButton("sbCode", QStringLiteral("代码"), 40);
    connect(sbCode, &TQXSpeedButton::OnClick, this, [this] { Run([this] { ProposeCode(); }); });
    edPLDesc = HeaderText("edPLDesc", "PLDesc", 1);
    edPLDisc = HeaderText("edPLDisc", "PLDisc", 1);
    edRndMthd = HeaderLookup("edRndMthd", "RndMthd", 1);
    BindList(edRndMthd, &dm.cdsRndMthd, "RndMthd", "RndMthdDesc");
    // The new method is read from cdsEntry and not from the control, so the re-pricing works with
    // what the header row holds when the event arrives.
    connect(edRndMthd, &platform::ui::LookupComboBox::EditValueChanged, this, [this] {
        Run([this] { DM().SetRoundingMethod(EntryData::TextOf(DM().cdsEntry, "RndMthd")); });
    });
    edStartDate = HeaderText("edStartDate", "StartDate", 0);
    edExpireDate = HeaderText("edExpireDate", "ExpireDate", 1);
    // The organisation and office lookups get no list here; PrepareModule binds them to the
    // shell's lists.
    edOGCode = HeaderLookup("edOGCode", "OGCode", 0);
    edDC = HeaderLookup("edDC", "DCCode", 0);
    BindList(edDC, &dm.cdsDC, "DCCode", "DCName");
    edSA = HeaderLookup("edSA", "SACode", 0);
    BindList(edSA, &dm.cdsSA, "SACode", "SAName");
    edSOCode = HeaderLookup("edSOCode", "SOCode", 0);
    cbExpireTag = MakeExpireTag();
    edRemark = HeaderText("edRemark", "Remark", 1);
    PlaceHeader({{0, 0, "价目表代码", nullptr, WithButton(edPLName, sbCode)},
                 {1, 0, "价目表名称", edPLDesc},
                 {2, 0, "定价因子", edPLDisc},
                 {3, 0, "舍入方法", edRndMthd},
                 {0, 2, "销售事业部", edOGCode},
                 {1, 2, "分销渠道", edDC},
                 {2, 2, "销售区", edSA},
                 {3, 2, "销售部门", edSOCode},
                 {0, 4, "生效日期", edStartDate},
                 {1, 4, "失效日期", edExpireDate},
                 {2, 4, "", cbExpireTag},
                 {3, 4, "备注", edRemark}});

    BuildTariffLines("PLItem", {"SalBasePrice", u"基础价格", 90, true, true}, u"因子", u"销售定价");
    SetFirstControl(edPLName);
}

TPriceListDM& TPriceListMForm::DM() const
{
    // static_cast does no check at run time. It holds because the constructor creates a
    // TPriceListDM, so DM() must not be called before that.
    return static_cast<TPriceListDM&>(*DataModule());
}

TTariffBreakForm* TPriceListMForm::MakeBreakEditor()
{
    // The subclass fixes BreakKind::PriceList, which decides the new rows' key class, starting
    // price and percent.
    return TQXCustomForm::Create<TPriceListSubMForm>(this);
}

void TPriceListMForm::PrepareModule(bool& canShow)
{
    TTariffEntryForm::PrepareModule(canShow);
    BindList(edOGCode, ShellList(QStringLiteral("SalOG")), "OGCode", "OGName");
    BindList(edSOCode, ShellList(QStringLiteral("SalSO")), "SOCode", "SOName");
}

void TPriceListMForm::UpdateState()
{
    // m_stateUpdating stops re-entry: a call that comes back while the button below is being shown
    // or hidden returns at once. The base class runs before the flag is set here, and the rollback
    // object restores the flag on leaving, even by an exception.
    if (m_stateUpdating)
        return;
    TTariffEntryForm::UpdateState();
    const QScopedValueRollback<bool> updating(m_stateUpdating, true);
    if (sbCode)
        sbCode->setVisible(EditMode() == 3);
}

void TPriceListMForm::ShowCatalogue()
{
    TPriceListDM& dm = DM();
    if (!EntryData::HasRow(dm.cdsEntry))
        return;
    // The dialog is kept for the life of this form, but Setup runs on each opening, so it is
    // handed the current datasets again.
    if (!m_catalogue)
        m_catalogue = TQXCustomForm::Create<TPriceListAllForm>(this);
    m_catalogue->Setup(dm.cdsEntry, dm.cdsItem, dm.cdsSubItem);
    m_catalogue->exec();
}

void TPriceListMForm::ProposeCode()
{
    // The button is hidden outside edit mode 3, but this method is public, so the mode is tested
    // again along with the module's own permission to edit.
    if (!edPLName || EditMode() != 3 || !DM().CanEditNow())
        return;
    ClientDataSet& e = DM().cdsEntry;
    // The order is area, channel, office, organisation. All four are strings, so swapped arguments
    // would still compile and only show in the proposed code.
    const QString code = DM().ProposeCode(EntryData::TextOf(e, "SACode"), EntryData::TextOf(e, "DCCode"),
                                          EntryData::TextOf(e, "SOCode"), EntryData::TextOf(e, "OGCode"));
    // A field can be written only while the row is in edit or insert state. The proposal replaces
    // whatever code was typed before.
    EntryData::EnsureEdit(e);
    e.FieldByName(QStringLiteral("PLName")).SetAsString(code);
}

bool TPriceListMForm::ValidateInput()
{
    // Scope, expiry date and remark are not required by this check.
    return CheckRequired({{"PLName", edPLName, "需要输入价目表代码。"},
                          {"PLDesc", edPLDesc, "需要输入价目表名称。"},
                          {"PLDisc", edPLDisc, "需要输入定价因子。"},
                          {"RndMthd", edRndMthd, "需要输入舍入方法。"},
                          {"StartDate", edStartDate, "需要输入生效日期。"}});
}

std::vector<std::pair<const char*, QWidget*>> TPriceListMForm::GridEntryFields() const
{
    // The rounding method is not in this list, though ValidateInput requires it, so an empty
    // method doesn't draw the focus here and is reported by that check.
    return {{"PLName", edPLName}, {"PLDesc", edPLDesc}, {"PLDisc", edPLDisc}, {"StartDate", edStartDate}};
}
