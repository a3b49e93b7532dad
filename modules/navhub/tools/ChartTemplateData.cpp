/*
 * Builds the chart-of-accounts templates from the text lists below and writes them out as one SQL
 * script. DataSource calls Templates, which has Build run once for the standard chart and once for
 * the trading chart. Build reads the chart, lays out both statements against the accounts that
 * chart has, adds the cash-flow list, and turns each result into an XML packet. DataSource then
 * makes one INSERT per template. Nothing is kept between calls, and a line that fails a check
 * throws, so a failed run yields no partial script.
 */
#include "modules/navhub/tools/ChartTemplateData.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace ChartTemplateData {

namespace {

// A chart list: "@" lines name an account type (number|code|name|direction|
// profit-and-loss flag), the lines after it its accounts (code|name|
// direction, then optional flags: cash, bank, equiv). Codes run 4-2-2: a
// code of 4 digits is a first-level account, each 2 more digits one level
// deeper, under the account whose code it extends.

// The public standard chart of the enterprise accounting standards, with
// the second-level accounts the standards name (value-added tax and the
// other taxes, pay, equity and the investments).
const char* const StandardChart = R"(
@1|ZC|资产|D|0
1001|库存现金|D|cash
1002|银行存款|D|bank
1003|存放中央银行款项|D
1011|存放同业|D
1012|其他货币资金|D|equiv
101201|银行汇票|D|equiv
101202|银行本票|D|equiv
101203|信用卡|D|equiv
101204|信用证保证金|D|equiv
101205|存出投资款|D|equiv
101206|外埠存款|D|equiv
1021|结算备付金|D
1031|存出保证金|D
1101|交易性金融资产|D
110101|成本|D
110102|公允价值变动|D
1111|买入返售金融资产|D
1121|应收票据|D
1122|应收账款|D
1123|预付账款|D
1131|应收股利|D
1132|应收利息|D
1201|应收代位追偿款|D
1211|应收分保账款|D
1212|应收分保合同准备金|D
1221|其他应收款|D
1231|坏账准备|C
1301|贴现资产|D
1302|拆出资金|D
1303|贷款|D
1304|贷款损失准备|C
1311|代理兑付证券|D
1321|代理业务资产|D
1401|材料采购|D
1402|在途物资|D
1403|原材料|D
1404|材料成本差异|D
1405|库存商品|D
1406|发出商品|D
1407|商品进销差价|C
1408|委托加工物资|D
1411|周转材料|D
1421|消耗性生物资产|D
1431|贵金属|D
1441|抵债资产|D
1451|损余物资|D
1461|融资租赁资产|D
1471|存货跌价准备|C
1501|持有至到期投资|D
150101|成本|D
150102|利息调整|D
150103|应计利息|D
1502|持有至到期投资减值准备|C
1503|可供出售金融资产|D
150301|成本|D
150302|利息调整|D
150303|应计利息|D
150304|公允价值变动|D
1511|长期股权投资|D
151101|成本|D
151102|损益调整|D
151103|其他权益变动|D
1512|长期股权投资减值准备|C
1521|投资性房地产|D
1531|长期应收款|D
1532|未实现融资收益|C
1541|存出资本保证金|D
1601|固定资产|D
1602|累计折旧|C
1603|固定资产减值准备|C
1604|在建工程|D
1605|工程物资|D
1606|固定资产清理|D
1611|未担保余值|D
1621|生产性生物资产|D
1622|生产性生物资产累计折旧|C
1623|公益性生物资产|D
1631|油气资产|D
1632|累计折耗|C
1701|无形资产|D
1702|累计摊销|C
1703|无形资产减值准备|C
1711|商誉|D
1801|长期待摊费用|D
1811|递延所得税资产|D
1821|独立账户资产|D
1901|待处理财产损溢|D
@2|FZ|负债|C|0
2001|短期借款|C
2002|存入保证金|C
2003|拆入资金|C
2004|向中央银行借款|C
2011|吸收存款|C
2012|同业存放|C
2021|贴现负债|C
2101|交易性金融负债|C
2111|卖出回购金融资产款|C
2201|应付票据|C
2202|应付账款|C
2203|预收账款|C
2211|应付职工薪酬|C
221101|工资|C
221102|职工福利|C
221103|社会保险费|C
221104|住房公积金|C
221105|工会经费|C
221106|职工教育经费|C
221107|非货币性福利|C
221108|辞退福利|C
221109|股份支付|C
2221|应交税费|C
222101|应交增值税|C
22210101|进项税额|C
22210102|销项税额抵减|C
22210103|已交税金|C
22210104|转出未交增值税|C
22210105|减免税款|C
22210106|出口抵减内销产品应纳税额|C
22210107|销项税额|C
22210108|出口退税|C
22210109|进项税额转出|C
22210110|转出多交增值税|C
222102|未交增值税|C
222103|预交增值税|C
222104|待抵扣进项税额|C
222105|待认证进项税额|C
222106|待转销项税额|C
222107|增值税留抵税额|C
222108|简易计税|C
222109|转让金融商品应交增值税|C
222110|代扣代交增值税|C
222111|应交消费税|C
222112|应交资源税|C
222113|应交所得税|C
222114|应交土地增值税|C
222115|应交城市维护建设税|C
222116|应交房产税|C
222117|应交城镇土地使用税|C
222118|应交车船税|C
222119|应交个人所得税|C
222120|应交教育费附加|C
2231|应付利息|C
2232|应付股利|C
2241|其他应付款|C
2251|应付保单红利|C
2261|应付分保账款|C
2311|代理买卖证券款|C
2312|代理承销证券款|C
2313|代理兑付证券款|C
2314|代理业务负债|C
2401|递延收益|C
2501|长期借款|C
2502|应付债券|C
250201|面值|C
250202|利息调整|C
250203|应计利息|C
2601|未到期责任准备金|C
2602|保险责任准备金|C
2611|保户储金|C
2621|独立账户负债|C
2701|长期应付款|C
2702|未确认融资费用|D
2711|专项应付款|C
2801|预计负债|C
2901|递延所得税负债|C
@3|GT|共同|D|0
3001|清算资金往来|D
3002|货币兑换|D
3101|衍生工具|D
3201|套期工具|D
3202|被套期项目|D
@4|QY|所有者权益|C|0
4001|实收资本|C
4002|资本公积|C
400201|资本溢价（股本溢价）|C
400202|其他资本公积|C
4101|盈余公积|C
410101|法定盈余公积|C
410102|任意盈余公积|C
4102|一般风险准备|C
4103|本年利润|C
4104|利润分配|C
410401|提取法定盈余公积|C
410402|提取任意盈余公积|C
410403|应付现金股利或利润|C
410404|转作股本的股利|C
410405|盈余公积补亏|C
410406|未分配利润|C
4201|库存股|D
@5|CB|成本|D|0
5001|生产成本|D
500101|基本生产成本|D
500102|辅助生产成本|D
5101|制造费用|D
5201|劳务成本|D
5301|研发支出|D
530101|费用化支出|D
530102|资本化支出|D
5401|工程施工|D
5402|工程结算|C
5403|机械作业|D
@6|SY|损益|D|1
6001|主营业务收入|C
6011|利息收入|C
6021|手续费及佣金收入|C
6031|保费收入|C
6041|租赁收入|C
6051|其他业务收入|C
6061|汇兑损益|C
6101|公允价值变动损益|C
6111|投资收益|C
6201|摊回保险责任准备金|C
6202|摊回赔付支出|C
6203|摊回分保费用|C
6301|营业外收入|C
6401|主营业务成本|D
6402|其他业务成本|D
6403|税金及附加|D
6411|利息支出|D
6421|手续费及佣金支出|D
6501|提取未到期责任准备金|D
6502|提取保险责任准备金|D
6511|赔付支出|D
6521|保单红利支出|D
6531|退保金|D
6541|分出保费|D
6542|分保费用|D
6601|销售费用|D
6602|管理费用|D
6603|财务费用|D
6604|勘探费用|D
6701|资产减值损失|D
6711|营业外支出|D
6801|所得税费用|D
6901|以前年度损益调整|D
)";

