#include "support/demo_estimate.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "db/query.h"
#include "sheets/dm2.h"
#include "sheets/sheet_sql.h"

namespace {

struct DemoLine {
    int l, m, s;
    const char16_t* name;
    const char16_t* spec;
    double qty;
    const char16_t* unit;
    double price, cost;
    int kamoku;
    const char* checked = nullptr;  // check date (確認)
    const char* changed = nullptr;  // change date (変更)
};

const DemoLine kDemo[] = {
    {1, 0, 0, u"外構工事", u"", 1, u"式", 456100, 357750, 9999},
    {1, 1, 0, u"土工事", u"", 1, u"式", 247000, 194250, 9998},
    {1, 1, 1, u"掘削", u"バックホウ0.45m3", 35, u"m3", 1800, 1400, 0},
    {1, 1, 2, u"残土処分", u"場外搬出", 20, u"m3", 4500, 3600, 0, "2024-05-01"},
    {1, 1, 3, u"埋戻し", u"良質土", 15, u"m3", 1200, 950, 0, "2024-05-01", "2024-05-20"},
    {1, 1, 4, u"砕石敷均し", u"RC-40 t=100", 60, u"m2", 850, 650, 0},
    {1, 1, 5, u"運搬費", u"", 1, u"式", 25000, 20000, 0},
    {1, 2, 0, u"舗装工事", u"", 1, u"式", 209100, 163500, 9998},
    {1, 2, 1, u"アスファルト舗装", u"t=50", 60, u"m2", 3200, 2500, 0},
    {1, 2, 2, u"区画線", u"白線 W=150", 45, u"m", 380, 300, 0},
    {2, 0, 0, u"仮設工事", u"", 1, u"式", 140000, 112000, 9999},
    {2, 1, 0, u"仮囲い", u"", 1, u"式", 140000, 112000, 9998},
    {2, 1, 1, u"仮囲い", u"H=3.0m", 40, u"m", 3500, 2800, 0},
    {3, 0, 0, u"諸経費", u"", 1, u"式", 50000, 0, 0},
};

}  // namespace

void addDemoEstimate(TDM2& dm, int moreLines) {
    std::vector<DemoLine> lines(std::begin(kDemo), std::end(kDemo));
    const DemoLine more{1, 1, 0, u"床掘り", u"人力", 2, u"m3", 5000, 4000, 0};
    for (DemoLine& d : lines)
        if (d.l == 1 && d.m <= 1 && d.s == 0) {  // 外構工事 and 土工事
            d.price += moreLines * more.qty * more.price;
            d.cost += moreLines * more.qty * more.cost;
        }
    const auto end = std::find_if(lines.begin(), lines.end(), [](const DemoLine& d) { return d.m == 2; });
    const int first = static_cast<int>(std::prev(end)->s) + 1;
    std::vector<DemoLine> added(moreLines, more);
    for (int i = 0; i < moreLines; ++i) added[i].s = first + i;
    lines.insert(end, added.begin(), added.end());

    db::Query& q = *dm.IBQ_touroku2;
    int cnt = 0;
    for (const DemoLine& d : lines) {
        const QString spec = QString::fromUtf16(d.spec);
        db::Value specification, account, checked, changed;
        if (!spec.isEmpty()) specification = spec;
        if (d.kamoku) account = int64_t(d.kamoku);
        if (d.checked) checked = QString::fromLatin1(d.checked);
        if (d.changed) changed = QString::fromLatin1(d.changed);
        sheets::runSql(
            q,
            {"INSERT INTO M_2W (CNT,L_KUBUN,M_KUBUN,S_KUBUN,NAME01,NAME02,M_KAZU,J_KAZU,TAN,KIN_02,",
             "KIN_01,KIN_04,KIN_03,KAMOKU,E_DATE02,E_DATE03)",
             "VALUES (:CNT,:L,:M,:S,:N1,:N2,:Q,:Q,:T,:P,:C,:A,:B,:K,:D2,:D3)"},
            {{"CNT", int64_t(++cnt)},
             {"L", int64_t(d.l)},
             {"M", int64_t(d.m)},
             {"S", int64_t(d.s)},
             {"N1", QString::fromUtf16(d.name)},
             {"N2", specification},
             {"Q", d.qty},
             {"T", QString::fromUtf16(d.unit)},
             {"P", d.price},
             {"C", d.cost},
             {"A", d.qty * d.price},
             {"B", d.qty * d.cost},
             {"K", account},
             {"D2", checked},
             {"D3", changed}});
    }
    sheets::commitOn(q);
}
