#pragma once

#include <QByteArray>
#include <QString>

namespace text {

// Windows-31J through glibc iconv "CP932".
class Cp932 {
  public:
    // Throws std::runtime_error naming the first character CP932 cannot hold.
    static QByteArray encode(const QString& t);
    // Never fails: bad bytes become U+FFFD and are counted in *badBytes.
    static QString decode(const QByteArray& b, int* badBytes = nullptr);
    // Encoded length; a character outside CP932 counts two bytes.
    static int byteLength(const QString& t);
    static bool fits(const QString& t);
    // The first character CP932 cannot hold (two UTF-16 units for one outside the BMP); empty when all fit.
    static QString firstUnfit(const QString& t);
    // Pads (or never cuts) to the given number of encoded bytes.
    static QString padRight(const QString& t, int bytes);
    static QString padLeft(const QString& t, int bytes);
};

// Maps text entering the program to the code points CP932 holds (U+301C -> U+FF5E, ...).
QString toWindowsForms(const QString& t);

}  // namespace text