// Our chart for trading companies: the standard's accounts a wholesale or
// retail business uses, with the detail accounts such a business keeps
// (taxes, pay, selling, administrative and finance expenses).
const char* const TradingChart = R"(
@1|ZC|资产|D|0
1001|库存现金|D|cash
1002|银行存款|D|bank
1012|其他货币资金|D|equiv
1101|交易性金融资产|D
1121|应收票据|D
1122|应收账款|D
1123|预付账款|D
1131|应收股利|D
1132|应收利息|D
1221|其他应收款|D
1231|坏账准备|C
1402|在途物资|D
1403|原材料|D
1405|库存商品|D
1406|发出商品|D
1407|商品进销差价|C
1408|委托加工物资|D
1411|周转材料|D
141101|包装物|D
141102|低值易耗品|D
1471|存货跌价准备|C
1511|长期股权投资|D
1531|长期应收款|D
1601|固定资产|D
1602|累计折旧|C
1603|固定资产减值准备|C
1604|在建工程|D
1606|固定资产清理|D
1701|无形资产|D
1702|累计摊销|C
1801|长期待摊费用|D
1811|递延所得税资产|D
1901|待处理财产损溢|D
190101|待处理流动资产损溢|D
190102|待处理非流动资产损溢|D
@2|FZ|负债|C|0
2001|短期借款|C
2201|应付票据|C
2202|应付账款|C
2203|预收账款|C
2211|应付职工薪酬|C
221101|工资|C
221102|职工福利|C
221103|社会保险费|C
221104|住房公积金|C
221105|工会经费|C
221106|职工教育经费|C
2221|应交税费|C
222101|应交增值税|C
22210101|进项税额|C
22210102|销项税额抵减|C
22210103|已交税金|C
22210104|转出未交增值税|C
22210105|减免税款|C
22210106|销项税额|C
22210107|进项税额转出|C
22210108|转出多交增值税|C
222102|未交增值税|C
222103|预交增值税|C
222104|待抵扣进项税额|C
222105|待认证进项税额|C
222106|待转销项税额|C
222107|简易计税|C
222108|应交所得税|C
222109|应交城市维护建设税|C
222110|应交教育费附加|C
222111|应交地方教育附加|C
222112|应交个人所得税|C
222113|应交房产税|C
222114|应交城镇土地使用税|C
222115|应交印花税|C
2231|应付利息|C
2232|应付股利|C
2241|其他应付款|C
2501|长期借款|C
2701|长期应付款|C
2801|预计负债|C
2901|递延所得税负债|C
@3|QY|所有者权益|C|0
4001|实收资本|C
4002|资本公积|C
400201|资本溢价|C
400202|其他资本公积|C
4101|盈余公积|C
410101|法定盈余公积|C
410102|任意盈余公积|C
4103|本年利润|C
4104|利润分配|C
410401|提取法定盈余公积|C
410402|提取任意盈余公积|C
410403|应付现金股利或利润|C
410404|转作股本的股利|C
410405|盈余公积补亏|C
410406|未分配利润|C
@4|SY|损益|D|1
6001|主营业务收入|C
6051|其他业务收入|C
6101|公允价值变动损益|C
6111|投资收益|C
6301|营业外收入|C
6401|主营业务成本|D
6402|其他业务成本|D
6403|税金及附加|D
6601|销售费用|D
660101|职工薪酬|D
660102|运输费|D
660103|装卸费|D
660104|包装费|D
660105|仓储费|D
660106|保险费|D
660107|广告费|D
660108|业务宣传费|D
660109|折旧费|D
660110|租赁费|D
660111|其他|D
6602|管理费用|D
660201|职工薪酬|D
660202|办公费|D
660203|差旅费|D
660204|业务招待费|D
660205|折旧费|D
660206|无形资产摊销|D
660207|租赁费|D
660208|水电费|D
660209|咨询费|D
660210|中介机构费|D
660211|其他|D
6603|财务费用|D
660301|利息支出|D
660302|利息收入|D
660303|手续费|D
660304|汇兑损益|D
660305|现金折扣|D
6701|资产减值损失|D
6711|营业外支出|D
6801|所得税费用|D
680101|当期所得税费用|D
680102|递延所得税费用|D
6901|以前年度损益调整|D
)";

