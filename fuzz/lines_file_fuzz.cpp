// Lines files ("..\local\<number>.CSV", the register's lines of an estimate, read by the lines-file
// import). Any bytes are taken in or refused, a refusal naming the file line and the field it refuses; the
// rows taken hold what the sheets can; and the file the register writes of them (linesFileTexts, TAB,
// CP932 with CR LF) reads back to the same rows and is written again the same.
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/grid_export.h"
#include "db/field.h"
#include "exchange/lines_file.h"
#include "exchange_checks.h"

namespace {

using exchange::ImportError;

// Every row of the file, as the import makes them; nothing when it is refused.
std::optional<std::vector<exchange::LineRow>> parsed(const text::LineList& file) {
    std::vector<exchange::LineRow> rows;
    try {
        const exchange::RecordLines records = exchange::parseLinesFile(file.lines(), file.lastLineEnded());
        fuzzsupport::require(records.size() == file.count() && records.firstFileLine == 1);
        for (int i = 0; i < records.size(); ++i) {
            rows.push_back(records.row(i));
            exchangecheck::requireSheetValues(rows.back(), i + 1);
        }
    } catch (const ImportError& e) {
        exchangecheck::requireNamed(e, file.count());
        return std::nullopt;
    }
    return rows;
}

// The file as the register writes it, its number text the one read back as M_NO; nothing when a text holds
// a character CP932 cannot.
std::optional<QByteArray> written(const std::vector<exchange::LineRow>& rows) {
    static const std::vector<int> columns = [] {
        std::vector<int> c;
        for (const char* name : exchange::linesFileColumns()) c.push_back(exchange::recordColumn(name));
        return c;
    }();
    QByteArray file;
    try {
        for (const exchange::LineRow& row : rows) {
            const QString number = db::valueToString(row.values[size_t(columns[0])]);
            file += ExportLineBytes(
                exchange::linesFileTexts(
                    number,
                    [&](int i) -> const db::Value& { return row.values[size_t(columns[size_t(i)])]; }),
                false, false);
        }
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<text::LineList> file =
        exchangecheck::userFile("123.CSV", fuzzsupport::bytes(data, size));
    if (!file) return 0;
    const std::optional<std::vector<exchange::LineRow>> rows = parsed(*file);
    if (!rows) return 0;
    const std::optional<QByteArray> bytes = written(*rows);
    if (!bytes) return 0;
    const std::optional<text::LineList> again = exchangecheck::writtenFile("AGAIN.CSV", *bytes);
    if (!again) return 0;
    const std::optional<std::vector<exchange::LineRow>> rowsAgain = parsed(*again);
    fuzzsupport::require(rowsAgain.has_value() && rowsAgain->size() == rows->size());
    for (size_t i = 0; i < rows->size(); ++i) exchangecheck::requireSameRows((*rows)[i], (*rowsAgain)[i]);
    fuzzsupport::require(written(*rowsAgain) == bytes);
    return 0;
}
