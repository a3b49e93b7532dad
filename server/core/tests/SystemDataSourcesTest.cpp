// The system data the client shell reads: the initial data of a fresh
// account set, the providers with the command texts the shell sends, and a
// new account set made from the initial-data file.

#include "platform/data/AppServer.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "server/core/accountsets/AccountSetCreation.h"
#include "testing/ProviderReads.h"
#include "testing/AdminSetTest.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::DataPacket;
using platform::remote::ServerConnection;

namespace {

// Checks, on both backends, that a logged-in connection gets the data the client shell asks for.
// The path starts at QueryInitData, whose rows name providers, and goes on to those providers with
// the command texts the shell adds. Rows a test needs are written through Set() before Session()
// logs in. The groups test also sends a change back through a ClientDataSet, and the last test
// repeats the basic reads on an account set it creates on a server of its own.
class ShellData : public AdminSetTest {
protected:
    // A test arranges the set before its own log-ins (Session()).
    void SetUp() override { SetUpServer(); }
};

TEST_P(ShellData, InitialDataHoldsTheSystemRowAndTheTradeDefaults)
{
    auto connection = Session();
    // The reply is an XML packet carried as text. Each row names a provider in DataTag and its
    // document in DocTag.
    const DataPacket init = platform::DecodeXmlPacket(connection->Call(QStringLiteral("QueryInitData")).ToString().toUtf8());
    // The two lists are parallel: the same position in both belongs to the same row, which is what
    // the look-up below relies on.
    const QStringList tags = Column(init, QStringLiteral("DataTag"));
    const QStringList docTags = Column(init, QStringLiteral("DocTag"));
    for (const auto& [provider, docTag] : {std::pair{"QX_SysInitInfo", "SysInitInfo"},
                                           std::pair{"QX_InitPurValue", "InitPurValue"},
                                           std::pair{"QX_InitSalValue", "InitSalValue"}}) {
        SCOPED_TRACE(provider);
        const qsizetype at = tags.indexOf(QLatin1String(provider));
        // Must be fatal: indexOf() gives -1 for a missing provider, and docTags[-1] would be out
        // of range.
        ASSERT_GE(at, 0) << tags.join(u',').toStdString();
        EXPECT_EQ(docTags[at], QLatin1String(docTag));
        // The shell opens CDS_<DocTag> through the row's provider: one row.
        EXPECT_EQ(Records(*connection, QLatin1String(provider)).rows.size(), 1u);
    }

    const DataPacket system = Records(*connection, QStringLiteral("QX_SysInitInfo"));
    const QStringList fields = FieldNames(system);
    // Each name is checked by itself, so a missing field is reported by name and extra fields do
    // no harm.
    for (const char* name : {"GLNowPeriodID", "CaptionPartCode", "CaptionPartDesc", "CaptionPartName", "PartCustom",
                             "PartPropCount", "PartFactorCount", "PartFixcolCount", "ComOption", "FinOption", "PurOption",
                             "SalOption", "InvOption", "MftOption", "IncludeAcctCode", "CostCalCase", "StopAutoPost"})
        EXPECT_TRUE(fields.contains(QLatin1String(name))) << name;
    // Column() gives one text per row, so comparing with a one-element list checks the number of
    // rows and the value together.
    EXPECT_EQ(Column(system, QStringLiteral("GLNowPeriodID")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Column(system, QStringLiteral("CaptionPartName")), QStringList{QStringLiteral("存货")});
    // An account set not yet configured has no option packets, but the
    // item custom-column packet with its default captions.
    EXPECT_EQ(Column(system, QStringLiteral("ComOption")), QStringList{QString()});
    // PartCustom holds a whole XML packet inside one field, so it is decoded a second time.
    // value(0) gives an empty text instead of an invalid access if the column came back empty.
    const DataPacket custom = platform::DecodeXmlPacket(Column(system, QStringLiteral("PartCustom")).value(0).toUtf8());
    ASSERT_EQ(custom.rows.size(), 1u);
    // The default captions are numbered but worded differently: DefProp9 is "属性 9", while
    // PartProp20 is "存货属性 20".
    EXPECT_EQ(Column(custom, QStringLiteral("DefProp9")), QStringList{QStringLiteral("属性 9")});
    EXPECT_EQ(Column(custom, QStringLiteral("CheckID0")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Column(custom, QStringLiteral("PartProp20")), QStringList{QStringLiteral("存货属性 20")});

    // Just the number of values is checked for the trade defaults, here and on the next line: one
    // row, with the field present.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_InitPurValue")), QStringLiteral("ReReceipt")).size(), 1);
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_InitSalValue")), QStringLiteral("CYSFL")).size(), 1);
}

TEST_P(ShellData, ProvidersAnswerTheShellsCommandTexts)
{
    // The rows differ in their group. The session's user is the administrator, in group 0, so the
    // cases below find the right for 3399 but get nothing for 3397, even though they ask for group
    // 2 outright and the row exists.
    Set().Execute(
        QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc, IndexNo) "
                       "VALUES (2, 3397, '采购订单', 3, '拟稿权限', 10), (0, 3399, '内部', 3, '拟稿权限', 11)"));
    auto connection = Session();

    // One read and the values expected in one column, in row order. An empty list is given where
    // the condition should match no row.
    struct Case {
        const char* provider;
        const char* commandText;
        const char* column;
        QStringList values;
    };
    // The command text is just the tail of a query, an optional TOP 1 with a condition and an
    // order; the provider supplies the rest. The period cases show how a date finds its period:
    // the first one, by start, whose end is not before the date. 2026-06-15 gives the sixth
    // period, 2026-12-31 still gives the twelfth because the end day counts, and 2027-01-01 gives
    // none. The condition 1=-1 matches nothing and 1=1 everything. In the tree case the expected
    // order follows ParentID first, then Sort, so top-level entries precede their children.
    const std::vector<Case> cases{
        {"QX_FINPostingPeriods", "TOP 1 WHERE PeriodID = 3", "PeriodCode", {"2026-03"}},
        {"QX_FINPostingPeriods", "TOP 1 WHERE PostingTo >= '2026-06-15' ORDER BY PostingFrom", "PeriodName", {"2026年第6期"}},
        {"QX_FINPostingPeriods", "TOP 1 WHERE PostingTo >= '2026-12-31' ORDER BY PostingFrom", "PeriodID", {"12"}},
        {"QX_FINPostingPeriods", "TOP 1 WHERE PostingTo >= '2027-01-01' ORDER BY PostingFrom", "PeriodID", {}},
        {"QX_FINPostingPeriods", "TOP 1 WHERE 1=1 ORDER BY PostingFrom DESC", "PeriodCode", {"2026-12"}},
        {"QX_FINPostingPeriods", "WHERE PeriodID = 1", "Active", {"Y"}},
        {"QX_FINPostingPeriods", "WHERE PeriodID = 1", "Locked", {"N"}},
        {"QX_DMCurrency", "WHERE CurrCode='RMB'", "FixPrcnt", {"1"}},
        {"QX_DMCurrency", "WHERE CurrCode='USD'", "FixPrcnt", {}},
        // The list and document print forms of the print library.
        {"SYS_SMModules", "WHERE MCode IN ('PRTB', 'PRTD') ORDER BY MCode", "ClassName",
         {"TPrtBrowseChildForm", "TPrtDocChildForm"}},
        {"SYS_SMModules", "WHERE MCode = 'PRTB'", "DllFile", {"printbay.dll"}},
        {"SYS_SMModules", "WHERE 1=-1", "DllFile", {}},
        // The ledger books open from the control-centre links of their names.
        {"SYS_SMModules", "WHERE MCode IN ('F061', 'F062') ORDER BY MCode", "FaceControl", {"lkGLL06", "lkGLL07"}},
        {"SYS_SMModules", "WHERE MCode IN ('F061', 'F062') ORDER BY MCode", "ClassName",
         {"TFinGLBForm", "TFinGLDetailedBForm"}},
        // The current-account forms open from the control-centre links of their names.
        {"SYS_SMModules", "WHERE MCode IN ('F041', 'F042', 'F043') ORDER BY MCode", "FaceControl",
         {"lkGLT07", "lkGLL01", "lkGLL02"}},
        {"SYS_SMModules", "WHERE MCode IN ('F041', 'F042', 'F043') ORDER BY MCode", "DllFile",
         {"contrareconcile.dll", "contrareconcile.dll", "contrareconcile.dll"}},
        // The session's own group only (the administrator's, 0).
        {"QX_SysCheckRight", "WHERE UserGroup = 0 AND ObjType = 3399", "RightValue", {"3"}},
        {"QX_SysCheckRight", "WHERE UserGroup = 2 AND ObjType = 3397", "RightValue", {}},
        // A new set is not started and has no start periods.
        {"QX_SysInitInfo", "", "GLStartPeriodID", {"0"}},
        {"QX_SysInitInfo", "", "CashierStartPeriodID", {"0"}},
        {"QX_SysUser", "WHERE UserID = 'nobody'", "Manager", {}},
        // The console's read: the public rows and the user's own, each
        // parent's children in Sort order (the top level first).
        {"SYS_SMModuleTree", "WHERE (UserID IS NULL) OR (UserID='x') ORDER BY ParentID,Sort,NodeID", "NodeDesc",
         {"系统", "总账与报表", "出纳管理", "应收应付", "销售管理", "采购管理", "库存管理", "生产计划", "基础资料", "我的模块",
          "其他出库单", "销售出仓单", "采购出仓", "其他入库单", "采购入仓", "销售入仓单", "批次管理", "批次出入库", "序列号管理", "序列号出入库", "存货调拨单", "存货期初入库", "库存盘点单", "形态转换单", "存货费用分摊", "产品入库单", "生产领料单", "生产退料单", "存货现存量查询", "仓库库存量查询", "保质期查询表", "库存价值比重分析", "出入库流水账查询", "存货收发明细表", "补录单价", "产量统计表", "生产用料统计表", "存货成本核算", "库存月末结账", "期末成本结转", "存货超储短缺表查询", "场所超储/短缺警示表", "仓库超储/短缺货品表", "货品盘点盈亏表", "场所货品转储表", "仓库货品转储表", "库存呆滞料查询", "存货收发汇总表", "收发业务汇总表", "库存台帐", "主生产计划", "主生产计划清单", "供应商存货", "采购订单", "收货采购订单", "采购账单", "退货", "贷项账单", "询价 / 供应商报价", "采购申请", "采购申请货源确认", "以往未清收货", "以往未清应付", "采购凭证清单", "采购概要", "采购明细", "待收货采购清单", "未开票收货清单", "应付款清单", "采购付款记录", "供应商对账单", "采购汇总", "采购按月汇总表", "采购汇总年度比较报表", "场所", "仓库", "存货档案", "场所现存量查询", "预测库存量查询", "财务会计", "出纳", "开户银行", "银行账户", "科目主文件", "会计科目余额初始化", "客户", "供应商", "销售事业部", "销售部门", "销售员", "采购部门", "采购员", "库管员", "记账科目设定", "凭证字", "现金账户初始化", "现金日记账", "现金收付流水账", "现金盘点单", "现金日报表", "现金对账", "银行账户初始化", "出纳结账", "企业期初未达账", "银行期初未达账", "银行存款日记账", "银行对账单", "暂存资金存款", "银行存款", "银行存款对账", "银行取款", "余额调节表", "长期未达账", "银行存款与总账对账", "支票管理", "银行存款日报表", "银行对账日报表", "资金头寸表", "客户存货", "销售报价", "销售退货", "销售订单", "发货", "代销发货", "账单", "贷项账单", "以往未清应收", "预留账单", "以往未清发货", "零售单", "销售价目表", "销售折扣", "销售基础价格清单", "销售凭证清单", "销售凭证行清单", "销售明细", "销售概要", "待发货销售清单", "未开票销售清单", "应收款清单", "客户付款记录", "客户对账单", "销售汇总", "销售按月汇总表", "销售汇总年度比较报表", "采购付款", "销售收款", "采购退款", "销售退款", "应收冲销", "支出", "客户余额表", "应付冲销", "供应商余额表", "应收帐结算记录", "预收款通知", "应付帐结算清单", "预付款请求", "收款", "应付账龄概要表", "应付账龄明细表", "供应商交易余额表", "未结算预付款清单", "应收账龄概要表", "应收账龄明细表", "待采购货品申请", "客户交易余额表", "主控台", "记账凭证", "凭证模板", "会计分录序时簿",
          // GL period end
          "凭证检查", "凭证登帐", "期末调汇", "结转损益", "自动转账", "期末结账", "经常性记账", "冲销凭证",
          // current-account reconciliation
          "往来核销", "往来对账单", "账龄分析表",
          // the ledger books, the balance tables and the check-item books
          "总分类账", "明细分类账", "多栏式明细账", "科目余额表", "余额试算平衡表", "科目汇总表", "科目日报表", "辅助核算项目总账",
          "辅助核算项目明细账", "辅助核算项目余额表",
          // the statement templates and the statements
          "财务报表模板", "资产负债表", "利润表", "利润分配表", "财务其它报表",
          // the cash-flow statement, query and openings
          "现金流量表", "现金流量查询", "现金流量初始数据"}},
    };
    // Reads one yes/no field from a provider that should answer with a single row. The row count
    // is an EXPECT, since a lambda that returns a value cannot use ASSERT; the return line
    // therefore checks the index and the rows itself before it reads.
    const auto flag = [&](const char* provider, const char* commandText, const char* field) {
        const DataPacket packet = Records(*connection, QLatin1String(provider), QLatin1String(commandText));
        const int index = packet.FieldIndex(QLatin1String(field));
        EXPECT_EQ(packet.rows.size(), 1u) << provider;
        return index >= 0 && !packet.rows.empty() && packet.rows[0].Value(index).ToBool();
    };
    EXPECT_FALSE(flag("QX_SysInitInfo", "", "InitialAudit")) << "a new set is not started";
    // The condition picks the built-in administrator by its fixed UserID, the same one the log-in
    // makes a manager in older sets.
    EXPECT_TRUE(flag("QX_SysUser", "WHERE UserID = 'cc2f56e1-f4fd-4389-95b5-b9268d4286b2'", "Manager"));
    // The users' list holds no stored password.
    EXPECT_EQ(Records(*connection, QStringLiteral("QX_SysUser"), QStringLiteral("WHERE 1=1")).FieldIndex(QStringLiteral("Password")),
              -1);
    for (const Case& c : cases) {
        // Provider and command text together identify the failing case, as many cases share a
        // provider.
        SCOPED_TRACE(std::string(c.provider) + " " + c.commandText);
        const DataPacket packet = Records(*connection, QLatin1String(c.provider), QString::fromUtf8(c.commandText));
        // Joined, so a failure prints the texts themselves.
        EXPECT_EQ(Column(packet, QLatin1String(c.column)).join(QLatin1Char(',')).toStdString(),
                  c.values.join(QLatin1Char(',')).toStdString());
    }
    // Counts the whole year without TOP 1: twelve periods, one for each month.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE 1=1")),
                     QStringLiteral("PeriodID"))
                  .size(),
              12);
}

