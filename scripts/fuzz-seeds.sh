#!/usr/bin/env bash
# Remakes the fuzzers' seed corpora in fuzz/corpus/<target>/: the captured
# replies of the shared fixtures, one reply of each feed from the simulated
# market (cut to the fuzzers' 64 KB input limit), and a few INI files.
#   scripts/fuzz-seeds.sh [TICKERLY] [FIXTURES]
# TICKERLY is the built program (build/test/src/app/tickerly by default),
# FIXTURES the captured replies (tests/fixtures by default).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tickerly=${1:-$root/build/test/src/app/tickerly}
fixtures=${2:-$root/tests/fixtures}
corpus="$root/fuzz/corpus"

out=$(mktemp)
"$tickerly" sim >"$out" &
sim=$!
trap 'kill $sim 2>/dev/null; rm -f "$out" "$out.reply"' EXIT
for _ in $(seq 100); do
  grep -q '^Simulated market on ' "$out" && break
  sleep 0.1
done
base=$(sed -n 's/^Simulated market on //p' "$out")
[ -n "$base" ] || { echo "the simulated market did not start" >&2; exit 1; }

# seed TARGET NAME PATH: one reply of the simulated market.
seed() {
  mkdir -p "$corpus/$1"
  curl -sf -m 60 "$base$3" -o "$out.reply"
  head -c 65536 "$out.reply" >"$corpus/$1/$2"
}

seed quote_ashare sim-quotes "/q=sh600000,sz000001,sh000001,sz399001,sh600519,sz300750,"
seed trade_detail sim-getmingxi "/ifzqgtimg/appstock/app/HsDealinfo/getMingxi?code=sh600000&_callback=jsonp55&_=1"
seed quote_futures sim-futures "/em_futures2010numericapplication/index.aspx?type=f&id=IF26121"
seed quote_hk sim-hk "/EM_Finance2014NumericApplication/JS.aspx?cb=cb&type=CT&cmd=007005,000055,&sty=FDPHKL2B&st=(Code)&token=t&_=1"
seed quote_index sim-index "/api/qt/clist/get?cb=k&pz=3&fs=i:100.HSI,i:100.DJIA"
seed board_replies sim-bkcache "/EM_Finance2014NumericApplication/JS.aspx?type=CT&cmd=C._BKHY&sty=FPGBKI&st=c&sr=-1&p=1&ps=5000&token=t"
seed board_replies sim-members "/api/qt/clist/get?cb=cb1&pn=1&pz=20&po=1&np=1&fltt=2&invt=2&fid=f3&fs=b:BK0596"
seed board_replies sim-ranking "/api/qt/clist/get?cb=jQuery1_2&pn=1&pz=20&po=1&np=1&fltt=2&invt=2&fid=f3&fs=m:0+t:6,m:0+t:13,m:0+t:80,m:1+t:2,m:1+t:23"
seed movements sim-changes "/getAllStockChanges?type=8201,8204,8193,4,32,64&cb=YDData&pageindex=0&pagesize=64"
seed overview sim-indicator "/api/market_indicator/latest"
seed overview sim-indexes "/api/qt/ulist.np/get?fid=f3&pi=0&pz=40&po=1&ut=u&secids=1.000001,0.399001"
seed overview sim-messages "/api/messages/todayDaPanYiDong?headmark=0"
seed overview sim-northbound "/api/qt/kamt/get?fields1=f1,f2,f3,f4&fields2=f51,f52,f53,f54&ut=u&cb=cb"
seed overview sim-counts "/getAllStockChanges?type=8201,8204,8193&cb=cb&pageindex=0&pagesize=64"
seed minutes sim-minute "/appstock/app/minute/query?_var=TimeData&code=sh600000&r=1"
seed minutes sim-fivedays "/appstock/app/day/query?_var=fdays_data&code=sz000001&r=1"
seed minutes sim-script "/flashdata/hushen/minute/sh000001.js?1"
seed kline sim-day "/appstock/app/fqkline/get?_var=kline_dayqfq&param=sh600000,day,2026-06-01,2026-12-14,900,qfq&r=1"
seed kline sim-week "/appstock/app/fqkline/get?_var=kline_dayqfq&param=sz000001,week,2025-01-01,2026-12-14,900,hfq&r=1"
seed search sim-suggestions "/s3/?v=2&q=zx&t=all"
seed search sim-stockjs "/www/js/StockJS.js"
seed screener sim-screen "/Stock/JS.aspx?type=xgq&sty=xgq&token=t&c=%5Bgf1%5D&p=1&jn=abc&ps=5"
seed screener sim-xuangu "/xuangu/"
seed listings sim-page "/cfidata.aspx?sortfd=&sortway=&curpage=1"
seed survey sim-spotlight "/api/stock_spotlight?symbol=600000.SS"
seed survey sim-labels "/api/stock_label/labels?symbols=600000.SS"
seed survey sim-sectors "/api/qt/slist/get?ut=u&spt=3&pi=0&pz=15&po=1&fields=f14,f3,f128,f12,f13,f100,f102,f103&secid=1.600000&cb=cb&_=1"
seed survey sim-basic "/EM_Finance2014NumericApplication/JS.aspx?type=CT&sty=FDCCD&st=z&js=((x))&token=t&cb=cb&cmd=6000001&_=1"
seed survey sim-events "/api/CaoPanBiDu/GetCaoPanBiDuPart1Get?fc=60000001&color=w"
seed survey sim-income "/NewFinanceAnalysis/MainTargetAjax?type=0&code=sh600000"
seed survey sim-related "/api/qt/slist/get?pi=0&pz=10&po=1&spt=4&invt=2&fields=f12,f13,f14,f2,f3,f4,f6,f5,f11,f10&ut=u&secid=1.600000&fid=f3&cb=cb&_=1"
seed margin_list sim-margin "/api/qt/clist/get?cb=rr&pn=1&pz=100&po=1&np=1&fs=b:BK0596&fields=f12,f13"
seed json_reader sim-members "/api/qt/clist/get?cb=cb1&pn=1&pz=5&po=1&np=1&fltt=2&invt=2&fid=f3&fs=b:BK0596"
seed json_reader sim-events "/api/CaoPanBiDu/GetCaoPanBiDuPart1Get?fc=00000102&color=w"

