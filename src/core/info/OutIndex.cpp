/*
 * Holds the fixed catalogue of outside indexes as compact "id>name" strings, grouped into four
 * captioned pages with a list name each. OutIndexCatalogue builds the parsed pages once, on first
 * use, by running every stored string through SplitOutIndexItem. Callers get a shared read-only
 * list in the order of kPages.
 */
#include "core/info/OutIndex.h"

namespace {
// Stored as UTF-16 literals so that the table needs no construction before it is parsed.
struct TStoredPage {
    const char16_t* Caption;
    const char16_t* ListName;
    std::initializer_list<const char16_t*> Items;
};

// Each item is "id>name", and the ">" separates the watch-list id from the shown name.
const TStoredPage kPages[] = {
    {u"亚洲股市",
     u"lsb21",
     {u"21_i:100.HSI>恒生指数", u"21_i:100.HSCEI>国企指数", u"21_i:124.HSCCI>红筹指数",
      u"21_i:100.TWII>台湾加权", u"21_i:100.N225>日经225", u"21_i:100.KOSPI200>韩国KOSPI200",
      u"21_i:100.KS11>韩国KOSPI", u"21_i:100.STI>富时新加坡海峡时报", u"21_i:100.SENSEX>印度孟买SENSEX",
      u"21_i:100.KLSE>富时马来西亚KLCI", u"21_i:100.SET>泰国SET", u"21_i:100.PSI>菲律宾马尼拉",
      u"21_i:100.KSE100>巴基斯坦卡拉奇", u"21_i:100.VNINDEX>越南胡志明", u"21_i:100.JKSE>印尼雅加达综合",
      u"21_i:100.CSEALL>斯里兰卡科伦坡"}},
    {u"欧洲股市",
     u"lsb23",
     {u"23_i:100.SX5E>欧洲斯托克50",    u"23_i:100.FTSE>英国富时100",  u"23_i:100.MCX>英国富时250",
      u"23_i:100.AXX>富时AIM全股",      u"23_i:100.FCHI>法国CAC40",    u"23_i:100.GDAXI>德国DAX30",
      u"23_i:100.RTS>俄罗斯RTS",        u"23_i:100.IBEX>西班牙IBEX35", u"23_i:100.PSI20>葡萄牙PSI20",
      u"23_i:100.OMXC20>OMX哥本哈根20", u"23_i:100.BFX>比利时BFX",     u"23_i:100.AEX>荷兰AEX",
      u"23_i:100.WIG>波兰WIG",          u"23_i:100.OMXSPI>瑞典OMXSPI", u"23_i:100.SSMI>瑞士SMI",
      u"23_i:100.HEX>芬兰赫尔辛基",     u"23_i:100.OSEBX>挪威OSEBX",   u"23_i:100.ATX>奥地利ATX",
      u"23_i:100.MIB>富时意大利MIB",    u"23_i:100.ASE>希腊雅典ASE",   u"23_i:100.ICEXI>冰岛ICEX",
      u"23_i:100.PX>布拉格指数",        u"23_i:100.ISEQ>爱尔兰综合"}},
    {u"美洲股市",
     u"lsb6",
     {u"6_i:100.DJIA>道琼斯", u"6_i:100.SPX>标普500", u"6_i:100.NDX>纳斯达克", u"6_i:100.TSX>加拿大S&P/TSX",
      u"6_i:100.BVSP>巴西BOVESPA", u"6_i:100.MXX>墨西哥BOLSA"}},
    {u"其他指数",
     u"lsb3",
     {u"3_i:100.AS51>澳大利亚标普200", u"3_i:100.AORD>澳大利亚普通股", u"3_i:100.NZ50>新西兰50",
      u"3_i:100.UDI>美元指数", u"3_i:100.BDI>波罗的海BDI指数", u"3_i:100.CRB>路透CRB商品指数",
      u"3_i:104.CN00Y>A50期指当月连续", u"3_i:103.YM00Y>小型道指当月连续",
      u"3_i:107.VIXY>恐慌指数期货短期合约ETF"}},
};

// Called only from the static initializer in OutIndexCatalogue, so this parsing runs once.
QList<TOutIndexPage> BuildCatalogue() {
    QList<TOutIndexPage> pages;
    for (const TStoredPage& stored : kPages) {
        TOutIndexPage page{QString::fromUtf16(stored.Caption), QString::fromUtf16(stored.ListName), {}};
        for (const char16_t* item : stored.Items)
            page.Items.append(SplitOutIndexItem(QString::fromUtf16(item)));
        pages.append(page);
    }
    return pages;
}
} // namespace

// Splits at the first ">": "6_i:100.DJIA>name" gives id "6_i:100.DJIA". Text without ">" becomes
// the whole name with an empty id.
TOutIndexItem SplitOutIndexItem(const QString& stored) {
    const qsizetype gt = stored.indexOf(u'>');
    if (gt < 0)
        return {QString(), stored};
    return {stored.left(gt), stored.mid(gt + 1)};
}

const QList<TOutIndexPage>& OutIndexCatalogue() {
    // A function-local static is initialized once, and thread-safely under C++11, so the returned
    // reference stays valid for the program's life.
    static const QList<TOutIndexPage> pages = BuildCatalogue();
    return pages;
}
