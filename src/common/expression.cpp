#include "common/expression.h"

#include <charconv>
#include <cmath>

namespace {

// Recursive descent over the text; nesting is bounded so a long run of "(" cannot exhaust the stack.
class Parser {
  public:
    explicit Parser(QStringView t) : t_(t) {}

    std::optional<double> run() {
        auto v = sum();
        skipBlanks();
        if (!v || pos_ != t_.size() || !std::isfinite(*v)) return std::nullopt;
        return v;
    }

  private:
    static constexpr int kMaxDepth = 200;

    void skipBlanks() {
        while (pos_ < t_.size() && t_[pos_] == u' ') ++pos_;
    }
    bool take(char16_t c) {
        skipBlanks();
        if (pos_ < t_.size() && t_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // sum := product (("+" | "-") product)*
    std::optional<double> sum() { return leftChain(&Parser::product, u'+', u'-'); }
    // product := unary (("*" | "/") unary)*
    std::optional<double> product() { return leftChain(&Parser::unary, u'*', u'/'); }

    std::optional<double> leftChain(std::optional<double> (Parser::*operand)(), char16_t op1, char16_t op2) {
        auto v = (this->*operand)();
        while (v) {
            char16_t op = take(op1) ? op1 : take(op2) ? op2 : 0;
            if (!op) break;
            auto r = (this->*operand)();
            if (!r) return std::nullopt;
            switch (op) {
                case u'+':
                    *v += *r;
                    break;
                case u'-':
                    *v -= *r;
                    break;
                case u'*':
                    *v *= *r;
                    break;
                default:
                    *v /= *r;
                    break;
            }
        }
        return v;
    }

    // unary := "-" unary | power
    std::optional<double> unary() {
        if (take(u'-')) {
            if (++depth_ > kMaxDepth) return std::nullopt;
            auto v = unary();
            --depth_;
            if (!v) return std::nullopt;
            return -*v;
        }
        return power();
    }

    // power := primary ("^" unary)?   (right-associative; the exponent may carry its own minus)
    std::optional<double> power() {
        auto base = primary();
        if (!base || !take(u'^')) return base;
        if (++depth_ > kMaxDepth) return std::nullopt;
        auto exponent = unary();
        --depth_;
        if (!exponent) return std::nullopt;
        return std::pow(*base, *exponent);
    }

    // primary := number | "(" sum ")"
    std::optional<double> primary() {
        if (take(u'(')) {
            if (++depth_ > kMaxDepth) return std::nullopt;
            auto v = sum();
            --depth_;
            if (!v || !take(u')')) return std::nullopt;
            return v;
        }
        return number();
    }

    // number := digits ["." digits] | "." digits
    std::optional<double> number() {
        skipBlanks();
        char buf[64];
        int n = 0;
        int digits = 0;
        bool point = false;
        while (pos_ < t_.size()) {
            char16_t c = t_[pos_].unicode();
            if (c >= u'0' && c <= u'9') {
                ++digits;
            } else if (c == u'.' && !point) {
                point = true;
            } else {
                break;
            }
            if (n == int(sizeof buf) - 1) return std::nullopt;  // far longer than any double needs
            buf[n++] = static_cast<char>(c);
            ++pos_;
        }
        if (digits == 0) return std::nullopt;
        double v = 0;
        auto [ptr, ec] = std::from_chars(buf, buf + n, v, std::chars_format::fixed);
        if (ec != std::errc() || ptr != buf + n) return std::nullopt;
        return v;
    }

    QStringView t_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

}  // namespace

std::optional<double> EvaluateExpression(QStringView expression) { return Parser(expression).run(); }