// The groups and rights data: the administrators' group of every set, the
// group counter, the function-object list and the stored rights in the
// rights dialog's order, and a group name that is unique.
TEST_P(ShellData, UserGroupsRightsAndTheGroupCounter)
{
    AccountSetDb& set = Set();
    // Object 9398 goes in before 9397 with the same IndexNo 20, so insertion order and the
    // expected order differ. It also states its RightPos, which 9397 leaves out.
    set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, ObjDesc, IndexNo, InTag, SubTag, RightTag, RightPos) "
                               "VALUES (9398, '采购订单', '订单', 20, 0, 'P', 1, '1101')"));
    // Without a RightPos the provider is expected to answer "1111", so this row tests the default
    // beside the stored "1101".
    set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, IndexNo, InTag, SubTag, RightTag) "
                               "VALUES (9397, '请购单', 20, 0, 'P', 1)"));
    // InTag 1 keeps this object out of the list read below. Its IndexNo 5 would put it first if
    // the condition were ignored.
    set.Execute(QStringLiteral("INSERT INTO T0000050 (ObjType, ObjName, IndexNo, InTag, SubTag, RightTag) "
                               "VALUES (9399, '内部', 5, 1, 'P', 1)"));
    // Neither right states an IndexNo, here or in the next insert. The 20 expected later can thus
    // come only from the object's definition in T0000050.
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc) "
                               "VALUES (0, 9398, '采购订单', 1, '全部权限')"));
    set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue, RightVDesc) "
                               "VALUES (0, 9397, '请购单', 1, '全部权限')"));
    auto connection = Session();

    const DataPacket groups = Records(*connection, QStringLiteral("QX_SysUserGroup"), QStringLiteral("WHERE UserGroup = 0"));
    EXPECT_EQ(Column(groups, QStringLiteral("UGDesc")), QStringList{QStringLiteral("系统管理员")});
    // Fatal, because the next line reads rows[0].
    ASSERT_EQ(groups.rows.size(), 1u);
    EXPECT_FALSE(groups.rows[0].Value(groups.FieldIndex(QStringLiteral("CtrQty"))).ToBool());

    // The range 9390 to 9399 keeps the objects of the account set's initial data out of the
    // result. Both remaining objects have IndexNo 20, so ObjType settles the order: 9397, then
    // 9398.
    const DataPacket objects = Records(*connection, QStringLiteral("QX_SysRight"),
                                       QStringLiteral("WHERE RightTag=1 and InTag = 0 AND ObjType BETWEEN 9390 AND 9399 ORDER BY IndexNo, ObjType"));   // the test's
    EXPECT_EQ(Column(objects, QStringLiteral("ObjType")), (QStringList{"9397", "9398"}));
    EXPECT_EQ(Column(objects, QStringLiteral("RightPos")), (QStringList{"1111", "1101"}));
    // Group 0 was granted value 1 on both objects above, yet this list shows 0 and "没有权限". It
    // describes the objects with a blank right and not what a group holds; the stored rights come
    // from QX_SysUserGroupRight.
    EXPECT_EQ(Column(objects, QStringLiteral("RightValue")), (QStringList{"0", "0"}));
    EXPECT_EQ(Column(objects, QStringLiteral("RightVDesc")), (QStringList{"没有权限", "没有权限"}));
    EXPECT_EQ(Column(objects, QStringLiteral("SubTag")), (QStringList{"P", "P"}));

    // Ordering by IndexNo works here although the stored rights were given none, because the
    // provider answers with the definition's number.
    const DataPacket rights = Records(*connection, QStringLiteral("QX_SysUserGroupRight"),
                                      QStringLiteral("WHERE UserGroup = 0 AND ObjType IN (9397, 9398) ORDER BY IndexNo,ObjType"));
    EXPECT_EQ(Column(rights, QStringLiteral("ObjType")), (QStringList{"9397", "9398"}));
    EXPECT_EQ(Column(rights, QStringLiteral("IndexNo")), (QStringList{"20", "20"})) << "the order of the object's definition";

    // New groups are numbered by the entity class 1020, one number a call.
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("1020"), Variant(1)}).ToInt(), 10000);
    EXPECT_EQ(Result(*connection, QStringLiteral("GetEntityID"), {Variant("1020"), Variant(1)}).ToInt(), 10001);

    // A second group of the same name is refused by the table.
    platform::ClientDataSet cds;
    // The data set gets a plain pointer and does not own the connection. It is declared after the
    // connection and so is destroyed before it. Server, provider and command text must be set
    // before Open() uses them.
    cds.SetRemoteServer(connection.get());
    cds.SetProviderName(QStringLiteral("QX_SysUserGroup"));
    cds.SetCommandText(QStringLiteral("WHERE 1=1"));
    cds.Open();
    cds.Append();
    // 10001 is not used by any group in the table, so the name is the only thing that can clash.
    cds.FieldByName(QStringLiteral("UserGroup")).SetValue(Variant(10001));
    cds.FieldByName(QStringLiteral("UGDesc")).SetValue(Variant(QStringLiteral("系统管理员")));
    // Post() ends the edit in the local data set; nothing reaches the table until ApplyUpdates().
    cds.Post();
    // Has to be assigned before ApplyUpdates(), which calls it for the refused row. Choosing
    // raCancel gives up the local change.
    cds.OnReconcileError = [](platform::ClientDataSet&, const platform::ReconcileError&, platform::UpdateKind,
                              platform::ReconcileAction& action) { action = platform::raCancel; };
    // The result is the number of rows that failed: the one insert.
    EXPECT_EQ(cds.ApplyUpdates(0), 1);
    // Looks at the table directly: the administrators' group is still alone, so the refused insert
    // left nothing behind.
    EXPECT_EQ(set.Value(QStringLiteral("SELECT COUNT(*) FROM T0010020")).ToInt(), 1);
}

