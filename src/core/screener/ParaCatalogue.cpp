/*
 * Builds, once, the fixed condition catalogue from two static tables. kRows lists each condition
 * with its group, captions, unit kind, choice-set number and page caption, and ChoiceSets holds
 * numbered lists of one-click bound values. BuildCatalogue turns each row into a TPara:
 * SetKindAttributes derives the field type, width, condition type and bound relations from the
 * unit kind plus a few key-specific exceptions, and AddChoices attaches the choice values.
 * Afterwards the catalogue is only read, through linear lookups by key or field code and through
 * the helpers that map a key to its page name and back.
 */
#include "core/screener/ParaCatalogue.h"

namespace {

// One one-click choice holds the label shown, the bound value as text, the relation code (4 ">=",
// 5 "<=", 1 ">", 2 "<") and, for share counts, a unit letter.
struct ChoiceRow {
    const char* label;
    const char* value;
    char opr;
    char unt; // 0, 'w' or 'y'
};

// AddChoices never reads number; it picks set n by position n-1, so the entries must stay in order
// 1, 2, 3, ... with no gap.
struct ChoiceSet {
    int number;
    std::vector<ChoiceRow> rows;
};

const std::vector<ChoiceSet>& ChoiceSets() {
    // This function-local static is built on first call. Sets 8 and 25 mix units: 5000 carries 'w'
    // and the other rows carry 'y', so the values alone cannot be compared across rows. Sets 21,
    // 22 and 24 use the strict '1' throughout, and set 20 opens with '2'. Set 22 has three rows
    // and set 25 has six.
    static const std::vector<ChoiceSet> sets = {
        {1,
         {{"小于0元", "0", '5', 0},
          {"0元以上", "0", '4', 0},
          {"0.3元以上", "0.3", '4', 0},
          {"0.5元以上", "0.5", '4', 0},
          {"1元以上", "1", '4', 0}}},
        {2,
         {{"小于0元", "0", '5', 0},
          {"0元以上", "0", '4', 0},
          {"1元以上", "1", '4', 0},
          {"3元以上", "3", '4', 0},
          {"5元以上", "5", '4', 0}}},
        {3,
         {{"0.1元以下", "0.1", '5', 0},
          {"0.5元以上", "0.5", '4', 0},
          {"1元以上", "1", '4', 0},
          {"5元以上", "5", '4', 0},
          {"10元以上", "10", '4', 0}}},
        {4,
         {{"0.1元以下", "0.1", '5', 0},
          {"0.5元以上", "0.5", '4', 0},
          {"1元以上", "1", '4', 0},
          {"2元以上", "2", '4', 0},
          {"5元以上", "5", '4', 0}}},
        {5,
         {{"小于0", "0", '5', 0},
          {"5%以上", "5", '4', 0},
          {"15%以上", "15", '4', 0},
          {"20%以上", "20", '4', 0},
          {"30%以上", "30", '4', 0}}},
        {6,
         {{"5%以下", "5", '5', 0},
          {"10%以下", "10", '5', 0},
          {"10%以上", "10", '4', 0},
          {"15%以上", "15", '4', 0},
          {"20%以上", "20", '4', 0}}},
        {7,
         {{"10%以下", "10", '5', 0},
          {"30%以下", "30", '5', 0},
          {"30%以上", "30", '4', 0},
          {"50%以上", "50", '4', 0},
          {"70%以上", "70", '4', 0}}},
        {8,
         {{"5000万以下", "5000", '5', 'w'},
          {"1亿以下", "1", '5', 'y'},
          {"2亿以下", "2", '5', 'y'},
          {"5亿以下", "5", '5', 'y'},
          {"10亿以下", "10", '5', 'y'}}},
        {9,
         {{"0元以下", "0", '5', 0},
          {"0元以上", "0", '4', 0},
          {"1元以上", "1", '4', 0},
          {"3元以上", "3", '4', 0},
          {"5元以上", "5", '4', 0}}},
        {10,
         {{"5%及以上", "5", '4', 0},
          {"10%及以上", "10", '4', 0},
          {"30%及以上", "30", '4', 0},
          {"50%及以上", "50", '4', 0},
          {"100%及以上", "100", '4', 0}}},
        {11,
         {{"5%以下", "5", '5', 0},
          {"10%以下", "10", '5', 0},
          {"10%以上", "10", '4', 0},
          {"15%以上", "15", '4', 0},
          {"25%及以上", "25", '4', 0}}},
        {12,
         {{"10%及以下", "10", '5', 0},
          {"30%及以下", "30", '5', 0},
          {"50%及以下", "50", '5', 0},
          {"80%及以下", "80", '5', 0},
          {"100%及以下", "100", '5', 0}}},
        {13,
         {{"0.5倍及以下", "0.5", '5', 0},
          {"1倍及以下", "1", '5', 0},
          {"1倍及以上", "1", '4', 0},
          {"2倍及以上", "2", '4', 0},
          {"5倍及以上", "5", '4', 0}}},
        {14,
         {{"1.2倍及以下", "1.2", '5', 0},
          {"1.5倍及以下", "1.5", '5', 0},
          {"2倍及以上", "2", '4', 0},
          {"5倍及以上", "5", '4', 0},
          {"10倍及以上", "10", '4', 0}}},
        {15,
         {{"0.5倍以上", "0.5", '4', 0},
          {"1倍以上", "1", '4', 0},
          {"2倍以上", "2", '4', 0},
          {"3倍以上", "3", '4', 0},
          {"4倍以上", "4", '4', 0}}},
        {16,
         {{"0.5倍以下", "0.5", '5', 0},
          {"1倍以下", "1", '5', 0},
          {"1倍以上", "1", '4', 0},
          {"2倍以上", "2", '4', 0},
          {"5倍以上", "5", '4', 0}}},
        {17,
         {{"5倍以下", "5", '5', 0},
          {"10倍以下", "10", '5', 0},
          {"20倍以下", "20", '5', 0},
          {"50倍以下", "50", '5', 0},
          {"100倍以下", "100", '5', 0}}},
        {18,
         {{"1倍以下", "1", '5', 0},
          {"3倍以下", "3", '5', 0},
          {"5倍以下", "5", '5', 0},
          {"10倍以下", "10", '5', 0},
          {"20倍以下", "20", '5', 0}}},
        {19,
         {{"小于0倍", "0", '5', 0},
          {"大于0倍", "0", '4', 0},
          {"大于10倍", "10", '4', 0},
          {"大于50倍", "50", '4', 0},
          {"大于100倍", "100", '4', 0}}},
        {20,
         {{"小于1倍", "1", '2', 0},
          {"大于1倍", "1", '4', 0},
          {"大于10倍", "10", '4', 0},
          {"大于50倍", "50", '4', 0},
          {"大于100倍", "100", '4', 0}}},
        {21,
         {{"3日", "3", '1', 0},
          {"4日", "4", '1', 0},
          {"5日", "5", '1', 0},
          {"7日", "7", '1', 0},
          {"10日", "10", '1', 0}}},
        {22, {{"3日", "3", '1', 0}, {"5日", "5", '1', 0}, {"10日", "10", '1', 0}}},
        {23,
         {{"3天及以上", "3", '4', 0},
          {"5天及以上", "5", '4', 0},
          {"10天及以上", "10", '4', 0},
          {"15天及以上", "15", '4', 0},
          {"20天及以上", "20", '4', 0}}},
        {24,
         {{"3日", "3", '1', 0},
          {"5日", "5", '1', 0},
          {"10日", "10", '1', 0},
          {"20日", "20", '1', 0},
          {"120日", "120", '1', 0}}},
        {25,
         {{"5000万以下", "5000", '5', 'w'},
          {"1亿以下", "1", '5', 'y'},
          {"2亿以下", "2", '5', 'y'},
          {"5亿以下", "5", '5', 'y'},
          {"10亿以下", "10", '5', 'y'},
          {"50亿以下", "50", '5', 'y'}}},
        {26,
         {{"5%及以上", "5", '4', 0},
          {"10%及以上", "10", '4', 0},
          {"15%及以上", "15", '4', 0},
          {"20%及以上", "20", '4', 0},
          {"30%及以上", "30", '4', 0}}},
        {27,
         {{"10%及以上", "10", '4', 0},
          {"30%及以上", "30", '4', 0},
          {"50%及以上", "50", '4', 0},
          {"100%及以上", "100", '4', 0}}},
        {28,
         {{"-20%及以下", "-20", '5', 0},
          {"-10%及以下", "-10", '5', 0},
          {"0及以下", "0", '5', 0},
          {"10%及以下", "10", '5', 0},
          {"20%及以下", "20", '5', 0}}},
    };
    return sets;
}

// One catalogue entry before expansion; kind drives SetKindAttributes, and choiceSet picks the
// ChoiceSets entry, with 0 producing a single flag value.
struct CatalogueRow {
    const char* group;
    const char* subGroup;
    const char* key;
    const char* name;
    const char* caption; // nullptr: same as the name
    const char* kind;
    int choiceSet;           // 0 for flags
    const char* pageCaption; // nullptr: the name; "" no page of its own
};

// In catalogue order (the index flags come before the market range).
const CatalogueRow kRows[] = {
    {"常用指标", "", "cz_gz01", "每股收益", "每股收益(元)", "元", 1, "1.每股收益"},
    {"常用指标", "", "cz_gz02", "每股净资产", "每股净资产(元)", "元", 2, "2.每股净资产"},
    {"常用指标", "", "cz_gz03", "每股未分配利润", "每股未分配利润(元)", "元", 3, "3.每股未分配利润"},
    {"常用指标", "", "cz_gz04", "每股资本公积", "每股资本公积(元)", "元", 3, "4.每股资本公积"},
    {"常用指标", "", "cz_gz05", "每股经营活动产生的现金流量净额", "每股经营活动产生的现金流量净额(元)", "元",
     4, "5.每股经营活动产生的现金流量净额"},
    {"常用指标", "", "cz_ylnl01", "净资产收益率", "净资产收益率%", "%", 5, "6.净资产收益率"},
    {"常用指标", "", "cz_cznl06", "归属母公司净利润3年复合增长率", "归属母公司净利润3年复合增长率%", "%", 6,
     "7.归属母公司净利润3年复合增长率"},
    {"常用指标", "", "cz_ylnl04", "毛利率", "毛利率%", "%", 7, "8.毛利率"},
    {"常用指标", "", "cz_gbzb01", "总股本", nullptr, "U", 8, "9.总股本"},
    {"股票范围", "", "gfzs1", " 沪深300指数成分股", nullptr, "C", 0, ""},
    {"股票范围", "", "gfzs2", " 上证180指数成分股", nullptr, "C", 0, ""},
    {"股票范围", "", "gfzs3", " 上证50指数成分股", nullptr, "C", 0, ""},
    {"股票范围", "", "gfzs4", "中证100指数", nullptr, "C", 0, ""},
    {"股票范围", "", "gfzs5", "深证100指数", nullptr, "C", 0, ""},
    {"股票范围", "", "gf", "股票范围", nullptr, "R", 0, ""},
    {"财务指标", "1.每股指标", "gz01", "每股收益", "每股收益(元)", "元", 1, nullptr},
    {"财务指标", "1.每股指标", "gz02", "每股净资产", "每股净资产(元)", "元", 9, nullptr},
    {"财务指标", "1.每股指标", "gz03", "每股未分配利润", "每股未分配利润(元)", "元", 3, nullptr},
    {"财务指标", "1.每股指标", "gz04", "每股资本公积", "每股资本公积(元)", "元", 3, nullptr},
    {"财务指标", "1.每股指标", "gz05", "每股经营活动产生的现金流量净额", "每股经营活动产生的现金流量净额(元)",
     "元", 4, nullptr},
    {"财务指标", "1.每股指标", "gz06", "每股盈余公积", "每股盈余公积(元)", "元", 3, nullptr},
    {"财务指标", "1.每股指标", "gz07", "每股留存收益", "每股留存收益(元)", "元", 3, nullptr},
    {"财务指标", "2.盈利能力", "ylnl01", "净资产收益率", "净资产收益率(%)", "%", 5, nullptr},
    {"财务指标", "2.盈利能力", "ylnl02", "总资产报酬率", "总资产报酬率(%)", "%", 5, nullptr},
    {"财务指标", "2.盈利能力", "ylnl03", "总资产净利率", "总资产净利率(%)", "%", 5, nullptr},
    {"财务指标", "2.盈利能力", "ylnl04", "销售毛利率", "销售毛利率(%)", "%", 7, nullptr},
    {"财务指标", "2.盈利能力", "ylnl05", "净利润/营业总收入", "净利润/营业总收入(%)", "%", 5, nullptr},
    {"财务指标", "3.成长能力", "cznl01", "每股收益同比增长率", "每股收益同比增长率(%)", "%", 10, nullptr},
    {"财务指标", "3.成长能力", "cznl02", "净利润同比增长率", "净利润同比增长率(%)", "%", 10, nullptr},
    {"财务指标", "3.成长能力", "cznl03", "利润总额同比增长率", "利润总额同比增长率(%)", "%", 10, nullptr},
    {"财务指标", "3.成长能力", "cznl04", "营业收入同比增长率", "营业收入同比增长率(%)", "%", 10, nullptr},
    {"财务指标", "3.成长能力", "cznl05", "营业利润同比增长率", "营业利润同比增长率(%)", "%", 10, nullptr},
    {"财务指标", "3.成长能力", "cznl06", "归属母公司净利润3年复合增长率", "归属母公司净利润3年复合增长率(%)",
     "%", 11, nullptr},
    {"财务指标", "3.成长能力", "cznl07", "营业总收入3年复合增长率", "营业总收入3年复合增长率(%)", "%", 10,
     nullptr},
    {"财务指标", "4.资本结构与偿债", "zbjgcz01", "资产负债率", "资产负债率(%)", "%", 12, nullptr},
    {"财务指标", "4.资本结构与偿债", "zbjgcz02", " 产权比例", " 产权比例(倍)", "倍", 13, nullptr},
    {"财务指标", "4.资本结构与偿债", "zbjgcz03", " 权益乘数", " 权益乘数(倍)", "倍", 14, nullptr},
    {"财务指标", "4.资本结构与偿债", "zbjgcz04", " 流动比率", " 流动比率(倍)", "倍", 15, nullptr},
    {"财务指标", "4.资本结构与偿债", "zbjgcz05", " 速动比例", " 速动比例(倍)", "倍", 16, nullptr},
    {"估值指标", "", "gzzb01", "市盈率", "市盈率(倍)", "倍", 17, "1.市盈率"},
    {"估值指标", "", "gzzb02", "市净率", "市净率(倍)", "倍", 18, "2.市净率"},
    {"估值指标", "", "gzzb04", "市现率", "市现率(倍)", "倍", 19, "3.市现率"},
    {"估值指标", "", "gzzb05", "市销率", "市销率(倍)", "倍", 20, "4.市销率"},
    {"行情指标", "", "hqzb01", "破发股票", nullptr, "C", 0, nullptr},
    {"行情指标", "", "hqzb02", "破净股票", nullptr, "C", 0, nullptr},
    {"行情指标", "", "hqzb03", "今日创历史新高", nullptr, "C", 0, nullptr},
    {"行情指标", "", "hqzb04", "今日创历史新低", nullptr, "C", 0, nullptr},
    {"行情指标", "", "hqzb05", "近日创历史新高", "近日创历史新高(天)", "天", 21, nullptr},
    {"行情指标", "", "hqzb06", "近日创历史新低", "近日创历史新低(天)", "天", 22, nullptr},
    {"行情指标", "", "hqzb07", "连涨天数", "连涨天数(天)", "天", 23, nullptr},
    {"行情指标", "", "hqzb08", "连跌天数", "连跌天数(天)", "天", 23, nullptr},
    {"行情指标", "", "hqzb11", "阶段涨幅", "阶段涨幅(%)", "%", 24, nullptr},
    {"行情指标", "", "hqzb12", "阶段跌幅", "阶段跌幅(%)", "天", 24, nullptr},
    {"行情指标", "", "hqzb13", "阶段换手率", nullptr, "天", 24, nullptr},
    {"股东股本", "股本指标", "gbzb01", "总股本", nullptr, "U", 25, nullptr},
    {"股东股本", "股本指标", "gbzb02", "A股合计", nullptr, "U", 25, nullptr},
    {"股东股本", "股本指标", "gbzb03", "流通A股", nullptr, "U", 25, nullptr},
    {"股东股本", "股本指标", "gbzb06", "前十大股东持股比例合计", "前十大股东持股比例合计(%)", "%", 26,
     nullptr},
    {"股东股本", "股本指标", "gbzb08", "前十大流通股东持股比例合计", "前十大流通股东持股比例合计(%)", "%", 26,
     nullptr},
    {"股东股本", "股东户数", "gdhs01", " 股东户数", " 股东户数(家)", "C", 0, nullptr},
    {"股东股本", "股东户数", "gdhs02", " 户均持股数量", " 户均持股数量(股)", "C", 0, nullptr},
    {"股东股本", "股东户数", "gdhs04", "户均持股数季度增长率", "户均持股数季度增长率(%)", "%", 27, nullptr},
    {"股东股本", "股东户数", "gdhs06", "户均持股数半年增长率", "户均持股数半年增长率(%)", "%", 28, nullptr},
    {"股东股本", "机构持股家数", "jgcg01", " 机构持股合计", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg02", " 基金", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg03", " 基金资产管理计划", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg04", "券商", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg05", "券商理财产品", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg06", "QFII", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg07", "保险公司", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg08", "保险产品", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg09", "社保", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg10", "企业年金", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg11", "信托公司", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg12", "信托计划", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg13", "财务公司", nullptr, "C", 0, nullptr},
    {"股东股本", "机构持股家数", "jgcg14", "银行", nullptr, "C", 0, nullptr},
    {"公告选股", "", "ggxg01", "最近一个月有增发相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg02", "最近一个月有重组相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg03", "最近一个月有业绩预告相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg04", "最近一个月有股权激励相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg05", "最近一个月有政府补贴相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg06", "最近一个月有分红派息相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg07", "最近一个月有重大合同相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg08", "最近一个月有项目投资相关公告", nullptr, "I", 0, nullptr},
    {"公告选股", "", "ggxg09", "最近一个月有高管变动相关公告", nullptr, "I", 0, nullptr},
};

// Catalogue texts are UTF-8 literals; ASCII keys and values go through QLatin1String instead.
QString U8(const char* text) {
    return QString::fromUtf8(text);
}

// Linear check of a key against a short list of literal keys, used for the per-key exceptions
// below.
bool KeyIn(const QString& key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key == QLatin1String(k))
            return true;
    return false;
}

