#include "os/cp932.h"

#include <gtest/gtest.h>

namespace {

struct CodecRow {
    const char* name;
    QString text;
    QByteArray bytes;
};

void PrintTo(const CodecRow& row, std::ostream* os) { *os << row.name; }

class Cp932Codec : public ::testing::TestWithParam<CodecRow> {};

TEST_P(Cp932Codec, EncodesAndDecodesTheWindowsForms) {
    const auto& row = GetParam();
    EXPECT_EQ(text::Cp932::encode(row.text), row.bytes);
    EXPECT_EQ(text::Cp932::decode(row.bytes), row.text);
}

INSTANTIATE_TEST_SUITE_P(Characters, Cp932Codec,
                         ::testing::Values(CodecRow{"numero", QStringLiteral("№"), QByteArray("\x87\x82")},
                                           CodecRow{"wave_dash", QStringLiteral("～"),
                                                    QByteArray("\x81\x60")},
                                           CodecRow{"minus", QStringLiteral("－"), QByteArray("\x81\x7C")},
                                           CodecRow{"parallel", QStringLiteral("∥"), QByteArray("\x81\x61")},
                                           CodecRow{"not", QStringLiteral("￢"), QByteArray("\x81\xCA")},
                                           CodecRow{"hyou", QStringLiteral("表"), QByteArray("\x95\x5C")},
                                           CodecRow{"kabu", QStringLiteral("㈱"), QByteArray("\x87\x8A")},
                                           CodecRow{"half_ka", QStringLiteral("ｶ"), QByteArray("\xB6")},
                                           CodecRow{"backslash", QStringLiteral("\\"), QByteArray("\x5C")},
                                           CodecRow{"tilde", QStringLiteral("~"), QByteArray("\x7E")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932, RejectsACharacterOutsideTheCodePageNamingIt) {
    try {
        text::Cp932::encode(QStringLiteral("a😀"));
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("1F600"), std::string::npos) << e.what();
    }
}

TEST(Cp932, DecodesBadBytesAsReplacementCharactersAndCountsThem) {
    int bad = 0;
    QString t = text::Cp932::decode(QByteArray("a\xA0"
                                               "b",
                                               3),
                                    &bad);
    EXPECT_EQ(t, QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(bad, 1);
}

}  // namespace