// The statements each chart brings, after the public standard layout: a
// balance sheet of two column groups (assets; liabilities and owners'
// equity), values "期末余额" (Y) and "年初余额" (NC), and a profit statement,
// values "本期金额" (SY, the period's movement without the carry-forward
// vouchers) and "本年累计金额" (SL). A line: kind|level code|group|line
// number|name|terms. Kinds: H a heading (text title), A an item of account
// terms ("+1001+1002-1231": the column's value of each account the chart
// has), S a subtotal ("+01.01.+01.02.": the items of those codes).
const char* const BalanceSheetLayout = R"(
H|01.|1|0|流动资产：|
A|01.01.|1|1|货币资金|+1001+1002+1012
A|01.02.|1|2|交易性金融资产|+1101
A|01.03.|1|3|应收票据|+1121
A|01.04.|1|4|应收账款|+1122-1231
A|01.05.|1|5|预付款项|+1123
A|01.06.|1|6|应收利息|+1132
A|01.07.|1|7|应收股利|+1131
A|01.08.|1|8|其他应收款|+1221
A|01.09.|1|9|存货|+1401+1402+1403+1404+1405+1406-1407+1408+1411-1471+5001
S|02.|1|10|流动资产合计|+01.01.+01.02.+01.03.+01.04.+01.05.+01.06.+01.07.+01.08.+01.09.
H|03.|1|0|非流动资产：|
A|03.01.|1|11|可供出售金融资产|+1503
A|03.02.|1|12|持有至到期投资|+1501
A|03.03.|1|13|长期应收款|+1531
A|03.04.|1|14|长期股权投资|+1511
A|03.05.|1|15|投资性房地产|+1521
A|03.06.|1|16|固定资产|+1601-1602-1603
A|03.07.|1|17|在建工程|+1604
A|03.08.|1|18|工程物资|+1605
A|03.09.|1|19|固定资产清理|+1606
A|03.10.|1|20|无形资产|+1701-1702
A|03.11.|1|21|开发支出|+5301
A|03.12.|1|22|商誉|+1711
A|03.13.|1|23|长期待摊费用|+1801
A|03.14.|1|24|递延所得税资产|+1811
S|04.|1|25|非流动资产合计|+03.01.+03.02.+03.03.+03.04.+03.05.+03.06.+03.07.+03.08.+03.09.+03.10.+03.11.+03.12.+03.13.+03.14.
S|05.|1|26|资产总计|+02.+04.
H|06.|2|0|流动负债：|
A|06.01.|2|27|短期借款|+2001
A|06.02.|2|28|交易性金融负债|+2101
A|06.03.|2|29|应付票据|+2201
A|06.04.|2|30|应付账款|+2202
A|06.05.|2|31|预收款项|+2203
A|06.06.|2|32|应付职工薪酬|+2211
A|06.07.|2|33|应交税费|+2221
A|06.08.|2|34|应付利息|+2231
A|06.09.|2|35|应付股利|+2232
A|06.10.|2|36|其他应付款|+2241
S|07.|2|37|流动负债合计|+06.01.+06.02.+06.03.+06.04.+06.05.+06.06.+06.07.+06.08.+06.09.+06.10.
H|08.|2|0|非流动负债：|
A|08.01.|2|38|长期借款|+2501
A|08.02.|2|39|应付债券|+2502
A|08.03.|2|40|长期应付款|+2701-2702
A|08.04.|2|41|专项应付款|+2711
A|08.05.|2|42|预计负债|+2801
A|08.06.|2|43|递延所得税负债|+2901
S|09.|2|44|非流动负债合计|+08.01.+08.02.+08.03.+08.04.+08.05.+08.06.
S|10.|2|45|负债合计|+07.+09.
H|11.|2|0|所有者权益（或股东权益）：|
A|11.01.|2|46|实收资本（或股本）|+4001
A|11.02.|2|47|资本公积|+4002
A|11.03.|2|48|减：库存股|+4201
A|11.04.|2|49|盈余公积|+4101
A|11.05.|2|50|未分配利润|+4103+4104
S|12.|2|51|所有者权益合计|+11.01.+11.02.-11.03.+11.04.+11.05.
S|13.|2|52|负债和所有者权益总计|+10.+12.
)";

// The items named as deductions carry plain plus terms here, and the subtotals take them off:
// "02." holds +6401+6402, and "10." subtracts it with -02. Changing the sign in one of the two
// places without the other would count a cost the wrong way round.
const char* const ProfitStatementLayout = R"(
A|01.|1|1|一、营业收入|+6001+6051
A|02.|1|2|减：营业成本|+6401+6402
A|03.|1|3|税金及附加|+6403
A|04.|1|4|销售费用|+6601
A|05.|1|5|管理费用|+6602
A|06.|1|6|财务费用|+6603
A|07.|1|7|资产减值损失|+6701
A|08.|1|8|加：公允价值变动收益|+6101
A|09.|1|9|投资收益|+6111
S|10.|1|10|二、营业利润|+01.-02.-03.-04.-05.-06.-07.+08.+09.
A|11.|1|11|加：营业外收入|+6301
A|12.|1|12|减：营业外支出|+6711
S|13.|1|13|三、利润总额|+10.+11.-12.
A|14.|1|14|减：所得税费用|+6801
S|15.|1|15|四、净利润|+13.-14.
)";

// The standard cash-flow statement's categories and items (check-item
// type 0). A category line: "C|id|code|level code|kind|name", kinds T a
// title row, N a title with the net amount of its inflows less outflows,
// S a subtotal, G one line (its items hidden), U the subtotal alone. The
// item lines after it belong to it: "I|id|code|direction|name", D an
// inflow, C an outflow. Categories 14 (the net increase) and 15 (the
// supplementary information) are the system's: same ids and codes as a new
// set's, title rows; the rows the statement computes itself (the opening
// and closing cash, the change of cash and equivalents) have no item.
// Category ids stay below 15 or above 1100 and item ids above 110000, clear
// of the ids the set hands out next (the column's maximum + 1, from 16 for
// categories and 10000 for items).
const char* const CashFlowList = R"(
C|11|11|0.01.|N|经营活动产生的现金流量
C|1101|1101|0.01.01.|S|经营活动现金流入
I|110101|110101|D|销售商品、提供劳务收到的现金
I|110102|110102|D|收到的税费返还
I|110103|110103|D|收到其他与经营活动有关的现金
C|1102|1102|0.01.02.|S|经营活动现金流出
I|110201|110201|C|购买商品、接受劳务支付的现金
I|110202|110202|C|支付给职工以及为职工支付的现金
I|110203|110203|C|支付的各项税费
I|110204|110204|C|支付其他与经营活动有关的现金
C|12|12|0.02.|N|投资活动产生的现金流量
C|1201|1201|0.02.01.|S|投资活动现金流入
I|120101|120101|D|收回投资收到的现金
I|120102|120102|D|取得投资收益收到的现金
I|120103|120103|D|处置固定资产、无形资产和其他长期资产收回的现金净额
I|120104|120104|D|处置子公司及其他营业单位收到的现金净额
I|120105|120105|D|收到其他与投资活动有关的现金
C|1202|1202|0.02.02.|S|投资活动现金流出
I|120201|120201|C|购建固定资产、无形资产和其他长期资产支付的现金
I|120202|120202|C|投资支付的现金
I|120203|120203|C|取得子公司及其他营业单位支付的现金净额
I|120204|120204|C|支付其他与投资活动有关的现金
C|13|13|0.03.|N|筹资活动产生的现金流量
C|1301|1301|0.03.01.|S|筹资活动现金流入
I|130101|130101|D|吸收投资收到的现金
I|130102|130102|D|取得借款收到的现金
I|130103|130103|D|收到其他与筹资活动有关的现金
C|1302|1302|0.03.02.|S|筹资活动现金流出
I|130201|130201|C|偿还债务支付的现金
I|130202|130202|C|分配股利、利润或偿付利息支付的现金
I|130203|130203|C|支付其他与筹资活动有关的现金
C|1601|16|0.04.|G|汇率变动对现金及现金等价物的影响
I|160101|160101|D|汇率变动对现金及现金等价物的影响
C|14|14|0.05.|T|现金及现金等价物净增加额
C|15|15|0.06.|T|补充资料
C|1501|1501|0.06.01.|T|将净利润调节为经营活动现金流量
I|150101|150101|D|净利润
I|150102|150102|D|加：资产减值准备
I|150103|150103|D|固定资产折旧、油气资产折耗、生产性生物资产折旧
I|150104|150104|D|无形资产摊销
I|150105|150105|D|长期待摊费用摊销
I|150106|150106|D|处置固定资产、无形资产和其他长期资产的损失（收益以“－”号填列）
I|150107|150107|D|固定资产报废损失（收益以“－”号填列）
I|150108|150108|D|公允价值变动损失（收益以“－”号填列）
I|150109|150109|D|财务费用（收益以“－”号填列）
I|150110|150110|D|投资损失（收益以“－”号填列）
I|150111|150111|D|递延所得税资产减少（增加以“－”号填列）
I|150112|150112|D|递延所得税负债增加（减少以“－”号填列）
I|150113|150113|D|存货的减少（增加以“－”号填列）
I|150114|150114|D|经营性应收项目的减少（增加以“－”号填列）
I|150115|150115|D|经营性应付项目的增加（减少以“－”号填列）
I|150116|150116|D|其他
C|1502|1502|0.06.02.|T|不涉及现金收支的重大投资和筹资活动
I|150201|150201|D|债务转为资本
I|150202|150202|D|一年内到期的可转换公司债券
I|150203|150203|D|融资租入固定资产
)";