// Type, width and relations shared by every condition of a kind, with the
// few exceptions the service defines.
void SetKindAttributes(TPara& p) {
    // BuildCatalogue must set FieldUntType and ID before calling this.
    const QString& kind = p.FieldUntType;
    // The defaults are a float range with inclusive bounds; each branch below only overrides some
    // of them.
    p.ConditionType = QStringLiteral("R");
    p.FieldType = TFieldType::ftFloat;
    p.FieldWide = 0;
    p.StartRelation = QStringLiteral(">=");
    p.EndRelation = QStringLiteral("<=");
    if (kind == QLatin1String("%")) {
        // Among the percent conditions only hqzb11 gets the strict > and <.
        if (p.ID == QLatin1String("hqzb11")) {
            p.StartRelation = QStringLiteral(">");
            p.EndRelation = QStringLiteral("<");
        }
    } else if (kind == U8("天")) {
        // hqzb05 and hqzb06 become strings of width 10. Every 天 condition except hqzb07 and hqzb08
        // gets strict bounds, and that includes hqzb12 and hqzb13, whose kind is also 天.
        if (KeyIn(p.ID, {"hqzb05", "hqzb06"})) {
            p.FieldType = TFieldType::ftString;
            p.FieldWide = 10;
        }
        if (!KeyIn(p.ID, {"hqzb07", "hqzb08"})) {
            p.StartRelation = QStringLiteral(">");
            p.EndRelation = QStringLiteral("<");
        }
    } else if (kind == QLatin1String("U")) {
        // Share counts keep the inclusive relations but become strings of width 10.
        p.FieldType = TFieldType::ftString;
        p.FieldWide = 10;
    } else if (kind == QLatin1String("C") || kind == QLatin1String("I") || kind == QLatin1String("R")) {
        p.FieldType = TFieldType::ftString;
        const bool rangeFlag = KeyIn(p.ID, {"gdhs01", "gdhs02"});
        p.ConditionType = rangeFlag ? QStringLiteral("R") : QStringLiteral("C");
        if (!rangeFlag)
            p.StartRelation = p.EndRelation = QStringLiteral("=");
        // Widths are 20 for I, 12 for the market range and the gfzs index flags, and 6 for the
        // rest; for example, jgcg01 gets 6 and gfzs3 gets 12.
        if (kind == QLatin1String("I"))
            p.FieldWide = 20;
        else if (kind == QLatin1String("R") || p.ID.startsWith(QLatin1String("gfzs")))
            p.FieldWide = 12;
        else
            p.FieldWide = 6;
    }
}

