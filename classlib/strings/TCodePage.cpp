#include "TCodePage.h"

#include "Exceptions.h"

#include <QList>

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace classlib {

namespace {

constexpr int DefaultCodePage = 1252;
constexpr std::array<int, 10> SingleByteCodePages = {874,  1250, 1251, 1252, 1253,
                                                     1254, 1255, 1256, 1257, 1258};

int currentCodePage = DefaultCodePage;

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

// Converts the whole text in one go; a unit the target cannot hold becomes `replacement` and the
// conversion goes on behind it, instead of ending there.
std::vector<char> convert(iconv_t cd, const char* data, std::size_t size, std::size_t unit,
                          const std::vector<char>& replacement) {
    std::vector<char> out(size * 4 + 16);
    std::size_t written = 0;
    char* in = const_cast<char*>(data);
    std::size_t inLeft = size;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        const std::size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        written = static_cast<std::size_t>(outPtr - out.data());
        if (result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: replace the unit that stopped the conversion and go on after it.
        const std::size_t skip = std::min(unit, inLeft);
        in += skip;
        inLeft -= skip;
        if (out.size() - written < replacement.size())
            out.resize(out.size() * 2 + replacement.size());
        std::copy(replacement.begin(), replacement.end(),
                  out.begin() + static_cast<std::ptrdiff_t>(written));
        written += replacement.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(written);
    return out;
}

// The converter between the current code page and `unicodeName`, opened once per code page.
iconv_t converter(bool toUnicode, const char* unicodeName) {
    thread_local std::unique_ptr<IconvHandle> handles[2];
    thread_local int openedFor[2] = {0, 0};
    const int slot = toUnicode ? 0 : 1;
    if (!handles[slot] || openedFor[slot] != currentCodePage) {
        const std::string ansiName = iconvName(currentCodePage);
        handles[slot] = toUnicode ? std::make_unique<IconvHandle>(unicodeName, ansiName)
                                  : std::make_unique<IconvHandle>(ansiName, unicodeName);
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
    if (!known || !IconvHandle("UTF-16LE", iconvName(codePage)).valid())
        throw EConvertError("Code page " + std::to_string(codePage) +
                            " is not a single-byte Windows code page");
    currentCodePage = codePage;
}

QString TCodePage::ToUnicode(const std::string& ansi) {
    if (ansi.empty())
        return {};
    const std::vector<char> replacement = {'\xFD', '\xFF'};
    const std::vector<char> utf16 =
        convert(converter(true, "UTF-16LE"), ansi.data(), ansi.size(), 1, replacement);
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(utf16.data()),
                              static_cast<qsizetype>(utf16.size() / 2));
}

std::string TCodePage::FromUnicode(const QString& text) {
    if (text.isEmpty())
        return {};
    const QList<uint> ucs4 = text.toUcs4();
    const std::vector<char> ansi =
        convert(converter(false, "UCS-4LE"), reinterpret_cast<const char*>(ucs4.data()),
                static_cast<std::size_t>(ucs4.size()) * sizeof(uint), sizeof(uint), {'?'});
    return {ansi.begin(), ansi.end()};
}

} // namespace classlib