// Template account ids: 1000000 + the account's position in (AcctType,
// LevelCode) order, as the set-up tool numbers the charts it stores.
constexpr int FirstAccountId = 1000000;

// Filled in two passes of ReadChart. Reading a line sets the code, name, direction, flags, type,
// parent, levels and leaf; the level codes and the full name come afterwards, because they depend
// on how many siblings an account has.
struct Account {
    QString code;
    QString name;
    QString dc;
    // Flags are not inherited. A sub-account of a cash-equivalent account needs its own "equiv",
    // as 101201 has beside 1012.
    QStringList flags;
    // The number of the "@" line above the account, not the first digit of its code. The two can
    // differ: 4001 is of type 4 in the standard chart but of type 3 in the trading chart, which
    // has no common-class type.
    int type = 0;
    QString typeCode;
    QString parent;   // the parent's code, empty at the first level
    // Path of sibling positions, each step closed by a dot and led by the type number. In the
    // standard chart 1012 is the fifth first-level account of type 1, so it gets "1.05." and its
    // first sub-account 101201 gets "1.05.01.".
    QString levelCode;
    // The parent's level code; at the first level it is just the type number and a dot, such as
    // "1.".
    QString pLevelCode;
    QString fullName;
    int levels = 1;
    // Starts true and is cleared as soon as a sub-account is read.
    bool leaf = true;
};

// One "@" line. Its number leads the level codes of its accounts and is the first sort key for
// them, so renumbering a type also changes the level codes and can move the account ids.
struct AccountType {
    int number = 0;
    QString code;
    QString name;
    QString dc;
    bool profitAndLoss = false;
};

// Stops the run with the offending text in the message. The statement and cash-flow checks use it
// too, so the "chart list" prefix does not by itself mean that the fault is in a chart. Being
// noreturn, it lets callers carry on after the check without an else.
[[noreturn]] void Fault(const QString& line, const char* what)
{
    throw std::runtime_error((QStringLiteral("chart list: ") + QString::fromLatin1(what) + QStringLiteral(": ") + line)
                                 .toStdString());
}