// The position is padded to two digits: ChoiceKey("gz01", 3) is "gz01_03".
QString ChoiceKey(const QString& key, int position) {
    return key + QStringLiteral("_%1").arg(position, 2, 10, QLatin1Char('0'));
}

void AddChoices(TPara& p, int setNumber) {
    // A flag gets one value whose Value is its own key, with Opr "3", labelled with the trimmed
    // name, so " 基金" shows as "基金".
    if (setNumber == 0) {
        p.Values.append({ChoiceKey(p.ID, 1), p.ID, QStringLiteral("3"), p.ID, p.text.trimmed(), QString()});
        return;
    }
    // setNumber must lie between 1 and the number of sets.
    const ChoiceSet& set = ChoiceSets()[size_t(setNumber - 1)];
    // hqzb06 shows three of the five day choices; their keys keep the gaps.
    const int step = p.ID == QLatin1String("hqzb06") ? 2 : 1;
    int position = 1;
    for (const ChoiceRow& row : set.rows) {
        // A zero unit letter gives an empty Unt.
        const QString unt = row.unt ? QString(QLatin1Char(row.unt)) : QString();
        p.Values.append({ChoiceKey(p.ID, position), QLatin1String(row.value), QString(QLatin1Char(row.opr)),
                         p.ID, U8(row.label), unt});
        // For hqzb06, which uses set 22 with three rows, the keys come out as hqzb06_01, hqzb06_03
        // and hqzb06_05.
        position += step;
    }
}

