// Material lists for the file import ("ファイル取込": CSV or TAB, CP932 or with a byte-order mark), as the
// program takes them: the file read and saved as the working copy, its title line mapped to the targets by
// the title rules, and every record after it under that mapping. Any bytes are taken in or refused; the
// working copy's lines are those text::LineList reads of the same file; a record is taken, short, or refused
// naming each target it refuses; what is taken holds what the sheets can; and a record's fields written as
// the grid export writes quoted CSV read back as the same fields.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/export_line.h"
#include "common/file_helpers.h"
#include "common/number_text.h"
#include "fuzz_support.h"
#include "materials/import_fields.h"
#include "materials/working_copy.h"
#include "os/line_list.h"
#include "ui/measure.h"

namespace {

using materials::Conversion;

// The working copy's lines as its reader gives them: the ones asked for, and each one in turn.
void requireSameLines(const QString& path, const text::LineList& lines) {
    const materials::WorkingCopy copy(path, {0, 1, lines.count() - 1});
    fuzzsupport::require(copy.count() == lines.count());
    for (int i : {0, 1, lines.count() - 1})
        fuzzsupport::require(copy.line(i) == (i >= 0 && i < lines.count() ? lines[i] : QString()));
    int next = 0;
    materials::WorkingCopy::forEachLine(path, 0, lines.count(), [&](int i, const QString& line) {
        fuzzsupport::require(i == next++ && line == lines[i]);
    });
    fuzzsupport::require(next == lines.count());
}

// The mapping the title line gives before the user changes it, in the order the run reads it (by target).
std::vector<materials::MappedField> mappingOf(const QString& titleLine) {
    std::vector<materials::MappedField> mapping;
    const QStringList titles = materials::splitTitleLine(titleLine);
    for (int n = 1; n <= titles.size(); ++n) {
        const materials::TitleMatch m = materials::matchTitle(titles[n - 1]);
        fuzzsupport::require(m.code == 0 || materials::targetOf(m.code));
        if (m.code > 1) mapping.push_back({n, m.code});
    }
    std::stable_sort(mapping.begin(), mapping.end(),
                     [](const auto& a, const auto& b) { return a.code < b.code; });
    return mapping;
}

// What the run keeps of a text: the first line of the target's box.
QString cut(const QString& text, Conversion c) {
    static const ui::Font font(QStringLiteral(u"ＭＳ 明朝"), 16);
    const int width = c == Conversion::WideText ? 364 : c == Conversion::NarrowText ? 116 : 188;
    return ui::measure::firstLine(text, font, width);
}

void requireTaken(const QStringList& fields, const std::vector<materials::MappedField>& mapping) {
    const materials::ImportedRecord r = materials::importRecord(fields, mapping, cut);
    const bool complete = std::all_of(mapping.begin(), mapping.end(),
                                      [&](const auto& m) { return m.position <= fields.size(); });
    fuzzsupport::require(r.complete == complete);
    if (!complete) return;
    // Each refusal names a target of the mapping.
    for (const QString& wrong : r.wrong)
        fuzzsupport::require(std::any_of(mapping.begin(), mapping.end(), [&](const auto& m) {
            return wrong.startsWith(materials::targetOf(m.code)->title);
        }));
    const QStringList& columns = materials::stagedColumns();
    fuzzsupport::require(r.row.size() == size_t(columns.size()) && db::isNullValue(r.row[0]));
    for (const db::Value& v : r.row) {
        if (const auto* d = std::get_if<double>(&v))
            fuzzsupport::require(std::isfinite(*d) && std::fabs(*d) <= kLargestFileNumber);
        if (const auto* n = std::get_if<int64_t>(&v))
            fuzzsupport::require(*n >= std::numeric_limits<int32_t>::min() &&
                                 *n <= std::numeric_limits<int32_t>::max());
        // A text kept is the beginning of a field.
        if (const auto* t = std::get_if<QString>(&v))
            fuzzsupport::require(!t->isEmpty() &&
                                 std::any_of(fields.begin(), fields.end(),
                                             [&](const QString& f) { return f.startsWith(*t); }));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString chosen = fuzzsupport::asFile("LIST.CSV", fuzzsupport::bytes(data, size));
    // The reader of the chosen file, raw, agrees with the program's line reader.
    {
        text::LineList raw;
        raw.load(chosen);
        requireSameLines(chosen, raw);
    }
    // The file chosen is read and saved as the working copy, or refused with a sentence for the user.
    text::LineList file;
    try {
        file = ReadUserTextFile(chosen);
        file.save(fuzzsupport::folder().filePath("mitu_con.txt"));
    } catch (const std::runtime_error& e) {
        fuzzsupport::require(*e.what() != 0);
        return 0;
    }
    const QString copy = fuzzsupport::folder().filePath("mitu_con.txt");
    requireSameLines(copy, file);
    if (file.count() == 0) return 0;
    const std::vector<materials::MappedField> mapping = mappingOf(file[0]);
    materials::WorkingCopy::forEachLine(copy, 1, file.count(), [&](int, const QString& line) {
        const QStringList fields = materials::splitRecordLine(line);
        requireTaken(fields, mapping);
        // A record holds no TAB (read as a comma) and no line end.
        fuzzsupport::require(materials::splitRecordLine(exportLine(fields, true, true)) == fields);
    });
    return 0;
}