# The captured replies of real services.
for f in "$fixtures"/*.gbk; do
  for t in quote_ashare gbk_text; do
    mkdir -p "$corpus/$t"
    cp "$f" "$corpus/$t/fixture-$(basename "$f")"
  done
done

# INI files: the first line names a key to set, the rest is the file.
mkdir -p "$corpus/ini_document"
printf 'LastInfo\tRefreshInterval\t3\n[LastInfo]\r\nRefreshInterval=1\r\nFMain_Left=200\r\n; note\r\n[Hosts]\r\nDefault=http://127.0.0.1:1\r\n' \
  >"$corpus/ini_document/config-crlf"
printf 'set\tBK\t\xe6\x88\x91\xe7\x9a\x84\xe6\x9d\xbf\xe5\x9d\x97;\n[set]\nBK=\xe6\x88\x91\xe7\x9a\x84;\nStocks=sh600030,\xe6\x88\x91\xe7\x9a\x84;\n[Set]\nName=\xce\xd2\xb5\xc4\n' \
  >"$corpus/ini_document/watchlist-mixed"
printf 'A\tk\tv\n\xff\xfe[\x00A\x00]\x00\n\x00k\x00=\x00v\x00\n\x00' >"$corpus/ini_document/utf16"
printf 'N\tSoftName\tVantelo\n[N]\nSoftName=Vantelo\xe6\xb5\x8b\xe8\xaf\x95\nBad=\x80\xff\n' >"$corpus/ini_document/stray-bytes"
echo "seeds in $corpus"
