// The resolver that writes a delta through the provider's local table.

#include "controls/QXProvider.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"

using platform::DataError;
using platform::FieldDesc;
using platform::FieldType;
using platform::Variant;

// Writes the inserts, updates and deletes of a delta into the provider's open local table. Each
// method gets that table through Target, which throws when it is missing or closed. BeginUpdate
// saves the cursor's place and EndUpdate restores it; in between, updates and deletes find their
// row with LocateRow, and PutValues fills the row being edited or appended. All of them share the
// table's one cursor, so the order of calls matters.
TQXDataSetResolver::TQXDataSetResolver(TQXDataSetProvider* provider)
    : TQXCustomResolver(provider), m_dsProvider(provider)
{
}

platform::ClientDataSet& TQXDataSetResolver::Target() const
{
    platform::ClientDataSet* ds = m_dsProvider->LocalDataSet();
    if (!ds) {
        if (m_dsProvider->DataSet())
            throw DataError(QStringLiteral("Provider %1 resolves to its dataset, but a query cannot be edited; "
                                           "turn ResolveToDataSet off")
                                .arg(m_dsProvider->Name));
        throw DataError(QStringLiteral("Missing DataSet property"));
    }
    if (!ds->Active())
        throw DataError(QStringLiteral("Provider %1: its local table is not open").arg(m_dsProvider->Name));
    return *ds;
}

QList<FieldDesc> TQXDataSetResolver::ServerFields()
{
    // Called only for its checks: a missing or closed table throws here instead of yielding a
    // field list.
    Target();
    return m_dsProvider->ResultFields();
}

void TQXDataSetResolver::InternalBeforeResolve(TQXUpdateTree& tree)
{
    Target();
}

void TQXDataSetResolver::BeginUpdate()
{
    platform::ClientDataSet& ds = Target();
    ds.CheckBrowseMode();
    m_position = ds.GetBookmark();
}

void TQXDataSetResolver::EndUpdate()
{
    platform::ClientDataSet& ds = Target();
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Cancel();
    // The saved row may have been deleted by the delta itself; the cursor then stays where the
    // last operation left it.
    if (!m_position.IsEmpty() && ds.BookmarkValid(m_position))
        ds.GotoBookmark(m_position);
    m_position = {};
}

bool TQXDataSetResolver::LocateRow(TQXUpdateTree& tree, TUpdateMode mode)
{
    platform::ClientDataSet& ds = Target();
    TQXInternalPacketDataSet& delta = tree.Delta();
    QStringList names;
    platform::VariantArray values;
    for (const TQXDeltaField& f : tree.Fields()) {
        if (!f.known || !f.dataField || f.tag == 1)
            continue;
        if (f.type == FieldType::Unknown || f.type == FieldType::DataSet || platform::IsBlobType(f.type))
            continue;
        const std::uint8_t flags = f.providerFlags;
        bool use = false;
        switch (mode) {
        case upWhereAll: use = flags & platform::pfInWhere; break;
        // Key fields always take part, other pfInWhere fields only when changed. With key ID, a
        // changed NAME and an untouched CITY, the row is sought by ID and NAME. A deleted record
        // has no new values, so its key fields alone are used.
        case upWhereChanged:
            use = ((flags & platform::pfInWhere) && !delta.NewValue(f.index).IsUnassigned()) ||
                  (flags & platform::pfInKey);
            break;
        case upWhereKeyOnly: use = flags & platform::pfInKey; break;
        }
        if (!use)
            continue;
        names.append(f.fieldName);
        // The table still holds the row as it was before the change, so even a record whose key
        // was altered is found by its old value.
        const Variant old = delta.OldValue(f.index);
        values.append(old.IsEmpty() ? Variant::Null() : old);
    }
    if (names.isEmpty())
        throw DataError(QStringLiteral("Unable to find record.  No key specified"));
    // A single field passes its bare value; several pass an array in the same order as the joined
    // names.
    return ds.Locate(names.join(u';'), names.size() == 1 ? values.first() : Variant(values));
}

void TQXDataSetResolver::PutValues(TQXUpdateTree& tree)
{
    platform::ClientDataSet& ds = Target();
    TQXInternalPacketDataSet& delta = tree.Delta();
    for (const TQXDeltaField& f : tree.Fields()) {
        if (!f.known || !f.dataField || f.tag == 1 || f.readOnly)
            continue;
        if (!(f.providerFlags & platform::pfInUpdate) || (f.providerFlags & platform::pfHidden))
            continue;
        if (f.type == FieldType::Unknown || f.type == FieldType::AutoInc || f.type == FieldType::DataSet)
            continue;
        const Variant v = delta.NewValue(f.index);
        // Unassigned means the delta did not change the field. A Null is a change and is written.
        if (v.IsUnassigned())
            continue;
        ds.FieldByName(f.fieldName).SetValue(v);
    }
}

void TQXDataSetResolver::DoUpdate(TQXUpdateTree& tree)
{
    platform::ClientDataSet& ds = Target();
    if (!LocateRow(tree, m_dsProvider->UpdateMode))
        throw DataError(QStringLiteral("Record not found or changed by another user"));
    ds.Edit();
    try {
        PutValues(tree);
        ds.Post();
    } catch (...) {
        // Takes the row out of edit mode before the error goes on, so the next record does not
        // start on a half-written one.
        ds.Cancel();
        throw;
    }
}

void TQXDataSetResolver::DoInsert(TQXUpdateTree& tree)
{
    platform::ClientDataSet& ds = Target();
    ds.Append();
    try {
        PutValues(tree);
        ds.Post();
    } catch (...) {
        ds.Cancel();
        throw;
    }
}

void TQXDataSetResolver::DoDelete(TQXUpdateTree& tree)
{
    platform::ClientDataSet& ds = Target();
    if (!LocateRow(tree, m_dsProvider->UpdateMode))
        throw DataError(QStringLiteral("Record not found or changed by another user"));
    ds.Delete();
}

void TQXDataSetResolver::InitializeConflictBuffer(TQXUpdateTree& tree)
{
    platform::ClientDataSet& ds = Target();
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Cancel();
    // Key fields only, whatever the provider's UpdateMode: the other columns may be what another
    // user changed, and their old values would miss the row. If the row is gone, no current values
    // are set.
    if (!LocateRow(tree, upWhereKeyOnly))
        return;
    for (const TQXDeltaField& f : tree.Fields()) {
        if (!f.known)
            continue;
        if (const platform::Field* field = ds.FindField(f.fieldName))
            tree.Delta().SetCurValue(f.index, field->Value());
    }
}

QList<Variant> TQXDataSetResolver::PropagatedValues(TQXUpdateTree& tree, TUpdateKind kind)
{
    // The cursor stands on the row just posted.
    platform::ClientDataSet& ds = Target();
    QList<Variant> values;
    // One entry per field of the tree, unassigned where the table has no such field, so list
    // positions match the tree's fields.
    for (const TQXDeltaField& f : tree.Fields()) {
        const platform::Field* field = f.known ? ds.FindField(f.fieldName) : nullptr;
        values.append(field ? field->Value() : Variant());
    }
    return values;
}
