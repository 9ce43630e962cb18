#pragma once

#include <cmath>
#include <optional>
#include <stdexcept>
#include <variant>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "common/file_helpers.h"
#include "common/number_text.h"
#include "db/value.h"
#include "exchange/working_lines.h"
#include "fuzz_support.h"
#include "os/line_list.h"

// What the harnesses of the files a user brings from another workstation (transfer files, lines files)
// check of their readers.
namespace exchangecheck {

// The file as the program reads a file the user names; nothing when it refuses the text (the refusal is a
// Japanese sentence).
inline std::optional<text::LineList> userFile(const QString& name, const QByteArray& bytes) {
    try {
        return ReadUserTextFile(fuzzsupport::asFile(name, bytes));
    } catch (const std::runtime_error& e) {
        fuzzsupport::require(*e.what() != 0);
        return std::nullopt;
    }
}

// The file a writer made, as the program reads it: its CP932 text is read, unless its bytes are also
// well-formed UTF-8 with a character of three bytes or more, which the reader takes for UTF-8 saved without a
// mark and refuses as such. Only a text without kana and without first-level kanji (a lead byte 81-9F where
// a UTF-8 character would begin) can look so: a kanji of lead byte E0-EF whose second byte is 80-BF and what
// follows it. Practically no Japanese text does.
inline std::optional<text::LineList> writtenFile(const QString& name, const QByteArray& bytes) {
    std::optional<text::LineList> file = userFile(name, bytes);
    if (!file) {
        const text::LineList raw = text::LineList::fromFile(fuzzsupport::folder().filePath(name));
        fuzzsupport::require(raw.fault() == text::LineList::Fault::NotCp932 && raw.badBytes() == 0);
    }
    return file;
}

// A refusal says what it refuses: a file line it names is one of the file's `lines`, and a value that does
// not read is named by its field's title.
inline void requireNamed(const exchange::ImportError& e, int lines) {
    const QString& m = e.message();
    fuzzsupport::require(!m.isEmpty());
    if (e.fileLine() != 0) fuzzsupport::require(e.fileLine() >= 1 && e.fileLine() <= lines);
    if (!e.column().isEmpty())
        fuzzsupport::require(e.fileLine() != 0 &&
                             m.contains(u'「' + exchange::recordColumnLabel(e.column()) + u'」'));
    const qsizetype at = m.indexOf(QStringLiteral(u"行目"));
    if (at >= 0) {
        qsizetype start = at;
        while (start > 0 && m[start - 1].isDigit()) --start;
        bool ok = false;
        const int line = m.mid(start, at - start).toInt(&ok);
        fuzzsupport::require(ok && line >= 1 && line <= lines);
    }
    if (m.contains(QStringLiteral(u"数値として読めない")) || m.contains(QStringLiteral(u"制御文字"))) {
        bool titled = false;
        for (const QString& column : exchange::recordColumns())
            titled = titled || m.contains(u'「' + exchange::recordColumnLabel(column) + u'」');
        fuzzsupport::require(at >= 0 && titled);
    }
}

// The row of the file line holds what the sheets can: finite numbers within the largest a line takes, and
// no empty text (an empty field is null).
inline void requireSheetValues(const exchange::LineRow& row, int fileLine) {
    fuzzsupport::require(row.fileLine == fileLine);
    for (const db::Value& v : row.values) {
        if (const auto* d = std::get_if<double>(&v))
            fuzzsupport::require(std::isfinite(*d) && std::fabs(*d) <= kLargestFileNumber);
        if (const auto* t = std::get_if<QString>(&v)) fuzzsupport::require(!t->isEmpty());
    }
}

// The rows read back from what the writer wrote of them are the same: texts and whole numbers exactly, a
// number to the fifteen digits the writer gives it.
inline void requireSameRows(const exchange::LineRow& first, const exchange::LineRow& again) {
    for (size_t i = 0; i < first.values.size(); ++i) {
        const db::Value& a = first.values[i];
        const db::Value& b = again.values[i];
        fuzzsupport::require(a.index() == b.index());
        if (const auto* d = std::get_if<double>(&a))
            fuzzsupport::require(std::fabs(*d - std::get<double>(b)) <= std::fabs(*d) * 1e-14);
        if (const auto* n = std::get_if<int64_t>(&a)) fuzzsupport::require(*n == std::get<int64_t>(b));
        if (const auto* t = std::get_if<QString>(&a)) fuzzsupport::require(*t == std::get<QString>(b));
    }
}

}  // namespace exchangecheck
