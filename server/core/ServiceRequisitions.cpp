// The writes of the requisition lines' sourcing list
// (QX_PURDocRequisitionList, T0330820): a buyer confirms a line's supplier,
// price, purchase date, office and buyer, nothing else. A delta row may
// only modify (inserts and deletes are refused) and may change only the
// sourcing fields and the names shown beside them (SuppCode, SuppName,
// Buyer, POName, which the list reads from the supplier and the buyer and
// the update does not write). The line, found by its RowID as stored, not
// as the client sent it, must belong to an approved requisition (header
// "AC") and still be open ("N" or "Y"). The resolver's update then finds
// the line by RowID and the old sourcing values, so of two buyers
// confirming one line the later fails and its transaction rolls back.

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/core/ServiceModule.h"
#include "server/core/ServiceSupport.h"

#include <QSet>

using platform::Variant;
using platform::sql::Statement;

void TZarnServiceNWA::GuardRequisitionSourcing(TQXDataSetProvider& provider)
{
    provider.BeforeUpdateRecord = [this](TQXBaseProvider&, TQXPacketDataSet& delta, TUpdateKind kind, bool&) {
        static const QSet<QString> allowed{QStringLiteral("supplierid"), QStringLiteral("purprice"),
                                           QStringLiteral("purittotal"), QStringLiteral("purdate"), QStringLiteral("pocode"),
                                           QStringLiteral("buyerid"), QStringLiteral("suppcode"),
                                           QStringLiteral("suppname"), QStringLiteral("buyer"),
                                           QStringLiteral("poname")};
        if (kind != ukModify)
            RefuseRow(QStringLiteral("采购申请行只能确认货源，不能新增或删除。"));
        for (int i = 0; i < delta.FieldCount(); ++i)
            if (!delta.NewValue(i).IsUnassigned() && !allowed.contains(delta.FieldDef(i).name.toLower()))
                RefuseRow(QStringLiteral("采购申请行的货源确认不能修改“%1”。").arg(delta.FieldDef(i).name));
        const int rowField = delta.FieldIndex(QStringLiteral("RowID"));
        if (rowField < 0 || delta.OldValue(rowField).IsEmpty())
            RefuseRow(QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        Statement st = m_query->OpenStatement(
            QStringLiteral("SELECT H.DocStatus, L.ItStatus FROM T0330820 L INNER JOIN T0330800 H ON H.DocEntry = L.DocEntry "
                           "WHERE L.RowID = ?"),
            {delta.OldValue(rowField)});
        if (!st.Next())
            RefuseRow(QStringLiteral("数据已被使用，或其他用户已修改数据。"));
        const QString header = st.Value(0).IsEmpty() ? QString() : st.Value(0).ToString().trimmed();
        const QString line = st.Value(1).IsEmpty() ? QString() : st.Value(1).ToString().trimmed();
        if (header != QLatin1String("AC") || (line != QLatin1String("N") && line != QLatin1String("Y")))
            RefuseRow(QStringLiteral("只有已审核采购申请的未执行行可以确认货源。"));
    };
}
