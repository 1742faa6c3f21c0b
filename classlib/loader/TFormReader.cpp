// The form file is UTF-8 text made of object blocks:
//
//   object Form1: TForm1
//     Caption = 'TLumatip Example'
//     BorderIcons = [biSystemMenu, biMinimize]
//     Font.Height = -11
//     object Button1: TButton
//       Hint = #$2022'Header'#$2022#13#10'First line, it''s the body'
//       OnClick = Button1Click
//     end
//   end
//
// - Blanks, tabs and line ends separate tokens and are otherwise insignificant.
// - An object block is "object Name: ClassName", its properties, then its child blocks, then
//   "end". The words "object" and "end" are reserved; all names are case-sensitive.
// - A property is "Path = value"; the path is one name or names joined by dots
//   ("HeaderFont.Charset") and leads through object properties to a value property.
// - Values: decimal integers with an optional "-" ("-11"), or "$" and hex digits ("$664535");
//   identifiers (True, fsBold, clBtnFace, a handler's name); sets of identifiers in brackets
//   ("[]", "[fsBold, fsItalic]"); strings.
// - A string is a run of adjacent pieces with nothing between them: 'quoted text', in which ''
//   stands for one quote, and character codes "#" decimal or "#$" hex, each one Unicode code
//   point ("#13#10" is CR LF, "#$2022" the bullet). Quoted text may hold any UTF-8 character
//   but no line end. Strings can continue on the next line after a "+".

#include "TFormReader.h"

#include "strings/Exceptions.h"

#include <QByteArrayView>

namespace classlib {

namespace {

// The upper bound for a "#" character code; together with the surrogate range below it this limits
// what ScanCharacterCode accepts.
constexpr std::uint32_t MaxCodePoint = 0x10FFFF;
constexpr std::uint32_t FirstSurrogate = 0xD800;
constexpr std::uint32_t LastSurrogate = 0xDFFF;
// Skipped only at the very start of the text, by ReadRoot.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr int DecimalBase = 10;
constexpr int HexBase = 16;
// Integers are kept in 64 bits; the property decides which range it accepts.
constexpr std::uint64_t MaxIntegerMagnitude = 0x7FFFFFFFFFFFFFFFull;

// ASCII letters and underscore only, so a UTF-8 byte outside quotes never begins an identifier and
// ends in Scan's error.
bool isIdentifierStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool isIdentifierChar(char c) {
    return isIdentifierStart(c) || (c >= '0' && c <= '9');
}

int digitValue(char c, int base) {
    // Non-digits keep the starting value 16, which is never below base 10 or 16, so they give -1
    // just as 'A' does in base 10 (10 is not below 10).
    int value = HexBase;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + DecimalBase;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + DecimalBase;
    return value < base ? value : -1;
}

// Expects a code point in 0..0x10FFFF outside the surrogates. For 0x2022: 0xE0|(0x2022>>12) = E2,
// 0x80|((0x2022>>6)&0x3F) = 80, 0x80|(0x2022&0x3F) = A2.
void appendUtf8(std::string& out, std::uint32_t codePoint) {
    auto byte = [&out](std::uint32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | (codePoint >> 6));
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | (codePoint >> 12));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | (codePoint >> 18));
        byte(0x80 | ((codePoint >> 12) & 0x3F));
        byte(0x80 | ((codePoint >> 6) & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

// Printable ASCII other than space is shown quoted; control bytes and each byte of a multi-byte
// UTF-8 character are shown in hex, e.g. 0xC3 as "byte $C3".
std::string describe(char c) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x21 && code < 0x7F)
        return std::string("'") + c + "'";
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    return std::string("byte $") + hexDigits[code >> 4] + hexDigits[code & 0xF];
}

} // namespace

// Only a view is kept, so the text must outlive the reader and its ReadRoot call.
TFormReader::TFormReader(std::string_view text) : FText(text) {}