// Runs each ShellData test once per backend, with the backend's text as the suffix of the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, ShellData, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

// An account set made from the initial-data file (as the demo's is) has
// the options, the trade defaults and a year of periods.
TEST(ShellDataOfANewSet, CreatedSetLogsInWithItsPeriods)
{
    // Does not use the ShellData fixture, because the account set has to come from
    // CreateAccountSet() and not from the fixture's own set-up.
    TestServer server;
    AccountSetRow row;
    row.DBCode = QStringLiteral("001");
    row.DBDesc = QStringLiteral("演示账套");
    // This name, not the code 001 or the description, is what the client passes to LoginUser
    // below.
    row.DBName = QStringLiteral("created");
    row.DBType = QStringLiteral("SQLITE");
    // The new set is created with the system database open, as that is where account sets are
    // listed. This happens before any client connects.
    auto system = server.core->OpenSystemDatabase();
    AccountSetCreation::CreateAccountSet(*system, row, QString(), server.settings);

    auto connection = server.Connect(ConnectionKind::Local);
    // Fatal on failure, since every later read needs the session. A new set is entered as
    // Administrator with an empty password, and 0 means the log-in succeeded.
    ASSERT_EQ(Result(*connection, QStringLiteral("LoginUser"),
                     {Variant("Administrator"), Variant(""), Variant("created"), Variant(ClientTag), Variant("WS"),
                      Variant("127.0.0.1"), Variant("00-00"), Variant("CH")})
                  .ToInt(),
              0);
    // The same first step as in the shell: the initial data must name the provider of the system
    // row before that row is read.
    const DataPacket init = platform::DecodeXmlPacket(connection->Call(QStringLiteral("QueryInitData")).ToString().toUtf8());
    EXPECT_TRUE(Column(init, QStringLiteral("DataTag")).contains(QStringLiteral("QX_SysInitInfo")));
    // A default caption proves that the system row was filled from the initial data and not merely
    // created.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_SysInitInfo")), QStringLiteral("CaptionPartCode")),
              QStringList{QStringLiteral("存货编码")});
    // A set created this way has its twelve periods at once, with no further step after the
    // log-in.
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE 1=1")),
                     QStringLiteral("PeriodID"))
                  .size(),
              12);
    // Compared as text, because Column() turns each value into a string; a true flag reads "True".
    EXPECT_EQ(Column(Records(*connection, QStringLiteral("QX_InitPurValue")), QStringLiteral("ReReceipt")),
              QStringList{QStringLiteral("True")});
}

} // namespace
