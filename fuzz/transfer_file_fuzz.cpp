// Transfer files ("→　見積取込"), read in the short and the long form: the cover block and its records. Any
// bytes are taken in or refused, a refusal naming the file line and the field it refuses; the rows taken hold
// what the sheets can; and the file the transfer writer makes of them (the cover lines, then each row's
// values as their texts, TAB, CP932 with CR LF, each ending with the count of records) reads back to
// the same cover and rows, complete when it has records, and is written again the same.
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

#include "common/grid_export.h"
#include "db/field.h"
#include "exchange/cover_text_block.h"
#include "exchange/transfer_file.h"
#include "exchange_checks.h"
#include "os/cp932.h"

namespace {

using exchange::ImportError;
using exchange::TransferContent;

// The content parsed with each row made, as the import does it; nothing when it is refused.
std::optional<TransferContent> parsed(const text::LineList& file, bool longForm,
                                      std::vector<exchange::LineRow>& rows) {
    rows.clear();
    const int lines = file.count();
    try {
        TransferContent content = exchange::parseTransferFile(file.lines(), longForm, file.lastLineEnded());
        fuzzsupport::require(content.cover.size() ==
                             (longForm ? exchange::kCoverLinesLong : exchange::kCoverLinesShort));
        fuzzsupport::require(std::isfinite(content.recordsAmount));
        (void)exchange::recordsComplete(content);
        for (int i = 0; i < content.records.size(); ++i) {
            rows.push_back(content.records.row(i));
            exchangecheck::requireSheetValues(rows.back(), content.records.firstFileLine + i);
        }
        return content;
    } catch (const ImportError& e) {
        exchangecheck::requireNamed(e, lines);
        return std::nullopt;
    }
}

// The file as "→　見積転送" writes it; nothing when a text holds a character CP932 cannot (the writer
// refuses it).
std::optional<QByteArray> written(const TransferContent& content,
                                  const std::vector<exchange::LineRow>& rows) {
    QByteArray file;
    try {
        for (const QString& line : content.cover) file += text::Cp932::encode(line) + "\r\n";
        for (size_t i = 0; i < rows.size(); ++i) {
            QStringList texts;
            for (const db::Value& v : rows[i].values) texts << db::valueToString(v);
            // Every record ends with the count of records.
            texts << QString::number(rows.size());
            file += ExportLineBytes(texts, false, false);
        }
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
    return file;
}

void readBack(const text::LineList& file, bool longForm) {
    std::vector<exchange::LineRow> rows;
    const std::optional<TransferContent> content = parsed(file, longForm, rows);
    if (!content) return;
    const std::optional<QByteArray> bytes = written(*content, rows);
    if (!bytes) return;
    // The writer checks the file against its reader first: one it refuses (naming the line and the column)
    // it does not write.
    if (const std::optional<QString> refusal = exchange::transferWriteRefusal(*bytes, longForm)) {
        fuzzsupport::require(!refusal->isEmpty());
        return;
    }
    const std::optional<text::LineList> again = exchangecheck::writtenFile("AGAIN.MIT", *bytes);
    if (!again) return;
    std::vector<exchange::LineRow> rowsAgain;
    const std::optional<TransferContent> contentAgain = parsed(*again, longForm, rowsAgain);
    fuzzsupport::require(contentAgain.has_value());
    fuzzsupport::require(contentAgain->cover == content->cover && rowsAgain.size() == rows.size());
    // Nothing lost: the file reads without the question whether to take it as it is. A file without records
    // states no count (it has no record to carry one), and its completeness rests on the cover's amount.
    fuzzsupport::require(rows.empty() || exchange::recordsComplete(*contentAgain));
    for (size_t i = 0; i < rows.size(); ++i) exchangecheck::requireSameRows(rows[i], rowsAgain[i]);
    fuzzsupport::require(written(*contentAgain, rowsAgain) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<text::LineList> file =
        exchangecheck::userFile("TRANSFER.MIT", fuzzsupport::bytes(data, size));
    if (!file) return 0;
    readBack(*file, false);
    readBack(*file, true);
    return 0;
}
