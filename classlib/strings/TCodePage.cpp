#include "TCodePage.h"

#include "Exceptions.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <vector>

namespace classlib {

namespace {

constexpr int DefaultCodePage = 1252;
constexpr std::array<int, 10> SingleByteCodePages = {874,  1250, 1251, 1252, 1253,
                                                     1254, 1255, 1256, 1257, 1258};

int currentCodePage = DefaultCodePage;

// glibc's name for the host's wchar_t: UCS-4 in the host's byte order, as QString::toUcs4 gives.
constexpr const char* WideName = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(char32_t), "the wide characters are UCS-4");
constexpr char32_t ReplacementCharacter = 0xFFFD;

std::string iconvName(int codePage) {
    return "CP" + std::to_string(codePage);
}

// One iconv conversion descriptor, closed when it goes out of scope.
class IconvHandle {
public:
    IconvHandle(const std::string& to, const std::string& from)
        : FHandle(iconv_open(to.c_str(), from.c_str())) {}
    ~IconvHandle() {
        if (valid())
            iconv_close(FHandle);
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return FHandle; }

private:
    iconv_t FHandle;
};

// The most units one call of iconv sees. A unit the code page lacks stops iconv, and glibc may
// convert everything it was handed up to there once more before it reports where; handing it
// bounded pieces keeps a text with many such units linear in its length.
constexpr std::size_t PieceUnits = 1024;

std::atomic<std::uint64_t> conversionCount{0};

// Converts the whole text; a unit the target cannot hold becomes `replacement` and the conversion
// goes on behind it, instead of ending there.
template <class In, class Out>
std::vector<Out> convert(iconv_t cd, const In* data, std::size_t count, Out replacement) {
    conversionCount.fetch_add(1, std::memory_order_relaxed);
    std::vector<Out> out(count);
    std::size_t written = 0;
    std::size_t read = 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (read < count) {
        const std::size_t piece = std::min(count - read, PieceUnits);
        char* in = reinterpret_cast<char*>(const_cast<In*>(data + read));
        std::size_t inLeft = piece * sizeof(In);
        char* outPtr = reinterpret_cast<char*>(out.data() + written);
        std::size_t outLeft = (out.size() - written) * sizeof(Out);
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        read += piece - inLeft / sizeof(In);
        written = out.size() - outLeft / sizeof(Out);
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: replace the unit that stopped the conversion and go on after it.
        ++read;
        if (written == out.size())
            out.resize(out.size() * 2);
        out[written++] = replacement;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(written);
    return out;
}

// The converter between the current code page and the host's wide characters (UCS-4 in glibc),
// opened once per code page: a single step each way, so a refused unit costs no second pass.
iconv_t converter(bool toUnicode) {
    thread_local std::unique_ptr<IconvHandle> handles[2];
    thread_local int openedFor[2] = {0, 0};
    const int slot = toUnicode ? 0 : 1;
    if (!handles[slot] || openedFor[slot] != currentCodePage) {
        const std::string ansiName = iconvName(currentCodePage);
        handles[slot] = toUnicode ? std::make_unique<IconvHandle>(WideName, ansiName)
                                  : std::make_unique<IconvHandle>(ansiName, WideName);
        openedFor[slot] = currentCodePage;
    }
    if (!handles[slot]->valid())
        throw EConvertError("No converter for code page " + std::to_string(currentCodePage));
    return handles[slot]->get();
}

} // namespace

int TCodePage::Current() {
    return currentCodePage;
}

void TCodePage::SetCurrent(int codePage) {
    bool known = false;
    for (const int candidate : SingleByteCodePages)
        known = known || candidate == codePage;
    if (!known || !IconvHandle(WideName, iconvName(codePage)).valid())
        throw EConvertError("Code page " + std::to_string(codePage) +
                            " is not a single-byte Windows code page");
    currentCodePage = codePage;
}

QString TCodePage::ToUnicode(const std::string& ansi) {
    if (ansi.empty())
        return {};
    const std::vector<char32_t> ucs4 =
        convert(converter(true), ansi.data(), ansi.size(), ReplacementCharacter);
    return QString::fromUcs4(ucs4.data(), static_cast<qsizetype>(ucs4.size()));
}

std::string TCodePage::FromUnicode(const QString& text) {
    if (text.isEmpty())
        return {};
    const QList<uint> ucs4 = text.toUcs4();
    const std::vector<char> ansi =
        convert(converter(false), ucs4.data(), static_cast<std::size_t>(ucs4.size()), '?');
    return {ansi.begin(), ansi.end()};
}

std::uint64_t TCodePage::Conversions() {
    return conversionCount.load(std::memory_order_relaxed);
}

} // namespace classlib
