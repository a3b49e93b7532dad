// The rules of the sales and purchase organisation's providers, run inside
// their applies on the stored rows:
//   - a new employee (QX_DMEmployee) whose code is the number the staff
//     numbering (1025, 1) proposes today takes that number, and a new sales
//     organisation (QX_DefSalOG) its number of (1801, 1): the dialogs'
//     code buttons only preview, so a code is counted once, by the save
//     that uses it, under the post's or organisation's own right (no level
//     on 1025 is asked). A second save of the same proposal meets the
//     unique code and fails whole;
//   - a sales group (QX_DefSalSG) a salesperson of its office names, an
//     organisation type a sales organisation names and a job title an
//     employee holds (QX_BMListProperty) are not deleted.

#include "platform/core/Errors.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

using platform::Variant;

namespace {

constexpr int StaffNumbers = 1025;
constexpr int OrganisationNumbers = 1801;

Variant Value(TQXPacketDataSet& delta, const char* column, bool wantNew)
{
    const int index = delta.FieldIndex(QLatin1String(column));
    if (index < 0)
        return Variant::Null();
    const Variant v = wantNew ? delta.NewValue(index) : delta.OldValue(index);
    return v.IsUnassigned() ? Variant::Null() : v;
}

QString Text(const Variant& v)
{
    return v.IsNull() || v.IsUnassigned() ? QString() : v.ToString().trimmed();
}

bool Is(const TQXDataSetProvider& provider, const char* name)
{
    return provider.Name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

void TZarnServiceNWA::GuardOrganisationWrites(TQXDataSetProvider& provider)
{
    enum class Kind { Employee, Organisation, Groups, Properties };
    Kind kind;
    if (Is(provider, "QX_DMEmployee"))
        kind = Kind::Employee;
    else if (Is(provider, "QX_DefSalOG"))
        kind = Kind::Organisation;
    else if (Is(provider, "QX_DefSalSG"))
        kind = Kind::Groups;
    else if (Is(provider, "QX_BMListProperty"))
        kind = Kind::Properties;
    else
        return;
    auto earlier = provider.BeforeUpdateRecord;
    provider.BeforeUpdateRecord = [this, kind, earlier](TQXBaseProvider& p, TQXPacketDataSet& delta, TUpdateKind update,
                                                       bool& applied) {
        if (earlier)
            earlier(p, delta, update, applied);
        switch (kind) {
        case Kind::Employee:
            if (update == ukInsert)
                TakeProposedNumber(StaffNumbers, 1, Text(Value(delta, "EmpCode", true)));
            break;
        case Kind::Organisation:
            if (update == ukInsert)
                TakeProposedNumber(OrganisationNumbers, 1, Text(Value(delta, "OGCode", true)));
            break;
        case Kind::Groups:
            if (update == ukDelete) {
                const QString office = Text(Value(delta, "SOCode", false));
                const QString group = Text(Value(delta, "SGCode", false));
                auto st = m_query->OpenStatement(
                    QStringLiteral("SELECT COUNT(*) FROM T0108120 WHERE SOCode = ? AND SGCode = ?"),
                    {Variant(office), Variant(group)});
                if (st.Next() && st.Value(0).ToInt64() > 0)
                    RefuseRow(QStringLiteral("销售组“%1”已有销售员，不能删除。").arg(group));
            }
            break;
        case Kind::Properties:
            if (update == ukDelete) {
                auto row = m_query->OpenStatement(QStringLiteral("SELECT PropType, PropValue FROM T0100006 WHERE PropID = ?"),
                                                  {Value(delta, "PropID", false)});
                if (!row.Next())
                    break;
                const QString type = Text(row.Value(0));
                const QString value = Text(row.Value(1));
                QString use;
                QString what;
                if (type == u"OGType") {
                    use = QStringLiteral("SELECT COUNT(*) FROM T0108101 WHERE OGType = ?");
                    what = QStringLiteral("销售事业部类型");
                } else if (type == u"JobTitle") {
                    use = QStringLiteral("SELECT COUNT(*) FROM T0100025 WHERE EmpTitle = ?");
                    what = QStringLiteral("职务");
                } else {
                    break;
                }
                auto st = m_query->OpenStatement(use, {Variant(value)});
                if (st.Next() && st.Value(0).ToInt64() > 0)
                    RefuseRow(QStringLiteral("%1“%2”已被使用，不能删除。").arg(what, value));
            }
            break;
        }
    };
}
