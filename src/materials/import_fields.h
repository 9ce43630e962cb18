#pragma once

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "db/value.h"

// The pieces of the file import that read no database: splitting a line of the working copy into fields,
// the catalogue of target fields and the rules that recognise a target by a field's title.
namespace materials {

// A line as the header reading and the preview read it: TAB counts as a comma, half-width blanks are
// dropped, then a comma list: a field ends at a comma or a control character, a field opened by a double
// quote runs to the next lone double quote ("" inside it stands for one), two commas in a row give an empty
// field and a comma at the end an empty last field. An empty line has no fields.
QStringList splitTitleLine(const QString& line);

// A record as the import run reads it: TAB counts as a comma, the line is split at commas only (blanks and
// control characters belong to the values), a field opened by a double quote runs to the next lone double
// quote with "" standing for one and commas inside it kept. An empty line has no fields.
QStringList splitRecordLine(const QString& line);

// One target of the catalogue: its code, title (列名), the staging column it fills and the kind shown to the
// user (種類).
struct TargetField {
    int code;
    QString title;
    QString column;
    QString kind;
};
// The 13 targets, code 1 ("№", never imported) to 13.
const std::vector<TargetField>& targetCatalogue();
// The target of the code, or null.
const TargetField* targetOf(int code);

// The target a title names: the rules are tried in catalogue order and the last one that matches wins; code
// 0 and an empty name when none does.
struct TitleMatch {
    int code = 0;
    QString name;
};
TitleMatch matchTitle(const QString& title);

// How the import run converts a field for its target.
enum class Conversion { None, WideText, NarrowText, MiddleText, Amount, WholeNumber };
Conversion conversionOf(int code);

// A field of the record mapped to a target: its position (from 1) and the target's code.
struct MappedField {
    int position;
    int code;
};

// The columns of a staged row: CNT, then the columns the import run fills.
const QStringList& stagedColumns();

// A record as the import run takes it: the value of each staged column (CNT left null), or why it is not
// taken.
struct ImportedRecord {
    // False when the record has fewer fields than a mapped position.
    bool complete = true;
    // What is wrong with a complete record: each target whose text does not read as a number, or whose
    // value is too large for the sheets, as its title and the text (名称「…」, a long text cut), and each
    // product of a quantity and a price beyond the largest amount, as 見積数量×単価.
    QStringList wrong;
    std::vector<db::Value> row;
};
// The fields of a record (splitRecordLine) under the mapping, in mapping order: of two fields mapped to one
// target the later wins and an empty text replaces nothing; amounts read as FileNumber reads them (an empty
// one as 0), whole numbers as FileWholeNumber. cut gives what a text target keeps of a text that is not
// empty (the run: the first line of the target's box).
ImportedRecord importRecord(const QStringList& fields, const std::vector<MappedField>& mapping,
                            const std::function<QString(const QString&, Conversion)>& cut);

}  // namespace materials
