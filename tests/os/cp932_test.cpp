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

TEST(Cp932, EncodesACharacterMetBeforeAsTheFirstTime) {
    // One-byte and two-byte codes, and a character of the basic plane that CP932 lacks, each met twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(text::Cp932::encode(QStringLiteral(u"表ｶ№表ｶ")), QByteArray("\x95\x5C\xB6\x87\x82\x95\x5C\xB6"));
        EXPECT_EQ(text::Cp932::byteLength(QStringLiteral(u"表ｶa")), 4);
        try {
            text::Cp932::encode(QStringLiteral(u"表한"));
            FAIL() << "expected an error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("D55C"), std::string::npos) << e.what();
        }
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

namespace {

struct FormRow {
    const char* name;
    char16_t typed;
    char16_t windows;
};
void PrintTo(const FormRow& row, std::ostream* os) { *os << row.name; }

class WindowsForms : public ::testing::TestWithParam<FormRow> {};
TEST_P(WindowsForms, MapsLinuxInputToTheFormCp932Holds) {
    QString typed = QStringLiteral("a") + QChar(GetParam().typed) + QStringLiteral("表");
    QString mapped = text::toWindowsForms(typed);
    EXPECT_EQ(mapped, QStringLiteral("a") + QChar(GetParam().windows) + QStringLiteral("表"));
    EXPECT_TRUE(text::Cp932::fits(mapped));
    // The mapped form survives the file codec unchanged.
    EXPECT_EQ(text::Cp932::decode(text::Cp932::encode(mapped)), mapped);
}
INSTANTIATE_TEST_SUITE_P(
    Characters, WindowsForms,
    ::testing::Values(FormRow{"wave_dash", 0x301C, 0xFF5E}, FormRow{"minus_sign", 0x2212, 0xFF0D},
                      FormRow{"double_vertical_line", 0x2016, 0x2225}, FormRow{"cent", 0x00A2, 0xFFE0},
                      FormRow{"pound", 0x00A3, 0xFFE1}, FormRow{"not_sign", 0x00AC, 0xFFE2},
                      FormRow{"em_dash", 0x2014, 0x2015}, FormRow{"yen", 0x00A5, 0xFFE5},
                      FormRow{"windows_form_kept", 0xFF5E, 0xFF5E}, FormRow{"kanji_kept", u'漢', u'漢'}),
    [](const auto& info) { return std::string(info.param.name); });

struct BytesRow {
    const char* name;
    QString text;
    int bytes;
    bool fits;
};
void PrintTo(const BytesRow& row, std::ostream* os) { *os << row.name; }

class Cp932Bytes : public ::testing::TestWithParam<BytesRow> {};
TEST_P(Cp932Bytes, CountsEncodedBytes) {
    EXPECT_EQ(text::Cp932::byteLength(GetParam().text), GetParam().bytes);
    EXPECT_EQ(text::Cp932::fits(GetParam().text), GetParam().fits);
    if (GetParam().fits) {
        EXPECT_EQ(text::Cp932::encode(GetParam().text).size(), GetParam().bytes);
    }
}
INSTANTIATE_TEST_SUITE_P(Texts, Cp932Bytes,
                         ::testing::Values(BytesRow{"ascii", "abc", 3, true},
                                           BytesRow{"kanji", "確認", 4, true},
                                           BytesRow{"half_width_kana", "ｶﾞｽ", 3, true},
                                           BytesRow{"mixed", "A㈱ｱ", 4, true}, BytesRow{"empty", "", 0, true},
                                           BytesRow{"emoji_counts_two", "a😀", 3, false},
                                           BytesRow{"linux_wave_dash_is_encodable", "〜", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Pad, PadsToBytesNotCharacters) {
    EXPECT_EQ(text::Cp932::padRight("確認", 10), QStringLiteral("確認      "));
    EXPECT_EQ(text::Cp932::padLeft("確認", 10), QStringLiteral("      確認"));
    EXPECT_EQ(text::Cp932::padRight("ｶﾅ", 4), QStringLiteral("ｶﾅ  "));
    // A text already longer is never cut.
    EXPECT_EQ(text::Cp932::padRight("確認確認", 5), QStringLiteral("確認確認"));
    EXPECT_EQ(text::Cp932::padLeft("abc", 0), QStringLiteral("abc"));
}

}  // namespace
