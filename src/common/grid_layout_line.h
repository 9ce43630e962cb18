#pragma once

#include <cstdint>

#include <QByteArray>
#include <QString>

// One line of a grid layout file ("DBGRIDA.FRM"...): one grid column in 112 fixed-width CP932 bytes,
// "%-24s,%3d,%1d,%-40s,%1d,%1d,%11ld,%1d,%-16s,%2d,%2d". Fields are taken by byte position; the commas are
// never looked at.
struct GridLayoutLine {
    QString fieldName;
    int width = 0;
    int alignment = 0;  // 0 left, 1 right, 2 centred
    QString title;
    int titleAlignment = 0;
    int readOnly = 0;   // any value other than 0 is read-only
    int32_t color = 0;  // the 32-bit colour value; -2147483643 is the system window colour
    int imeMode = 0;    // the input-method mode's ordinal: 1 closed, 2 open
    QString fontName;
    int fontSize = 0;  // points
    int dropDownRows = 7;

    static constexpr int kFieldCount = 11;
};

// What a line gave: the fields in the order above, up to the first number field that does not read.
struct GridLayoutReading {
    GridLayoutLine line;
    int fieldsRead = 0;  // 0 to 11; the fields from this one on keep the defaults above
};

// Reads the encoded bytes of one line. Text fields beyond the end of a short line read as empty, number
// fields there fail; the alignment reads 0 and the drop-down rows 7 when they do not read.
GridLayoutReading readGridLayoutLine(const QByteArray& bytes);

// The line as the format pattern writes it (without the line end). A field name over 24 bytes or a title
// over 40 bytes shifts the rest of the line, as the pattern does.
QString writeGridLayoutLine(const GridLayoutLine& line);