// Padded(5, 2) gives "05". A number with more digits than the width is kept whole, not cut.
QString Padded(int n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

// Reads one chart list into its types and accounts (in list order) and
// lays the accounts out: parents, levels, level codes, full names, leaves.
void ReadChart(const char* list, QList<AccountType>& types, QList<Account>& accounts)
{
    // Account code to position in accounts. It holds only until the sort at the end of this
    // method, which moves the accounts.
    QHash<QString, qsizetype> byCode;
    for (const QString& raw : QString::fromUtf8(list).split(u'\n')) {
        const QString line = raw.trimmed();
        // The raw string opens with a line break right after its bracket, so the first piece is
        // empty; blank lines between entries are skipped in the same way.
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(u'|');
        if (line.startsWith(u'@')) {
            if (parts.size() != 5)
                Fault(line, "a type needs number, code, name, direction and flag");
            // mid(1) drops the "@" before the number is read. Accounts that follow take their type
            // from the last entry of this list, so a type line has to stand above its accounts.
            types.append({parts[0].mid(1).toInt(), parts[1], parts[2], parts[3], parts[4] == u"1"});
            continue;
        }
        // Three parts are the minimum and there is no maximum, since any flags follow the
        // direction as further parts.
        if (types.isEmpty() || parts.size() < 3)
            Fault(line, "an account needs a type before it and code, name and direction");
        Account a;
        a.code = parts[0];
        a.name = parts[1];
        a.dc = parts[2];
        a.flags = parts.mid(3);
        a.type = types.last().number;
        a.typeCode = types.last().code;
        // Only lengths of 4, 6, 8 and so on pass. The level and parent are worked out from the
        // length alone, so an odd or shorter code would give a wrong level or cut the parent's
        // code in the wrong place.
        if (a.code.size() < 4 || a.code.size() % 2 != 0 || byCode.contains(a.code) || (a.dc != u"D" && a.dc != u"C"))
            Fault(line, "bad or repeated code, or a direction other than D and C");
        // 4 digits give level 1, and 22210101 with its 8 digits gives (8 - 4) / 2 + 1 = 3; its
        // parent is then 222101.
        a.levels = int(a.code.size() - 4) / 2 + 1;
        if (a.levels > 1) {
            a.parent = a.code.left(a.code.size() - 2);
            // The contains test has to come first: looking up a missing key with the brackets
            // would insert it with position 0 and so point at the first account. Demanding that
            // the parent is listed earlier also lets the later pass read the parent's finished
            // level code.
            if (!byCode.contains(a.parent) || accounts[byCode[a.parent]].type != a.type)
                Fault(line, "the parent account is not listed before it in the same type");
            // Clearing the direct parent is enough, as that account cleared its own parent when it
            // was read.
            accounts[byCode[a.parent]].leaf = false;
        }
        // The size before the append is the position the new account is about to take, so this
        // line must stay ahead of the append.
        byCode.insert(a.code, accounts.size());
        accounts.append(a);
    }
    // Siblings in list order, numbered from 1 and zero-filled to the width
    // of their count (at least 2).
    QHash<QString, int> siblings;
    // Counted in a pass of its own because the width of the numbers depends on the final count.
    // The key joins type and parent code, so the first-level accounts of type 1 share the key
    // "1/".
    for (const Account& a : accounts)
        ++siblings[QString::number(a.type) + u'/' + a.parent];
    QHash<QString, int> placed;
    for (Account& a : accounts) {
        const QString key = QString::number(a.type) + u'/' + a.parent;
        const int count = siblings[key];
        // Up to 99 siblings give two digits and 100 give three, so the first becomes "001". Equal
        // widths make the text order of level codes match the list order; without the zeros "10."
        // would sort before "2.".
        const int width = std::max(2, int(QString::number(count).size()));
        // A key not seen yet starts from 0, so the first sibling gets position 1.
        const int position = ++placed[key];
        if (a.parent.isEmpty()) {
            a.pLevelCode = QString::number(a.type) + u'.';
            a.fullName = a.name;
        } else {
            // The parent stands earlier in the list, so its level code and full name are already
            // set here. For 101201 they give the full name "其他货币资金 - 银行汇票".
            const Account& p = accounts[byCode[a.parent]];
            a.pLevelCode = p.levelCode;
            a.fullName = p.fullName + QStringLiteral(" - ") + a.name;
        }
        a.levelCode = a.pLevelCode + Padded(position, width) + u'.';
    }
    // Compares level codes as text. A parent's code is the beginning of its children's codes, so
    // it sorts directly ahead of them: "1.05.", "1.05.01.", then "1.06.". The account ids are
    // handed out in this order.
    std::stable_sort(accounts.begin(), accounts.end(), [](const Account& x, const Account& y) {
        return x.type != y.type ? x.type < y.type : x.levelCode < y.levelCode;
    });
}

// Expects the accounts as ReadChart leaves them, sorted, because the ids follow the position in
// the list. Inserting an account therefore shifts the ids of those after it.
QString AccountsPacket(const QList<Account>& accounts)
{
    // The fields are declared in the order in which AppendRecord below passes its values. The
    // values carry no names, so a field added or moved here needs the same change there.
    ClientDataSet ds;
    ds.AddField(QStringLiteral("AcctID"), FieldType::Integer);
    ds.AddField(QStringLiteral("AcctCode"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("AcctName"), FieldType::WideString, 128);
    ds.AddField(QStringLiteral("DC"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("AcctType"), FieldType::Integer);
    ds.AddField(QStringLiteral("AcctTypeCode"), FieldType::WideString, 20);
    ds.AddField(QStringLiteral("Levels"), FieldType::Integer);
    ds.AddField(QStringLiteral("PLevelCode"), FieldType::WideString, 200);
    ds.AddField(QStringLiteral("LevelCode"), FieldType::WideString, 200);
    ds.AddField(QStringLiteral("FullName"), FieldType::WideString, 400);
    ds.AddField(QStringLiteral("InFull"), FieldType::Boolean);
    ds.AddField(QStringLiteral("IsNode"), FieldType::Boolean);
    ds.AddField(QStringLiteral("IsCash"), FieldType::Boolean);
    ds.AddField(QStringLiteral("IsBank"), FieldType::Boolean);
    ds.AddField(QStringLiteral("IsEquivalent"), FieldType::Boolean);
    ds.AddField(QStringLiteral("IsCashFlow"), FieldType::Boolean);
    ds.AddField(QStringLiteral("Journal"), FieldType::Boolean);
    ds.CreateDataSet();
    // In the standard chart 1001 gets 1000000, 1012 gets 1000004, its six sub-accounts get 1000005
    // to 1000010, and 1021 goes on with 1000011.
    int id = FirstAccountId;
    for (const Account& a : accounts) {
        const bool cash = a.flags.contains(QStringLiteral("cash"));
        const bool bank = a.flags.contains(QStringLiteral("bank"));
        // An equivalent account takes part in the cash flow but gets no journal, so 1012 has
        // IsEquivalent and IsCashFlow true and Journal false. Cash and bank accounts get both.
        const bool equivalent = a.flags.contains(QStringLiteral("equiv"));
        // IsNode takes the leaf flag: it is true for an account with nothing below it, not for one
        // that has sub-accounts.
        ds.AppendRecord({Variant(id++), Variant(a.code), Variant(a.name), Variant(a.dc), Variant(a.type), Variant(a.typeCode),
                         Variant(a.levels), Variant(a.pLevelCode), Variant(a.levelCode), Variant(a.fullName), Variant(true),
                         Variant(a.leaf), Variant(cash), Variant(bank), Variant(equivalent),
                         Variant(cash || bank || equivalent), Variant(cash || bank)});
    }
    ds.MergeChangeLog();
    return ds.XMLData();
}

// The types go out in list order, unsorted. The profit-and-loss flag becomes SYAdjust, and in both
// charts only the type 损益 sets it.
QString TypesPacket(const QList<AccountType>& types)
{
    ClientDataSet ds;
    ds.AddField(QStringLiteral("AcctType"), FieldType::Integer);
    ds.AddField(QStringLiteral("AcctTypeCode"), FieldType::WideString, 20);
    ds.AddField(QStringLiteral("AcctTypeDesc"), FieldType::WideString, 60);
    ds.AddField(QStringLiteral("AcctTypeDC"), FieldType::WideString, 1);
    ds.AddField(QStringLiteral("SYAdjust"), FieldType::Boolean);
    ds.CreateDataSet();
    for (const AccountType& t : types)
        ds.AppendRecord({Variant(t.number), Variant(t.code), Variant(t.name), Variant(t.dc), Variant(t.profitAndLoss)});
    ds.MergeChangeLog();
    return ds.XMLData();
}

// The statement templates' rows, as the template providers deliver them.
struct StatementRows {
    // templates holds a row per statement and items a row per layout line. acct and sums hold a
    // row per term and value column: acct for the accounts of an item, sums for the items a
    // subtotal adds up.
    ClientDataSet templates, items, acct, sums;
    StatementRows()
    {
        // The constructor creates all four sets empty, so AddStatement can be called repeatedly
        // and append the rows of several statements to the same sets.
        templates.AddField(QStringLiteral("TempID"), FieldType::Integer);
        templates.AddField(QStringLiteral("TempType"), FieldType::Integer);
        templates.AddField(QStringLiteral("TempDesc"), FieldType::WideString, 100);
        templates.AddField(QStringLiteral("TempValueCount"), FieldType::Integer);
        templates.AddField(QStringLiteral("TempValueCaption"), FieldType::WideMemo);
        templates.AddField(QStringLiteral("TempCoteCaption"), FieldType::WideMemo);
        templates.CreateDataSet();
        // Grouping the names by type also fixes the field order: all integers first, then the
        // codes, names, flags and the value type. AddStatement passes its row by position in
        // exactly this order.
        for (const char* f : {"TempID", "ItemID", "ItemLevels", "IndentCharact", "CoteNum", "LineNum", "ConstType"})
            items.AddField(QLatin1String(f), FieldType::Integer);
        for (const char* f : {"ItemLevelCode", "PItemLevelCode"})
            items.AddField(QLatin1String(f), FieldType::WideString, 200);
        for (const char* f : {"ItemName", "ItemDesc"})
            items.AddField(QLatin1String(f), FieldType::WideString, 160);
        for (const char* f : {"IsNode", "TextTitle", "Subtotal", "DummyTitle", "Const", "ReversalSign", "ActiveAccount",
                              "PassiveAccount"})
            items.AddField(QLatin1String(f), FieldType::Boolean);
        items.AddField(QStringLiteral("AcctValueType"), FieldType::WideString, 16);
        items.CreateDataSet();
        for (const char* f : {"TempID", "ItemID", "ColNum", "RowID", "IDNum", "AcctID"})
            acct.AddField(QLatin1String(f), FieldType::Integer);
        acct.AddField(QStringLiteral("SumType"), FieldType::WideString, 1);
        acct.AddField(QStringLiteral("AcctValueType"), FieldType::WideString, 16);
        acct.AddField(QStringLiteral("ItemAcctCode"), FieldType::WideString, 60);
        acct.CreateDataSet();
        for (const char* f : {"TempID", "ItemID", "ColNum", "RowID", "IDNum", "SumItemID"})
            sums.AddField(QLatin1String(f), FieldType::Integer);
        sums.AddField(QStringLiteral("SumType"), FieldType::WideString, 1);
        sums.CreateDataSet();
    }
};

// The value-column packet (ten rows) and the column-group caption packet
// (fifteen rows) of a statement template.
QString ValueColumnsPacket(const QList<std::pair<QString, QString>>& columns)
{
    // Each pair holds a caption and the code of the value the column shows, which goes into
    // ValueDefault.
    ClientDataSet ds;
    ds.AddField(QStringLiteral("RowID"), FieldType::Integer);
    ds.AddField(QStringLiteral("ColNum"), FieldType::Integer);
    ds.AddField(QStringLiteral("Caption"), FieldType::WideString, 120);
    ds.AddField(QStringLiteral("CaptionFC"), FieldType::WideString, 128);
    ds.AddField(QStringLiteral("ValueSource"), FieldType::WideString, 16);
    ds.AddField(QStringLiteral("ConstSource"), FieldType::WideString, 16);
    ds.AddField(QStringLiteral("ValueDefault"), FieldType::WideString, 32);
    ds.CreateDataSet();
    // The packet has ten rows whatever the statement uses. With the two columns of the balance
    // sheet, rows 1 and 2 are filled and rows 3 to 10 carry only their RowID. An eleventh column
    // would get no row here.
    for (int r = 1; r <= 10; ++r) {
        if (r <= columns.size())
            ds.AppendRecord({Variant(r), Variant(r), Variant(columns[r - 1].first), Variant(), Variant(QStringLiteral("C")),
                             Variant(QStringLiteral("L")), Variant(columns[r - 1].second)});
        else
            ds.AppendRecord({Variant(r)});
    }
    ds.MergeChangeLog();
    return ds.XMLData();
}

QString GroupCaptionsPacket(const QStringList& groups)
{
    // Here the unused rows are filled too: the balance sheet names groups 1 and 2, and rows 3 to
    // 15 get the general caption 项目. The line-number caption 行次 is the same in all fifteen.
    ClientDataSet ds;
    ds.AddField(QStringLiteral("RowID"), FieldType::Integer);
    ds.AddField(QStringLiteral("ColNum"), FieldType::Integer);
    ds.AddField(QStringLiteral("Caption"), FieldType::WideString, 120);
    ds.AddField(QStringLiteral("CaptionFC"), FieldType::WideString, 128);
    ds.AddField(QStringLiteral("RowCaption"), FieldType::WideString, 64);
    ds.AddField(QStringLiteral("RowCaptionFC"), FieldType::WideString, 64);
    ds.AddField(QStringLiteral("HideRN"), FieldType::Boolean);
    ds.CreateDataSet();
    for (int r = 1; r <= 15; ++r)
        ds.AppendRecord({Variant(r), Variant(r), Variant(r <= groups.size() ? groups[r - 1] : QStringLiteral("项目")), Variant(),
                         Variant(QStringLiteral("行次")), Variant(), Variant(false)});
    ds.MergeChangeLog();
    return ds.XMLData();
}

// One statement of a layout list into the rows: items numbered from
// firstItem; account terms only for accounts the chart has.
void AddStatement(StatementRows& rows, int tempID, int type, const QString& desc, const QStringList& groups,
                  const QList<std::pair<QString, QString>>& columns, const char* layout, const QSet<QString>& chart,
                  int& nextItem)
{
    // The two caption packets are nested as text in the statement's own row. The column count
    // stored beside them is the number of columns really in use, not the ten rows of the packet.
    rows.templates.AppendRecord({Variant(tempID), Variant(type), Variant(desc), Variant(int(columns.size())),
                                 Variant(ValueColumnsPacket(columns)), Variant(GroupCaptionsPacket(groups))});
    struct Line {
        QString kind, code, name, terms;
        int group, number, id;
    };
    // All lines are read before any row is written, because the leaf test and the subtotals look
    // at other lines of the statement. A subtotal may thus name an item listed after it.
    QList<Line> lines;
    QHash<QString, int> idOf;
    for (const QString& raw : QString::fromUtf8(layout).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(u'|');
        // A heading has no terms but still needs its closing bar, which yields the empty sixth
        // part.
        if (parts.size() != 6)
            Fault(line, "a statement line needs kind, code, group, line number, name and terms");
        // The struct keeps its texts before its numbers, so the parts are not passed in the order
        // of the line: name and terms (4 and 5) come before group and line number (2 and 3).
        lines.append({parts[0], parts[1], parts[4], parts[5], parts[2].toInt(), parts[3].toInt(), nextItem});
        // nextItem belongs to the caller and runs on over the statements. The balance sheet's 57
        // lines take ids 1 to 57 and the profit statement goes on with 58. The map keeps one id
        // per code, so a code should occur once in a statement.
        idOf.insert(parts[1], nextItem++);
    }
    // Puts the statement's id ahead of its codes, which keeps equal codes of two statements apart:
    // "01." is stored as "1.01." in the balance sheet and as "2.01." in the profit statement.
    const QString prefix = QString::number(tempID) + u'.';
    // Counts the acct and sums rows of this statement together and restarts with the next one.
    int row = 0;
    for (const Line& l : lines) {
        // The depth is the number of dots, so a code has to end in a dot.
        const int levels = int(l.code.count(u'.'));
        // The search starts before the closing dot. "01.01." gives "01."; for "01." no earlier dot
        // is found, -1 + 1 leaves an empty text, and the stored parent is the prefix alone.
        const QString parent = l.code.left(l.code.lastIndexOf(u'.', l.code.size() - 2) + 1);
        bool leaf = true;
        for (const Line& other : lines)
            if (other.code != l.code && other.code.startsWith(l.code))
                leaf = false;
        // Two ideographic spaces per level below the first, put in front of ItemDesc; ItemName
        // stays without them.
        const int indent = 2 * (levels - 1);
        const bool account = l.kind == u"A";
        // A line number of 0, as the headings have, is stored as null rather than as a number. The
        // value type at the end is that of the first column and is set for account items only.
        rows.items.AppendRecord({Variant(tempID), Variant(l.id), Variant(levels), Variant(indent), Variant(l.group),
                                 l.number > 0 ? Variant(l.number) : Variant(), Variant(1), Variant(prefix + l.code),
                                 Variant(prefix + parent), Variant(l.name), Variant(QString(indent, QChar(0x3000)) + l.name),
                                 Variant(leaf), Variant(l.kind == u"H"), Variant(l.kind == u"S"), Variant(account),
                                 Variant(false), Variant(false), Variant(false), Variant(false),
                                 account ? Variant(columns.first().second) : Variant()});
        // Terms: a sign and a code each ("+1001-1231", "+01.01.-02.").
        QList<std::pair<QString, QString>> terms;
        // For "+1122-1231" the first round takes "+" and 1122 and stops at position 5, the second
        // takes "-" and 1231. The first character is taken as the sign without a test, so terms
        // have to begin with one. Empty terms give no rounds.
        for (int i = 0; i < l.terms.size();) {
            const QString sign = l.terms.mid(i, 1);
            int j = i + 1;
            while (j < l.terms.size() && l.terms[j] != u'+' && l.terms[j] != u'-')
                ++j;
            terms.append({sign, l.terms.mid(i + 1, j - i - 1)});
            i = j;
        }
        // The terms are repeated for each value column, with IDNum starting again at 1. Item
        // 01.01. has three accounts and two columns, so it writes RowID 1 to 6 and IDNum 1 to 3
        // twice.
        for (int k = 1; k <= columns.size(); ++k) {
            int idNum = 0;
            for (const auto& [sign, code] : terms) {
                if (account) {
                    // Skipped before the counters move, so the numbering has no gaps. The trading
                    // chart lacks 1401, 1404 and 5001, so its inventory item gets 8 terms per
                    // column instead of 11. An item left with no account, such as 1503's there,
                    // keeps its row without terms.
                    if (!chart.contains(code))
                        continue;
                    rows.acct.AppendRecord({Variant(tempID), Variant(l.id), Variant(k), Variant(++row), Variant(++idNum),
                                            Variant(), Variant(sign), Variant(columns[k - 1].second), Variant(code)});
                } else if (l.kind == u"S") {
                    // Unlike an account missing from the chart, an unknown item stops the run. The
                    // sums refer to items by id: in the balance sheet "05." with +02.+04. points
                    // at items 11 and 27.
                    if (!idOf.contains(code))
                        Fault(l.code, "a subtotal names an item the statement lacks");
                    rows.sums.AppendRecord({Variant(tempID), Variant(l.id), Variant(k), Variant(++row), Variant(++idNum),
                                            Variant(idOf.value(code)), Variant(sign)});
                }
            }
        }
    }
}

// The cash-flow list as the packets of T0102053 (categories) and T0102055
// (items): level codes as listed, each category's parent the code without
// its last step, full names joined with " - ", a category without child
// categories a node.
std::pair<QString, QString> CashFlowPackets()
{
    // DacvLevel holds the category's id, while DacvLevels further down holds its depth; the two
    // names are easily confused.
    ClientDataSet classes;
    for (const char* f : {"DacvLevel", "ACheckID"})
        classes.AddField(QLatin1String(f), FieldType::Integer);
    classes.AddField(QStringLiteral("DacvClassCode"), FieldType::WideString, 30);
    classes.AddField(QStringLiteral("DacvClassName"), FieldType::WideString, 100);
    classes.AddField(QStringLiteral("DacvClassDesc"), FieldType::WideString, 140);
    classes.AddField(QStringLiteral("DacvFullName"), FieldType::WideString, 400);
    classes.AddField(QStringLiteral("DacvInFull"), FieldType::Boolean);
    classes.AddField(QStringLiteral("DacvLevels"), FieldType::Integer);
    classes.AddField(QStringLiteral("DacvLevelCode"), FieldType::WideString, 200);
    classes.AddField(QStringLiteral("PDacvLevelCode"), FieldType::WideString, 200);
    for (const char* f : {"DacvIsNode", "DacvCalTag", "DacvSumTag", "DacvTitleTag", "DacvGroupTag", "DacvSumGroupTag"})
        classes.AddField(QLatin1String(f), FieldType::Boolean);
    classes.CreateDataSet();
    ClientDataSet items;
    for (const char* f : {"DacvID", "ACheckID"})
        items.AddField(QLatin1String(f), FieldType::Integer);
    items.AddField(QStringLiteral("DacvCode"), FieldType::WideString, 20);
    items.AddField(QStringLiteral("DacvName"), FieldType::WideString, 129);
    items.AddField(QStringLiteral("DacvLevel"), FieldType::Integer);
    items.AddField(QStringLiteral("DacvDC"), FieldType::WideString, 1);
    items.CreateDataSet();

    // The id and the code are separate values and need not be equal: the exchange-rate category
    // has id 1601 and code 16.
    struct Category {
        int id;
        QString code, levelCode, kind, name;
    };
    QList<Category> categories;
    QHash<QString, QString> fullNames;   // by level code
    QSet<QString> levelCodes, classCodes;
    QSet<int> itemIds;
    for (const QString& raw : QString::fromUtf8(CashFlowList).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(u'|');
        if (parts[0] == u"C" && parts.size() == 6) {
            const Category c{parts[1].toInt(), parts[2], parts[3], parts[4], parts[5]};
            // An id that is not a number reads as 0 and is refused by the first test. The length
            // test on the kind is needed because contains also accepts an empty text and runs of
            // letters such as "TN".
            if (c.id <= 0 || levelCodes.contains(c.levelCode) || classCodes.contains(c.code) ||
                !QStringLiteral("TNSGU").contains(c.kind) || c.kind.size() != 1)
                Fault(line, "bad or repeated cash-flow category");
            levelCodes.insert(c.levelCode);
            classCodes.insert(c.code);
            categories.append(c);
        } else if (parts[0] == u"I" && parts.size() == 5) {
            // Item ids have to be unique over the whole list, not just within their category.
            if (categories.isEmpty() || itemIds.contains(parts[1].toInt()) || (parts[3] != u"D" && parts[3] != u"C"))
                Fault(line, "a cash-flow item needs a category before it, its own id and D or C");
            itemIds.insert(parts[1].toInt());
            // The item is tied to the category line last read, by that category's id. Moving an
            // item line below another category line is therefore enough to move it to that
            // category.
            items.AppendRecord({Variant(parts[1].toInt()), Variant(0), Variant(parts[2]), Variant(parts[4]),
                                Variant(categories.last().id), Variant(parts[3])});
        } else {
            Fault(line, "a cash-flow line is C|id|code|level code|kind|name or I|id|code|direction|name");
        }
    }
    // Done after reading, as the node test has to see the categories that come later in the list.
    for (const Category& c : categories) {
        // "0.01.01." gives "0.01.", and "0.01." gives "0.", which is the root and not a category
        // of the list.
        const QString parent = c.levelCode.left(c.levelCode.lastIndexOf(u'.', c.levelCode.size() - 2) + 1);
        // One less than the number of dots, since the leading "0." is no level of its own: "0.01."
        // is level 1 and "0.01.01." level 2.
        const int levels = int(c.levelCode.count(u'.')) - 1;
        // First-level categories are exempt, as their parent "0." is never listed. Below that the
        // parent's full name must already be in the map for the joined name to be complete.
        if (levels > 1 && !fullNames.contains(parent))
            Fault(c.levelCode, "a cash-flow category's parent is not listed before it");
        const QString fullName = levels > 1 ? fullNames.value(parent) + QStringLiteral(" - ") + c.name : c.name;
        fullNames.insert(c.levelCode, fullName);
        bool node = true;
        for (const Category& other : categories)
            if (other.levelCode != c.levelCode && other.levelCode.startsWith(c.levelCode))
                node = false;
        // The five flags at the end are tests on the one kind letter, so exactly one of them is
        // true for a category that passed the check above.
        classes.AppendRecord({Variant(c.id), Variant(0), Variant(c.code), Variant(c.name),
                              Variant(c.code + QStringLiteral(" - ") + c.name), Variant(fullName), Variant(false),
                              Variant(levels), Variant(c.levelCode), Variant(parent), Variant(node),
                              Variant(c.kind == u"N"), Variant(c.kind == u"S"), Variant(c.kind == u"T"),
                              Variant(c.kind == u"G"), Variant(c.kind == u"U")});
    }
    classes.MergeChangeLog();
    items.MergeChangeLog();
    return {classes.XMLData(), items.XMLData()};
}

// Puts one template together. The chart is read first, because the statements need its set of
// account codes to know which terms apply. The cash-flow packets do not depend on the chart and
// come out the same for both templates.
Template Build(const QString& code, const QString& description, const char* list)
{
    QList<AccountType> types;
    QList<Account> accounts;
    ReadChart(list, types, accounts);
    QSet<QString> chart;
    for (const Account& a : accounts)
        chart.insert(a.code);
    StatementRows rows;
    // Shared by both AddStatement calls, so item ids stay unique within the template. It starts at
    // 1 again for the next template.
    int nextItem = 1;
    AddStatement(rows, 1, 1, QStringLiteral("资产负债表"), {QStringLiteral("资产"), QStringLiteral("负债和所有者权益")},
                 {{QStringLiteral("期末余额"), QStringLiteral("Y")}, {QStringLiteral("年初余额"), QStringLiteral("NC")}},
                 BalanceSheetLayout, chart, nextItem);
    AddStatement(rows, 2, 2, QStringLiteral("利润表"), {QStringLiteral("项目")},
                 {{QStringLiteral("本期金额"), QStringLiteral("SY")}, {QStringLiteral("本年累计金额"), QStringLiteral("SL")}},
                 ProfitStatementLayout, chart, nextItem);
    // Has to follow both AddStatement calls, as they append to the same four sets.
    for (ClientDataSet* ds : {&rows.templates, &rows.items, &rows.acct, &rows.sums})
        ds->MergeChangeLog();
    const auto [cashFlowClasses, cashFlowItems] = CashFlowPackets();
    // The values are matched to the members of Template by position. Most of them are plain texts,
    // so swapping two would still compile and put a packet into the wrong column.
    return {code,
            description,
            AccountsPacket(accounts),
            TypesPacket(types),
            rows.templates.XMLData(),
            rows.items.XMLData(),
            rows.acct.XMLData(),
            rows.sums.XMLData(),
            cashFlowClasses,
            cashFlowItems};
}

// Every template value DataSource writes goes through here, so the way text is quoted for the
// script is settled in one place.
QString Literal(const QString& text)
{
    return platform::sql::QuotedLiteral(text);
}

} // namespace

// Parses the lists anew on each call and keeps no result. An exception from a list check passes
// straight through to the caller.
QList<Template> Templates()
{
    return {Build(QStringLiteral("A01000"), QStringLiteral("企业会计准则科目"), StandardChart),
            Build(QStringLiteral("A02000"), QStringLiteral("商品流通企业科目"), TradingChart)};
}

// Returns the script as text and leaves writing it to the caller. All templates are built before
// the first INSERT is added, so a list error surfaces before that.
QString DataSource()
{
    QString out = QStringLiteral(
        "-- Chart-of-accounts templates: the enterprise accounting standards' chart\n"
        "-- (A01000) and the trading companies' chart (A02000). Written by the tool\n"
        "-- navhub_chartdata from modules/navhub/tools/ChartTemplateData.cpp: edit the\n"
        "-- lists there and run it, never this file.\n");
    // The column names and the values are two separate sequences that must stay in step: T0200096
    // to T0200099 take the statements, their items, their account terms and their subtotal terms,
    // in that order.
    for (const Template& t : Templates())
        out += QStringLiteral("INSERT INTO T0102010 (AcctTempCode, AcctTempDesc, AcctXMLData, AcctTypeXMLData, T0200096, "
                              "T0200097, T0200098, T0200099, T0102053, T0102055)\nVALUES (") +
               Literal(t.code) + QStringLiteral(", ") + Literal(t.description) + QStringLiteral(",\n") + Literal(t.accounts) +
               QStringLiteral(",\n") + Literal(t.types) + QStringLiteral(",\n") + Literal(t.statements) +
               QStringLiteral(",\n") + Literal(t.statementItems) + QStringLiteral(",\n") + Literal(t.statementAccounts) +
               QStringLiteral(",\n") + Literal(t.statementSums) + QStringLiteral(",\n") + Literal(t.cashFlowClasses) +
               QStringLiteral(",\n") + Literal(t.cashFlowItems) + QStringLiteral(");\n");
    return out;
}

} // namespace ChartTemplateData