TParaLst BuildCatalogue() {
    TParaLst list;
    for (const CatalogueRow& row : kRows) {
        TPara p;
        // Every entry gets the same ID and FieldCode, so FindItem and FindItemByFieldCode return
        // the same entry for a key.
        p.ID = p.FieldCode = QLatin1String(row.key);
        p.text = U8(row.name);
        p.FieldCaption = row.caption ? U8(row.caption) : p.text;
        p.FieldUntType = U8(row.kind);
        p.Group = U8(row.group);
        p.SubGroup = U8(row.subGroup);
        // A nullptr page caption falls back to the name, but an empty one stays empty, marking a
        // condition with no page of its own, as with the market-range and index rows.
        p.PageCaption = row.pageCaption ? U8(row.pageCaption) : p.text;
        SetKindAttributes(p);
        AddChoices(p, row.choiceSet);
        // Entries keep table order, so Items() follows catalogue order.
        list.Add(std::move(p));
    }
    return list;
}

} // namespace

const char* const kRangePageName = "tbs_gpfw";

// This is decided by unit kind, not ConditionType, so gdhs01 and gdhs02 count as flags here even
// though their ConditionType is "R".
bool TPara::IsFlag() const {
    return FieldUntType == QLatin1String("C") || FieldUntType == QLatin1String("I") ||
           FieldUntType == QLatin1String("R");
}

