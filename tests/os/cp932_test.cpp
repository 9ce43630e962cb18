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
                                           CodecRow{"tilde", QStringLiteral("~"), QByteArray("\x7E")},
                                           CodecRow{"ascii_runs_between", QStringLiteral(u"1\t表ab\tｶ-9"),
                                                    QByteArray("1\t\x95\x5C" "ab\t\xB6-9")}),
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
        EXPECT_EQ(text::Cp932::encode(QStringLiteral(u"表ｶ№表ｶ")),
                  QByteArray("\x95\x5C\xB6\x87\x82\x95\x5C\xB6"));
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

#include <iconv.h>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// What one thread made of one text.
struct Made {
    QByteArray encoded;
    bool refused = false;
    int bytes = 0;
    QString unfit;
    QString decoded;
    bool operator==(const Made&) const = default;
};

// The system converter on its own, one character at a time: what the codec must give.
QByteArray systemBytes(iconv_t cd, const QString& ch) {
    char out[8];
    char* in = const_cast<char*>(reinterpret_cast<const char*>(ch.utf16()));
    size_t inLeft = size_t(ch.size()) * 2;
    char* o = out;
    size_t oLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &o, &oLeft) == size_t(-1)) return {};
    return QByteArray(out, o - out);
}

Made expectedFor(const QString& t) {
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    Made m;
    for (qsizetype i = 0; i < t.size();) {
        const qsizetype units = t[i].isHighSurrogate() ? 2 : 1;
        const QString ch = t.mid(i, units);
        const QByteArray b = systemBytes(cd, ch);
        if (b.isEmpty() && m.unfit.isEmpty()) m.unfit = ch;
        m.encoded += b;
        m.bytes += b.isEmpty() ? 2 : int(b.size());
        i += units;
    }
    iconv_close(cd);
    m.refused = !m.unfit.isEmpty();
    if (m.refused) m.encoded.clear();
    return m;
}

QString systemText(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    std::vector<char16_t> out(size_t(bytes.size()) + 1);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = size_t(bytes.size());
    char* o = reinterpret_cast<char*>(out.data());
    size_t oLeft = out.size() * 2;
    const bool done = iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1);
    iconv_close(cd);
    return done ? QString::fromUtf16(out.data(), (reinterpret_cast<char16_t*>(o) - out.data())) : QString();
}

// Texts that mix ASCII, both kinds of kana and the kanji of the unified block CP932 holds; some also hold
// one it lacks (a kanji of that block, a Korean syllable, a character beyond the basic plane). fitting is
// each text without those.
struct MixedTexts {
    std::vector<QString> texts;
    std::vector<QString> fitting;
};
MixedTexts mixedTexts() {
    std::vector<QChar> held, lacking;
    iconv_t cd = iconv_open("CP932", "UTF-16LE");
    for (char16_t c = 0x4E00; c < 0xA000; ++c)
        (systemBytes(cd, QString(QChar(c))).isEmpty() ? lacking : held).push_back(QChar(c));
    iconv_close(cd);
    MixedTexts m;
    size_t next = 0;
    for (int n = 0; next < held.size(); ++n) {
        QString t = QStringLiteral("No.%1 ").arg(n);
        t += QChar(char16_t(0x3041 + n % 83));  // hiragana
        t += QChar(char16_t(0xFF61 + n % 63));  // half-width katakana
        for (int k = 0; k < 48 && next < held.size(); ++k) t += held[next++];
        QString fit = t;
        if (n % 5 == 2 && size_t(n) < lacking.size()) t += lacking[n];
        if (n % 7 == 3) t += QStringLiteral(u"한");
        if (n % 11 == 5) t += QStringLiteral(u"😀");
        t += QStringLiteral(" end");
        fit += QStringLiteral(" end");
        m.texts.push_back(t);
        m.fitting.push_back(fit);
    }
    return m;
}

TEST(Cp932Threads, ThreadsMeetingTheSameCharactersAtOnceGiveTheSingleThreadResults) {
    const MixedTexts mixed = mixedTexts();
    const std::vector<QString>& texts = mixed.texts;
    std::vector<Made> expected;
    std::vector<QByteArray> toDecode;
    for (size_t i = 0; i < texts.size(); ++i) {
        expected.push_back(expectedFor(texts[i]));
        toDecode.push_back(expectedFor(mixed.fitting[i]).encoded);
        expected.back().decoded = systemText(toDecode.back());
    }

    constexpr int kThreads = 4;
    std::vector<std::vector<Made>> made(kThreads, std::vector<Made>(texts.size()));
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int n = 0; n < kThreads; ++n) {
        threads.emplace_back([&, n] {
            start.arrive_and_wait();
            for (size_t i = 0; i < texts.size(); ++i) {
                Made& m = made[n][i];
                auto encode = [&] {
                    try {
                        m.encoded = text::Cp932::encode(texts[i]);
                    } catch (const std::runtime_error&) {
                        m.refused = true;
                    }
                };
                // Half the threads meet each character first in the encoder, half in the byte count.
                if (n % 2 == 0) encode();
                m.bytes = text::Cp932::byteLength(texts[i]);
                m.unfit = text::Cp932::firstUnfit(texts[i]);
                if (n % 2 == 1) encode();
                m.decoded = text::Cp932::decode(toDecode[i]);
            }
        });
    }
    for (std::thread& t : threads) t.join();

    int refused = 0;
    for (const Made& m : expected) refused += m.refused;
    ASSERT_GT(refused, 0);
    ASSERT_LT(refused, int(texts.size()));
    for (int n = 0; n < kThreads; ++n)
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(made[n][i], expected[i]) << "thread " << n << ", text " << i;
}

}  // namespace
