/*
 * Builds the client datasets used for voucher posting and attaches them to the shell's server
 * connection. The constructor puts each dataset into one owning vector and sets a raw member
 * pointer to it. DataModuleCreate then walks that vector, so the datasets must exist before it
 * runs. Header, Lines and Details pick between two parallel voucher buffers by number.
 */
#include "modules/periodclose/PeriodClose_DM.h"

#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"

using platform::ClientDataSet;

TPeriodCloseDM::TPeriodCloseDM(QObject* owner) : QObject(owner)
{
    // The vector owns the dataset and the member only borrows it. The pointer survives growth of
    // the vector, because the unique_ptr moves and the dataset stays where it is. A null provider
    // leaves the provider name unset.
    const auto make = [this](ClientDataSet*& ds, const char* name, const char* provider) {
        m_owned.push_back(std::make_unique<ClientDataSet>(QLatin1String(name)));
        ds = m_owned.back().get();
        if (provider)
            ds->SetProviderName(QLatin1String(provider));
    };
    make(cdsV, "cdsV", "QX_FINDocVoucherPost");
    make(cdsVIt, "cdsVIt", "QX_FINDocVoucherItPost");
    make(cdsVDetail, "cdsVDetail", "QX_FINDocVoucherDetailPost");
    make(cdsV2, "cdsV2", "QX_FINDocVoucherPost");
    make(cdsVIt2, "cdsVIt2", "QX_FINDocVoucherItPost");
    make(cdsVDetail2, "cdsVDetail2", "QX_FINDocVoucherDetailPost");
    make(cdsVNull, "cdsVNull", "QX_FINDocVoucherPost");
    make(cdsVItNull, "cdsVItNull", "QX_FINDocVoucherItPost");
    make(cdsVDetailNull, "cdsVDetailNull", "QX_FINDocVoucherDetailPost");
    make(cdsIF, "cdsIF", nullptr);
    make(cdsCur, "cdsCur", "QX_DMCurrency");
    make(cdsSource, "cdsSource", "QX_PeriodCloseBalance");
    make(cdsSourceItem, "cdsSourceItem", "QX_PeriodCloseItemBalanceALL");
    make(cdsCarryForward, "cdsCarryForward", "QX_FINGLCarryForward");
    make(cdsPublic, "cdsPublic", nullptr);
    make(cdsAutoPost, "cdsAutoPost", "QX_FINGLAutoPost");
    make(cdsItem, "cdsItem", "QX_FINGLAutoPostItem");
    make(cdsForAcct, "cdsForAcct", "QX_FINGLAutoPostItemForAcct");
    make(cdsValue, "cdsValue", "QX_FINAutoPostForValue");
    make(cdsItemValue, "cdsItemValue", "QX_FINAutoPostForItValue");
    make(cdsHistoryAdjust, "cdsHistoryAdjust", "QX_FinGLHistoryAdjust");
    make(cdsSQL, "cdsSQL", nullptr);
    // The condition is false for any row, so a query with it matches no records whatever the table
    // holds.
    for (ClientDataSet* ds : {cdsVNull, cdsVItNull, cdsVDetailNull})
        ds->SetCommandText(QStringLiteral("WHERE 1=-1"));
    DataModuleCreate();
    AutoPostCommands();
}

// Defaulted here, where ClientDataSet is a complete type, as deleting through the unique_ptr
// elements requires.
TPeriodCloseDM::~TPeriodCloseDM() = default;

void TPeriodCloseDM::DataModuleCreate()
{
    for (const auto& ds : m_owned)
        ds->SetRemoteServer(QXDllExport::ShellConnection);
}

// Numbers up to 1, zero included, select the first buffer, and 2 or more the second. Lines and
// Details split the same way, so one number addresses a matching set of three.
ClientDataSet& TPeriodCloseDM::Header(int buffer) const { return buffer <= 1 ? *cdsV : *cdsV2; }
ClientDataSet& TPeriodCloseDM::Lines(int buffer) const { return buffer <= 1 ? *cdsVIt : *cdsVIt2; }
ClientDataSet& TPeriodCloseDM::Details(int buffer) const { return buffer <= 1 ? *cdsVDetail : *cdsVDetail2; }

void TPeriodCloseDM::NewVoucherHeader(int) {}
void TPeriodCloseDM::NewVoucherLine(int) {}
QString TPeriodCloseDM::BuildCheckItemText(const ClientDataSet&) { return {}; }
QString TPeriodCloseDM::BuildCheckItemText(const ClientDataSet&, bool) { return {}; }
void TPeriodCloseDM::MergeVoucherLines(int) {}
bool TPeriodCloseDM::FindOffsetLine(ClientDataSet&, int, const QString&) { return false; }
void TPeriodCloseDM::SaveVouchers() {}
void TPeriodCloseDM::SaveBuffer(int) {}
void TPeriodCloseDM::ReplaceSQLParam(const QString& placeholder, const QString& value)
{
    cmExecSQL = ReplaceParam(cmExecSQL, placeholder, value);
}
QString TPeriodCloseDM::ReplaceParam(const QString& text, const QString&, const QString&) { return text; }
void TPeriodCloseDM::ExecuteSQL() {}
