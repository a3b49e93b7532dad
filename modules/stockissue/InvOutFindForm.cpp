/*
 * Turns small Config records into the finder dialogs of the stock issues. OtherIssue and
 * PartnerIssue describe a dialog's title, provider, starting condition and columns; KindOf
 * translates that into the KeyFinderKind on which the base TKeyFindForm is built, adding the sort
 * order, captions and search fields they share. The public constructors differ only in the Config
 * they pass to the protected one. SearchCondition uses the same translation to make a condition
 * without opening a dialog.
 */
#include "modules/stockissue/InvOutFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "modules/stockissue/PartnerOutKinds.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TInvOutFindForm::Config TInvOutFindForm::OtherIssue()
{
    // The empty fourth value means no starting condition, and KindOf also reads it as the choice
    // of the plain date order.
    return {QStringLiteral("InvOutFindForm"),
            QStringLiteral(" 仓库出库单"),
            QStringLiteral("QX_INVDocOut"),
            QString(),
            {{"Printed", QStringLiteral("打印"), 40, true},
             {"DocNum", QStringLiteral("＃"), 110, true},
             {"DocDate", QStringLiteral("凭证日期"), 90, true},
             {"WHName", QStringLiteral("仓库"), 110, true},
             {"SourceName", QStringLiteral("部门"), 110, true},
             {"Remark", QStringLiteral("备注"), 160, true},
             {"DocTotal", QStringLiteral("总价值"), 120, true},
             {"StatusDesc", QStringLiteral("状态"), 80, true},
             {"Custos", QStringLiteral("保管员"), 80, false}}};
}

TInvOutFindForm::Config TInvOutFindForm::PartnerIssue(const PartnerOutKind& kind)
{
    // Any objType other than 3522 gets the supplier's object name, the same split as in CreateFor.
    Config c{kind.objType == 3522 ? QStringLiteral("InvCustOutFindForm") : QStringLiteral("InvSuppOutFindForm"),
             kind.findTitle,
             kind.headerProvider,
             QStringLiteral("DocStatus <> 'CL'"),
             {}};
    c.columns = {{"Printed", QStringLiteral("打印"), 40, true},
                 {"DocNum", QStringLiteral("＃"), 110, true},
                 {"DocDate", QStringLiteral("凭证日期"), 90, true},
                 {"SourceName", kind.findPartnerCaption, 150, true}};
    const Column remark{"Remark", QStringLiteral("备注"), 160, true};
    const Column warehouse{"WHName", QStringLiteral("仓库"), 110, true};
    const Column keeper{"Custos", QStringLiteral("保管员"), 80, kind.findKeeperShown};
    const Column status{"StatusDesc", QStringLiteral("状态"), 80, true};
    // A list that shows the keeper has no DocTotal column at all. Otherwise DocTotal is added,
    // visible or not by findTotalShown, and the hidden keeper goes last.
    if (kind.findKeeperShown) {
        c.columns.insert(c.columns.end(), {warehouse, keeper, remark, status});
    } else {
        c.columns.insert(c.columns.end(), {remark, {"DocTotal", QStringLiteral("总价值"), 120, kind.findTotalShown},
                                           warehouse, status, keeper});
    }
    return c;
}

// The record passed in only selects the class: the constructor chosen fetches its own record, so
// other changes made to kind do not reach the dialog.
TDocFindForm* TInvOutFindForm::CreateFor(const PartnerOutKind& kind, QWidget* parent)
{
    if (kind.objType == 3522)
        return TQXCustomForm::Create<TInvCustOutFindForm>(parent);
    return TQXCustomForm::Create<TInvSuppOutFindForm>(parent);
}

TInvCustOutFindForm::TInvCustOutFindForm(QWidget* parent)
    : TInvOutFindForm(PartnerIssue(PartnerOutKind::Customer()), parent)
{
}

TInvSuppOutFindForm::TInvSuppOutFindForm(QWidget* parent)
    : TInvOutFindForm(PartnerIssue(PartnerOutKind::Supplier()), parent)
{
}

TInvOutFindForm::TInvOutFindForm(QWidget* parent) : TInvOutFindForm(OtherIssue(), parent) {}

KeyFinderKind TInvOutFindForm::KindOf(const Config& config)
{
    KeyFinderKind kind;
    kind.objectName = config.objectName;
    kind.title = config.title;
    kind.provider = config.provider;
    kind.where = config.initialWhere;
    // A starting condition marks a partner finder, where DocEntry orders bills of the same date,
    // the latest entry first.
    kind.order = config.initialWhere.isEmpty() ? QStringLiteral("DocDate DESC") : QStringLiteral("DocDate Desc, DocEntry Desc");
    kind.searchLabel = QStringLiteral("查找内容");
    kind.okCaption = QStringLiteral("确定");
    for (const Column& c : config.columns)
        kind.columns.push_back({c.field, c.caption, c.width, c.visible});
    kind.formats = {{QStringLiteral("DocTotal"), QStringLiteral(",#.00#### RMB;-,#.00#### RMB")}};
    // Each Config has these five columns, so one search list serves them all; a new finder's
    // provider must offer them too.
    for (const char* field : {"SourceName", "WHName", "DocNum", "StatusDesc", "Remark"})
        kind.search << TSelListForm::SearchField{QLatin1String(field), TSelListForm::Match::Contains};
    return kind;
}

TInvOutFindForm::TInvOutFindForm(const Config& config, QWidget* parent) : TKeyFindForm(KindOf(config), parent) {}

QString TInvOutFindForm::SearchCondition(const QString& text)
{
    // Built once from the other issue's Config. The base function is named with its class because
    // this overload hides it.
    static const KeyFinderKind kind = KindOf(OtherIssue());
    return TKeyFindForm::SearchCondition(kind, text);
}