TFormReader::Object TFormReader::ReadRoot() {
    if (FText.size() > MaxTextSize)
        throw EReadError("Form file is too large");
    // The mark must be skipped before the first Peek, because Peek scans from FPos and would
    // otherwise fail on the mark's first byte.
    if (FText.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        FPos = ByteOrderMark.size();
    // The "object" token stays in the lookahead for ReadObject to consume.
    if (!PeekIsKeyword("object"))
        FailAt(Peek(), "a form file must begin with 'object'");
    Object root = ReadObject(1);
    // After the root's "end" only blanks may remain; a second root object is reported here.
    if (Peek().Kind != TokenKind::EndOfText)
        FailAt(Peek(), "text after the final 'end'");
    return root;
}

// Expects "object" in the lookahead and consumes through the matching "end". The root is depth 1
// and a child is read only while depth is below MaxNesting, so with 16 the deepest object sits at
// depth 16.
TFormReader::Object TFormReader::ReadObject(int depth) {
    Object object;
    object.Line = Next().Line; // the word "object"
    object.Name = Expect(TokenKind::Identifier, "the object's name").Text;
    ExpectSymbol(':');
    object.ClassName = Expect(TokenKind::Identifier, "the object's class name").Text;
    for (;;) {
        // This refers to the lookahead slot, so it is used only before the next Next.
        const Token& token = Peek();
        if (token.Kind == TokenKind::EndOfText)
            FailAt(token, "'end' of " + object.Name + " is missing");
        // Keywords are tested before the identifier case because "end" and "object" scan as
        // identifiers.
        if (PeekIsKeyword("end")) {
            Next();
            return object;
        }
        if (PeekIsKeyword("object")) {
            if (depth >= MaxNesting)
                FailAt(token, "objects are nested too deeply");
            object.Children.push_back(ReadObject(depth + 1));
            continue;
        }
        if (token.Kind != TokenKind::Identifier)
            FailAt(token, "expected a property name, 'object' or 'end'");
        // Once a child has been read, any further property is refused, which keeps properties
        // ahead of children.
        if (!object.Children.empty())
            FailAt(token, "the properties of " + object.Name + " must come before its objects");
        object.Properties.push_back(ReadProperty());
    }
}

// Called with an identifier in the lookahead. Builds the dotted path as text, so Font . Height =
// -11 gives Path "Font.Height"; the path is not checked against any object here.
TFormReader::Property TFormReader::ReadProperty() {
    Property property;
    Token name = Next();
    property.Line = name.Line;
    property.Path = name.Text;
    while (PeekIsSymbol('.')) {
        Next();
        property.Path += '.' + Expect(TokenKind::Identifier, "a property name after '.'").Text;
    }
    ExpectSymbol('=');
    property.Value = ReadValue();
    return property;
}

// The first token chooses the form: integer, string with any "+" continuations, identifier, or a
// set opened by '['. Any other symbol and the end of the text fall out of the switch to the error.
TPropertyValue TFormReader::ReadValue() {
    const Token& token = Peek();
    switch (token.Kind) {
    case TokenKind::Integer:
        return TPropertyValue::Integer(Next().Integer);
    case TokenKind::String:
        return TPropertyValue::String(ReadConcatenatedString());
    case TokenKind::Identifier:
        // Without this, "Caption = end" would take the block's "end" as the value.
        if (PeekIsKeyword("object") || PeekIsKeyword("end"))
            FailAt(token, "expected a value");
        return TPropertyValue::Identifier(Next().Text);
    case TokenKind::Symbol:
        if (token.Text == "[")
            return ReadSet();
        break;
    case TokenKind::EndOfText:
        break;
    }
    FailAt(token, "expected a value");
}

// Accepts "[]" or identifiers separated by commas; "[a,]" and "[a b]" fail. Items keep file order
// and any duplicates.
TPropertyValue TFormReader::ReadSet() {
    ExpectSymbol('[');
    std::vector<std::string> items;
    if (PeekIsSymbol(']')) {
        Next();
        return TPropertyValue::Set(std::move(items));
    }
    for (;;) {
        items.push_back(Expect(TokenKind::Identifier, "a set element").Text);
        if (PeekIsSymbol(']')) {
            Next();
            return TPropertyValue::Set(std::move(items));
        }
        ExpectSymbol(',');
    }
}

// Called with a String token in the lookahead. The length is checked after each join, and an
// overlong string is reported at the first piece.
std::string TFormReader::ReadConcatenatedString() {
    Token first = Next();
    std::string text = std::move(first.Text);
    while (PeekIsSymbol('+')) {
        Next();
        text += Expect(TokenKind::String, "a string after '+'").Text;
        if (text.size() > MaxTextSize)
            FailAt(first, "string is too long");
    }
    return text;
}

// One token of lookahead, scanned on first demand; scanner errors are therefore thrown from
// whichever Peek first reaches the bad text.
const TFormReader::Token& TFormReader::Peek() {
    if (!FHasLookahead) {
        FLookahead = Scan();
        FHasLookahead = true;
    }
    return FLookahead;
}

TFormReader::Token TFormReader::Next() {
    Peek();
    FHasLookahead = false;
    // FHasLookahead is already false, so the moved-from slot is rescanned before it is read again.
    return std::move(FLookahead);
}

TFormReader::Token TFormReader::Expect(TokenKind kind, const char* what) {
    if (Peek().Kind != kind)
        FailAt(Peek(), std::string("expected ") + what);
    return Next();
}

void TFormReader::ExpectSymbol(char symbol) {
    if (!PeekIsSymbol(symbol))
        FailAt(Peek(), std::string("expected '") + symbol + "'");
    Next();
}

bool TFormReader::PeekIsSymbol(char symbol) {
    const Token& token = Peek();
    return token.Kind == TokenKind::Symbol && token.Text.size() == 1 && token.Text[0] == symbol;
}

// Exact, case-sensitive match, so "End" is an ordinary identifier.
bool TFormReader::PeekIsKeyword(const char* keyword) {
    const Token& token = Peek();
    return token.Kind == TokenKind::Identifier && token.Text == keyword;
}

// Picks the token kind by its first byte; the end token carries the position after the last
// character. Symbols are single characters, so ".." reads as two dots.
TFormReader::Token TFormReader::Scan() {
    SkipBlanks();
    if (AtEnd()) {
        Token end;
        end.Line = FLine;
        end.Column = FColumn;
        return end;
    }
    const char c = CurrentChar();
    if (isIdentifierStart(c))
        return ScanIdentifier();
    if ((c >= '0' && c <= '9') || c == '-' || c == '$')
        return ScanInteger();
    if (c == '\'' || c == '#')
        return ScanString();
    if (c == '=' || c == ':' || c == '.' || c == ',' || c == '[' || c == ']' || c == '+') {
        Token symbol;
        symbol.Kind = TokenKind::Symbol;
        symbol.Text = std::string(1, c);
        symbol.Line = FLine;
        symbol.Column = FColumn;
        Advance();
        return symbol;
    }
    Fail("unexpected " + describe(c));
}

// CR and LF are both skipped, but only LF starts a new line in Advance, so CR LF and LF endings
// give the same line numbers.
void TFormReader::SkipBlanks() {
    while (!AtEnd()) {
        const char c = CurrentChar();
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return;
        Advance();
    }
}

TFormReader::Token TFormReader::ScanIdentifier() {
    Token token;
    token.Kind = TokenKind::Identifier;
    token.Line = FLine;
    token.Column = FColumn;
    while (!AtEnd() && isIdentifierChar(CurrentChar())) {
        token.Text.push_back(CurrentChar());
        Advance();
    }
    return token;
}

// Reads "12", "-11", "$FF" or "-$1A"; the '-' must be followed directly by digits or '$', so "- 5"
// fails in ScanDigits on the blank.
TFormReader::Token TFormReader::ScanInteger() {
    Token token;
    token.Kind = TokenKind::Integer;
    token.Line = FLine;
    token.Column = FColumn;
    const bool negative = CurrentChar() == '-';
    if (negative)
        Advance();
    const bool hex = !AtEnd() && CurrentChar() == '$';
    if (hex)
        Advance();
    // One more than the largest magnitude, so that the most negative 64-bit value still reads.
    const std::uint64_t magnitude =
        ScanDigits(hex ? HexBase : DecimalBase, MaxIntegerMagnitude + (negative ? 1 : 0));
    // Negating in unsigned arithmetic lets the magnitude 9223372036854775808, allowed only with
    // '-', wrap to the most negative 64-bit value.
    token.Integer =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return token;
}

// Reads one or more digits; an integer above `limit` is an error, not a wrapped value.
std::uint64_t TFormReader::ScanDigits(int base, std::uint64_t limit) {
    // At least one digit is required, so a lone "$" or a trailing "-" fails here.
    if (AtEnd() || digitValue(CurrentChar(), base) < 0)
        Fail(AtEnd() ? "number expected at the end of the file"
                     : "digit expected, not " + describe(CurrentChar()));
    std::uint64_t value = 0;
    const auto radix = static_cast<std::uint64_t>(base);
    while (!AtEnd() && digitValue(CurrentChar(), base) >= 0) {
        const auto digit = static_cast<std::uint64_t>(digitValue(CurrentChar(), base));
        // value*radix+digit stays within limit exactly when value <= (limit-digit)/radix. With
        // limit 255 in base 10, value 25 and digit 6 give 249/10 = 24, so 256 is refused, while
        // digit 5 gives 25 and 255 is accepted.
        if (value > (limit - digit) / radix)
            Fail("number is too large");
        value = value * radix + digit;
        Advance();
    }
    // A number must end at a character that cannot continue an identifier, so "12px" or "$1G"
    // fails instead of splitting into two tokens.
    if (!AtEnd() && isIdentifierChar(CurrentChar()))
        Fail("unexpected " + describe(CurrentChar()) + " in a number");
    return value;
}

// Joins adjacent quoted pieces and codes into one token; #$2022'Header' gives three bytes for the
// bullet, then Header. A blank ends the token. The result is checked as UTF-8 only after all
// pieces are joined.
TFormReader::Token TFormReader::ScanString() {
    Token token;
    token.Kind = TokenKind::String;
    token.Line = FLine;
    token.Column = FColumn;
    while (!AtEnd() && (CurrentChar() == '\'' || CurrentChar() == '#')) {
        if (CurrentChar() == '\'')
            ScanQuotedPiece(token.Text);
        else
            ScanCharacterCode(token.Text);
    }
    if (!QByteArrayView(token.Text.data(), static_cast<qsizetype>(token.Text.size())).isValidUtf8())
        FailAt(token, "string is not valid UTF-8");
    return token;
}

// Copies bytes up to the closing quote; two quotes in a row stand for one, so 'it''s' gives it's.
void TFormReader::ScanQuotedPiece(std::string& out) {
    Advance(); // opening quote
    for (;;) {
        if (AtEnd() || CurrentChar() == '\r' || CurrentChar() == '\n')
            Fail("string is not closed before the end of the line");
        const char c = CurrentChar();
        Advance();
        if (c != '\'') {
            out.push_back(c);
            continue;
        }
        // A single quote closes the piece; ScanString then looks for a further piece.
        if (AtEnd() || CurrentChar() != '\'')
            return;
        out.push_back('\'');
        Advance();
    }
}

// The digit limit only stops overflow; the range is checked after reading, so #$D800 and #1114112
// are refused, while #13 appends the single byte 0x0D.
void TFormReader::ScanCharacterCode(std::string& out) {
    Advance(); // '#'
    const bool hex = !AtEnd() && CurrentChar() == '$';
    if (hex)
        Advance();
    const std::uint64_t code = ScanDigits(hex ? HexBase : DecimalBase, MaxIntegerMagnitude);
    if (code > MaxCodePoint || (code >= FirstSurrogate && code <= LastSurrogate))
        Fail("#" + std::to_string(code) + " is not a Unicode character");
    appendUtf8(out, static_cast<std::uint32_t>(code));
}

char TFormReader::CurrentChar() const {
    return FText[FPos];
}

// Line and column count bytes, so a multi-byte UTF-8 character moves the column by its byte
// length; must not be called at the end.
void TFormReader::Advance() {
    if (FText[FPos] == '\n') {
        ++FLine;
        FColumn = 1;
    } else {
        ++FColumn;
    }
    ++FPos;
}

// Uses the scanner's current position, i.e. the offending character.
void TFormReader::Fail(const std::string& message) const {
    throw EReadError("Form file line " + std::to_string(FLine) + ", column " +
                     std::to_string(FColumn) + ": " + message);
}

// Uses the token's start position, for errors that concern a whole token.
void TFormReader::FailAt(const Token& token, const std::string& message) const {
    throw EReadError("Form file line " + std::to_string(token.Line) + ", column " +
                     std::to_string(token.Column) + ": " + message);
}

} // namespace classlib
