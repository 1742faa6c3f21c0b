#pragma once

#include "classlib_export.h"

#include "objects/TPropertyValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace classlib {

// Reads the text of a form file into a tree of object descriptions, without creating anything.
// The syntax is described at the top of TFormReader.cpp. Every error is an EReadError whose
// message names the line and column, and the reader never recurses deeper than MaxNesting, so a
// damaged or hostile file ends in an error, never in a crash.
class CLASSLIB_TEST_EXPORT TFormReader {
public:
    // One "Path = value" line. String values are still UTF-8 here; the loader converts them to
    // the ANSI code page when it assigns them.
    struct Property {
        std::string Path;
        TPropertyValue Value;
        int Line = 0;
    };

    // One "object Name: TClass ... end" block: its properties in file order, then its children.
    struct Object {
        std::string Name;
        std::string ClassName;
        int Line = 0;
        std::vector<Property> Properties;
        std::vector<Object> Children;
    };

    // The root object and two levels of children are far more than any form needs.
    static constexpr int MaxNesting = 16;
    // Larger texts are refused before they are read; a form file is a few kilobytes.
    static constexpr std::size_t MaxTextSize = std::size_t{4} << 20;

    explicit TFormReader(std::string_view text);

    // Reads the whole text: exactly one root object, optionally preceded by a UTF-8 byte order
    // mark.
    Object ReadRoot();

private:
    enum class TokenKind { Identifier, Integer, String, Symbol, EndOfText };

    struct Token {
        TokenKind Kind = TokenKind::EndOfText;
        std::string Text; // identifier, UTF-8 string, or the symbol's character
        std::int64_t Integer = 0;
        int Line = 1;
        int Column = 1;
    };

    Object ReadObject(int depth);
    Property ReadProperty();
    TPropertyValue ReadValue();
    TPropertyValue ReadSet();
    std::string ReadConcatenatedString();

    const Token& Peek();
    Token Next();
    Token Expect(TokenKind kind, const char* what);
    void ExpectSymbol(char symbol);
    bool PeekIsSymbol(char symbol);
    bool PeekIsKeyword(const char* keyword);

    Token Scan();
    void SkipBlanks();
    Token ScanIdentifier();
    Token ScanInteger();
    Token ScanString();
    void ScanQuotedPiece(std::string& out);
    void ScanCharacterCode(std::string& out);
    std::uint64_t ScanDigits(int base, std::uint64_t limit);

    char CurrentChar() const;
    bool AtEnd() const { return FPos >= FText.size(); }
    void Advance();
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void FailAt(const Token& token, const std::string& message) const;

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    int FColumn = 1;
    Token FLookahead;
    bool FHasLookahead = false;
};

} // namespace classlib