// Linear scan in which the first exact, case-sensitive match wins.
const TPara* TParaLst::FindItem(const QString& id) const {
    for (const TPara& p : FItems)
        if (p.ID == id)
            return &p;
    return nullptr;
}

// Same scan on FieldCode; since BuildCatalogue copies the key into both fields, it returns what
// FindItem would.
const TPara* TParaLst::FindItemByFieldCode(const QString& fieldCode) const {
    for (const TPara& p : FItems)
        if (p.FieldCode == fieldCode)
            return &p;
    return nullptr;
}

const TParaLst& ParaCatalogue() {
    // C++ initialises a function-local static once, even with concurrent first callers. The list
    // is never changed afterwards, so returned references and entry pointers stay valid for the
    // life of the program.
    static const TParaLst catalogue = BuildCatalogue();
    return catalogue;
}

QString ConditionPageName(const QString& key) {
    // gf and every gfzs key map to the one range page, so the index boxes and the radio group
    // share it.
    if (key == QLatin1String("gf") || key.startsWith(QLatin1String("gfzs")))
        return QLatin1String(kRangePageName);
    // For example, "gz01" gives "tbs_gz01" and "jgcg05" gives "tsb_jgcg05"; both prefixes are four
    // characters, and KeyOfPageName relies on that.
    return (key.startsWith(QLatin1String("jgcg")) ? QStringLiteral("tsb_") : QStringLiteral("tbs_")) + key;
}

QString KeyOfPageName(const QString& pageName) {
    // Drops the four-character prefix: "tsb_jgcg05" gives "jgcg05", and "tbs_gpfw" gives "gpfw",
    // which is no catalogue key.
    return pageName.mid(4);
}
