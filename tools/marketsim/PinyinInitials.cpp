#include "marketsim/PinyinInitials.h"

#include <QHash>
#include <QStringView>

namespace marketsim {

namespace {

struct InitialRow {
    char initial;
    const char16_t* chars;
};

// The initial of every Chinese character in the names the market serves,
// read in the name where it stands: 行 is H as in 银行, 长 is C as in 长江,
// 重 is Z as in 重工, 乐 is L as in 乐普, 参 is S as in 大参林, 藏 is Z as in
// 藏格. A name that needs a second reading of a character is in kWholeNames.
const InitialRow kInitials[] = {
    {'A', u"奥安敖澳爱翱阿"},
    {'B', u"不伯佰保办包北半博变宝巴本板标比泊波滨玻白百碧舶贝邦部备"},
    {'C', u"产仓传储创场城川成春晨材柴测潮瓷程策船财赐超车长诚辰"},
    {'D', u"东代动地大导岛帝底店度当德电的达迪递道都顶鼎"},
    {'E', u"二尔恩"},
    {'F', u"丰份分发坊复夫孚富峰帆府房抚放方服汾法烽福菲钒锋防风飞纺"},
    {'G', u"光公冠古国工广戈果格桂歌港硅股贡贵赣钢钴顾高鬼"},
    {'H', u"互化华号合和好宏寒弘恒杭核汇沪河海淮湖瀚火环癀红航花虹行辉鸿黄豪货"},
    {'J', u"九井交京今件佳健吉君嘉均基境家居巨建技捷教景晶机杰检江济激炬焦界窖精纪继"
          u"胶荆解酒酵金钧锦际集据"},
    {'K', u"克凯口客康快控昆棵矿科空"},
    {'L', u"临丽乐仑伦六兰利力岭拉捞料李来林泸洛浪潞澜玲珑理璃疗立粮络绿羚老联莱菱蓝"
          u"螺路轮里铝锂陆陵隆零领鲁龙流"},
    {'M', u"免媒密明母民煤牧米美芒茅迈钼门马"},
    {'N', u"农南妮宁年泥牛纳能诺"},
    {'O', u"欧"},
    {'P', u"品啤平普派浦片璞鹏配"},
    {'Q', u"七侨全券器奇旗桥气汽泉清琪秋秦起钱青齐"},
    {'R', u"乳人仁容日润瑞睿荣融软锐热"},
    {'S', u"三上世升参双司商四圣士宋实宿寿山市思所手数斯时曙术杉树森氏水沈沙深生申盛"
          u"石神素胜舜色苏蛇视设赛速陕隧顺属食饰"},
    {'T', u"体台同团图土坛堂塔天太头投拓桐泰炭特田胎腾踏退通钛铁铜"},
    {'W', u"万为五伟务卫吴味外威完微我无旺望武沃温潍物王纬维网蔚钨闻文"},
    {'X', u"信先兴厦向夏学小峡希徐息想新旭星械欣熙稀线芯西讯许轩迅锈锡限险香"},
    {'Y', u"一业义云亚亿伊兖冶医压原友因园圆域娱宇应影扬易有永油洋液源演燕用盈益盐眼"
          u"移缘耀育艺英药裕豫运远逸邮银阳雅雨音韵饮鱼"},
    {'Z', u"中仔众兆制卓嘴圳子宙展州张招指振族智正洲浙珠直筑紫综置藏证质资造重种纸织装"},
};

// Names whose initials a per-character reading gets wrong.
const struct {
    const char16_t* name;
    const char* initials;
} kWholeNames[] = {
    {u"东阿阿胶", "DEEJ"}, // 阿 reads e in the place name 东阿 and in 阿胶
};

QHash<char16_t, char> BuildTable() {
    QHash<char16_t, char> table;
    for (const InitialRow& row : kInitials)
        for (const char16_t* c = row.chars; *c; ++c)
            table.insert(*c, row.initial);
    return table;
}

const QHash<char16_t, char>& Table() {
    static const QHash<char16_t, char> table = BuildTable();
    return table;
}

// Full-width letters and digits (Ａ in 万  科Ａ) read as their ASCII forms.
char16_t Narrow(char16_t u) {
    if (u >= 0xFF10 && u <= 0xFF19)
        return char16_t(u - 0xFF10 + '0');
    if (u >= 0xFF21 && u <= 0xFF3A)
        return char16_t(u - 0xFF21 + 'A');
    if (u >= 0xFF41 && u <= 0xFF5A)
        return char16_t(u - 0xFF41 + 'a');
    return u;
}

} // namespace

bool HasPinyinInitial(QChar c) {
    return Table().contains(c.unicode());
}

QString PinyinInitials(const QString& name) {
    for (const auto& whole : kWholeNames)
        if (name == QStringView(whole.name))
            return QString::fromLatin1(whole.initials);
    QString out;
    for (QChar c : name) {
        const char16_t u = Narrow(c.unicode());
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            out.append(QChar(u));
        else if (u >= 'a' && u <= 'z')
            out.append(QChar(char16_t(u - 'a' + 'A')));
        else if (const auto it = Table().constFind(u); it != Table().constEnd())
            out.append(QLatin1Char(*it));
    }
    return out;
}

} // namespace marketsim
