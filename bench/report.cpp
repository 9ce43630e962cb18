// The table of bench/run: each row of the figures file looked up in the JSON results of the benchmark
// programs and printed with its goal, its baseline, their ratio and whether the goal holds.
//
//   bench_report FIGURES RESULTS_DIR
//
// A row of FIGURES is "figure | goal | program | benchmark | measured counter | baseline counter" (a goal
// "-" shows the figure without one); the
// results of a program are RESULTS_DIR/<program>.json. A benchmark's figures are those of its median
// aggregate when it ran repetitions, otherwise of its one run. The exit code is 1 when a goal that was
// measured does not hold.
#include <cstdio>
#include <optional>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace {

struct Row {
    QString figure, goal, program, benchmark, measured, baseline;
};

// A goal: the compared value (the measured figure, or its ratio to the baseline with "x") below or at most
// a bound.
struct Goal {
    bool strict = false;
    double bound = 0;
    bool ratio = false;
};

std::optional<Goal> parseGoal(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*(<=|<)\s*([0-9.]+)\s*(x|ms|MB|)\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) return std::nullopt;
    Goal g;
    g.strict = m.captured(1) == QLatin1String("<");
    g.bound = m.captured(2).toDouble();
    g.ratio = m.captured(3) == QLatin1String("x");
    return g;
}

// The name of a run without the suffixes the library adds ("/iterations:5", "/manual_time", "/repeats:5").
QString plainName(QString name) {
    static const QRegularExpression suffix(QStringLiteral("/(iterations:\\d+|manual_time|real_time|repeats:\\d+"
                                                          "|min_time:[0-9.]+s?|threads:\\d+)"));
    return name.remove(suffix);
}

// Every benchmark of a program's results by plain name: its median aggregate, else its single run.
QMap<QString, QJsonObject> resultsOf(const QString& file) {
    QMap<QString, QJsonObject> out;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QJsonArray runs = QJsonDocument::fromJson(f.readAll()).object().value("benchmarks").toArray();
    for (const QJsonValue& v : runs) {
        const QJsonObject run = v.toObject();
        const QString name = plainName(run.value("run_name").toString(run.value("name").toString()));
        const bool aggregate = run.value("run_type").toString() == QLatin1String("aggregate");
        if (aggregate && run.value("aggregate_name").toString() != QLatin1String("median")) continue;
        if (aggregate || !out.contains(name)) out[name] = run;
    }
    return out;
}

// A figure of a run in its unit: "real_time" and "cpu_time" in milliseconds whatever the run's time unit,
// every other name a counter as the benchmark set it.
std::optional<double> figureOf(const QJsonObject& run, const QString& name) {
    if (!run.contains(name)) return std::nullopt;
    const double v = run.value(name).toDouble();
    if (name != QLatin1String("real_time") && name != QLatin1String("cpu_time")) return v;
    const QString unit = run.value("time_unit").toString();
    return unit == QLatin1String("ns")   ? v / 1e6
           : unit == QLatin1String("us") ? v / 1e3
           : unit == QLatin1String("s")  ? v * 1e3
                                         : v;
}

QString number(double v) {
    if (v >= 100) return QString::number(v, 'f', 0);
    if (v >= 10) return QString::number(v, 'f', 1);
    return QString::number(v, 'f', 2);
}

// The unit of a counter shown beside its value.
QString withUnit(double v, const QString& counter) {
    if (counter.endsWith(QLatin1String("_ms")) || counter.endsWith(QLatin1String("_time"))) return number(v) + QStringLiteral(" ms");
    if (counter.endsWith(QLatin1String("_mb"))) return number(v) + QStringLiteral(" MB");
    return number(v);
}

}  // namespace

int main(int argc, char** argv) {
    QTextStream out(stdout);
    if (argc != 3) {
        out << "usage: bench_report FIGURES RESULTS_DIR\n";
        return 2;
    }
    QFile figures(QString::fromLocal8Bit(argv[1]));
    if (!figures.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out << "cannot read " << figures.fileName() << "\n";
        return 2;
    }
    const QString results = QString::fromLocal8Bit(argv[2]);
    std::vector<Row> rows;
    for (const QString& line : QString::fromUtf8(figures.readAll()).split('\n')) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
        QStringList f = line.split('|');
        for (QString& s : f) s = s.trimmed();
        while (f.size() < 6) f << QString();
        rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5]});
    }

    QMap<QString, QMap<QString, QJsonObject>> byProgram;
    const QStringList titles = {"figure", "goal", "measured", "baseline", "ratio", "holds"};
    std::vector<QStringList> table;
    bool allHold = true;
    for (const Row& r : rows) {
        if (!byProgram.contains(r.program)) byProgram[r.program] = resultsOf(results + '/' + r.program + ".json");
        const QMap<QString, QJsonObject>& runs = byProgram[r.program];
        QStringList cells{r.figure, r.goal, "-", "-", "-", "not run"};
        const auto run = runs.constFind(r.benchmark);
        const bool shownOnly = r.goal == QLatin1String("-");
        const std::optional<Goal> goal = shownOnly ? Goal{} : parseGoal(r.goal);
        if (!goal) {
            cells[5] = "goal?";
        } else if (run != runs.constEnd()) {
            if (!run->value("error_message").toString().isEmpty()) {
                cells[5] = "failed: " + run->value("error_message").toString();
                allHold = false;
            } else if (!figureOf(*run, r.measured)) {
                cells[5] = "no " + r.measured;
            } else {
                const double measured = *figureOf(*run, r.measured);
                cells[2] = withUnit(measured, r.measured);
                std::optional<double> ratio;
                if (const std::optional<double> base = figureOf(*run, r.baseline); base && !r.baseline.isEmpty()) {
                    const double baseline = *base;
                    cells[3] = withUnit(baseline, r.baseline);
                    if (baseline > 0) ratio = measured / baseline;
                }
                if (ratio) cells[4] = number(*ratio) + " x";
                if (shownOnly) {
                    cells[5] = "-";
                } else if (goal->ratio && !ratio) {
                    cells[5] = "no baseline";
                } else {
                    const double compared = goal->ratio ? *ratio : measured;
                    const bool holds = goal->strict ? compared < goal->bound : compared <= goal->bound;
                    cells[5] = holds ? "yes" : "NO";
                    allHold = allHold && holds;
                }
            }
        }
        table.push_back(cells);
    }

    // Columns as wide as their widest cell, in characters (the figures hold Japanese text).
    std::vector<qsizetype> widths(titles.size());
    auto widen = [&](const QStringList& cells) {
        for (qsizetype i = 0; i < cells.size(); ++i) {
            qsizetype w = 0;
            for (QChar c : cells[i]) w += c.unicode() >= 0x1100 ? 2 : 1;
            widths[size_t(i)] = std::max(widths[size_t(i)], w);
        }
    };
    widen(titles);
    for (const QStringList& cells : table) widen(cells);
    auto print = [&](const QStringList& cells) {
        QString line;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            qsizetype w = 0;
            for (QChar c : cells[i]) w += c.unicode() >= 0x1100 ? 2 : 1;
            const QString pad(widths[size_t(i)] - w, ' ');
            // Numbers to the right, texts to the left.
            line += (i >= 2 && i <= 4 ? pad + cells[i] : cells[i] + pad) + (i + 1 < cells.size() ? "  " : "");
        }
        out << line << "\n";
    };
    print(titles);
    QStringList rule;
    for (qsizetype w : widths) rule << QString(w, '-');
    print(rule);
    for (const QStringList& cells : table) print(cells);
    return allHold ? 0 : 1;
}
