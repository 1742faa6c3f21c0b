// Whole form files of any bytes, loaded the way the demo loads its own: into a TForm1, whose
// construction either succeeds with every field filled or raises EReadError, never anything else.
#include "FuzzApplication.h"
#include "Lumatip.h"
#include "Unit1.h"
#include "strings/Exceptions.h"

#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace classlib;
using namespace lumatip;

namespace {

// TForm1 reads its form from a file; the input is written to this one each time. libFuzzer ends
// the run with exit(), which destroys this and so removes the file.
std::unique_ptr<QTemporaryFile> formFile;

bool writeForm(const std::uint8_t* data, std::size_t size) {
    const auto length = static_cast<qint64>(size);
    return formFile->resize(0) && formFile->seek(0) &&
           formFile->write(reinterpret_cast<const char*>(data), length) == length &&
           formFile->flush();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    FuzzApplication::Start();
    RegisterLumatipClasses();
    formFile = std::make_unique<QTemporaryFile>();
    if (!formFile->open())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeForm(data, size))
        std::abort();
    try {
        TForm1 form(nullptr, formFile->fileName());
        if (!form.UnassignedFields().empty() || form.Lumatip1 == nullptr)
            std::abort();
    } catch (const EReadError&) {
        // The damaged file was reported.
    }
    return 0;
}
