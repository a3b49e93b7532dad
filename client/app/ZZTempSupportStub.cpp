// TEMPORARY local stub until the support-request dialogs land; never committed.
#include "client/SupportRequests.h"
#include "client/UpDemHistoryForm.h"
#include "client/UpDemInfoForm.h"
#include "client/ChildShell.h"
#include "platform/data/ClientDataSet.h"
#include "platform/sql/Connection.h"
QUrl TSupportRequests::ServiceAddress() { return QUrl(); }
TUpDemInfoForm::TUpDemInfoForm(TChildShell& shell, QWidget* owner, TSupportRequests*) : TQXCustomForm(owner), m_shell(shell), m_requests(nullptr), m_ownRequests(false) {}
TUpDemInfoForm::~TUpDemInfoForm() = default;
TUpDemHistoryForm::TUpDemHistoryForm(TChildShell& shell, QWidget* owner) : TQXCustomForm(owner), m_shell(shell) {}
TUpDemHistoryForm::~TUpDemHistoryForm() = default;
void TUpDemHistoryForm::showEvent(QShowEvent*) {}
const QMetaObject* TUpDemInfoForm::metaObject() const { return &TQXCustomForm::staticMetaObject; }
void* TUpDemInfoForm::qt_metacast(const char* c) { return TQXCustomForm::qt_metacast(c); }
int TUpDemInfoForm::qt_metacall(QMetaObject::Call c, int i, void** a) { return TQXCustomForm::qt_metacall(c, i, a); }
const QMetaObject* TUpDemHistoryForm::metaObject() const { return &TQXCustomForm::staticMetaObject; }
void* TUpDemHistoryForm::qt_metacast(const char* c) { return TQXCustomForm::qt_metacast(c); }
int TUpDemHistoryForm::qt_metacall(QMetaObject::Call c, int i, void** a) { return TQXCustomForm::qt_metacall(c, i, a); }
TSupportRequests::~TSupportRequests() = default;
