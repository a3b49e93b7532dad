#include "modules/recordkit/BalanceTableForm.h"

#include "framework/common/pickers/SelListForm.h"
#include "ledger/BookBatch.h"
#include "modules/querykit/QueryTexts.h"

using querykit::Utf8;

TBalanceTableForm::TBalanceTableForm(const Kind& kind) : m_kind(kind)
{
    setObjectName(Utf8(kind.objectName));
    setWindowTitle(Utf8(kind.caption));
    SetObjType(kind.objType);
    TopCount = 0;
}

TBalanceTableForm::~TBalanceTableForm()
{
    delete Picker;
}

void TBalanceTableForm::PrepareModule(bool& canShow)
{
    TQueryBrowseForm::PrepareModule(canShow);
}
void TBalanceTableForm::LoadData(bool) {}
void TBalanceTableForm::UpdateState() {}
QList<QPair<QString, QString>> TBalanceTableForm::BatchParams() const { return {}; }
QString TBalanceTableForm::QuietRowsDelete() const { return {}; }
void TBalanceTableForm::PartyEntered(const QString&) {}
void TBalanceTableForm::PickParty() {}
QString TBalanceTableForm::StatementPacket() const { return {}; }
void TBalanceTableForm::ShowStatement() {}
void TBalanceTableForm::ShowRecord() {}
void TBalanceTableForm::SetBatchRunner(std::unique_ptr<BookBatch::BatchRunner> runner) { m_batches = std::move(runner); }
BookBatch::BatchRunner& TBalanceTableForm::Batches()
{
    if (!m_batches)
        m_batches = std::make_unique<BookBatch::BatchRunner>();
    return *m_batches;
}
void TBalanceTableForm::ShowPartyText(const QString&) {}
void TBalanceTableForm::TakeParty(const QString&, const QString&) {}
