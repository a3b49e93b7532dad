#pragma once
// A sales return module on the trade document base for the tests and the
// benchmark: the return's header, line and expense providers, the server's
// hooks switched on by the header's before-apply handler, and an AutoPost
// that counts its calls (or fails with a given text).

#include "documents/entry/DocEntryDM.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

namespace doctest_return {

using platform::ClientDataSet;
using platform::Variant;

constexpr int ReturnType = 8104;

// A sales return module as a document module of the base: header, lines
// and expense lines, the server's hooks from the header's before-apply
// handler; AutoPost only counts (or fails on demand).
class TTestReturnDM : public TDocEntryDM {
public:
    // owner: the entry form when the module serves one (its host).
    explicit TTestReturnDM(int objType = ReturnType, QObject* owner = nullptr) : TDocEntryDM(owner, objType)
    {
        cdsEntry.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsItem.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
        cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocReturn"));
        cdsExpns.SetRemoteServer(QXDllExport::AppServer);
        cdsExpns.SetProviderName(QStringLiteral("QX_SALDocReturnExpns"));
        RegisterDataSets({&cdsEntry, &cdsItem, &cdsExpns});
        cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { UseServerHooks = true; };
    }
    bool BeforeApplyRunsAhead() const override { return true; }
    int posted = 0;
    int opened = 0;
    QString postFailure;
    void AutoPost() override
    {
        ++posted;
        if (!postFailure.isEmpty())
            throw platform::Error(postFailure);
    }
    void LoadContacts() override { ++opened; }
    void SetState(int state) { m_stateCode = state; }
    void SetAccess(int level) { m_accessLevel = level; }

    // Types a line into the first blank row (or a new row) and counts it.
    void AddLine(int partID, const char* qty)
    {
        if (cdsItem.RecordCount() > m_lineCount) {
            cdsItem.SetRecNo(m_lineCount + 1);
            cdsItem.Edit();
        } else {
            cdsItem.Append();
        }
        cdsItem.FieldByName(QStringLiteral("PartID")).SetAsInteger(partID);
        cdsItem.FieldByName(QStringLiteral("Qty")).SetAsString(QLatin1String(qty));
        cdsItem.FieldByName(QStringLiteral("ItStatus")).SetAsString(QStringLiteral("0"));
        cdsItem.Post();
        ++m_lineCount;
        PadItemRows();
    }
    void SetHeader(const char* field, const Variant& value)
    {
        if (cdsEntry.State() == platform::dsBrowse)
            cdsEntry.Edit();
        cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
        cdsEntry.Post();
    }
    QString Header(const char* field) const { return cdsEntry.FieldByName(QLatin1String(field)).AsString(); }
    int SavedDraft(int lines = 1)
    {
        NewDocument();
        for (int i = 0; i < lines; ++i)
            AddLine(7 + i, "2");
        return SaveDocument() ? CurrentEntry() : -1;
    }
};

} // namespace doctest_return
